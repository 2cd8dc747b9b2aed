// Sets a key in the file named first, then prints it as a second opening
// of the file reads it.
#include <corvane/ini.hpp>
#include <iostream>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: consumer FILE VALUE\n";
    return 2;
  }
  try {
    corvane::IniFile::OpenOrCreate(argv[1]).Set("consumer", "way", argv[2]);
    std::cout << corvane::IniFile::Open(argv[1]).GetOr("consumer", "way", "(missing)") << '\n';
  } catch (const std::exception& e) {
    std::cerr << "consumer: " << e.what() << '\n';
    return 1;
  }
  return 0;
}
