' The parity scenario through Corvane.dll: every read printed in the format
' that scenario.cpp prints through the native build, so that the two outputs
' can be compared line by line. Runs with On Error Resume Next throughout:
' an error is part of the output, and a step that went wrong shows there.
' Usage: cscript scenario.vbs DIRECTORY (holding a copy of fixture.ini as parity.INI)
Option Explicit

' Values longer than this are printed as their length and first characters.
Const LONG_VALUE = 40
' Longest value a key takes.
Const MAX_PROFILE_CHARS = 32767

Dim dir, helper, fso, ini, other, file, result, name, key, value
dir = WScript.Arguments(0)
Set helper = CreateObject("Corvane.clsHelper")

' ASCII as it is, everything else as \uXXXX; the run's directory as <dir>.
' XXXX is the character's code in the ANSI code page (Wine's VBScript has no
' AscW): the code point for the Latin-1 letters that the scenario writes.
Function Printable(text)
  Dim shown, i, code
  shown = Replace(text, dir, "<dir>")
  Printable = ""
  For i = 1 To Len(shown)
    code = Asc(Mid(shown, i, 1))
    If code >= 32 And code < 127 Then
      Printable = Printable & Mid(shown, i, 1)
    Else
      Printable = Printable & "\u" & Right("000" & Hex(code), 4)
    End If
  Next
End Function

Function Shown(value)
  If Len(value) <= LONG_VALUE Then
    Shown = "[" & Printable(value) & "]"
  Else
    Shown = Len(value) & " chars [" & Printable(Left(value, 10)) & "...]"
  End If
End Function

Sub Show(label, text)
  WScript.Echo label & ": " & text
End Sub

' Prints the result of the step just before, or the error it raised.
Sub Report(label, text)
  If Err.Number <> 0 Then
    Show label, "error " & Right("0000000" & Hex(Err.Number), 8) & " " & Printable(Err.Source) & _
                " " & Printable(Err.Description)
    Err.Clear
  Else
    Show label, text
  End If
End Sub

Sub Dump(label, tree)
  Dim section, element
  WScript.Echo label & ": " & tree.Sections.Count & " sections"
  For Each section In tree.Sections
    WScript.Echo "  [" & Printable(section.Name) & "] " & section.Keys.Count & " keys"
    For Each element In section.Keys
      WScript.Echo "    " & Printable(element.Name) & " = " & Shown(element.Value)
    Next
  Next
End Sub

On Error Resume Next
file = "parity"
Set ini = helper.OpenExisting(file, dir)
If Err.Number <> 0 Then
  Report "stopped", ""
  WScript.Quit 1
End If
Show "sFile", Printable(file)
Show "File", Printable(ini.File)
Dump "opened", ini

For Each name In Array("General", "general", "Nowhere", " Spaced Section ", "Spaced Section", _
                       "Empty Section")
  Show "SectionExists " & name, CStr(ini.SectionExists(name))
Next
For Each key In Array("Name", "NAME", "Spaced", "Indented", "Quoted", "Empty", "Missing")
  Show "KeyExists General " & key, CStr(ini.KeyExists("General", key))
  result = Shown(ini.GetValue("General", key)) : Report "GetValue General " & key, result
Next

For Each value In Array("plain", "", "  padded  ", """quoted""", "'single'", "a=b;c", _
                        Chr(233) & "t" & Chr(233), "[x]", String(MAX_PROFILE_CHARS, "x"))
  ini.SetValue "General", "Name", value
  Show "written " & Shown(value) & " reads", Shown(ini.GetValue("General", "Name"))
Next

result = Printable(ini.AddNewSection("Added").Name) : Report "AddNewSection Added", result
result = Shown(ini.Sections("Added").Keys.Add("k1", "v1").Value) : Report "Keys.Add k1", result
result = Shown(ini.Sections("Added").Keys.Add("blank", "").Value) : Report "Keys.Add blank", result
ini.Sections.Remove "Gone" : result = "done" : Report "Sections.Remove Gone", result
ini.DeleteKey "Numbers", "n1" : result = "done" : Report "DeleteKey Numbers n1", result
result = Printable(ini.Sections("Nowhere").Name) : Report "Item Nowhere", result
result = Printable(ini.Sections("General").Keys("nowhere").Name) : Report "Keys.Item nowhere", result
result = Printable(ini.Sections.Add("general").Name) : Report "Add general", result
result = Printable(ini.Sections("General").Keys.Add("name", "x").Name) : Report "Keys.Add name", result
ini.SetValue "General", "Name", "a" & vbTab & "b" : result = "done" : Report "SetValue tab", result
ini.SetValue "General", "Name", String(MAX_PROFILE_CHARS + 1, "x") : result = "done" : Report "SetValue too large", result
result = Printable(ini.AddNewSection("Bad" & vbCrLf & "[Injected]").Name) : Report "AddNewSection with line break", result
ini.RetrieveByteArray "General", "Quoted" : result = "done" : Report "RetrieveByteArray Quoted", result

Set other = helper.OpenExisting("parity.INI", dir)
other.AddNewSection("Later").Keys.Add "when", "after loading"
Show "SectionExists Later before Refresh", CStr(ini.SectionExists("Later"))
ini.Sections.Refresh
Dump "refreshed", ini

file = "parity"
Dump "reopened", helper.OpenExisting(file, dir)

' Another program puts a directory where the file was: every write is refused.
Set fso = CreateObject("Scripting.FileSystemObject")
fso.DeleteFile dir & "\parity.INI"
fso.CreateFolder dir & "\parity.INI"
ini.SetValue "General", "Spaced", "x" : result = "done" : Report "SetValue into a directory", result
result = Printable(ini.Sections.Add("Refused").Name) : Report "Sections.Add into a directory", result
