/*
 * Binds the IniFile class and the module's open, create and open_or_create functions to Python.
 * The three functions go through Opened, which wraps an IniFile in a shared Ini; the bound methods
 * then check and convert their arguments, reach the file through Ini::With and build their answers
 * from what it returns. Section names are asked of the file anew in each call, and nothing read is
 * kept here between calls. Views of a section are made from the shared Ini and a name. After Close
 * the Ini holds no file, and calls that need one raise ValueError.
 */
#include "ini_object.hpp"

#include <pybind11/stl.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "arguments.hpp"
#include "errors.hpp"
#include "ini_calls.hpp"
#include "section_view.hpp"
#include "typed_reads.hpp"

namespace py = pybind11;

namespace corvane::python {

namespace {

using Opener = IniFile (*)(std::string_view, Dialect);

// The dialect a name gives; ValueError for a name of none.
Dialect DialectArgument(std::string_view name) {
  if (const std::optional<Dialect> dialect = IniFile::DialectNamed(name)) return *dialect;
  throw py::value_error("'" + std::string(name) +
                        "' is no dialect; the dialects are profile, python, php, mysql, ansible");
}

// The one way in for the three module functions, which differ in the IniFile function they pass.
// Both arguments are checked before open runs, so a wrong dialect name raises before create could
// make a file. They are also read while the interpreter's lock is held, since PathArgument works
// on a Python object; only the file work goes without it. When open throws, unwinding takes the
// lock back before the error is translated into a Python exception.
std::shared_ptr<Ini> Opened(const py::handle& path, std::string_view dialect, Opener open) {
  const std::string given = PathArgument(path);
  const Dialect reading = DialectArgument(dialect);
  py::gil_scoped_release released;
  return std::make_shared<Ini>(open(given, reading));
}

// ini[name] = mapping: each key of the mapping set, the section added when
// it is not there. Every argument is checked before anything is written.
void AssignSection(Ini& ini, const py::handle& name, const py::handle& mapping) {
  const std::string section = SectionName(name);
  // Tested by the items method rather than by type, so any object that has one will do. None has
  // none, which makes it a TypeError here.
  if (!py::hasattr(mapping, "items")) {
    throw py::type_error(
        "a section is assigned a mapping of key names to values, not " +
        py::str(py::type::handle_of(mapping).attr("__name__")).cast<std::string>());
  }
  // A vector rather than a map, to keep the mapping's order and its separate spellings. For {'A':
  // '1', 'a': '2'} both entries are set in turn, and as names compare ignoring case, the second
  // value is the one that stays.
  std::vector<std::pair<std::string, std::string>> entries;
  for (const py::handle item : mapping.attr("items")()) {
    // A pair given as a list is refused too: the borrow below treats the item as a tuple without
    // checking it again, and pair[1] needs the second element to be there.
    if (!py::isinstance<py::tuple>(item) || py::len(item) != 2) {
      throw py::type_error("a mapping's items() must give (key, value) pairs");
    }
    const auto pair = py::reinterpret_borrow<py::tuple>(item);
    // The values must be str here. None and lists, which set() takes through Assign, raise
    // TypeError.
    entries.emplace_back(KeyName(pair[0]), TextArgument(pair[1], "value"));
  }
  ini.With([&](IniFile& file) {
    // A section is added with its first key: IniFile writes no empty one.
    if (entries.empty() && !file.Has(section)) {
      // py::value_error is a plain C++ exception that becomes a Python one after the callback is
      // left, so throwing it needs no interpreter's lock. With an empty mapping and a section that
      // is there, the loop below has nothing to do and the call succeeds.
      throw py::value_error("the section '" + section +
                            "' is not in the file and cannot be added without a key");
    }
    for (const auto& [key, value] : entries) file.Set(section, key, value);
  });
}

// The section's pairs as a dict, the section deleted from the file; none
// when it is not there. A copy, since a view of a deleted section reads as
// empty.
std::optional<py::object> Popped(Ini& ini, const std::string& section) {
  // The test, the copy and the removal share one callback, and the pairs are copied out first
  // because they cannot be read once the section is gone.
  std::optional<Items> items = ini.With([&](IniFile& file) -> std::optional<Items> {
    if (!file.Has(section)) return std::nullopt;
    Items held = file.Items(section);
    // The section can vanish after Has, since other programs may write the file. The pop then
    // counts as a miss, so that the caller is not told of a removal that did not happen.
    if (!file.RemoveSection(section)) return std::nullopt;
    return held;
  });
  if (!items) return std::nullopt;
  // Built after With has returned, since making Python objects needs the interpreter's lock.
  // Should a key occur twice among the pairs, the later value stays in the dict.
  py::dict popped;
  for (const auto& [key, value] : *items) popped[py::str(key)] = py::str(value);
  return popped;
}

std::vector<std::string> SectionsOf(Ini& ini) {
  return ini.With([](IniFile& file) { return file.Sections(); });
}

// Methods that hand out a Section take the object as a shared_ptr, which a Section is built from;
// the others make do with a reference. Returned vectors and optional arguments are converted by
// pybind11/stl.h, so that include must stay.
IniClass AddIniFileClass(py::module_& module) {
  IniClass files(module, "IniFile",
                 "One INI file, from corvane.open(), create() or open_or_create(), and a\n"
                 "collections.abc.MutableMapping of section names to live views of the sections.\n"
                 "Every write goes to the file at once: only the lines concerned change, under a\n"
                 "lock, and the file is replaced atomically. Every read answers from the file as\n"
                 "it is then, also when another program changed it. Names compare ignoring case\n"
                 "and without blanks at either end, as the file reads them back. Used in a with\n"
                 "statement, it is closed at the end.");
  files.def_property_readonly("path", &Ini::Path, "The path as given when opening.")
      .def_property_readonly("closed", &Ini::Closed, "Whether close() was called.")
      .def("close", &Ini::Close,
           "close($self)\n--\n\n"
           "Lets go of the file at once: its watch on the directory is released, and\n"
           "every later call, also through a section view, raises ValueError. Closing\n"
           "twice does nothing.")
      .def(
          "__enter__",
          [](const py::object& self) {
            // The callback is empty on purpose: going through With is what raises ValueError for a
            // closed object. Taking self as a py::object lets the method return the very object
            // the with statement was given.
            self.cast<Ini&>().With([](IniFile&) {});
            return self;
          },
          "__enter__($self)\n--\n\n"
          "The object itself; ValueError when it is closed.")
      .def(
          "__exit__",
          [](Ini& ini, const py::handle&, const py::handle&, const py::handle&) { ini.Close(); },
          py::arg("exc_type"), py::arg("exc_value"), py::arg("traceback"),
          "__exit__($self, exc_type, exc_value, traceback)\n--\n\n"
          "Closes the object; an exception goes on.")
      .def(
          "sections", [](Ini& ini) { return SectionsOf(ini); },
          "sections($self)\n--\n\n"
          "The section names in file order, each spelt as the file spells it.")
      .def(
          "keys",
          [](Ini& ini, const py::handle& section) {
            // None must be tested before SectionName, which accepts only a str.
            return section.is_none() ? SectionsOf(ini) : KeysOf(ini, SectionName(section));
          },
          py::arg("section") = py::none(),
          "keys($self, section=None)\n--\n\n"
          "The key names of the section in file order, [] when the section is not there;\n"
          "without a section, the section names, as a mapping's keys() gives them.")
      .def(
          "values",
          [](const std::shared_ptr<Ini>& ini) {
            py::list views;
            // The name is used once, so it can be moved out of the temporary vector, which lives
            // until the loop ends.
            for (std::string& name : SectionsOf(*ini)) views.append(Section{ini, std::move(name)});
            return views;
          },
          "values($self)\n--\n\n"
          "A live view of each section in file order, as a list.")
      .def(
          "items",
          [](const std::shared_ptr<Ini>& ini) {
            py::list items;
            for (std::string& name : SectionsOf(*ini)) {
              // Here the name goes into both the tuple and the view, so it is not moved.
              items.append(py::make_tuple(name, Section{ini, name}));
            }
            return items;
          },
          "items($self)\n--\n\n"
          "The (name, live view) pairs of the sections in file order, as a list.")
      .def(
          "get",
          [](const std::shared_ptr<Ini>& ini, const py::handle& section, const py::handle& key,
             const py::object& fallback) -> py::object {
            std::string s = SectionName(section);
            if (!key.is_none()) {
              // Value's empty optional means a miss, while a flag comes back as a held None and is
              // returned as such. Missed then returns the fallback, or raises when the argument
              // was left out; fallback=None is therefore an answer and not an error.
              if (std::optional<py::object> value = Value(*ini, s, key)) return *value;
              return Missed(*ini, s, KeyName(key), fallback);
            }
            // Without a key a missing section does not raise: the marker for a missing fallback is
            // turned into None, so that it does not reach the caller.
            if (!HasSection(*ini, s)) return fallback.is(NoFallback()) ? py::none() : fallback;
            return py::cast(Section{ini, std::move(s)});
          },
          py::arg("section"), py::arg("key") = py::none(), py::arg("fallback") = NoFallback(),
          "get($self, section, key=None, fallback=<raise>)\n--\n\n"
          "The key's value as the file holds it now ('' for a key without one, None for a\n"
          "flag), or fallback when the section or the key is not there; without one,\n"
          "raises MissingSectionError or MissingKeyError (configparser's NoSectionError,\n"
          "NoOptionError). Without a key, a live view of the section, or fallback (None)\n"
          "when it is not there.")
      .def(
          "set",
          [](Ini& ini, const py::handle& section, const py::handle& key, const py::handle& value,
             bool uncomment, std::optional<bool> spaced) {
            Assign(ini, SectionName(section), key, value, uncomment, SpacingOf(spaced));
          },
          py::arg("section"), py::arg("key"), py::arg("value"), py::kw_only(),
          py::arg("uncomment") = false, py::arg("spaced") = py::none(),
          "set($self, section, key, value, *, uncomment=False, spaced=None)\n--\n\n"
          "Writes the value (a str; None makes the key a flag, a list of str its values),\n"
          "adding the section and the key when they are not there; with uncomment, a\n"
          "missing key takes the place of its commented-out line. A line written is\n"
          "'k = v' with spaced True, 'k=v' with False, as the section's lines are with\n"
          "None. Raises RefusedError for\n"
          "a value the file cannot hold (a line break) or its dialect cannot read back,\n"
          "FileError when the file cannot be written.")
      .def(
          "getlist",
          [](Ini& ini, const py::handle& section, const py::handle& key) {
            return ValuesOf(ini, SectionName(section), key);
          },
          py::arg("section"), py::arg("key"),
          "getlist($self, section, key)\n--\n\n"
          "Every value of the key in file order (None for a flag); [] when the section or\n"
          "the key is not there.")
      .def(
          "add",
          [](Ini& ini, const py::handle& section, const py::handle& key, const py::handle& value,
             std::optional<bool> spaced) {
            // The three conversions stand outside the callback because they read Python objects. A
            // wrong type is reported for the section first, then the key, then the value, and
            // nothing has been written by then.
            const std::string s = SectionName(section);
            const std::string k = KeyName(key);
            const std::string v = TextArgument(value, "value");
            ini.With([&](IniFile& file) { file.Add(s, k, v, SpacingOf(spaced)); });
          },
          py::arg("section"), py::arg("key"), py::arg("value"), py::kw_only(),
          py::arg("spaced") = py::none(),
          "add($self, section, key, value, *, spaced=None)\n--\n\n"
          "Adds one more line of the key, after its last, spaced as set writes it. Raises\n"
          "RefusedError where the file's dialect reads no repeated key.")
      .def(
          "remove",
          [](Ini& ini, const py::handle& section, const py::handle& key, const py::handle& value) {
            // None stands for no value given and removes by key. An empty str is a value like
            // others, so remove(s, k, '') takes the other path and asks for the lines that read as
            // ''.
            if (value.is_none()) return Removed(ini, SectionName(section), key);
            const std::string s = SectionName(section);
            const std::string k = KeyName(key);
            const std::string v = TextArgument(value, "value");
            return ini.With([&](IniFile& file) { return file.Remove(s, k, v); });
          },
          py::arg("section"), py::arg("key"), py::arg("value") = py::none(),
          "remove($self, section, key, value=None)\n--\n\n"
          "Deletes the key's line, or with a value only the lines of the key that read as\n"
          "it; False, touching nothing, when there is none.")
      .def(
          "remove_section",
          [](Ini& ini, const py::handle& section) {
            const std::string s = SectionName(section);
            return ini.With([&](IniFile& file) { return file.RemoveSection(s); });
          },
          py::arg("section"),
          "remove_section($self, section)\n--\n\n"
          "Deletes the section with all its lines; False, touching nothing, when it is not\n"
          "there.")
      .def(
          "add_section",
          [](Ini& ini, const py::handle& section) {
            const std::string s = SectionName(section);
            return ini.With([&](IniFile& file) { return file.AddSection(s); });
          },
          py::arg("section"),
          "add_section($self, section)\n--\n\n"
          "Adds the section without a key, its header at the end of the file; False,\n"
          "touching nothing, when it is there.")
      .def(
          "has",
          [](Ini& ini, const py::handle& section, const py::handle& key) {
            const std::string s = SectionName(section);
            if (key.is_none()) return HasSection(ini, s);
            const std::string k = KeyName(key);
            return ini.With([&](IniFile& file) { return file.Has(s, k); });
          },
          py::arg("section"), py::arg("key") = py::none(),
          "has($self, section, key=None)\n--\n\n"
          "Whether the section, or the key in the section, is there (any case). Reads no\n"
          "file.")
      .def(
          "refresh", [](Ini& ini) { ini.With([](IniFile& file) { file.Refresh(); }); },
          "refresh($self)\n--\n\n"
          "Reads the section and key names again. Every read sees what other programs\n"
          "changed without it; it is kept for programs that call it.")
      .def(
          "pop",
          [](Ini& ini, const py::handle& section, const py::args& otherwise) {
            const std::string s = SectionName(section);
            // PopOr counts the defaults before it calls the first lambda, so a call with too many
            // deletes nothing. The second lambda only makes the error, for PopOr to throw when
            // there is neither a section nor a default.
            return PopOr(
                otherwise, [&] { return Popped(ini, s); },
                [&] { return MissingName(ini.GivenPath(), s); });
          },
          py::arg("section"),
          "pop($self, section, *default)\n--\n\n"
          "Deletes the section and answers its keys and values as a dict; default when\n"
          "it is not there, or KeyError without one.")
      .def(
          "popitem",
          [](Ini& ini) {
            // The list is a snapshot taken in a call of its own, so the first section may be gone
            // when Popped looks for it. That case raises MissingNameError, a KeyError like the one
            // for a file without sections.
            const std::vector<std::string> names = SectionsOf(ini);
            if (names.empty()) throw py::key_error("popitem(): the file has no section");
            std::optional<py::object> popped = Popped(ini, names.front());
            if (!popped) throw MissingName(ini.GivenPath(), names.front());
            return py::make_tuple(names.front(), *popped);
          },
          "popitem($self)\n--\n\n"
          "Deletes the first section and answers (name, its keys and values as a dict);\n"
          "KeyError when the file has no section.")
      .def(
          "setdefault",
          [](const std::shared_ptr<Ini>& ini, const py::handle& section,
             const py::handle& mapping) {
            std::string s = SectionName(section);
            // The mapping is looked at only when the section is missing. With default left at None
            // that ends in AssignSection's TypeError, and with an empty mapping in its ValueError.
            if (!HasSection(*ini, s)) AssignSection(*ini, section, mapping);
            return Section{ini, std::move(s)};
          },
          py::arg("section"), py::arg("default") = py::none(),
          "setdefault($self, section, default=None)\n--\n\n"
          "A live view of the section, added with the keys of the mapping default when it\n"
          "is not there (as ini[section] = default adds it).")
      .def(
          "__getitem__",
          [](const std::shared_ptr<Ini>& ini, const py::handle& section) {
            std::string s = SectionName(section);
            if (!HasSection(*ini, s)) throw MissingName(ini->GivenPath(), s);
            // The view gets the name as the caller spelt it, whereas the views from values() and
            // items() carry the file's spelling. For a header [Main], ini['MAIN'] makes a view
            // named 'MAIN'; both reach the same section, as names compare ignoring case.
            return Section{ini, std::move(s)};
          },
          py::arg("section"),
          "__getitem__($self, section)\n--\n\n"
          "ini[section]: a live view of the section; KeyError when it is not there.")
      .def(
          "__setitem__",
          [](Ini& ini, const py::handle& section, const py::handle& mapping) {
            AssignSection(ini, section, mapping);
          },
          py::arg("section"), py::arg("mapping"),
          "__setitem__($self, section, mapping)\n--\n\n"
          "ini[section] = mapping: sets each key of the mapping (str to str), adding the\n"
          "section when it is not there; the section's other keys stay. A missing section\n"
          "needs at least one key: ValueError for an empty mapping.")
      .def(
          "__delitem__",
          [](Ini& ini, const py::handle& section) {
            const std::string s = SectionName(section);
            // The removal itself tells whether the section was there. A separate test beforehand
            // could be out of date by the time of the write.
            if (!ini.With([&](IniFile& file) { return file.RemoveSection(s); })) {
              throw MissingName(ini.GivenPath(), s);
            }
          },
          py::arg("section"),
          "__delitem__($self, section)\n--\n\n"
          "del ini[section]: deletes the section; KeyError when it is not there.")
      .def(
          "__contains__",
          [](Ini& ini, const py::handle& section) {
            // IsText must come first: SectionName raises TypeError for anything but a str, and a
            // membership test such as 5 in ini should answer False.
            return IsText(section) && HasSection(ini, SectionName(section));
          },
          py::arg("section"),
          "__contains__($self, section)\n--\n\n"
          "section in ini: whether the section is there (any case).")
      .def(
          "__iter__", [](Ini& ini) { return py::iter(py::cast(SectionsOf(ini))); },
          "__iter__($self)\n--\n\n"
          "The section names in file order.")
      .def(
          "__len__", [](Ini& ini) { return SectionsOf(ini).size(); },
          "__len__($self)\n--\n\n"
          "The number of sections.")
      .def(
          "__repr__", [](Ini& ini) { return Repr("IniFile", ini.Path()); },
          "__repr__($self)\n--\n\n<corvane.IniFile 'path'>");
  return files;
}

}  // namespace

// The interpreter's lock is given up before waiting for mutex_, so that other Python threads go on
// meanwhile and one that holds mutex_ and wants the interpreter's lock is not blocked for good.
// The locals are destroyed in reverse order, so mutex_ is let go before the interpreter's lock is
// taken again; swapping the two declarations would undo that. A second call resets an empty file_,
// which does nothing.
void Ini::Close() {
  py::gil_scoped_release released;
  std::lock_guard<std::mutex> lock(mutex_);
  file_.reset();
}

// Takes the locks in the same order as Close, for the same reason. The answer holds for the moment
// of the call, as another thread may close the object right after.
bool Ini::Closed() {
  py::gil_scoped_release released;
  std::lock_guard<std::mutex> lock(mutex_);
  return !file_;
}

// Decodes the stored bytes as Python decodes file names, so bytes that are no valid text come back
// as os.fsdecode() would give them. The call returns a new reference, which the str takes over, or
// null with a Python error set, which is passed on.
py::str Ini::Path() const {
  PyObject* decoded =
      PyUnicode_DecodeFSDefaultAndSize(path_.data(), static_cast<Py_ssize_t>(path_.size()));
  if (decoded == nullptr) throw py::error_already_set();
  return py::reinterpret_steal<py::str>(decoded);
}

// Needs the interpreter's lock, because it makes Python objects. The temporary from Path() lives
// until PyErr_Format has returned, so the pointer handed to %R stays valid.
void Ini::RaiseClosed() const {
  PyErr_Format(PyExc_ValueError, "the corvane.IniFile of %R is closed", Path().ptr());
  throw py::error_already_set();
}

// The two classes are made first because AddTypedReads is given both of them. The module functions
// follow, whose results convert to Python through the class registered for Ini.
void AddIniFile(py::module_& module) {
  IniClass files = AddIniFileClass(module);
  SectionClass sections = AddSectionClass(module);
  AddTypedReads(files, sections);
  module.def(
      "open",
      [](const py::handle& path, std::string_view dialect) {
        return Opened(path, dialect, &IniFile::Open);
      },
      py::arg("path"), py::kw_only(), py::arg("dialect") = "profile",
      "open(path, *, dialect='profile')\n--\n\n"
      "Opens the existing INI file at path (str or os.PathLike), used exactly as given:\n"
      "no extension is added, a relative path starts at the current directory, and\n"
      "read by the dialect's rules (profile, python, php, mysql or ansible; ValueError\n"
      "for another). Raises\n"
      "MissingFileError (a FileNotFoundError) when no file is there, FileError when the\n"
      "path cannot name a file, names a directory, or the file cannot be read.");
  module.def(
      "create",
      [](const py::handle& path, std::string_view dialect) {
        return Opened(path, dialect, &IniFile::Create);
      },
      py::arg("path"), py::kw_only(), py::arg("dialect") = "profile",
      "create(path, *, dialect='profile')\n--\n\n"
      "Creates the file empty and opens it. Raises ExistingFileError (a FileExistsError)\n"
      "when something is at path, FileError when its directory is missing.");
  module.def(
      "open_or_create",
      [](const py::handle& path, std::string_view dialect) {
        return Opened(path, dialect, &IniFile::OpenOrCreate);
      },
      py::arg("path"), py::kw_only(), py::arg("dialect") = "profile",
      "open_or_create(path, *, dialect='profile')\n--\n\n"
      "Opens the file, creating it empty first when nothing is there. Raises FileError\n"
      "when it cannot be created or what is there is not a file.");
}

}  // namespace corvane::python
