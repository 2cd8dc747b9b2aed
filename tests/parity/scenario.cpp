// The parity scenario through the native build: every read printed in the
// format that scenario.vbs prints through Corvane.dll under Wine, so that the
// two outputs can be compared line by line.
// Usage: corvane_parity DIRECTORY (holding a copy of fixture.ini as parity.INI)

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/errors.hpp"
#include "core/helper.hpp"
#include "core/utf8.hpp"
#include "platform/posix/file_system.hpp"
#include "platform/posix/profile_store.hpp"

namespace {

using corvane::AutomationError;
using corvane::NullableString;
using corvane::Ref;
using corvane::String;

// Values longer than this are printed as their length and first characters.
constexpr std::size_t kLongValue = 40;

// Set once in main, before the first line is printed. Printable masks it wherever it occurs in a
// text, so that the output does not depend on where the run keeps its files.
String directory;

String Text(const char* utf8) { return corvane::FromUtf8(utf8); }

// ASCII as it is, everything else as \uXXXX; the run's directory as <dir>.
std::string Printable(const String& text) {
  String shown = text;
  // An empty directory matches at every position, and replacing it would go on forever, hence the
  // test for empty before the body runs.
  for (std::size_t at = shown.find(directory); !directory.empty() && at != String::npos;
       at = shown.find(directory, at)) {
    shown.replace(at, directory.size(), u"<dir>");
  }
  std::string out;
  for (char16_t c : shown) {
    if (c >= 0x20 && c < 0x7f) {
      out += static_cast<char>(c);
    } else {
      // Seven bytes are needed: the backslash, the u, four digits and the closing NUL. A char16_t
      // is at most FFFF, so four digits suffice; a character outside the basic plane prints as two
      // escapes.
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04X", static_cast<unsigned>(c));
      out += escaped;
    }
  }
  return out;
}

// A null value and an empty one both print as []. The limit counts UTF-16 units before any
// masking: 40 units print whole, 41 print as "41 chars [" with the first ten.
std::string Value(const NullableString& value) {
  const String& text = value.value_or(String());
  if (text.size() <= kLongValue) return "[" + Printable(text) + "]";
  return std::to_string(text.size()) + " chars [" + Printable(text.substr(0, 10)) + "...]";
}

void Show(const std::string& label, const std::string& text) {
  std::printf("%s: %s\n", label.c_str(), text.c_str());
}

// Source and description go through Printable too, which keeps an error on one line whatever text
// it carries.
void ShowError(const std::string& label, const AutomationError& error) {
  std::printf("%s: error %08X %s %s\n", label.c_str(), error.Number(),
              Printable(error.AutomationSource()).c_str(), Printable(error.Description()).c_str());
}

// Runs one step that may raise; prints its result or its error.
template <class Step>
void Try(const std::string& label, Step step) {
  // The step finishes before Show prints, so a step that raises leaves exactly one line, the
  // error. Other exception types pass through.
  try {
    Show(label, step());
  } catch (const AutomationError& error) {
    ShowError(label, error);
  }
}

// VBScript prints Booleans with these spellings, and the outputs are compared as text.
std::string Flag(bool value) { return value ? "True" : "False"; }

// The counts are printed beside the items walked, so a collection whose Count disagrees with its
// enumeration shows up in the output.
void Dump(const std::string& label, corvane::clsCorvane& ini) {
  std::printf("%s: %d sections\n", label.c_str(), ini.Sections()->Count());
  for (const auto& section : ini.Sections()->NewEnum()) {
    std::printf("  [%s] %d keys\n", Printable(section->Name()).c_str(), section->Keys()->Count());
    for (const auto& key : section->Keys()->NewEnum()) {
      std::printf("    %s = %s\n", Printable(key->Name()).c_str(), Value(key->Value()).c_str());
    }
  }
}

}  // namespace

// The exit code is 2 for wrong usage, 1 when an AutomationError escapes the steps outside Try, and
// 0 otherwise. An error caught by Try is ordinary output and does not change the code.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s DIRECTORY\n", argv[0]);
    return 2;
  }
  directory = Text(argv[1]);
  corvane::clsHelper helper(std::make_shared<corvane::posix::PosixProfileStore>(),
                            std::make_shared<corvane::posix::PosixFileSystem>());
  try {
    // A named variable, because what OpenExisting leaves in it is part of the output: the sFile
    // line prints it after the call.
    String file = u"parity";
    Ref<corvane::clsCorvane> ini = helper.OpenExisting(file, directory);
    Show("sFile", Printable(file));
    Show("File", Printable(ini->File()));
    Dump("opened", *ini);

    for (const char* name :
         {"General", "general", "Nowhere", " Spaced Section ", "Spaced Section", "Empty Section"}) {
      Show(std::string("SectionExists ") + name, Flag(ini->SectionExists(Text(name))));
    }
    for (const char* key : {"Name", "NAME", "Spaced", "Indented", "Quoted", "Empty", "Missing"}) {
      Show(std::string("KeyExists General ") + key, Flag(ini->KeyExists(u"General", Text(key))));
      Try(std::string("GetValue General ") + key,
          [&] { return Value(ini->GetValue(u"General", Text(key))); });
    }

    const std::vector<String> values = {
        u"plain",         u"",         u"  padded  ",
        u"\"quoted\"",    u"'single'", u"a=b;c",
        u"\u00e9t\u00e9", u"[x]",      String(corvane::MAX_PROFILE_CHARS, u'x')};
    for (const String& value : values) {
      // Not wrapped in Try: these writes are expected to succeed, and an error here ends the run
      // through the outer catch.
      ini->SetValue(u"General", u"Name", value);
      Show("written " + Value(value) + " reads", Value(ini->GetValue(u"General", u"Name")));
    }

    // The next two steps look this section up by name, so they depend on it having been added.
    Try("AddNewSection Added", [&] { return Printable(ini->AddNewSection(u"Added")->Name()); });
    Try("Keys.Add k1", [&] {
      return Value(ini->Sections()->Item(u"Added")->Keys()->Add(u"k1", String(u"v1"))->Value());
    });
    Try("Keys.Add blank", [&] {
      return Value(ini->Sections()->Item(u"Added")->Keys()->Add(u"blank", String())->Value());
    });
    Try("Sections.Remove Gone", [&] {
      ini->Sections()->Remove(u"Gone");
      // The call has no result to print; "done" only says that it did not raise.
      return std::string("done");
    });
    Try("DeleteKey Numbers n1", [&] {
      ini->DeleteKey(u"Numbers", u"n1");
      return std::string("done");
    });
    Try("Item Nowhere", [&] { return Printable(ini->Sections()->Item(u"Nowhere")->Name()); });
    Try("Keys.Item nowhere", [&] {
      return Printable(ini->Sections()->Item(u"General")->Keys()->Item(u"nowhere")->Name());
    });
    // Differs from General in case alone, which shows how Add treats a name that is already taken.
    // The key step after it does the same with name and Name.
    Try("Add general", [&] { return Printable(ini->Sections()->Add(u"general")->Name()); });
    Try("Keys.Add name", [&] {
      return Printable(
          ini->Sections()->Item(u"General")->Keys()->Add(u"name", String(u"x"))->Name());
    });
    Try("SetValue tab", [&] {
      ini->SetValue(u"General", u"Name", String(u"a\tb"));
      return std::string("done");
    });
    Try("SetValue too large", [&] {
      // One unit more than the longest value in the list above, so the limit is tried from both
      // sides.
      ini->SetValue(u"General", u"Name", String(corvane::MAX_PROFILE_CHARS + 1, u'x'));
      return std::string("done");
    });
    // Written as it stands, this name would put a line of its own, [Injected], into the file. The
    // dumps further down would list such a section.
    Try("AddNewSection with line break",
        [&] { return Printable(ini->AddNewSection(u"Bad\r\n[Injected]")->Name()); });
    Try("RetrieveByteArray Quoted", [&] {
      ini->RetrieveByteArray(u"General", u"Quoted");
      return std::string("done");
    });

    String again = u"parity.INI";
    // A second object on the same file makes a change that ini is not told of. Asking ini before
    // and after Refresh shows when it notices.
    Ref<corvane::clsCorvane> other = helper.OpenExisting(again, directory);
    other->AddNewSection(u"Later")->Keys()->Add(u"when", String(u"after loading"));
    Show("SectionExists Later before Refresh", Flag(ini->SectionExists(u"Later")));
    ini->Sections()->Refresh();
    Dump("refreshed", *ini);

    String reopen = u"parity";
    // A newly opened object, so this dump can be held against the refreshed one.
    Dump("reopened", *helper.OpenExisting(reopen, directory));

    // Another program puts a directory where the file was: every write is refused.
    const std::filesystem::path onDisk = std::filesystem::path(argv[1]) / "parity.INI";
    // The file must go first, since a directory cannot be created over it. The directory stays
    // behind, so another run needs a fresh copy of the fixture.
    std::filesystem::remove(onDisk);
    std::filesystem::create_directory(onDisk);
    Try("SetValue into a directory", [&] {
      ini->SetValue(u"General", u"Spaced", String(u"x"));
      return std::string("done");
    });
    Try("Sections.Add into a directory",
        [&] { return Printable(ini->Sections()->Add(u"Refused")->Name()); });
  } catch (const AutomationError& error) {
    ShowError("stopped", error);
    return 1;
  }
  return 0;
}
