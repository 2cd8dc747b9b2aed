#include "configparser_lines.hpp"

#include <pybind11/stl.h>

#include <memory>
#include <string>
#include <vector>

#include "core/dialect_store.hpp"

namespace py = pybind11;

namespace corvane::python {

namespace {

// Where the blocks and keys of a text read stand in it, for the writes
// that change their lines; held by the package beside the text.
class Places {
 public:
  explicit Places(std::shared_ptr<const ConfigparserReading> reading)
      : reading_(std::move(reading)) {}

  // (begin, end, after) of a block
  py::tuple Block(std::size_t block) const {
    const ConfigparserBlock& b = reading_->blocks.at(block);
    return py::make_tuple(b.begin, b.end, b.after);
  }
  // (begin, end, name_end, value_begin, value_end, line) of a key of a block
  py::tuple Key(std::size_t block, std::size_t key) const {
    const ConfigparserKey& k = reading_->blocks.at(block).keys.at(key);
    return py::make_tuple(k.begin, k.end, k.name_end, k.value_begin, k.value_end, k.line);
  }

 private:
  std::shared_ptr<const ConfigparserReading> reading_;
};

// (blocks, bad lines, the line before any header or None, places): each
// block (section, header line, key names, values), each line (number,
// text), lines numbered from 0.
py::tuple Read(const std::string& text, const std::vector<std::string>& delimiters,
               const std::vector<std::string>& comment_prefixes,
               const std::vector<std::string>& inline_comment_prefixes, bool allow_no_value,
               bool empty_lines_in_values) {
  const ConfigparserOptions options{delimiters, comment_prefixes, inline_comment_prefixes,
                                    allow_no_value, empty_lines_in_values};
  auto reading = std::make_shared<const ConfigparserReading>(ReadConfigparser(text, options));
  py::list blocks(reading->blocks.size());
  for (std::size_t i = 0; i < reading->blocks.size(); ++i) {
    const ConfigparserBlock& block = reading->blocks[i];
    py::list names(block.keys.size());
    py::list values(block.keys.size());
    for (std::size_t k = 0; k < block.keys.size(); ++k) {
      names[k] = py::str(block.keys[k].name);
      values[k] = block.keys[k].value ? py::object(py::str(*block.keys[k].value)) : py::none();
    }
    blocks[i] = py::make_tuple(py::str(block.name), block.line, names, values);
  }
  const auto line = [](const ConfigparserLine& l) {
    return py::make_tuple(l.line, py::str(l.text));
  };
  py::list bad;
  for (const ConfigparserLine& l : reading->bad) bad.append(line(l));
  py::object no_header = reading->no_header ? py::object(line(*reading->no_header)) : py::none();
  return py::make_tuple(blocks, bad, no_header, Places(reading));
}

}  // namespace

void AddConfigparserReading(py::module_& module) {
  py::class_<Places>(module, "_ConfigparserPlaces")
      .def("block", &Places::Block, py::arg("block"), "block(block)\n--\n\n(begin, end, after)")
      .def("key", &Places::Key, py::arg("block"), py::arg("key"),
           "key(block, key)\n--\n\n(begin, end, name_end, value_begin, value_end, line)");
  module.def("_read_configparser", &Read, py::arg("text"), py::arg("delimiters"),
             py::arg("comment_prefixes"), py::arg("inline_comment_prefixes"),
             py::arg("allow_no_value"), py::arg("empty_lines_in_values"),
             "_read_configparser(text, delimiters, comment_prefixes, inline_comment_prefixes, "
             "allow_no_value, empty_lines_in_values)\n--\n\n"
             "The text as corvane.ConfigParser reads it.");
}

}  // namespace corvane::python
