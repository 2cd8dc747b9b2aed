' After DllUnregisterServer: the class is gone, and creating it fails as for
' any class that is not registered.
DefineError "creation after unregistering", 429, "Microsoft VBScript runtime error", _
    "ActiveX component can't create object"

Check "the harness found no helper", IsEmpty(helper), True
On Error Resume Next
Set probe = CreateObject("Corvane.clsHelper") : ExpectError "creation after unregistering"
On Error Goto 0

Finish
