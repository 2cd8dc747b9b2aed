// A program's settings in an INI file through corvane::IniFile: read with
// fallbacks, change one, list them all. Run: corvane_settings FILE
#include <corvane/ini.hpp>
#include <iostream>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: corvane_settings FILE\n";
    return 2;
  }
  try {
    corvane::IniFile ini = corvane::IniFile::OpenOrCreate(argv[1]);

    // A missing key is not an error: Get answers nullopt, GetOr the fallback;
    // GetOr(..., 0) reads the value as an int.
    const std::string host = ini.GetOr("server", "host", "localhost");
    const int runs = ini.GetOr("stats", "runs", 0);
    std::cout << "host " << host << ", run " << runs + 1 << '\n';

    // Set adds the section and the key when they are not there; only the
    // line concerned changes, and the file is replaced atomically.
    ini.Set("stats", "runs", std::to_string(runs + 1));
    if (!ini.Has("server", "host")) ini.Set("server", "host", host);

    for (const std::string& section : ini.Sections()) {
      std::cout << '[' << section << "]\n";
      for (const auto& [key, value] : ini.Items(section)) {
        std::cout << "  " << key << " = " << value << '\n';
      }
    }
  } catch (const std::exception& e) {
    // A corvane::Error's what() names the file, section and key concerned.
    std::cerr << "corvane_settings: " << e.what() << '\n';
    return 1;
  }
  return 0;
}
