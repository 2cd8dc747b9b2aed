// Prints the architecture of the script host that runs it (x86 or AMD64).
// Wine's ExpandEnvironmentStrings keeps the terminator in its answer.
var shell = new ActiveXObject("WScript.Shell");
WScript.Echo(shell.ExpandEnvironmentStrings("%PROCESSOR_ARCHITECTURE%").replace(/\0/g, ""));
