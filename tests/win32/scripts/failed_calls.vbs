' After a call that fails the script goes on: the failed call leaves its
' result empty, so under On Error Resume Next the variable a failed Set was
' to fill keeps what it held, and nothing later takes a null object for one.
' Run by both script hosts, cscript and wscript.
Dim ini, keys, k, t, s, f, a, original

original = ReadText("sample.ini")
Set ini = helper.OpenExisting("sample.ini", dir)
Set keys = ini.Sections("General").Keys

' What took both hosts down: a collection in a variable applied to a name
' that is not there, to a number, then the variable asked for its type.
On Error Resume Next
Set k = keys("Nowhere")
Check "keys(""Nowhere"") raises an error", Err.Number <> 0, True
Err.Clear
Set k = keys(1)
Check "keys(1) raises an error", Err.Number <> 0, True
Err.Clear
t = TypeName(k)
Check "the script goes on after TypeName", Err.Number = 0, True
Check "the variable a failed Set was to fill keeps its value", t, "Empty"
On Error Goto 0

' Each member that returns an object, failing: its error arrives, and the
' variable keeps what it held.
Set probe = Nothing
On Error Resume Next
Set probe = keys.Item("Nowhere") : Check "Keys.Item: error", Hex(Err.Number), Hex(errKeyNotFound)
Err.Clear
Set probe = keys.Add("Name", "x") : Check "Keys.Add: error", Hex(Err.Number), Hex(errKeyExists)
Err.Clear
Set probe = ini.Sections.Item("Nowhere")
Check "Sections.Item: error", Hex(Err.Number), Hex(errSectionNotFound)
Err.Clear
Set probe = ini.Sections("Nowhere")
Check "Sections(name): error", Hex(Err.Number), Hex(errSectionNotFound)
Err.Clear
Set probe = ini.Sections.Add("General")
Check "Sections.Add: error", Hex(Err.Number), Hex(errSectionExists)
Err.Clear
Set probe = ini.GetSection("Nowhere") : Check "GetSection: error", Hex(Err.Number), Hex(errSectionNotFound)
Err.Clear
Set probe = ini.AddNewSection("General")
Check "AddNewSection: error", Hex(Err.Number), Hex(errSectionExists)
Err.Clear
Set probe = helper.OpenExisting("missing", dir)
Check "OpenExisting: error", Hex(Err.Number), Hex(errFileExistence)
Err.Clear
Set probe = helper.CreateNew("sample.ini", dir)
Check "CreateNew: error", Hex(Err.Number), Hex(errFileExistence)
Err.Clear
Check "the variable still holds Nothing", probe Is Nothing, True
Err.Clear

' Into variables never assigned: each stays Empty, and asking for its type is safe.
Set s = ini.Sections("Nowhere")
Set f = helper.OpenExisting("missing", dir)
Set a = keys.Add("Name", "x")
Err.Clear
Check "TypeName after a failed Sections(name)", TypeName(s), "Empty"
Check "TypeName after a failed OpenExisting", TypeName(f), "Empty"
Check "TypeName after a failed Keys.Add", TypeName(a), "Empty"
Check "IsObject after a failed call", IsObject(s) Or IsObject(f) Or IsObject(a), False
Check "no error from asking", Err.Number = 0, True
On Error Goto 0

' The objects work on after the failures.
Check "a lookup after the failures", keys("Name").Value, "Corvane"
Check "the file is unchanged", ReadText("sample.ini") = original, True

Finish
