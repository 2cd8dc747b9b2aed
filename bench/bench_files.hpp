#pragma once

// The files every benchmark reads: a number of sections of ten keys each,
// CR LF line endings (10k sections make about 3.2 MB), with short names or
// with names and values as real files have them. They are written into one
// temporary directory, removed when the program ends. Also how a benchmark
// opens one through the object model.
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include "core/helper.hpp"
#include "core/text.hpp"
#include "platform/posix/file_system.hpp"
#include "platform/posix/profile_store.hpp"

namespace corvane::bench {

// Keys of every generated section.
inline constexpr int kKeysPerSection = 10;

// The name of a generated section and of a generated key.
inline std::string SectionName(int s) { return "section " + std::to_string(s); }
inline std::string KeyName(int k) { return "key" + std::to_string(k); }

// How a generated file names its sections and keys and what values they hold.
enum class Names {
  Short,      // "section 12", "key3", "value 3 of section 12"
  Realistic,  // "[Printer.Gdansk-00012]", "SpoolPath=C:\ProgramData\...": lengths vary
};

// A section name of 9 to 30 characters with dots and dashes, a key name of
// 4 to 20 and a value of 5 to 60 holding paths, all varying with s and k.
inline std::string RealisticSectionName(int s) {
  static const char* const kKinds[] = {"Printer", "Db", "Service.Http", "Cache", "Queue.Mail"};
  static const char* const kPlaces[] = {"Gdansk", "Oslo", "Rio-de-Janeiro", "Lyon", "Kyiv.Main"};
  std::string number = std::to_string(s);
  number.insert(0, number.size() < 5 ? 5 - number.size() : 0, '0');
  return std::string(kKinds[s % 5]) + "." + kPlaces[(s / 5) % 5] + "-" + number;
}
inline std::string RealisticKeyName(int k) {
  static const char* const kKeys[] = {
      "Port",           "SpoolPath", "DriverVersionString", "Enabled",
      "MaxConnections", "LogFile",   "RetryIntervalSecs",   "Owner",
      "DataRoot",       "Timeout",
  };
  return kKeys[k % 10];
}
inline std::string RealisticValue(int s, int k) {
  switch (k % 5) {
    case 0:
      return std::to_string(1024 + s % 60000);
    case 1:
      return "C:\\ProgramData\\Spool\\" + RealisticSectionName(s) + "\\queue";
    case 2:
      return "10." + std::to_string(s % 7) + ".2-build" + std::to_string(s % 1000);
    case 3:
      return s % 2 ? "yes" : "no,default";
    default:
      return "/var/log/corvane/" + RealisticSectionName(s) + ".log";
  }
}

// The text of a file of that many sections.
inline std::string GenerateIni(int sections, Names names = Names::Short) {
  std::string text;
  for (int s = 0; s < sections; ++s) {
    const std::string section = names == Names::Short ? SectionName(s) : RealisticSectionName(s);
    text += "[" + section + "]\r\n";
    for (int k = 0; k < kKeysPerSection; ++k) {
      if (names == Names::Short) {
        text += KeyName(k) + "=value " + std::to_string(k) + " of " + section + "\r\n";
      } else {
        text += RealisticKeyName(k) + "=" + RealisticValue(s, k) + "\r\n";
      }
    }
    text += "\r\n";
  }
  return text;
}

// The number of sections that make a file of about that many bytes.
inline int SectionsForBytes(std::size_t bytes) {
  return static_cast<int>(bytes / GenerateIni(1).size());
}

// A path as the library spells it. The temporary directory's path is taken
// as ASCII, which every generated name is.
inline String LibraryText(const std::string& text) {
  for (unsigned char c : text) {
    if (c >= 0x80) throw std::runtime_error("the benchmark files need an ASCII path: " + text);
  }
  return String(text.begin(), text.end());
}

// The directory of the generated files and the files in it.
class BenchFiles {
 public:
  // The one directory of this program.
  static BenchFiles& Get() {
    static BenchFiles files;
    return files;
  }

  BenchFiles(const BenchFiles&) = delete;
  BenchFiles& operator=(const BenchFiles&) = delete;
  ~BenchFiles() {
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

  const std::filesystem::path& Directory() const { return dir_; }

  // The file of that many sections that is only ever read, written on first use.
  const std::filesystem::path& Shared(int sections, Names names = Names::Short) {
    auto [entry, added] = shared_.try_emplace({sections, names});
    if (added) {
      const std::string name =
          std::to_string(sections) + (names == Names::Short ? "-sections" : "-realistic-sections");
      entry->second = PathOf(name);
      WriteIni(entry->second, sections, names);
    }
    return entry->second;
  }

  // A new file of that many sections under that name (".INI" added), for
  // a benchmark that changes it.
  std::filesystem::path Fresh(const std::string& name, int sections) const {
    const std::filesystem::path file = PathOf(name);
    WriteIni(file, sections);
    return file;
  }

  // Where the file of that name (".INI" added) goes.
  std::filesystem::path PathOf(const std::string& name) const { return dir_ / (name + ".INI"); }

  // Writes the file of that many sections at that path.
  static void WriteIni(const std::filesystem::path& file, int sections,
                       Names names = Names::Short) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << GenerateIni(sections, names);
    out.close();
    if (!out) throw std::runtime_error("cannot write " + file.string());
  }

  static std::int64_t SizeOf(const std::filesystem::path& file) {
    return static_cast<std::int64_t>(std::filesystem::file_size(file));
  }

 private:
  BenchFiles() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "corvane-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    dir_ = pattern;
  }

  std::filesystem::path dir_;
  std::map<std::pair<int, Names>, std::filesystem::path> shared_;
};

// Opens the file through the object model with a store of its own, so that
// the opening reads and parses the file.
inline Ref<clsCorvane> OpenTree(const std::filesystem::path& file) {
  clsHelper helper(std::make_shared<posix::PosixProfileStore>(),
                   std::make_shared<posix::PosixFileSystem>());
  String name = LibraryText(file.filename().string());
  return helper.OpenExisting(name, LibraryText(file.parent_path().string()));
}

}  // namespace corvane::bench
