// A tour of Corvane from JScript: create an INI file, fill it, read and
// write values, walk it, see another program's edit after Refresh, catch
// errors, delete. Every step prints what it did.
// Usage: cscript tour.js DIRECTORY

var fso = new ActiveXObject("Scripting.FileSystemObject");
// The one argument, an existing folder; quoted when it holds a blank.
if (WScript.Arguments.length != 1) {
  WScript.Echo("Usage: cscript tour.js DIRECTORY (an existing folder, in quotes if it holds a blank)");
  WScript.Quit(2);
}
var dir = WScript.Arguments(0);
var helper;
// Without a registration that programs of this bitness can see there is no
// tour: say so, rather than stop without a word.
try {
  helper = new ActiveXObject("Corvane.clsHelper");
} catch (e) {
  WScript.Echo("Corvane.clsHelper cannot be created (error " + e.number + ": " + e.description +
               "). Run install.cmd, and see what it reports.");
  WScript.Quit(1);
}
if (!fso.FolderExists(dir)) {
  WScript.Echo("The folder '" + dir + "' does not exist: create it, or name another.");
  WScript.Quit(2);
}
var unexpected = 0;

function say(text) {
  WScript.Echo(text);
}

// Runs action, which should raise an error, and prints that error.
function showError(what, action) {
  try {
    action();
    say("   " + what + ": no error was raised, but one was expected");
    unexpected++;
  } catch (e) {
    // e.number is the status as a signed number; >>> 0 shows it unsigned.
    say("   " + what + ": error 0x" + (e.number >>> 0).toString(16).toUpperCase());
    say("     " + e.description.replace(/\r\n/g, "\r\n     "));
  }
}

// A collection as an array, through the enumerator that For Each uses.
function items(collection) {
  var all = [];
  for (var e = new Enumerator(collection); !e.atEnd(); e.moveNext()) all.push(e.item());
  return all;
}

function showTree(tree) {
  var sections = items(tree.Sections);
  for (var s = 0; s < sections.length; s++) {
    say("   [" + sections[s].Name + "] with " + sections[s].Keys.Count + " keys");
    var keys = items(sections[s].Keys);
    for (var k = 0; k < keys.length; k++) say("     " + keys[k].Name + " = " + keys[k].Value);
  }
}

say("1. Create a new file");
var ini = helper.CreateNew("tour", dir);
say("   CreateNew made " + ini.File);

say("2. Add sections and keys (written to the file at once)");
var section = ini.AddNewSection("Window");
section.Keys.Add("Width", "800");
section.Keys.Add("Height", "600");
ini.Sections.Add("User").Keys.Add("Name", "Ada");
say("   " + ini.Sections.Count + " sections; Window has " + ini.Sections("Window").Keys.Count +
    " keys");

say("3. Read and write values");
say('   GetValue("Window", "Width") = ' + ini.GetValue("Window", "Width"));
ini.SetValue("Window", "Width", "1024");
say("   after SetValue:               " + ini.Sections("Window").Keys("Width").Value);
// Default members: Sections("User") is Sections.Item("User").
ini.Sections("User").Keys("Name").Value = "Grace";
say("   User.Name through Value:      " + ini.GetValue("user", "NAME") + " (names ignore case)");

say("4. Walk the tree with an Enumerator");
showTree(ini);

say("5. Another program appends a section; Refresh shows it");
var forAppending = 8;
var stream = fso.OpenTextFile(ini.File, forAppending);
stream.Write("[Recent]\r\nFile1=notes.txt\r\n");
stream.Close();
say('   before Refresh: SectionExists("Recent") = ' + ini.SectionExists("Recent"));
ini.Sections.Refresh();
say('   after Refresh:  SectionExists("Recent") = ' + ini.SectionExists("Recent") +
    ", File1 = " + ini.GetValue("Recent", "File1"));

say("6. Errors carry a number and a description");
showError("SetValue of a key that does not exist", function () {
  ini.SetValue("Window", "Depth", "32");
});
showError("adding a section that exists", function () {
  ini.Sections.Add("window");
});
showError("a value with a line break", function () {
  ini.SetValue("Window", "Width", "two\r\nlines");
});
showError("CreateNew of a file that exists", function () {
  helper.CreateNew("tour", dir);
});

say("7. Delete a key and a section");
ini.DeleteKey("Window", "Height");
ini.DeleteSection("Recent");
say("   what another program now finds in the file:");
showTree(helper.OpenExisting("tour", dir));
fso.DeleteFile(ini.File);

if (unexpected > 0) WScript.Quit(1);
say("Tour complete.");
