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

finish();
