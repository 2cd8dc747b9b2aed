' The registered module in use: create a file, write to it, read it back.
Dim ini

Set ini = helper.CreateNew("registration", dir)
ini.AddNewSection("Registration").Keys.Add "State", "registered"
Check "created through the registered class", helper.OpenExisting("registration", dir).GetValue("Registration", "State"), "registered"
fso.DeleteFile dir & "registration.INI"

Finish
