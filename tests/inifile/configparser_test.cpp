#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "inifile/dialect_index.hpp"
#include "temp_dir.hpp"

// Python's configparser reads the configparser fixtures beside Corvane's
// python dialect: the same sections, keys and values.
namespace corvane::inifile {
namespace {

// configparser as the python dialect follows it, non-strict so that it
// reads repeats (the dialect refuses to write them), with no interpolation
// (the dialect reads raw values).
constexpr char kReader[] = R"(import configparser, sys
c = configparser.ConfigParser(allow_no_value=True, strict=False, interpolation=None)
c.read(sys.argv[1], encoding="utf-8")
for s in c.sections():
    print("[%s]" % s)
    for k, v in c.items(s, raw=True):
        print(k if v is None else "%s=%s" % (k, v))
)";

std::string Lowered(std::string_view name) {
  std::string out(name);
  for (char& c : out) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  return out;
}

// The dialect's reading in the reader's form: configparser lists keys lowercased.
std::string Corvanes(const std::string& text) {
  const Index<char> index(text);
  const DialectIndex<char> reading(index, Dialect::Python);
  std::string out;
  for (const std::string_view section : reading.SectionNames()) {
    out.append("[").append(section).append("]\n");
    for (const std::string_view key : reading.KeyNames(section)) {
      const auto value = reading.Read(section, key).value();
      out.append(Lowered(key));
      if (!value.is_flag) out.append("=").append(value.text);
      out.append("\n");
    }
  }
  return out;
}

std::string Pythons(const testing::TempDir& dir, const std::string& text) {
  dir.Write("reader.py", kReader);
  dir.Write("fixture.ini", text);
  const std::string command = "python3 '" + (dir.path() / "reader.py").string() + "' '" +
                              (dir.path() / "fixture.ini").string() + "'";
  const std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  std::string out;
  char buffer[4096];
  for (std::size_t n; pipe && (n = fread(buffer, 1, sizeof buffer, pipe.get())) > 0;) {
    out.append(buffer, n);
  }
  return out;
}

class ConfigparserTest : public ::testing::TestWithParam<const char*> {};

TEST_P(ConfigparserTest, ReadsAsConfigparser) {
  const testing::TempDir dir;
  EXPECT_EQ(Corvanes(GetParam()), Pythons(dir, GetParam()));
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, ConfigparserTest,
    ::testing::Values("[s]\n# banner\n#k = 1\n; c\nj = 2\n",
                      "[s]\na = x ; semi\nb = x # hash\nKey: v\nurl = http://h:1\n",
                      "[s]\nskip-name-resolve\nport = 1\n", "[s]\nk = 1\nj = 0\nk = 2\n",
                      "[s]\na = 1\n[t]\nb = 2\n[S]\nc = 3\n[s]\nd = 4\n",
                      "[metadata]\nname = pkg\nclassifiers =\n  A\n  B\n\n# c\n  C\n\nurl = u\n",
                      "[s]\n  k = 1\n  j = 2\n    more\n", "[s]\na = \"x;y\" ; c\nb = 'q'\n",
                      "[tox]\nenvlist = py3\n[testenv]\n"
                      "deps =\n    pytest\ncommands = pytest\n"));

}  // namespace
}  // namespace corvane::inifile
