#pragma once

#include <pybind11/pybind11.h>

#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include "corvane/ini.hpp"

namespace corvane::python {

// corvane.IniFile: one IniFile, used by one thread at a time. Calls into it
// let go of the interpreter's lock, so that other threads run while one
// waits for the file or its lock; the object's own mutex then keeps two
// threads out of it at once. The interpreter's lock is always let go before
// the mutex is taken, and taken again after it is released, so the two
// cannot deadlock.
class Ini {
 public:
  explicit Ini(IniFile file) : file_(std::move(file)) {}

  // The result of call(file), made without the interpreter's lock.
  template <class Call>
  auto With(Call&& call) {
    pybind11::gil_scoped_release released;
    std::lock_guard<std::mutex> lock(mutex_);
    return call(file_);
  }

  // The path as given, decoded as os.fsdecode() does.
  pybind11::str Path();

 private:
  std::mutex mutex_;
  IniFile file_;
};

// corvane.Section: a live view of one section of an IniFile, by name. It
// holds no copy: each use asks the file object, and it goes on working
// after the section is removed (as an empty section, which a write adds
// again).
struct Section {
  std::shared_ptr<Ini> ini;
  std::string name;
};

// Adds corvane.IniFile, corvane.Section, open, create and open_or_create.
void AddIniFile(pybind11::module_& module);

}  // namespace corvane::python
