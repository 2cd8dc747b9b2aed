' Key values: reading, assigning, empty against deleted, the checks on a new
' value and the errors of GetValue and SetValue.
Dim ini, general, key, value, row, path

Set ini = helper.OpenExisting("sample.ini", dir)
Set general = ini.Sections("General")
path = dir & "sample.ini"

DefineError "illegal characters", errIllegalChars, "Corvane.clsKey", _
    "The value specified for Key 'Name' in Section 'General' of '" & path & _
    "' contained illegal characters (ASCII values < 32)." & vbCrLf & "The data has not been written."
DefineError "too large", errValueTooLarge, "Corvane.clsKey", _
    "The value specified for Key 'Name' in Section 'General' of '" & path & _
    "' was too large ( more than 32767 bytes)." & vbCrLf & "The data has not been written."
' A script has no null string: Null is not text, and assigning it writes nothing.
DefineError "Null assigned", 13, "Microsoft VBScript runtime error", "Type mismatch"
DefineError "SetValue of a key not in the tree", errKeyNotFound, "Corvane.clsKeys", _
    "The Key 'Outside' does not exist in Section 'General' of '" & path & "'."
DefineError "GetValue of a missing key", errKeyNotFound, "Corvane.clsKeys", _
    "The Key 'nothing' does not exist in Section 'General' of '" & path & "'."
DefineError "SetValue in a missing section", errSectionNotFound, "Corvane.clsSections", _
    "The Section 'Nowhere' does not exist in '" & path & "'."

Check "GetValue", ini.GetValue("General", "Name"), "Corvane"
Check "GetValue ignores case", ini.GetValue("GENERAL", "nAmE"), "Corvane"
Check "Value", general.Keys("Version").Value, "1.0"
Check "an empty value reads as empty", ini.GetValue("General", "Empty"), ""

general.Keys("Name").Value = "Renamed"
Check "assigned through Value", ini.GetValue("General", "Name"), "Renamed"
Check "in the file at once", InStr(ReadText("sample.ini"), "Name=Renamed" & vbCrLf) > 0, True
ini.SetValue "general", "VERSION", "2.0"
Check "assigned through SetValue", general.Keys("Version").Value, "2.0"

' Values that read back exactly as assigned, through this platform's store.
For Each value In Array("a=b;c", "[not a section]", "  padded  ", """quoted""", "'single'", _
                        "say ""hi""", Chr(233) & "t" & Chr(233), String(MAX_PROFILE_CHARS, "x"), "")
  ini.SetValue "General", "Version", value
  Check "round trip of [" & Left(value, 20) & "] (" & Len(value) & " chars)", _
        ini.GetValue("General", "Version"), value
  Check "round trip of [" & Left(value, 20) & "] from the file", _
        Reopened().GetValue("General", "Version"), value
Next

' Empty is a value, deleting removes the line: the key then reads as empty too.
ini.SetValue "General", "Version", ""
Check "emptied key stays in the file", Reopened().KeyExists("General", "Version"), True
ini.DeleteKey "General", "Version"
Check "deleted key is gone from the file", Reopened().KeyExists("General", "Version"), False
Check "deleted key is gone from the tree", ini.KeyExists("General", "Version"), False

' A key whose line another program removed reads as empty, and writes again.
Set key = general.Keys("Name")
ReplaceText "sample.ini", "Name=Renamed" & vbCrLf, ""
Check "removed by another program", key.Value, ""
key.Value = "Back"
Check "written again", Reopened().GetValue("General", "Name"), "Back"

' The checks come before any write: a refused value leaves the file alone.
On Error Resume Next
For Each value In Array(vbTab, vbLf, vbCr, Chr(0), Chr(31), "line" & vbCrLf & "Injected=1")
  general.Keys("Name").Value = value : ExpectError "illegal characters"
  ini.SetValue "General", "Name", "ok" & value : ExpectError "illegal characters"
Next
general.Keys("Name").Value = Null : ExpectError "Null assigned"
general.Keys("Name").Value = String(MAX_PROFILE_CHARS + 1, "x") : ExpectError "too large"
ini.SetValue "General", "Name", String(MAX_PROFILE_CHARS, "x") & vbTab : ExpectError "too large"
On Error Goto 0
Check "refused values wrote nothing", Reopened().GetValue("General", "Name"), "Back"
Check "no line was injected", Reopened().KeyExists("General", "Injected"), False

' SetValue never creates a key, even one that the file holds by now.
WriteText "sample.ini", Replace(ReadText("sample.ini"), "[General]", "[General]" & vbCrLf & "Outside=1")
On Error Resume Next
ini.SetValue "General", "Outside", "2" : ExpectError "SetValue of a key not in the tree"
value = ini.GetValue("General", "nothing") : ExpectError "GetValue of a missing key"
ini.SetValue "Nowhere", "Name", "x" : ExpectError "SetValue in a missing section"
On Error Goto 0
Check "nothing written for a key not in the tree", Reopened().GetValue("General", "Outside"), "1"
Check "nothing written to a missing section", Reopened().SectionExists("Nowhere"), False

Finish
