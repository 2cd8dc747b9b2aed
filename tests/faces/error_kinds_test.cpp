// Every error of the catalogue and of the lower layers, as the core raises
// it, and what each face answers for it: the kind, the command's exit
// status and the Python module's exception class, all in one table.
#include <gtest/gtest.h>

#include "core/messages.hpp"
#include "error_classes.hpp"
#include "exit_status.hpp"

namespace corvane::testing {
namespace {

// One row gives an error and the answer expected from each face. The name becomes the last part of
// the test's name, so it must be unique in the table and hold only letters, digits and
// underscores, or googletest refuses the suite.
struct KindCase {
  const char* name;
  AutomationError error;
  ErrorKind kind;
  tool::ExitStatus status;
  // Compared as text, not as a pointer, so the literal here need not be the one the lookup
  // returns.
  const char* python_class;
};

// Must stay above kCases: objects of one source file are initialized in the order they are
// defined, and the rows below copy this path into their messages.
const String kPath = u"/x/app.ini";

// The upper rows take their errors from the message catalogue, the lower ones from a bare
// condition number with empty text, so there the number alone has to decide the kind. The exit
// status is coarser than the kind and does not follow its name: a missing file and a missing name
// both give kNotThere, yet an existing file gives kFileFailed and an existing name kRefused. A
// path not found counts as FileFailed, not as MissingFile. A number outside the known conditions
// falls to Other, which exits with kFileFailed.
const KindCase kCases[] = {
    {"file_missing", messages::FileMissing(kPath), ErrorKind::MissingFile, tool::kNotThere,
     "MissingFileError"},
    {"file_exists", messages::FileExists(kPath), ErrorKind::ExistingFile, tool::kFileFailed,
     "ExistingFileError"},
    {"write_failed", messages::WriteFailed(messages::kKey, kPath, {5, u"Read-only file"}),
     ErrorKind::FileFailed, tool::kFileFailed, "FileError"},
    {"section_not_found", messages::SectionNotFound(u"s", kPath), ErrorKind::MissingName,
     tool::kNotThere, "MissingNameError"},
    {"section_exists", messages::SectionExists(u"s", kPath), ErrorKind::ExistingName,
     tool::kRefused, "ExistingNameError"},
    {"key_exists", messages::KeyExists(u"k", u"s", kPath), ErrorKind::ExistingName, tool::kRefused,
     "ExistingNameError"},
    {"key_not_found", messages::KeyNotFound(u"k", u"s", kPath), ErrorKind::MissingName,
     tool::kNotThere, "MissingNameError"},
    {"path_not_found", messages::PathNotFound(kPath), ErrorKind::FileFailed, tool::kFileFailed,
     "FileError"},
    {"bad_file_name", messages::BadFileName(kPath), ErrorKind::FileFailed, tool::kFileFailed,
     "FileError"},
    {"not_a_file", messages::NotAFile(kPath, u"Is a directory"), ErrorKind::FileFailed,
     tool::kFileFailed, "FileError"},
    {"file_unreadable", messages::FileUnreadable(kPath, {5, u"Permission denied"}),
     ErrorKind::FileFailed, tool::kFileFailed, "FileError"},
    {"byte_array_encode", messages::ByteArrayEncode(), ErrorKind::Refused, tool::kRefused,
     "RefusedError"},
    {"byte_array_decode", messages::ByteArrayDecode(u"k", u"s", kPath, u"zz"), ErrorKind::Refused,
     tool::kRefused, "RefusedError"},
    {"illegal_chars", messages::ValueHasIllegalChars(u"k", u"s", kPath), ErrorKind::Refused,
     tool::kRefused, "RefusedError"},
    {"value_too_large", messages::ValueTooLarge(u"k", u"s", kPath), ErrorKind::Refused,
     tool::kRefused, "RefusedError"},
    {"name_not_utf8", messages::NameNotUtf8(u"n", kPath), ErrorKind::Refused, tool::kRefused,
     "RefusedError"},
    {"not_of_type", messages::NotABoolean(u"k", u"s", kPath, u"maybe"), ErrorKind::Refused,
     tool::kRefused, "RefusedError"},
    {"not_any_integer", messages::NotAnyInteger(u"k", u"s", kPath, u"1.5"), ErrorKind::Refused,
     tool::kRefused, "RefusedError"},
    {"invalid_procedure_call", AutomationError(errInvalidProcedureCall, u""), ErrorKind::Other,
     tool::kFileFailed, "Error"},
    {"overflow", AutomationError(errOverflow, u""), ErrorKind::Other, tool::kFileFailed, "Error"},
    {"out_of_memory", AutomationError(errOutOfMemory, u""), ErrorKind::Other, tool::kFileFailed,
     "Error"},
    {"bad_file_name_or_number", AutomationError(errBadFileNameOrNumber, u""), ErrorKind::FileFailed,
     tool::kFileFailed, "FileError"},
    {"file_already_exists", AutomationError(errFileAlreadyExists, u""), ErrorKind::ExistingFile,
     tool::kFileFailed, "ExistingFileError"},
    {"device_io", AutomationError(errDeviceIO, u""), ErrorKind::FileFailed, tool::kFileFailed,
     "FileError"},
    {"disk_full", AutomationError(errDiskFull, u""), ErrorKind::FileFailed, tool::kFileFailed,
     "FileError"},
    {"permission_denied", AutomationError(errPermissionDenied, u""), ErrorKind::FileFailed,
     tool::kFileFailed, "FileError"},
    {"condition_path_not_found", AutomationError(errPathNotFound, u""), ErrorKind::FileFailed,
     tool::kFileFailed, "FileError"},
    {"duplicate_key", AutomationError(errDuplicateKey, u""), ErrorKind::ExistingName,
     tool::kRefused, "ExistingNameError"},
    {"unknown_number", AutomationError(0x80070057, u"", u"The parameter is incorrect."),
     ErrorKind::Other, tool::kFileFailed, "Error"},
};

class ErrorKinds : public ::testing::TestWithParam<KindCase> {};

// The status and the class name are looked up from the kind the error reports, not from the row's,
// so a wrong kind usually shows in several checks at once. EXPECT lets all three run.
TEST_P(ErrorKinds, EveryFaceAnswersByTheKind) {
  const KindCase& c = GetParam();
  // Seen through the base class, as code that catches a corvane::Error meets it.
  const Error& seen = c.error;
  EXPECT_EQ(seen.Kind(), c.kind);
  EXPECT_EQ(tool::StatusOf(seen.Kind()), c.status);
  EXPECT_STREQ(python::ClassNameOf(seen.Kind()), c.python_class);
}

// Each row runs as a test of its own, for example
// Catalogue/ErrorKinds.EveryFaceAnswersByTheKind/disk_full.
INSTANTIATE_TEST_SUITE_P(Catalogue, ErrorKinds, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The faces' messages stay one line and name the file and the reason; the
// automation surface's description stays as it was.
TEST(FaceMessages, QuoteControlCharactersEscapedAndNameTheReason) {
  // The name holds a real line feed and the byte 1. In what() each turns into visible characters,
  // a backslash with n and a backslash with x01, which keeps the message on one line.
  const AutomationError line = messages::NameHasLineBreaks(messages::kKeys, u"a\nb\x01", kPath);
  EXPECT_EQ(std::string(line.what()),
            "The name 'a\\nb\\x01' contains line breaks or NUL characters and cannot be written "
            "to '/x/app.ini'. The data has not been written.");
  // The description keeps both characters raw and parts its sentences with CR LF, where what() has
  // a single space.
  EXPECT_EQ(line.Description(), String(u"The name 'a\nb\x01' contains line breaks or NUL "
                                       u"characters and cannot be written to '/x/app.ini'.\r\n"
                                       u"The data has not been written."));
  // The same error carries a code and a reason: what() gives path, reason and code.
  const AutomationError write = messages::WriteFailed(messages::kKey, kPath, {112, u"Disk full"});
  EXPECT_EQ(std::string(write.what()),
            "Unable to write to the INI file '/x/app.ini': Disk full (error code 112).");
  // The description has the code alone, without path or reason.
  EXPECT_EQ(write.Description(), u"Unable to write to the INI file. Error code was 112");
  EXPECT_EQ(write.Source(), "Corvane.clsKey");
}

}  // namespace
}  // namespace corvane::testing
