/*
 * Turns an error number into the exception that ends the program. raise() joins the error's text,
 * the current module name and the optional detail into one message, and keeps the number and
 * detail as separate fields for a handler to inspect.
 */
#include "platform/console/errors.hpp"

namespace console {
namespace {
// One name for the whole process, read when raise() builds its message, so a change affects later
// errors only. It is not guarded by a lock.
std::string g_module = "PROGRAM";
}

std::string_view errorText(Error e) {
  switch (e) {
    case Error::ReturnWithoutGosub: return "RETURN without GOSUB";
    case Error::OutOfData: return "Out of DATA";
    case Error::IllegalFunctionCall: return "Illegal function call";
    case Error::Overflow: return "Overflow";
    case Error::OutOfMemory: return "Out of memory";
    case Error::SubscriptOutOfRange: return "Subscript out of range";
    case Error::DuplicateDefinition: return "Duplicate definition";
    case Error::DivisionByZero: return "Division by zero";
    case Error::TypeMismatch: return "Type mismatch";
    case Error::OutOfStringSpace: return "Out of string space";
    case Error::DeviceTimeout: return "Device timeout";
    case Error::DeviceFault: return "Device fault";
    case Error::OutOfPaper: return "Out of paper";
    case Error::BadFileNameOrNumber: return "Bad file name or number";
    case Error::FileNotFound: return "File not found";
    case Error::BadFileMode: return "Bad file mode";
    case Error::FileAlreadyOpen: return "File already open";
    case Error::DeviceIoError: return "Device I/O error";
    case Error::InputPastEndOfFile: return "Input past end of file";
    case Error::BadRecordNumber: return "Bad record number";
    case Error::BadFileName: return "Bad file name";
    case Error::DeviceUnavailable: return "Device unavailable";
    case Error::DiskNotReady: return "Disk not ready";
    case Error::PathFileAccessError: return "Path/File access error";
    case Error::PathNotFound: return "Path not found";
  }
  // Reached for a value cast to Error that matches no enumerator; each named one has its case
  // above.
  return "Unprintable error";
}

void setModuleName(std::string name) { g_module = std::move(name); }
const std::string& moduleName() { return g_module; }

void raise(Error e, std::string_view detail) {
  RuntimeError err;
  err.status = pc::ExitStatus::RuntimeError;
  err.error = e;
  // Copied because the caller's text may be a local string that unwinding destroys, as in
  // loadMemoryImage().
  err.detail = std::string(detail);
  err.message = std::string(errorText(e)) + " in module " + g_module;
  if (!detail.empty()) err.message += " (" + std::string(detail) + ")";
  throw err;
}

}  // namespace console
