// The generated Corvane.h includes this for the types that
// automation_base.idl declares to widl: they are the toolchain's own.
#pragma once

#include <windows.h>
// (the OLE headers build on windows.h)
#include <oaidl.h>
