// Writes docs/reference.md, the member reference for script users, from
// the type library in a built Corvane.dll: every class, member, parameter
// and default as the library declares them, each member's help string, and
// the errors that the help strings name, with their numbers and meanings.
// Run under the platform, so that its own type library reader answers.
//
// usage: corvane_reference DLL OUT.md

#include <windows.h>
// (the OLE headers build on windows.h)
#include <oleauto.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "automation/com/bstr.hpp"
#include "automation/com/com_ptr.hpp"
#include "core/errors.hpp"

namespace {

using corvane::win32::Bstr;
using corvane::win32::ComPtr;

// The name serves both as the word searched for in help strings and as the printed one. The
// meaning goes unescaped into a Markdown table cell, so it must not contain a vertical bar.
struct KnownError {
  const char* name;
  std::uint32_t number;
  const char* meaning;
};

// Every error a help string may name; the numbers come from the catalogue.
const KnownError kErrors[] = {
    {"errFileExistence", corvane::errFileExistence,
     "CreateNew: the file exists already. OpenExisting: the file does not exist."},
    {"errWriteFailed", corvane::errWriteFailed,
     "The file could not be written; the description ends with the Windows error code."},
    {"errSectionNotFound", corvane::errSectionNotFound,
     "The file had no section of that name when it was loaded or last refreshed."},
    {"errSectionExists", corvane::errSectionExists, "The file has a section of that name already."},
    {"errKeyExists", corvane::errKeyExists, "The section has a key of that name already."},
    {"errKeyNotFound", corvane::errKeyNotFound,
     "The section had no key of that name when it was loaded or last refreshed."},
    {"errBadPath", corvane::errBadPath,
     "CreateNew: the directory does not exist. OpenExisting: the path is not a valid file name."},
    {"errByteArrayEncode", corvane::errByteArrayEncode,
     "The array has no bounds, a bound beyond the limits, or more than one dimension."},
    {"errByteArrayDecode", corvane::errByteArrayDecode,
     "The key's value is not hexadecimal text; the description quotes it."},
    {"errIllegalChars", corvane::errIllegalChars,
     "A value with a control character (code below 32), a name with a line break, a key name "
     "with `=` or beginning with `[`, or text that the ANSI code page cannot hold."},
    {"errValueTooLarge", corvane::errValueTooLarge,
     "A value of more than 32767 characters (a byte array of more than 16383 bytes)."},
    {"Overflow", corvane::errOverflow.number, "A collection of more than 32767 elements."},
};

// Keeps the low byte of each character, so the text is expected to be ASCII. The length is
// explicit because a BSTR carries its own.
std::string Narrow(const wchar_t* text, UINT length) {
  std::string narrow;
  for (UINT i = 0; i < length; ++i) narrow.push_back(static_cast<char>(text[i]));
  return narrow;
}

// A null BSTR is a valid empty string, and the library may answer one for a missing help text.
std::string Text(BSTR text) { return text ? Narrow(text, SysStringLen(text)) : ""; }

// Ends the process with status 1 on failure, so the callers need no error path and may use what a
// call returned straight after it.
void Check(HRESULT status, const char* what) {
  if (FAILED(status)) {
    std::fprintf(stderr, "corvane_reference: %s failed (0x%08lX)\n", what,
                 static_cast<unsigned long>(status));
    std::exit(1);
  }
}

std::string Hex(std::uint32_t number) {
  // Needs 11 characters: the prefix, eight digits and the terminator.
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(number));
  return text;
}

// What Err.Number shows in VBScript and VBA: the status as a signed Long,
// or for the classic runtime errors (0x800A0000 plus a number) that number.
std::string ErrNumber(std::uint32_t number) {
  // 0x800A0006 has this upper half and gives 6; 0x80040201 does not and gives the signed value
  // -2147220991.
  constexpr std::uint32_t kRuntimeErrors = 0x800A0000;
  if ((number & 0xFFFF0000u) == kRuntimeErrors) return std::to_string(number & 0xFFFFu);
  return std::to_string(static_cast<std::int32_t>(number));
}

// Text between double quotes, and between backquotes. (Built by appending:
// GCC 12 warns falsely about "a" + text + "b" here.)
std::string Quoted(const std::string& text) {
  return std::string(1, '"').append(text).append(1, '"');
}
std::string Code(const std::string& text) {
  return std::string(1, '`').append(text).append(1, '`');
}

// MEMBERID_NIL asks for the name of the type itself instead of a member's; the same holds for
// Help.
std::string Name(ITypeInfo& info, MEMBERID member) {
  Bstr name;
  Check(info.GetDocumentation(member, name.out(), nullptr, nullptr, nullptr), "GetDocumentation");
  return Text(name.get());
}

std::string Help(ITypeInfo& info, MEMBERID member) {
  Bstr help;
  Check(info.GetDocumentation(member, nullptr, help.out(), nullptr, nullptr), "GetDocumentation");
  return Text(help.get());
}

// A class's name for its default interface's: clsKey for _clsKey.
std::string ClassOf(const std::string& interfaceName) {
  // The search is pinned to position 0, so only a leading underscore is removed and a name without
  // one is returned whole.
  return interfaceName.rfind('_', 0) == 0 ? interfaceName.substr(1) : interfaceName;
}

// The script user's name of a parameter's or result's type.
std::string TypeName(ITypeInfo& info, const TYPEDESC& declared) {
  // Parameters and results are declared as pointers, so one level is removed first: BSTR* is
  // treated as BSTR.
  const TYPEDESC& type = declared.vt == VT_PTR ? *declared.lptdesc : declared;
  switch (type.vt) {
    case VT_BSTR:
      return "String";
    case VT_I2:
      return "Integer";
    case VT_BOOL:
      return "Boolean";
    case VT_UNKNOWN:
      return "IUnknown";
    case VT_SAFEARRAY:
      // The element type is not looked at: every array is shown as a byte array.
      return "Byte()";
    // Still a pointer after one level was removed, as for an object result declared as an
    // interface pointer's address. The interface is resolved through its reference and shown under
    // its class's name.
    case VT_PTR:
      if (type.lptdesc->vt == VT_USERDEFINED) {
        ComPtr<ITypeInfo> referred;
        Check(info.GetRefTypeInfo(type.lptdesc->hreftype, referred.out()), "GetRefTypeInfo");
        return ClassOf(Name(*referred.get(), MEMBERID_NIL));
      }
      return type.lptdesc->vt == VT_UNKNOWN ? "IUnknown" : "?";
    default:
      return "?";
  }
}

// One documented member, gathered from one function description or, for a property with get and
// put, from two that share a DISPID.
struct Member {
  std::string name;
  MEMBERID id = 0;
  bool get = false;
  bool put = false;
  bool method = false;
  bool hidden = false;
  std::string help;
  std::string result;  // empty: none
  struct Parameter {
    std::string name, type, defaultValue;
    bool optional = false;
  };
  std::vector<Parameter> parameters;
};

// The members of a dual interface in vtable order, a property's get and put
// as one member.
std::vector<Member> MembersOf(ITypeInfo& dispatchView) {
  HREFTYPE vtable = 0;
  // Index -1 asks a dual interface's dispatch view for its vtable counterpart. That view keeps the
  // result as a parameter flagged PARAMFLAG_FRETVAL, which the loop below relies on to tell
  // results from arguments.
  Check(dispatchView.GetRefTypeOfImplType(-1, &vtable), "GetRefTypeOfImplType");
  ComPtr<ITypeInfo> info;
  Check(dispatchView.GetRefTypeInfo(vtable, info.out()), "GetRefTypeInfo");
  TYPEATTR* attributes = nullptr;
  Check(info->GetTypeAttr(&attributes), "GetTypeAttr");
  // Copied out first, because the attributes may not be read after they are released.
  const WORD functions = attributes->cFuncs;
  info->ReleaseTypeAttr(attributes);

  std::vector<Member> members;
  for (UINT index = 0; index < functions; ++index) {
    FUNCDESC* desc = nullptr;
    Check(info->GetFuncDesc(index, &desc), "GetFuncDesc");
    Member* member = nullptr;
    // A property's get and put carry the same DISPID, so the second finds the entry made by the
    // first. The pointer is looked up afresh for each function, since adding to the vector can
    // move its elements.
    for (Member& known : members) {
      if (known.id == desc->memid) member = &known;
    }
    if (!member) {
      members.emplace_back();
      member = &members.back();
      member->id = desc->memid;
      // Name, help and the hidden flag are taken from whichever function of the member comes
      // first; a later one does not change them.
      member->name = Name(*info.get(), desc->memid);
      member->help = Help(*info.get(), desc->memid);
      member->hidden = (desc->wFuncFlags & FUNCFLAG_FHIDDEN) != 0;
    }
    // Slot 0 receives the member's own name and slot p + 1 that of parameter p, hence one more
    // than the parameter count.
    std::vector<BSTR> names(desc->cParams + 1);
    UINT count = 0;
    Check(info->GetNames(desc->memid, names.data(), static_cast<UINT>(names.size()), &count),
          "GetNames");
    // A put only marks the property as writable. Its type and any parameters come from the get, so
    // the assigned value is not listed twice.
    if (desc->invkind == INVOKE_PROPERTYPUT) {
      member->put = true;
    } else {
      member->get = desc->invkind == INVOKE_PROPERTYGET;
      member->method = desc->invkind == INVOKE_FUNC;
      for (SHORT p = 0; p < desc->cParams; ++p) {
        const ELEMDESC& element = desc->lprgelemdescParam[p];
        const USHORT flags = element.paramdesc.wParamFlags;
        // The result becomes the return type in the signature and is kept out of the parameter
        // list.
        if (flags & PARAMFLAG_FRETVAL) {
          member->result = TypeName(*info.get(), element.tdesc);
          continue;
        }
        Member::Parameter parameter;
        // GetNames may answer fewer names than there are parameters; one without a name gets an
        // empty string here.
        parameter.name = static_cast<UINT>(p + 1) < count ? Text(names[p + 1]) : "";
        parameter.type = TypeName(*info.get(), element.tdesc);
        parameter.optional = (flags & PARAMFLAG_FOPT) != 0;
        if ((flags & PARAMFLAG_FHASDEFAULT) && element.paramdesc.pparamdescex) {
          const VARIANT& value = element.paramdesc.pparamdescex->varDefaultValue;
          // The quotes keep an empty default visible: it is stored as two quote characters, so
          // Signature, which tests for an empty text, still prints it. A default that is not a
          // string shows as a question mark.
          parameter.defaultValue = V_VT(&value) == VT_BSTR ? Quoted(Text(V_BSTR(&value))) : "?";
        }
        member->parameters.push_back(parameter);
      }
    }
    // GetNames hands its strings to the caller, so they are freed here, after the parameter names
    // have been copied. The description goes last, because the element references above point into
    // it.
    for (UINT n = 0; n < count; ++n) SysFreeString(names[n]);
    info->ReleaseFuncDesc(desc);
  }
  return members;
}

// An optional String parameter p with an empty default, in a method M that returns an Integer,
// reads: Function M([p As String = ""]) As Integer. Without a result the word is Sub and no type
// follows. A property's parameters do not appear in this line.
std::string Signature(const Member& member) {
  if (!member.method) {
    return "Property " + member.name + " As " + member.result;
  }
  std::string text = (member.result.empty() ? "Sub " : "Function ") + member.name + "(";
  for (std::size_t p = 0; p < member.parameters.size(); ++p) {
    const Member::Parameter& parameter = member.parameters[p];
    if (p) text += ", ";
    text += parameter.optional ? "[" : "";
    text += parameter.name + " As " + parameter.type;
    if (!parameter.defaultValue.empty()) text += " = " + parameter.defaultValue;
    text += parameter.optional ? "]" : "";
  }
  text += ")";
  if (!member.result.empty()) text += " As " + member.result;
  return text;
}

// The errors a help string names, in the catalogue's order.
std::vector<const KnownError*> ErrorsNamedIn(const std::string& help) {
  std::vector<const KnownError*> named;
  for (const KnownError& error : kErrors) {
    const std::string name = error.name;
    // A hit counts only when no letter or digit follows it, so errKeyExists is not found inside a
    // longer word such as errKeyExists2. The search then goes on one character further, and the
    // break lists an error once however often the help names it.
    for (std::size_t at = help.find(name); at != std::string::npos; at = help.find(name, at + 1)) {
      const std::size_t end = at + name.size();
      if (end == help.size() || !isalnum(static_cast<unsigned char>(help[end]))) {
        named.push_back(&error);
        break;
      }
    }
  }
  return named;
}

std::string GuidText(REFGUID guid) {
  // A GUID in braces takes 38 characters: 32 digits, four hyphens and two braces. The buffer has
  // one more for the terminator, which Narrow is told to leave out.
  wchar_t text[39];
  StringFromGUID2(guid, text, 39);
  return Narrow(text, 38);
}

// Builds the whole document as one string in a fixed order: the introduction, a section for each
// class with its members, then the error table. The order of classes and members follows the
// library, so the same library gives the same text.
std::string Reference(ITypeLib& library) {
  std::string out;
  Bstr name, help;
  Check(library.GetDocumentation(-1, name.out(), help.out(), nullptr, nullptr), "GetDocumentation");
  TLIBATTR* attributes = nullptr;
  Check(library.GetLibAttr(&attributes), "GetLibAttr");
  out += "# Corvane reference\n\n";
  out +=
      "<!-- Generated from the type library of Corvane.dll by corvane_reference "
      "(`make reference`); a test compares the two, so edit Corvane.idl, not this file. -->\n\n";
  out += Text(help.get()) + ".\n\n";
  out += "Type library `" + Text(name.get()) + "` " + std::to_string(attributes->wMajorVerNum) +
         "." + std::to_string(attributes->wMinorVerNum) + ", " + GuidText(attributes->guid) +
         ". Scripts create the one creatable class by its ProgID, `Corvane.clsHelper`; every "
         "other object comes from its members. Every parameter is passed by reference (scripts may "
         "pass literals, and variables of any type that converts); a member writes back only into "
         "`sFile` of `CreateNew` and `OpenExisting`, which gains `.INI`.\n";
  // Released only now, because the version and the GUID above are read from it.
  library.ReleaseTLibAttr(attributes);

  // The classes, the creatable one first: it is where a script starts.
  std::vector<ComPtr<ITypeInfo>> classes;
  for (UINT index = 0; index < library.GetTypeInfoCount(); ++index) {
    TYPEKIND kind;
    Check(library.GetTypeInfoType(index, &kind), "GetTypeInfoType");
    // Interfaces and other kinds of type are skipped; the interfaces are reached through the
    // classes that implement them.
    if (kind != TKIND_COCLASS) continue;
    ComPtr<ITypeInfo> coclass;
    Check(library.GetTypeInfo(index, coclass.out()), "GetTypeInfo");
    TYPEATTR* classAttributes = nullptr;
    Check(coclass->GetTypeAttr(&classAttributes), "GetTypeAttr");
    const bool creatable = (classAttributes->wTypeFlags & TYPEFLAG_FCANCREATE) != 0;
    coclass->ReleaseTypeAttr(classAttributes);
    // A creatable class goes to the front and the others to the end, so A, Helper, B with only
    // Helper creatable becomes Helper, A, B.
    classes.insert(creatable ? classes.begin() : classes.end(), coclass);
  }
  for (const ComPtr<ITypeInfo>& coclass : classes) {
    HREFTYPE reference = 0;
    // Index 0 is the first interface the class lists, and it is documented as the class's only
    // one. For a dual interface the reference leads to the dispatch view that MembersOf expects.
    Check(coclass->GetRefTypeOfImplType(0, &reference), "GetRefTypeOfImplType");
    ComPtr<ITypeInfo> dispatchView;
    Check(coclass->GetRefTypeInfo(reference, dispatchView.out()), "GetRefTypeInfo");
    TYPEATTR* classAttributes = nullptr;
    Check(coclass->GetTypeAttr(&classAttributes), "GetTypeAttr");
    const bool creatable = (classAttributes->wTypeFlags & TYPEFLAG_FCANCREATE) != 0;
    // Copied by value, since the attributes are released on the next line but the GUID is printed
    // further down.
    const GUID classId = classAttributes->guid;
    coclass->ReleaseTypeAttr(classAttributes);

    const std::string className = Name(*coclass.get(), MEMBERID_NIL);
    out += "\n## " + className + "\n\n" + Help(*coclass.get(), MEMBERID_NIL) + ". ";
    out += creatable
               ? "Created with `CreateObject(\"Corvane.clsHelper\")` (class " + GuidText(classId) +
                     "); its members are also global where the type "
                     "library is referenced.\n"
               : "Not creatable: obtained from the members of other classes.\n";
    for (const Member& member : MembersOf(*dispatchView.get())) {
      out += "\n### " + className + "." + member.name + "\n\n";
      out += Code(Signature(member));
      char id[16];
      // Printed as 32 unsigned bits, so a negative DISPID such as -4 appears as FFFFFFFC.
      std::snprintf(id, sizeof id, "%08lX", static_cast<unsigned long>(member.id));
      out += " (";
      if (!member.method) out += member.put ? "read and write, " : "read-only, ";
      out += "DISPID 0x" + std::string(id) + (member.hidden ? ", hidden" : "") + ")\n\n";
      out += member.help + "\n";
      if (!member.parameters.empty()) {
        out += "\n| parameter | type | default |\n|---|---|---|\n";
        for (const Member::Parameter& parameter : member.parameters) {
          // Gives a parameter without a name something readable in the table.
          const std::string shown =
              parameter.name.empty() ? "(the assigned value)" : parameter.name;
          out += "| `" + shown + "` | " + parameter.type + " | " +
                 (parameter.optional ? "optional, " + parameter.defaultValue : "required") + " |\n";
        }
      }
      // The list is derived from the help text alone: an error the help string does not mention is
      // missing here, though the table at the end still has it.
      const std::vector<const KnownError*> errors = ErrorsNamedIn(member.help);
      if (!errors.empty()) {
        out += "\nErrors:";
        for (std::size_t e = 0; e < errors.size(); ++e) {
          out += std::string(e ? ", " : " ") + "`" + errors[e]->name + "` (" +
                 Hex(errors[e]->number) + ")";
        }
        out += ".\n";
      }
    }
  }

  out += "\n## Errors\n\n";
  out +=
      "An error reaches VBScript and VBA as `Err.Number`, "
      "`Err.Source` (`Corvane.` and the class) and `Err.Description` (naming the file, section "
      "and key); JScript sees the status as a signed number in `e.number`. No help file is "
      "given.\n\n";
  out += "| name | number | `Err.Number` | meaning |\n|---|---|---|---|\n";
  // Lists every known error in catalogue order, including those that no help string names.
  for (const KnownError& error : kErrors) {
    out += "| `" + std::string(error.name) + "` | " + Hex(error.number) + " | " +
           ErrNumber(error.number) + " | " + error.meaning + " |\n";
  }
  return out;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  // Wrong usage ends with status 2, which keeps it apart from the 1 of a failed read or write.
  if (argc != 3) {
    std::fprintf(stderr, "usage: corvane_reference DLL OUT.md\n");
    return 2;
  }
  ComPtr<ITypeLib> library;
  // REGKIND_NONE loads the library without registering it, so a run leaves the registry as it was.
  Check(LoadTypeLibEx(argv[1], REGKIND_NONE, library.out()), "LoadTypeLibEx");
  // The text is complete before the output is opened. A failed library call ends the process
  // inside Check, and an existing reference then keeps its contents.
  const std::string reference = Reference(*library.get());
  // Binary mode writes line feeds as they are; text mode would turn each into a carriage return
  // and line feed.
  FILE* out = _wfopen(argv[2], L"wb");
  // Buffered data may reach the disk only on closing, so a failing fclose counts as a failed write
  // just as a short fwrite does.
  if (!out || std::fwrite(reference.data(), 1, reference.size(), out) != reference.size() ||
      std::fclose(out) != 0) {
    std::fprintf(stderr, "corvane_reference: cannot write the reference\n");
    return 1;
  }
  return 0;
}
