#pragma once

#include <string>
#include <string_view>

// The command's standard input and output as bytes, which a pipeline hands
// on unchanged (Windows would turn LF into CR LF in text mode).
namespace corvane::tool {

// Everything standard input holds, to its end. Raises std::system_error
// when it cannot be read.
std::string ReadStandardInput();

// Writes the bytes to standard output as they are.
void WriteStandardOutput(std::string_view bytes);

// Puts what the command wrote out; raises std::system_error when standard
// output could not take all of it (a full disk behind a redirection), so
// that the command does not report success.
void FlushStandardOutput();

}  // namespace corvane::tool
