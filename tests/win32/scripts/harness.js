// Shared part of the JScript suites: the runner puts it in front of each
// suite. Wine's cscript ends a script silently on an uncaught exception and
// still exits 0, so every suite checks each result itself and ends with
// finish(), whose summary line the runner requires.

var errFileExistence = 0x800403ea;
var errSectionNotFound = 0x800403ec;
var errSectionExists = 0x800403ed;
var errKeyExists = 0x800403ee;
var errKeyNotFound = 0x800403ef;
var errByteArrayDecode = 0x800403f2;
var errIllegalChars = 0x800403f3;
var errValueTooLarge = 0x800403f4;

// Longest value a key takes.
var MAX_PROFILE_CHARS = 32767;

var passed = 0;
var failed = 0;
// The run's own directory (Windows form, trailing backslash), holding fresh
// copies of the fixtures.
var dir = WScript.Arguments(0);
var helper = new ActiveXObject("Corvane.clsHelper");

function visible(text) {
  return String(text).replace(/\r/g, "\\r").replace(/\n/g, "\\n");
}

function check(what, actual, expected) {
  if (typeof actual === typeof expected && actual === expected) {
    passed++;
  } else {
    failed++;
    WScript.Echo("FAIL " + what + ": got " + typeof actual + " [" + visible(actual) +
                 "], expected " + typeof expected + " [" + visible(expected) + "]");
  }
}

// Runs action and compares what it throws with want {number, description}.
function expectError(what, want, action) {
  var caught = null;
  try {
    action();
  } catch (e) {
    caught = e;
  }
  if (caught === null) {
    check(what + ": raised", false, true);
    return;
  }
  check(what + ": number", (caught.number >>> 0).toString(16), want.number.toString(16));
  check(what + ": description", caught.description, want.description);
}

// Runs action, which must not throw.
function expectNoError(what, action) {
  try {
    action();
    check(what, true, true);
  } catch (e) {
    check(what + ": raised " + (e.number >>> 0).toString(16), false, true);
  }
}

// The names of a collection's elements in enumeration order, joined by "|".
function names(collection) {
  var out = [];
  for (var e = new Enumerator(collection); !e.atEnd(); e.moveNext()) out.push(e.item().Name);
  return out.join("|");
}

function finish() {
  WScript.Echo(passed + " passed, " + failed + " failed");
  WScript.Quit(failed);
}
