// Sets a key in the file named first, then prints it as a second opening
// of the file reads it; reads a number and refuses a boolean on the way.
#include <corvane/ini.hpp>
#include <corvane/version.hpp>
#include <iostream>

// A consumer sees the interface alone, never the library's insides.
#if __has_include(<core/model.hpp>) || __has_include("core/model.hpp")
#error "the core's headers reach a consumer"
#endif
static_assert(CORVANE_VERSION_MAJOR >= 1 && sizeof(CORVANE_VERSION) > 5,
              "the version header gives the version");

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: consumer FILE VALUE\n";
    return 2;
  }
  try {
    corvane::IniFile ini = corvane::IniFile::OpenOrCreate(argv[1]);
    ini.Set("consumer", "way", argv[2]);
    ini.Set("consumer", "runs", "3");
    if (ini.Get<int>("consumer", "runs") != 3 || ini.GetOr("consumer", "missing", 2.5) != 2.5) {
      std::cerr << "consumer: typed reads answered otherwise\n";
      return 1;
    }
    // An error the library throws is a corvane::Error here too, also from
    // a shared library.
    try {
      ini.Get<bool>("consumer", "way");
      std::cerr << "consumer: a word that is no boolean was read as one\n";
      return 1;
    } catch (const corvane::Error& e) {
      if (e.Kind() != corvane::ErrorKind::Refused) throw;
    }
    std::cout << corvane::IniFile::Open(argv[1]).GetOr("consumer", "way", "(missing)") << '\n';
  } catch (const corvane::Error& e) {
    std::cerr << "consumer: " << e.what() << " (" << e.Source() << ")\n";
    return 1;
  } catch (const std::exception& e) {
    std::cerr << "consumer: " << e.what() << '\n';
    return 1;
  }
  return 0;
}
