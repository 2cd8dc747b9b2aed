// The object model from JScript: Enumerator walks, default members, values,
// edits, the errors' numbers and descriptions, and text that the file's code
// page cannot hold.
var path = dir + "sample.ini";
var ini = helper.OpenExisting("sample.ini", dir);

// Expected errors: number and description (JScript shows no source).
var errors = {
  sectionNotFound: {
    number: errSectionNotFound,
    description: "The Section 'Nowhere' does not exist in '" + path + "'."
  },
  keyNotFound: {
    number: errKeyNotFound,
    description: "The Key 'nowhere' does not exist in Section 'General' of '" + path + "'."
  },
  sectionExists: {
    number: errSectionExists,
    description: "Failed to add the Section 'PATHS' to '" + path +
                 "'. A section with this name already exists."
  },
  keyExists: {
    number: errKeyExists,
    description: "Failed to add the Key 'name' to Section 'General' of '" + path + "'.\r\n" +
                 "A Key with this name already exists at this location."
  },
  illegalChars: {
    number: errIllegalChars,
    description: "The value specified for Key 'Name' in Section 'General' of '" + path +
                 "' contained illegal characters (ASCII values < 32).\r\nThe data has not been written."
  },
  tooLarge: {
    number: errValueTooLarge,
    description: "The value specified for Key 'Name' in Section 'General' of '" + path +
                 "' was too large ( more than 32767 bytes).\r\nThe data has not been written."
  },
  notInCodePage: {
    number: errIllegalChars,
    description: "The value specified for Key 'Name' in Section 'General' of '" + path +
                 "' contained characters that cannot be stored in the file's code page.\r\n" +
                 "The data has not been written."
  },
  decode: {
    number: errByteArrayDecode,
    description: "Unable to translate the contents of Key 'name' in Section 'general' of '" + path +
                 "' to a byte array.\r\nThe contents of the Key were: 'Corvane'."
  },
  openMissing: {
    number: errFileExistence,
    description: "The file '" + dir + "absent.INI' does not exist."
  }
};

function reopened() {
  return helper.OpenExisting("sample.ini", dir);
}

// Walking with Enumerator; the enumerated element is the looked-up object.
check("sections", names(ini.Sections), "General|Paths|Colors");
check("keys", names(ini.Sections("General").Keys), "Name|Version|Empty");
var walked = [];
for (var s = new Enumerator(ini.Sections); !s.atEnd(); s.moveNext()) {
  check("enumerated " + s.item().Name + " is the looked-up one",
        s.item() === ini.Sections(s.item().Name), true);
  for (var k = new Enumerator(s.item().Keys); !k.atEnd(); k.moveNext()) walked.push(k.item().Name);
}
check("nested walk", walked.join(","), "Name,Version,Empty,Home,Temp,Red,Green");
check("counts", ini.Sections.Count + "/" + ini.Sections("Paths").Keys.Count, "3/2");

// Default members and Item.
check("default member", ini.Sections("paths").Keys("home").Value, "C:\\data");
check("Item", ini.Sections.Item("Paths").Keys.Item("Temp").Value, "C:\\temp");
check("GetValue", ini.GetValue("general", "VERSION"), "1.0");
check("empty value", ini.GetValue("General", "Empty"), "");

// A collection property applied to a name in a statement of its own, its
// result dropped, is the same lookup as when the result is used.
expectNoError("dropped section lookup", function() { ini.Sections("General"); });
expectNoError("dropped key lookup", function() { ini.Sections("Paths").Keys("Home"); });
expectNoError("dropped lookup and Item", function() { ini.Sections("Paths").Keys.Item("Temp"); });

// Values, including text of the file's code page beyond ASCII.
var euro = String.fromCharCode(0x20ac) + String.fromCharCode(0xe9);
var values = ["plain", "  padded  ", "\"quoted\"", euro, ""];
for (var i = 0; i < values.length; i++) {
  ini.SetValue("General", "Version", values[i]);
  check("round trip [" + values[i] + "]", reopened().GetValue("General", "Version"), values[i]);
}

// Edits.
var fresh = ini.AddNewSection("Fresh");
check("AddNewSection", fresh.Name + "/" + fresh.Keys.Count, "Fresh/0");
check("added section in the file", reopened().SectionExists("Fresh"), true);
var added = fresh.Keys.Add("K", "v");
check("Keys.Add", added.Value, "v");
check("added key in the file", reopened().GetValue("Fresh", "K"), "v");
fresh.Keys.Remove("k");
check("Keys.Remove", reopened().KeyExists("Fresh", "K"), false);
ini.DeleteSection("fresh");
check("DeleteSection", ini.SectionExists("Fresh") || reopened().SectionExists("Fresh"), false);

// Errors.
expectError("section not found", errors.sectionNotFound, function() { ini.Sections("Nowhere"); });
expectError("section not found, result used", errors.sectionNotFound, function() { return ini.Sections("Nowhere"); });
expectError("GetSection", errors.sectionNotFound, function() { ini.GetSection("Nowhere"); });
expectError("key not found", errors.keyNotFound, function() { ini.Sections("General").Keys("nowhere"); });
expectError("section exists", errors.sectionExists, function() { ini.Sections.Add("PATHS"); });
expectError("key exists", errors.keyExists, function() { ini.Sections("General").Keys.Add("name", "x"); });
expectError("illegal characters", errors.illegalChars, function() { ini.SetValue("General", "Name", "a\tb"); });
var tooLong = new Array(MAX_PROFILE_CHARS + 2).join("x");
expectError("too large", errors.tooLarge, function() { ini.Sections("General").Keys("Name").Value = tooLong; });
// Text that the code page cannot hold is refused, not written as "?".
var cjk = String.fromCharCode(0x4e2d) + String.fromCharCode(0x6587);
expectError("not in the code page", errors.notInCodePage, function() { ini.SetValue("General", "Name", cjk); });
expectError("byte array decode", errors.decode, function() { ini.RetrieveByteArray("general", "name"); });
expectError("open missing", errors.openMissing, function() { helper.OpenExisting("absent", dir); });
check("refused values wrote nothing", reopened().GetValue("General", "Name"), "Corvane");

// JScript passes strings by value: nothing to write back, the path has the extension.
var file = "created";
check("CreateNew", helper.CreateNew(file, dir).File, dir + "created.INI");
check("CreateNew with one argument", helper.CreateNew(dir + "single").File, dir + "single.INI");

finish();
