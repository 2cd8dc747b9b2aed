' Walking the tree: For Each, default members, counts, identity of lookups,
' the lookup errors, and Refresh after another program changed the file.
Dim ini, section, key, listed, sections, held, heldKeys, heldKey, keys

Set ini = helper.OpenExisting("sample.ini", dir)

DefineError "section not found", errSectionNotFound, "Corvane.clsSections", _
    "The Section 'Nowhere' does not exist in '" & dir & "sample.ini'."
DefineError "key not found", errKeyNotFound, "Corvane.clsKeys", _
    "The Key 'nowhere' does not exist in Section 'General' of '" & dir & "sample.ini'."
DefineError "section not found in an empty file", errSectionNotFound, "Corvane.clsSections", _
    "The Section 'Any' does not exist in '" & dir & "empty.INI'."

' The file repeats [General] as [general] and Red as RED: the first one stays.
Check "sections in file order", Names(ini.Sections), "General|Paths|Colors"
Check "section count", ini.Sections.Count, 3
Check "keys of General", Names(ini.Sections("General").Keys), "Name|Version|Empty"
Check "a line without = is no key", Names(ini.Sections("Paths").Keys), "Home|Temp"
Check "a key repeated in another case", Names(ini.Sections("Colors").Keys), "Red|Green"
Check "key count", ini.Sections("Colors").Keys.Count, 2

' Default members: a collection applied to a name calls Item.
Check "section by default member", ini.Sections("general").Name, "General"
Check "key by default member", ini.Sections("GENERAL").Keys("name").Name, "Name"
Check "value through both defaults", ini.Sections("General").Keys("Version").Value, "1.0"
Check "Item by name", ini.Sections.Item("Paths").Keys.Item("Home").Value, "C:\data"
Check "GetSection", ini.GetSection("colors").Name, "Colors"

' One core object is one automation object, whichever way it is reached.
CheckSame "two lookups of a section", ini.Sections("General"), ini.Sections("gEnErAl")
CheckSame "GetSection and Item", ini.GetSection("Paths"), ini.Sections.Item("Paths")
CheckSame "two lookups of a key", ini.Sections("Paths").Keys("Home"), ini.Sections("Paths").Keys("HOME")
CheckSame "Sections is always the same collection", ini.Sections, ini.Sections
CheckSame "Keys is always the same collection", ini.Sections("Paths").Keys, ini.Sections("Paths").Keys

listed = ""
For Each section In ini.Sections
  CheckSame "enumerated section " & section.Name & " is the looked-up one", section, ini.Sections(section.Name)
  For Each key In section.Keys
    listed = listed & section.Name & "." & key.Name & "=" & key.Value & ";"
  Next
Next
Check "nested walk", listed, "General.Name=Corvane;General.Version=1.0;General.Empty=;" & _
    "Paths.Home=C:\data;Paths.Temp=C:\temp;Colors.Red=FF0000;Colors.Green=00FF00;"

On Error Resume Next
Set probe = ini.Sections("Nowhere") : ExpectError "section not found"
Set probe = ini.Sections.Item("Nowhere") : ExpectError "section not found"
Set probe = ini.GetSection("Nowhere") : ExpectError "section not found"
Set probe = ini.Sections("General").Keys("nowhere") : ExpectError "key not found"
Set probe = helper.CreateNew("empty", dir).Sections("Any") : ExpectError "section not found in an empty file"
' A lookup as a statement of its own, its result dropped, is the same lookup.
ini.Sections("Nowhere") : ExpectError "section not found"
ini.Sections("General").Keys("nowhere") : ExpectError "key not found"
ini.Sections("General")
Check "dropped section lookup", Hex(Err.Number), "0"
ini.Sections("Paths").Keys "Home"
Check "dropped key lookup", Hex(Err.Number), "0"
On Error Goto 0

' Refresh of the sections after another program added one: held objects
' keep working, lookups give new objects, the collection object stays.
Set sections = ini.Sections
Set held = ini.Sections("General")
Set heldKeys = held.Keys
Set heldKey = held.Keys("Name")
WriteText "sample.ini", ReadText("sample.ini") & "[Added]" & vbCrLf & "Fresh=yes" & vbCrLf
Check "before Refresh the tree does not know the new section", ini.SectionExists("Added"), False
ini.Sections.Refresh
Check "after Refresh", Names(ini.Sections), "General|Paths|Colors|Added"
Check "new section's value", ini.GetValue("added", "fresh"), "yes"
CheckSame "Sections after Refresh", ini.Sections, sections
Check "a lookup after Refresh gives a new object", held Is ini.Sections("General"), False
Check "held section still works", held.Keys("Version").Value, "1.0"
CheckSame "held section keeps its keys", held.Keys, heldKeys
Check "held key still reads", heldKey.Value, "Corvane"
heldKey.Value = "Written through a held key"
Check "held key still writes", ini.GetValue("General", "Name"), "Written through a held key"

' Refresh of one section's keys after another program added a line to it.
Set keys = ini.Sections("Paths").Keys
Set heldKey = keys("Home")
ReplaceText "sample.ini", "Temp=C:\temp", "Temp=C:\temp" & vbCrLf & "Later=1"
Check "before Refresh the new key is unknown", keys.Count, 2
keys.Refresh
Check "after Refresh", Names(keys), "Home|Temp|Later"
CheckSame "Keys after Refresh", ini.Sections("Paths").Keys, keys
Check "a key lookup after Refresh gives a new object", heldKey Is keys("Home"), False
Check "held key after its Refresh", heldKey.Value, "C:\data"

' The keys of a section that another program removed: empty, no error.
ReplaceText "sample.ini", "[Colors]", "[Renamed]"
ini.Sections("Colors").Keys.Refresh
Check "keys of a vanished section", ini.Sections("Colors").Keys.Count, 0

Finish
