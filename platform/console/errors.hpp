// Run-time errors. An error inside a service (a missing file on open, a
// division by zero, a subscript out of range) ends the program: the error
// unwinds to main(), which restores the terminal, shows the message on
// standard error and exits with status 1.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/pc/exit.hpp"

namespace console {

// The run-time's error numbers.
enum class Error : int {
  ReturnWithoutGosub = 3,
  OutOfData = 4,
  IllegalFunctionCall = 5,
  Overflow = 6,
  OutOfMemory = 7,
  SubscriptOutOfRange = 9,
  DuplicateDefinition = 10,
  DivisionByZero = 11,
  TypeMismatch = 13,
  OutOfStringSpace = 14,
  DeviceTimeout = 24,
  DeviceFault = 25,
  OutOfPaper = 27,
  BadFileNameOrNumber = 52,
  FileNotFound = 53,
  BadFileMode = 54,
  FileAlreadyOpen = 55,
  DeviceIoError = 57,
  InputPastEndOfFile = 62,
  BadRecordNumber = 63,
  BadFileName = 64,
  DeviceUnavailable = 68,
  DiskNotReady = 71,
  PathFileAccessError = 75,
  PathNotFound = 76,
};

// The run-time's text for an error ("Subscript out of range").
std::string_view errorText(Error e);

// What reaches main(): a ProgramExit with status 1 and the full message.
struct RuntimeError : pc::ProgramExit {
  Error error;
  std::string detail;
};

// The module named in error messages (the program's name, upper case).
void setModuleName(std::string name);
const std::string& moduleName();

// Ends the program with the error. The message reads like
// "File not found in module SHOWPLOT (EGA.GFN)"; detail is optional.
[[noreturn]] void raise(Error e, std::string_view detail = {});

}  // namespace console
