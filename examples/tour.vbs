' A tour of Corvane from VBScript: create an INI file, fill it, read and
' write values, walk it, see another program's edit after Refresh, catch
' errors, delete. Every step prints what it did.
' Usage: cscript tour.vbs DIRECTORY
Option Explicit

Dim dir, helper, fso, file, ini, section, key, stream, unexpected
Set fso = CreateObject("Scripting.FileSystemObject")
' The one argument, an existing folder; quoted when it holds a blank.
If WScript.Arguments.Count <> 1 Then
  WScript.Echo "Usage: cscript tour.vbs DIRECTORY (an existing folder, in quotes if it holds a blank)"
  WScript.Quit 2
End If
dir = WScript.Arguments(0)
' Without a registration that programs of this bitness can see there is no
' tour: say so, rather than stop without a word.
On Error Resume Next
Set helper = CreateObject("Corvane.clsHelper")
If Err.Number <> 0 Then
  WScript.Echo "Corvane.clsHelper cannot be created (error " & Err.Number & ": " & _
               Err.Description & "). Run install.cmd, and see what it reports."
  WScript.Quit 1
End If
On Error Goto 0
If Not fso.FolderExists(dir) Then
  WScript.Echo "The folder '" & dir & "' does not exist: create it, or name another."
  WScript.Quit 2
End If
unexpected = 0

Sub Say(text)
  WScript.Echo text
End Sub

' Prints the error that the statement before raised; one was expected.
Sub ShowError(what)
  If Err.Number = 0 Then
    Say "   " & what & ": no error was raised, but one was expected"
    unexpected = unexpected + 1
  Else
    Say "   " & what & ": error &H" & Hex(Err.Number) & " from " & Err.Source
    Say "     " & Replace(Err.Description, vbCrLf, vbCrLf & "     ")
  End If
  Err.Clear
End Sub

Sub ShowTree(tree)
  For Each section In tree.Sections
    Say "   [" & section.Name & "] with " & section.Keys.Count & " keys"
    For Each key In section.Keys
      Say "     " & key.Name & " = " & key.Value
    Next
  Next
End Sub

Say "1. Create a new file"
file = "tour"
Set ini = helper.CreateNew(file, dir)
Say "   CreateNew made " & ini.File & "; the variable file now reads """ & file & """"

Say "2. Add sections and keys (written to the file at once)"
Set section = ini.AddNewSection("Window")
section.Keys.Add "Width", "800"
section.Keys.Add "Height", "600"
ini.Sections.Add("User").Keys.Add "Name", "Ada"
Say "   " & ini.Sections.Count & " sections; Window has " & ini.Sections("Window").Keys.Count & " keys"

Say "3. Read and write values"
Say "   GetValue(""Window"", ""Width"") = " & ini.GetValue("Window", "Width")
ini.SetValue "Window", "Width", "1024"
Say "   after SetValue:                 " & ini.Sections("Window").Keys("Width").Value
' Default members: Sections("User") is Sections.Item("User"), Keys("Name") is Keys.Item("Name").
ini.Sections("User").Keys("Name").Value = "Grace"
Say "   User.Name through Value:        " & ini.GetValue("user", "NAME") & " (names ignore case)"

Say "4. Walk the tree with For Each"
ShowTree ini

Say "5. Another program appends a section; Refresh shows it"
Set stream = fso.OpenTextFile(ini.File, 8)
stream.Write "[Recent]" & vbCrLf & "File1=notes.txt" & vbCrLf
stream.Close
Say "   before Refresh: SectionExists(""Recent"") = " & ini.SectionExists("Recent")
ini.Sections.Refresh
Say "   after Refresh:  SectionExists(""Recent"") = " & ini.SectionExists("Recent") & _
    ", File1 = " & ini.GetValue("Recent", "File1")

Say "6. Errors carry a number, a source and a description"
On Error Resume Next
ini.SetValue "Window", "Depth", "32"
ShowError "SetValue of a key that does not exist"
ini.Sections.Add "window"
ShowError "adding a section that exists"
ini.SetValue "Window", "Width", "two" & vbCrLf & "lines"
ShowError "a value with a line break"
Set ini = helper.CreateNew("tour", dir)
ShowError "CreateNew of a file that exists"
On Error Goto 0

Say "7. Delete a key and a section"
ini.DeleteKey "Window", "Height"
ini.DeleteSection "Recent"
Say "   what another program now finds in the file:"
ShowTree helper.OpenExisting("tour", dir)
Set ini = Nothing
fso.DeleteFile dir & "\tour.INI"

If unexpected > 0 Then WScript.Quit 1
Say "Tour complete."
