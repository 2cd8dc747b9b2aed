// A walk through the library: create a file, fill it, walk its tree, edit
// it, and keep a byte array in a key.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "core/errors.hpp"
#include "core/helper.hpp"
#include "core/utf8.hpp"
#include "platform/posix/file_system.hpp"
#include "platform/posix/profile_store.hpp"

using corvane::ByteArray;
using corvane::Ref;
using corvane::String;

namespace {

// Text that ToUtf8 cannot convert prints as a single "?", so a bad name does not stop the tour.
std::string Utf8(const String& text) { return corvane::ToUtf8(text).value_or("?"); }
// The quotes make leading and trailing blanks visible, and tell an empty value, shown as "", from
// a null one, shown as (null).
std::string Shown(const corvane::NullableString& value) {
  return value ? "\"" + Utf8(*value) + "\"" : "(null)";
}

void PrintTree(corvane::clsCorvane& file) {
  std::cout << "  " << Utf8(file.File()) << " holds " << file.Sections()->Count() << " sections\n";
  for (const auto& section : file.Sections()->NewEnum()) {
    std::cout << "    [" << Utf8(section->Name()) << "]\n";
    for (const auto& key : section->Keys()->NewEnum()) {
      std::cout << "      " << Utf8(key->Name()) << " = " << Shown(key->Value()) << "\n";
    }
  }
}

// Reads the raw bytes past the library, to show what is really on disk. In binary mode getline
// drops only the LF, so a CR before it stays in the line; a file that cannot be opened prints
// nothing.
void PrintFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  for (std::string line; std::getline(in, line);) std::cout << "  | " << line << "\n";
}

}  // namespace

int main() {
  std::string pattern = (std::filesystem::temp_directory_path() / "corvane-tour-XXXXXX").string();
  // mkdtemp overwrites the six X's in place, so from here on pattern holds the real directory's
  // path, which the listing and the removal at the end rely on.
  if (!mkdtemp(pattern.data())) return EXIT_FAILURE;
  const String directory = corvane::FromUtf8(pattern);

  // The helper hands out file objects; on Linux it works through our store.
  corvane::clsHelper helper(std::make_shared<corvane::posix::PosixProfileStore>(),
                            std::make_shared<corvane::posix::PosixFileSystem>());
  try {
    // CreateNew writes the final name back through this argument, so it has to be a variable:
    // "tour" becomes "tour.INI".
    String name = u"tour";
    Ref<corvane::clsCorvane> file = helper.CreateNew(name, directory);
    std::cout << "Created " << Utf8(file->File()) << " (the name became " << Utf8(name) << ")\n";

    std::cout << "Adding sections and keys; every edit is written at once:\n";
    Ref<corvane::clsSection> window = file->AddNewSection(u"Window");
    window->Keys()->Add(u"Width", u"800");
    window->Keys()->Add(u"Title", u"  Corvane tour  ");
    file->AddNewSection(u"Recent")->Keys()->Add(u"File1", u"C:\\data\\notes.ini");
    PrintTree(*file);

    std::cout << "Values are read from the file each time, in any case of the names:\n";
    std::cout << "  GetValue(WINDOW, width) = " << Shown(file->GetValue(u"WINDOW", u"width"))
              << "\n";
    file->SetValue(u"Window", u"Width", u"1024");
    std::cout << "  after SetValue: " << Shown(file->GetValue(u"Window", u"Width")) << "\n";

    std::cout << "A byte array is kept as hexadecimal text:\n";
    file->GetSection(u"Window")->Keys()->Add(u"Icon", std::nullopt);
    ByteArray icon;
    // One dimension with lower bound 0 and 4 elements, in step with the four bytes set next.
    icon.dims.push_back({0, 4});
    icon.bytes = {0x00, 0x0A, 0xBE, 0xFF};
    Ref<corvane::clsKey> key = file->StoreByteArray(u"Window", u"Icon", icon);
    std::cout << "  stored as " << Shown(key->Value()) << "\n";
    const ByteArray back = file->RetrieveByteArray(u"Window", u"Icon");
    std::cout << "  read back: " << back.bytes.size() << " bytes from index "
              << back.dims.front().lower << "\n";

    std::cout << "Deleting a key and a section:\n";
    file->DeleteKey(u"Window", u"Width");
    file->DeleteSection(u"Recent");
    // Window is left with Title and Icon, and Recent is gone, so the count printed falls from 2 to
    // 1.
    PrintTree(*file);
    std::cout << "The file itself now reads (blanks kept by quoting):\n";
    PrintFile(std::filesystem::path(pattern) / "tour.INI");

    std::cout << "Errors carry a number, a source and a description:\n";
    // Height was never added, so this call throws and the handler below prints the error; a step
    // put after it in this block would not run.
    file->GetValue(u"Window", u"Height");
  } catch (const corvane::AutomationError& e) {
    // std::hex stays in force on the stream, hence std::dec straight after the number.
    std::cout << "  0x" << std::hex << e.Number() << std::dec << " from "
              << Utf8(e.AutomationSource()) << ": " << Utf8(e.Description()) << "\n";
  }
  std::filesystem::remove_all(pattern);
  return EXIT_SUCCESS;
}
