// A file in UTF-16 (with its byte-order mark), as a script meets it: text
// beyond the code page read, written back unchanged, added, changed and
// deleted, the file's text exact after each step. Scripting.FileSystemObject
// writes and reads the file in UTF-16, as another program would.
var fso = new ActiveXObject("Scripting.FileSystemObject");
var forReading = 1;
var unicode = -1;

function u(codes) {
  var text = "";
  for (var i = 0; i < codes.length; i++) {
    var c = codes[i];
    if (c > 0xffff) {
      c -= 0x10000;
      text += String.fromCharCode(0xd800 + (c >> 10), 0xdc00 + (c & 0x3ff));
    } else {
      text += String.fromCharCode(c);
    }
  }
  return text;
}

function writeUnicode(name, text) {
  var stream = fso.CreateTextFile(dir + name, true, true);
  stream.Write(text);
  stream.Close();
}

function readUnicode(name) {
  var stream = fso.OpenTextFile(dir + name, forReading, false, unicode);
  var text = stream.AtEndOfStream ? "" : stream.ReadAll();
  stream.Close();
  return text;
}

var cafe = "caf" + u([0xe9, 0x20, 0x65e5, 0x672c]);  // café 日本
var greek = u([0x3b1, 0x3b2, 0x3b3]);
var emoji = u([0x1f600]);
var sigma = u([0x3a3]);

writeUnicode("wide.ini", "[s]\r\nk=" + cafe + "\r\n");
check("the file begins with the byte-order mark",
      fso.OpenTextFile(dir + "wide.ini", forReading, false, 0).Read(2),
      String.fromCharCode(0xff) + String.fromCharCode(0xfe));
var ini = helper.OpenExisting("wide.ini", dir);
check("read", ini.GetValue("s", "k"), cafe);
ini.SetValue("s", "k", ini.GetValue("s", "k"));
check("written back", readUnicode("wide.ini"), "[s]\r\nk=" + cafe + "\r\n");
ini.Sections("s").Keys.Add(greek, emoji);
ini.AddNewSection(sigma).Keys.Add("e", emoji + greek);
ini.SetValue("s", "k", emoji);
check("added and changed", readUnicode("wide.ini"),
      "[s]\r\nk=" + emoji + "\r\n" + greek + "=" + emoji + "\r\n[" + sigma + "]\r\ne=" + emoji +
          greek + "\r\n");
check("the names as the file holds them", names(ini.Sections) + "/" + names(ini.Sections("s").Keys),
      "s|" + sigma + "/k|" + greek);
var again = helper.OpenExisting("wide.ini", dir);
check("read by another object", again.GetValue(sigma, "e"), emoji + greek);
ini.DeleteKey("s", greek);
ini.DeleteSection(sigma);
check("deleted", readUnicode("wide.ini"), "[s]\r\nk=" + emoji + "\r\n");

// Greek names in another case are the file's names, through every member.
var hellas = u([0x395, 0x3bb, 0x3bb, 0x3ac, 0x3b4, 0x3b1]);  // Ελλάδα
var HELLAS = u([0x395, 0x39b, 0x39b, 0x386, 0x394, 0x391]);  // ΕΛΛΆΔΑ
var name = u([0x38c, 0x3bd, 0x3bf, 0x3bc, 0x3b1]);  // Όνομα
var NAME = u([0x3cc, 0x39d, 0x39f, 0x39c, 0x391]);  // όΝΟΜΑ
writeUnicode("greek.ini", "[" + hellas + "]\r\n" + name + "=a\r\n");
var folded = helper.OpenExisting("greek.ini", dir);
check("a section in another case exists", folded.SectionExists(HELLAS), true);
check("and is the file's", folded.Sections(HELLAS).Name, hellas);
check("a key in another case reads", folded.GetValue(HELLAS, NAME), "a");
var greekPath = dir + "greek.ini";
expectError("adding the section in another case", {
  number: errSectionExists,
  description: "Failed to add the Section '" + HELLAS + "' to '" + greekPath +
               "'. A section with this name already exists."
}, function() { folded.Sections.Add(HELLAS); });
expectError("adding the key in another case", {
  number: errKeyExists,
  description: "Failed to add the Key '" + NAME + "' to Section '" + hellas + "' of '" + greekPath +
               "'.\r\nA Key with this name already exists at this location."
}, function() { folded.Sections(HELLAS).Keys.Add(NAME, "b"); });
folded.SetValue(HELLAS, NAME, "b");
check("set in another case", readUnicode("greek.ini"), "[" + hellas + "]\r\n" + name + "=b\r\n");

// A file of the code page in a folder whose name the code page cannot hold.
var cjk = u([0x6570, 0x636e]) + "\\";  // 数据
fso.CreateFolder(dir + cjk);
var made = helper.CreateNew("window", dir + cjk);
made.AddNewSection("Window").Keys.Add("Width", "800");
check("read back in the folder", helper.OpenExisting("window.INI", dir + cjk).GetValue("Window", "Width"),
      "800");
check("the file in the code page", fso.OpenTextFile(dir + cjk + "window.INI", forReading).ReadAll(),
      "[Window]\r\nWidth=800\r\n");

finish();
