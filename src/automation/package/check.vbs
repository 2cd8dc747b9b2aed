' Tells whether programs of this script host's bitness can create
' Corvane.clsHelper, naming that bitness; install.cmd runs it with the
' script host of each bitness it registered:
'   cscript //nologo check.vbs
' Prints one line; exits 0 when they can, 1 when they cannot.
Option Explicit
Dim label, helper
' A 32-bit host sees x86 here, also on 64-bit Windows.
If UCase(CreateObject("WScript.Shell").Environment("Process")("PROCESSOR_ARCHITECTURE")) = "X86" Then
  label = "32-bit programs"
Else
  label = "64-bit programs"
End If
On Error Resume Next
Set helper = CreateObject("Corvane.clsHelper")
If Err.Number <> 0 Then
  WScript.Echo "Corvane: " & label & " cannot create Corvane.clsHelper (error " & Err.Number & _
               ": " & Err.Description & ")."
  WScript.Quit 1
End If
WScript.Echo "Corvane: " & label & " can create Corvane.clsHelper."
WScript.Quit 0
