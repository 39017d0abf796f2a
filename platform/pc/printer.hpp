// The emulated printer on LPT1. It interprets carriage return, line feed,
// backspace and form feed into lines of text and appends every finished
// line to a text file at once, so nothing printed is lost if the program
// stops. With no file it is not ready.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/pc/registers.hpp"

namespace pc {

namespace printer_status {
inline constexpr uint8_t kTimeOut = 0x01;
inline constexpr uint8_t kIoError = 0x08;
inline constexpr uint8_t kSelected = 0x10;
inline constexpr uint8_t kOutOfPaper = 0x20;
inline constexpr uint8_t kAcknowledge = 0x40;
inline constexpr uint8_t kNotBusy = 0x80;
}  // namespace printer_status

class Printer {
 public:
  explicit Printer(std::optional<std::filesystem::path> file);
  ~Printer();

  bool ready() const { return out_.is_open(); }

  // INT 17h: AH 0 print AL, 1 initialise, 2 status; DX the port (0 = LPT1).
  void call(Registers& r);

  // One byte to the print head; false when the printer is not ready.
  bool print(uint8_t c);
  // Finishes a line that is still on the platen.
  void flush();

 private:
  uint8_t status() const;
  void finishLine();

  std::ofstream out_;
  std::string line_;
  size_t head_ = 0;
};

}  // namespace pc
