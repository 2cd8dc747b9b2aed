' Shared part of the VBScript suites: the runner puts it in front of each
' suite. Wine's cscript ends a script silently on a runtime error and still
' exits 0, so every suite checks each result itself and ends with Finish,
' whose summary line the runner requires. Under wscript, whose Echo opens a
' message box, every line goes to host.log in the run's directory instead.
Option Explicit

Const errFileExistence = &H800403EA
Const errWriteFailed = &H800403EB
Const errSectionNotFound = &H800403EC
Const errSectionExists = &H800403ED
Const errKeyExists = &H800403EE
Const errKeyNotFound = &H800403EF
Const errBadPath = &H800403F0
Const errIllegalChars = &H800403F3
Const errValueTooLarge = &H800403F4

' Longest value a key takes.
Const MAX_PROFILE_CHARS = 32767

Dim passed, failed, dir, helper, fso, errorTexts, probe, hostLog
passed = 0
failed = 0
' The run's own directory (Windows form, trailing backslash), holding fresh
' copies of the fixtures.
dir = WScript.Arguments(0)
Set fso = CreateObject("Scripting.FileSystemObject")
If InStr(1, LCase(WScript.FullName), "wscript.exe") > 0 Then
  Set hostLog = fso.CreateTextFile(dir & "host.log", True)
End If

' One line of the suite's output.
Sub Say(line)
  If IsObject(hostLog) Then
    hostLog.WriteLine line
  Else
    WScript.Echo line
  End If
End Sub
' Created here for every suite; a suite that finds no helper stops at its first use.
On Error Resume Next
Set helper = CreateObject("Corvane.clsHelper")
If Err.Number <> 0 Then Say "Corvane.clsHelper cannot be created: " & Err.Description
Err.Clear
On Error Goto 0
' Each suite's expected errors: name -> Array(number, source, description).
Set errorTexts = CreateObject("Scripting.Dictionary")

Sub DefineError(what, number, source, description)
  errorTexts.Add what, Array(number, source, description)
End Sub

Function Visible(text)
  Visible = Replace(Replace(text, vbCr, "\r"), vbLf, "\n")
End Function

Sub Check(what, actual, expected)
  If TypeName(actual) = TypeName(expected) And actual = expected Then
    passed = passed + 1
  Else
    failed = failed + 1
    Say "FAIL " & what & ": got " & TypeName(actual) & " [" & Visible(actual) & _
                 "], expected " & TypeName(expected) & " [" & Visible(expected) & "]"
  End If
End Sub

Sub CheckSame(what, a, b)
  Check what, a Is b, True
End Sub

' Compares the error of the statement just before (run under On Error Resume
' Next) with errorTexts(what), and clears it.
Sub ExpectError(what)
  Dim number, source, description, want
  number = Err.Number
  source = Err.Source
  description = Err.Description
  Err.Clear
  want = errorTexts(what)
  Check what & ": number", Hex(number), Hex(want(0))
  Check what & ": source", source, want(1)
  Check what & ": description", description, want(2)
End Sub

' The names of a collection's elements in enumeration order, joined by "|".
Function Names(collection)
  Dim element
  Names = ""
  For Each element In collection
    If Names <> "" Then Names = Names & "|"
    Names = Names & element.Name
  Next
End Function

' Another program's view of the file: its text, and plain-text edits of it.
Function ReadText(file)
  ReadText = ""
  If fso.GetFile(dir & file).Size > 0 Then ReadText = fso.OpenTextFile(dir & file).ReadAll
End Function

Sub WriteText(file, text)
  Dim stream
  Set stream = fso.CreateTextFile(dir & file, True)
  stream.Write text
  stream.Close
End Sub

Sub ReplaceText(file, before, after)
  WriteText file, Replace(ReadText(file), before, after)
End Sub

' The sample file opened anew: what another program now finds in it.
Function Reopened()
  Set Reopened = helper.OpenExisting("sample.ini", dir)
End Function

Sub Finish()
  Say passed & " passed, " & failed & " failed"
  If IsObject(hostLog) Then hostLog.Close
  WScript.Quit failed
End Sub
