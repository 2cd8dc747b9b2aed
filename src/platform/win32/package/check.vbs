' Tells whether programs of this script host's bitness can create
' Corvane.clsHelper; install.cmd runs it with the script host of each
' bitness it registered:
'   cscript //nologo check.vbs [64-bit|32-bit]
' Prints one line; exits 0 when they can, 1 when they cannot.
Option Explicit
Dim label, helper
label = "programs of this bitness"
If WScript.Arguments.Count > 0 Then label = WScript.Arguments(0) & " programs"
On Error Resume Next
Set helper = CreateObject("Corvane.clsHelper")
If Err.Number <> 0 Then
  WScript.Echo "Corvane: " & label & " cannot create Corvane.clsHelper (error " & Err.Number & _
               ": " & Err.Description & ")."
  WScript.Quit 1
End If
WScript.Echo "Corvane: " & label & " can create Corvane.clsHelper."
WScript.Quit 0
