' Opening and creating files through clsHelper: the composed path, the
' extension written back into the caller's variable, and the errors.
Dim ini, other, f, d, row, sizeBefore, windowsDir

' The directory without its trailing backslash.
d = Left(dir, Len(dir) - 1)

DefineError "create existing", errFileExistence, "Corvane.clsHelper", _
    "The file '" & dir & "sample.ini' already exists."
DefineError "create hidden existing", errFileExistence, "Corvane.clsHelper", _
    "The file '" & dir & ".hidden.INI' already exists."
DefineError "create in missing directory", errBadPath, "Corvane.clsHelper", _
    "The path '" & dir & "missing\new.INI' could not be found"
DefineError "open missing", errFileExistence, "Corvane.clsHelper", _
    "The file '" & dir & "absent.INI' does not exist."
DefineError "open directory", errFileExistence, "Corvane.clsHelper", _
    "The file '" & dir & "folder.INI' does not exist."
' The existence test is exact: a wildcard names no other file.
DefineError "open wildcard", errFileExistence, "Corvane.clsHelper", _
    "The file '" & dir & "*.INI' does not exist."

' File names as given, and as the caller's variable reads afterwards.
For Each row In Array(Array("settings", "settings.INI"), Array("Config.ini", "Config.ini"), _
                      Array("notes.txt", "notes.txt.INI"), Array("ini", "ini.INI"), _
                      Array("", ".INI"), Array("MIXED.InI", "MIXED.InI"))
  f = row(0)
  Set ini = helper.CreateNew(f, dir)
  Check "CreateNew '" & row(0) & "': sFile written back", f, row(1)
  Check "CreateNew '" & row(0) & "': path", ini.File, dir & row(1)
  Check "CreateNew '" & row(0) & "': empty file", fso.GetFile(dir & row(1)).Size = 0, True
  Check "CreateNew '" & row(0) & "': no sections", ini.Sections.Count, 0
  Check "CreateNew '" & row(0) & "': enumeration yields nothing", Names(ini.Sections), ""
Next

' The created file is closed again: another program can delete it at once.
fso.DeleteFile dir & "settings.INI"
Check "created file closed", fso.FileExists(dir & "settings.INI"), False

' Directory forms: a backslash is added only where missing; sDirectory is never written.
Set ini = helper.CreateNew("plain", d)
Check "directory without backslash", ini.File, d & "\plain.INI"
Check "sDirectory unchanged", d, Left(dir, Len(dir) - 1)
Set ini = helper.CreateNew("forward", Replace(dir, "\", "/"))
Check "directory ending in a slash gains a backslash", ini.File, Replace(dir, "\", "/") & "\forward.INI"
Check "file created there", fso.FileExists(dir & "forward.INI"), True
Set ini = helper.CreateNew(dir & "full")
Check "sDirectory omitted: the name is the path", ini.File, dir & "full.INI"
Set ini = helper.OpenExisting(dir & "full.INI")
Check "OpenExisting with one argument", ini.File, dir & "full.INI"

' A name without a directory, or with a drive only, is in the current
' directory for every step: created, tested, written and read there. The
' path stays as composed; nothing goes to the Windows directory.
CreateObject("WScript.Shell").CurrentDirectory = d
fso.CreateFolder dir & "sub"
windowsDir = fso.GetSpecialFolder(0).Path & "\"
For Each row In Array(Array("bare", "bare.INI"), Array("sub\nested", "sub\nested.INI"), _
                      Array(Left(dir, 2) & "drive", "drive.INI"))
  ' What an earlier build may have left there is not this run's.
  If fso.FileExists(windowsDir & row(1)) Then fso.DeleteFile windowsDir & row(1)
  f = row(0)
  Set ini = helper.CreateNew(f)
  Check "relative '" & row(0) & "': path as composed", ini.File, row(0) & ".INI"
  ini.AddNewSection("s").Keys.Add "k", "v"
  Check "relative '" & row(0) & "': written in the current directory", ReadText(row(1)), _
        "[s]" & vbCrLf & "k=v" & vbCrLf
  Check "relative '" & row(0) & "': nothing in the Windows directory", _
        fso.FileExists(windowsDir & row(1)), False
  Check "relative '" & row(0) & "': read back", helper.OpenExisting(f).GetValue("s", "k"), "v"
Next

' Opening loads the whole tree; two opens are two trees over one file.
f = "sample"
Set ini = helper.OpenExisting(f, dir)
Check "OpenExisting: sFile written back", f, "sample.INI"
Check "OpenExisting: path", ini.File, dir & "sample.INI"
Check "OpenExisting: sections loaded", Names(ini.Sections), "General|Paths|Colors"
Set other = helper.OpenExisting("sample.ini", dir)
Check "two opens give two trees", ini Is other, False
Check "a hidden file is a file", helper.OpenExisting(".hidden", dir).GetValue("Hidden", "Seen"), "yes"

fso.CreateFolder dir & "folder.INI"
sizeBefore = fso.GetFile(dir & "sample.ini").Size
On Error Resume Next
f = "sample.ini"
Set probe = helper.CreateNew(f, dir) : ExpectError "create existing"
f = ".hidden"
Set probe = helper.CreateNew(f, dir) : ExpectError "create hidden existing"
f = "new"
Set probe = helper.CreateNew(f, dir & "missing\") : ExpectError "create in missing directory"
Check "sFile extended although CreateNew failed", f, "new.INI"
f = "absent"
Set probe = helper.OpenExisting(f, dir) : ExpectError "open missing"
Check "sFile extended although OpenExisting failed", f, "absent.INI"
Set probe = helper.OpenExisting("folder", dir) : ExpectError "open directory"
Set probe = helper.OpenExisting("*", dir) : ExpectError "open wildcard"
On Error Goto 0
Check "refused CreateNew keeps the file's bytes", fso.GetFile(dir & "sample.ini").Size = sizeBefore, True
Check "refused CreateNew keeps the hidden file", ReadText(".hidden.INI"), "[Hidden]" & vbCrLf & "Seen=yes" & vbCrLf

Finish
