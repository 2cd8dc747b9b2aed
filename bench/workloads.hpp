#pragma once

#include <ini.h>
#include <minIni.h>

#include <cstddef>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench_files.hpp"
#include "corvane/ini.hpp"

// What the benchmarks time and the instruction counts count: the same
// work, written once. Each answers a count of what it saw, so that none of
// it can be left out by the compiler.
namespace corvane::bench {

// Opens the file through the object model and lists every section's keys.
inline std::size_t OpenAndListTree(const std::filesystem::path& file) {
  const Ref<clsCorvane> tree = OpenTree(file);
  std::size_t chars = 0;
  for (const auto& section : tree->Sections()->NewEnum()) {
    for (const auto& key : section->Keys()->NewEnum()) {
      chars += section->Name().size() + key->Name().size();
    }
  }
  return chars;
}

// The same, reading every value as well.
inline std::size_t OpenAndReadTree(const std::filesystem::path& file) {
  const Ref<clsCorvane> tree = OpenTree(file);
  std::size_t chars = 0;
  for (const auto& section : tree->Sections()->NewEnum()) {
    for (const auto& key : section->Keys()->NewEnum()) {
      chars += tree->GetValue(section->Name(), key->Name())->size();
    }
  }
  return chars;
}

// The same, reading every value through each key object, as a script's
// `For Each k In s.Keys: v = k.Value` does.
inline std::size_t OpenAndReadKeys(const std::filesystem::path& file) {
  const Ref<clsCorvane> tree = OpenTree(file);
  std::size_t chars = 0;
  for (const auto& section : tree->Sections()->NewEnum()) {
    for (const auto& key : section->Keys()->NewEnum()) chars += key->Value()->size();
  }
  return chars;
}

// Open and list through the UTF-8 interface.
inline std::size_t OpenAndListIniFile(const std::filesystem::path& file) {
  const IniFile ini = IniFile::Open(file.string());
  std::size_t chars = 0;
  for (const std::string& section : ini.Sections()) {
    for (const std::string& key : ini.Keys(section)) chars += section.size() + key.size();
  }
  return chars;
}

// The same, reading every value through the UTF-8 interface as well.
inline std::size_t OpenAndReadIniFile(const std::filesystem::path& file) {
  const IniFile ini = IniFile::Open(file.string());
  std::size_t chars = 0;
  for (const std::string& section : ini.Sections()) {
    for (const std::string& key : ini.Keys(section)) chars += ini.Get(section, key)->size();
  }
  return chars;
}

// The same, each section's values read at once, from one look at the file.
inline std::size_t OpenAndReadIniFileItems(const std::filesystem::path& file) {
  const IniFile ini = IniFile::Open(file.string());
  std::size_t chars = 0;
  for (const std::string& section : ini.Sections()) {
    for (const auto& [key, value] : ini.Items(section)) chars += value.size();
  }
  return chars;
}

// The floor any parse stands on: the file read whole and every line end
// found, here with memchr; the count of lines. The buffer is kept from one
// call to the next, so that the floor is the read and the scan at the
// memory's speed, not the kernel's faulting in of new pages, which a
// buffer beyond malloc's mmap threshold (32 MB) would cost at every call.
inline std::size_t ReadAndFindLines(const std::filesystem::path& file) {
  static thread_local std::string text;
  text.resize(std::filesystem::file_size(file));
  std::ifstream in(file, std::ios::binary);
  if (!in.read(text.data(), static_cast<std::streamsize>(text.size()))) return 0;
  const char* at = text.data();
  const char* const end = at + text.size();
  std::size_t lines = 0;
  while (const void* next = std::memchr(at, '\n', static_cast<std::size_t>(end - at))) {
    at = static_cast<const char*>(next) + 1;
    ++lines;
  }
  return lines;
}

// inih's bare parse, its handler only counting what it is handed; 0 when it
// cannot parse the file.
inline std::size_t InihParse(const std::filesystem::path& file) {
  std::size_t pairs = 0;
  const auto count = [](void* user, const char*, const char*, const char*) {
    ++*static_cast<std::size_t*>(user);
    return 1;
  };
  return ini_parse(file.c_str(), count, &pairs) == 0 ? pairs : 0;
}

// minIni's browse, which hands every key and value to its callback and
// builds nothing; 0 when it cannot read the file.
inline std::size_t MinIniBrowse(const std::filesystem::path& file) {
  std::size_t pairs = 0;
  const auto count = [](const char*, const char*, const char*, void* user) -> int {
    ++*static_cast<std::size_t*>(user);
    return 1;
  };
  return ini_browse(count, &pairs, file.c_str()) != 0 ? pairs : 0;
}

}  // namespace corvane::bench
