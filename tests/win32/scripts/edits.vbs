' Structural edits and existence tests: Add, Remove, AddNewSection,
' DeleteSection, DeleteKey, SectionExists, KeyExists, and their refusals.
Dim ini, section, key, keys, row, path, heldSection, heldKey, source

Set ini = helper.OpenExisting("sample.ini", dir)
path = dir & "sample.ini"

DefineError "section exists", errSectionExists, "Corvane.clsSections", _
    "Failed to add the Section 'general' to '" & path & "'. A section with this name already exists."
DefineError "section only in the file", errSectionExists, "Corvane.clsSections", _
    "Failed to add the Section 'Outside' to '" & path & "'. A section with this name already exists."
DefineError "section name with a line break", errIllegalChars, "Corvane.clsSections", _
    "The name 'Bad" & vbCrLf & "[Injected]' contains line breaks or NUL characters and cannot be written to '" & _
    path & "'." & vbCrLf & "The data has not been written."
DefineError "key exists", errKeyExists, "Corvane.clsKeys", _
    "Failed to add the Key 'NAME' to Section 'General' of '" & path & "'." & vbCrLf & _
    "A Key with this name already exists at this location."
DefineError "key only in the file", errKeyExists, "Corvane.clsKeys", _
    "Failed to add the Key 'Later' to Section 'General' of '" & path & "'." & vbCrLf & _
    "A Key with this name already exists at this location."
DefineError "key name with a line break", errIllegalChars, "Corvane.clsKeys", _
    "The name 'a" & vbLf & "b' contains line breaks or NUL characters and cannot be written to '" & _
    path & "'." & vbCrLf & "The data has not been written."
DefineError "new key with illegal value", errIllegalChars, "Corvane.clsKeys", _
    "The value specified for Key 'Tabbed' in Section 'General' of '" & path & _
    "' contained illegal characters (ASCII values < 32)." & vbCrLf & "The data has not been written."
DefineError "new key with too large value", errValueTooLarge, "Corvane.clsKeys", _
    "The value specified for Key 'Big' in Section 'General' of '" & path & _
    "' was too large ( more than 32767 bytes)." & vbCrLf & "The data has not been written."
' A write that the store refuses (another program put a directory where the file was).
For Each source In Array("Corvane.clsKey", "Corvane.clsKeys", "Corvane.clsSections")
  DefineError "write refused in " & source, errWriteFailed, source, "Unable to write to the INI file. Error code was 5"
Next
DefineError "DeleteKey in a missing section", errSectionNotFound, "Corvane.clsSections", _
    "The Section 'Nowhere' does not exist in '" & path & "'."

' Adding sections: written at once (an empty section too), appended last.
Set section = ini.AddNewSection("Fresh")
Check "AddNewSection returns the section", section.Name, "Fresh"
Check "new section has no keys", section.Keys.Count, 0
Check "new section is listed last", Names(ini.Sections), "General|Paths|Colors|Fresh"
CheckSame "new section is the one looked up", section, ini.Sections("FRESH")
Check "empty new section is in the file", Reopened().SectionExists("Fresh"), True
Set section = ini.Sections.Add("Second")
Check "Sections.Add", Names(ini.Sections), "General|Paths|Colors|Fresh|Second"
Check "Sections.Add wrote the section", Reopened().SectionExists("Second"), True

' Adding keys: written with their value, appended last.
Set keys = ini.Sections("General").Keys
Set key = keys.Add("Added", "v1")
Check "Keys.Add returns the key", key.Name & "=" & key.Value, "Added=v1"
Check "new key is listed last", Names(keys), "Name|Version|Empty|Added"
Check "new key is in the file", Reopened().GetValue("General", "Added"), "v1"
keys.Add "Blank", ""
Check "a key added with an empty value is in the file", Reopened().KeyExists("General", "Blank"), True
ini.Sections("Fresh").Keys.Add "First", "1"
Check "a key in the added section", Reopened().GetValue("Fresh", "First"), "1"

' Refusals write nothing and change nothing in the tree.
WriteText "sample.ini", ReadText("sample.ini") & "[Outside]" & vbCrLf & "Kept=yes" & vbCrLf
ReplaceText "sample.ini", "[General]" & vbCrLf, "[General]" & vbCrLf & "Later=keep" & vbCrLf
On Error Resume Next
Set probe = ini.Sections.Add("general") : ExpectError "section exists"
Set probe = ini.AddNewSection("general") : ExpectError "section exists"
Set probe = ini.Sections.Add("Outside") : ExpectError "section only in the file"
Set probe = ini.AddNewSection("Bad" & vbCrLf & "[Injected]") : ExpectError "section name with a line break"
Set probe = keys.Add("NAME", "x") : ExpectError "key exists"
Set probe = keys.Add("Later", "overwritten") : ExpectError "key only in the file"
Set probe = keys.Add("a" & vbLf & "b", "v") : ExpectError "key name with a line break"
Set probe = keys.Add("Tabbed", "a" & vbTab & "b") : ExpectError "new key with illegal value"
Set probe = keys.Add("Big", String(MAX_PROFILE_CHARS + 1, "x")) : ExpectError "new key with too large value"
On Error Goto 0
Check "sections unchanged by refusals", Names(ini.Sections), "General|Paths|Colors|Fresh|Second"
Check "keys unchanged by refusals", Names(keys), "Name|Version|Empty|Added|Blank"
Check "a section only in the file keeps its keys", Reopened().GetValue("Outside", "Kept"), "yes"
Check "a key only in the file keeps its value", Reopened().GetValue("General", "Later"), "keep"
Check "no section injected", Reopened().SectionExists("Injected"), False
Check "refused keys not written", Reopened().KeyExists("General", "Tabbed") Or Reopened().KeyExists("General", "Big"), False

' Existence tests answer from the tree: section, key, expected.
For Each row In Array(Array("General", "Name", True), Array("general", "NAME", True), _
                      Array("General", "Nowhere", False), Array("Nowhere", "Name", False), _
                      Array("Outside", "Kept", False), Array("Fresh", "First", True))
  Check "KeyExists(" & row(0) & ", " & row(1) & ")", ini.KeyExists(row(0), row(1)), row(2)
Next
Check "SectionExists of a known section", ini.SectionExists("COLORS"), True
Check "SectionExists of a section only in the file", ini.SectionExists("Outside"), False
Check "SectionExists gives a Boolean", TypeName(ini.SectionExists("Nowhere")), "Boolean"

' Removing keys and sections, from the tree and the file; absent names are ignored.
keys.Remove "version"
Check "Keys.Remove", Names(keys), "Name|Empty|Added|Blank"
Check "removed key gone from the file", Reopened().KeyExists("General", "Version"), False
keys.Remove "Nowhere"
ini.DeleteKey "General", "Added"
Check "DeleteKey", Names(keys), "Name|Empty|Blank"
Check "DeleteKey removed the line", Reopened().KeyExists("General", "Added"), False
ini.DeleteKey "General", "Nowhere"
ini.Sections.Remove "second"
Check "Sections.Remove", Names(ini.Sections), "General|Paths|Colors|Fresh"
Check "removed section gone from the file", Reopened().SectionExists("Second"), False
ini.Sections.Remove "Nowhere"
On Error Resume Next
ini.DeleteKey "Nowhere", "Name" : ExpectError "DeleteKey in a missing section"
On Error Goto 0

' A deleted section's held objects keep working against the file: writing
' through them creates the section again in the file, not in the tree.
Set heldSection = ini.Sections("Colors")
Set heldKey = heldSection.Keys("Red")
ini.DeleteSection "Colors"
Check "DeleteSection", Names(ini.Sections), "General|Paths|Fresh"
Check "DeleteSection removed the section with its keys", Reopened().SectionExists("Colors"), False
Check "held key of a deleted section reads as empty", heldKey.Value, ""
heldKey.Value = "00FFFF"
Check "writing through it recreates the section in the file", Reopened().GetValue("Colors", "Red"), "00FFFF"
Check "but not in the tree", ini.SectionExists("Colors"), False
Check "held section keeps its name", heldSection.Name, "Colors"

' Writes that the store refuses (access denied: the path is a directory now)
' raise errWriteFailed with the system's code and leave the tree as it was.
fso.DeleteFile dir & "sample.ini"
fso.CreateFolder dir & "sample.ini"
On Error Resume Next
keys("Name").Value = "refused" : ExpectError "write refused in Corvane.clsKey"
Set probe = keys.Add("Refused", "v") : ExpectError "write refused in Corvane.clsKeys"
keys.Remove "Name" : ExpectError "write refused in Corvane.clsKeys"
Set probe = ini.Sections.Add("Refused") : ExpectError "write refused in Corvane.clsSections"
ini.Sections.Remove "General" : ExpectError "write refused in Corvane.clsSections"
On Error Goto 0
Check "refused writes left the sections", Names(ini.Sections), "General|Paths|Fresh"
Check "refused writes left the keys", Names(keys), "Name|Empty|Blank"

Finish
