/*
 * Maps an ErrorKind to the name under which errors.cpp keeps its Python exception class, so the
 * two spellings must agree.
 */
#include "error_classes.hpp"

namespace corvane::python {

const char* ClassNameOf(ErrorKind kind) {
  switch (kind) {
    case ErrorKind::MissingFile:
      return "MissingFileError";
    case ErrorKind::MissingName:
      return "MissingNameError";
    case ErrorKind::ExistingFile:
      return "ExistingFileError";
    case ErrorKind::ExistingName:
      return "ExistingNameError";
    case ErrorKind::Refused:
      return "RefusedError";
    case ErrorKind::FileFailed:
      return "FileError";
    // Goes on to the last return, which also serves a value outside the enumerators.
    case ErrorKind::Other:
      break;
  }
  return "Error";
}

}  // namespace corvane::python
