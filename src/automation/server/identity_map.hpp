#pragma once

#include <windows.h>
// (the OLE headers build on windows.h)
#include <unknwn.h>

#include "core/node.hpp"

namespace corvane::win32 {

// The automation object that stands for a core object while it lives, so
// that two lookups of one element give a client the same object.
IUnknown* FindWrapper(const Node& core);
void AddWrapper(const Node& core, IUnknown* wrapper);
void RemoveWrapper(const Node& core);

}  // namespace corvane::win32
