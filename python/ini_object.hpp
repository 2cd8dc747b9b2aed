#pragma once

#include <pybind11/pybind11.h>

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "corvane/ini.hpp"

namespace corvane::python {

// corvane.IniFile: one IniFile, used by one thread at a time, until it is
// closed. Calls into it let go of the interpreter's lock, so that other
// threads run while one waits for the file or its lock; the object's own
// mutex then keeps two threads out of it at once. The interpreter's lock is
// always let go before the mutex is taken, and taken again after it is
// released, so the two cannot deadlock.
class Ini {
 public:
  explicit Ini(IniFile file) : path_(file.Path()), file_(std::move(file)) {}

  // The result of call(file), made without the interpreter's lock. Raises
  // ValueError once the object is closed.
  template <class Call>
  auto With(Call&& call) {
    {
      pybind11::gil_scoped_release released;
      std::lock_guard<std::mutex> lock(mutex_);
      if (file_) return call(*file_);
    }
    RaiseClosed();
  }

  // Lets go of the file: its watch on the directory is released at once,
  // not when the last view of the object is collected. Closing twice is
  // allowed.
  void Close();
  bool Closed();

  // The path as given, decoded as os.fsdecode() does. It stays known once
  // the object is closed.
  pybind11::str Path() const;
  // The path as IniFile was given it, which its errors name.
  const std::string& GivenPath() const { return path_; }

 private:
  [[noreturn]] void RaiseClosed() const;

  const std::string path_;
  std::mutex mutex_;
  std::optional<IniFile> file_;
};

// corvane.Section: a live view of one section of an IniFile, by name. It
// holds no copy: each use asks the file object, and it goes on working
// after the section is removed (as an empty section, which a write adds
// again).
struct Section {
  std::shared_ptr<Ini> ini;
  std::string name;
};

using IniClass = pybind11::class_<Ini, std::shared_ptr<Ini>>;
using SectionClass = pybind11::class_<Section>;

// Adds corvane.IniFile, corvane.Section, open, create and open_or_create.
void AddIniFile(pybind11::module_& module);

}  // namespace corvane::python
