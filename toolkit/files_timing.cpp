#include "toolkit/files_timing.hpp"

#include <algorithm>
#include <utility>

#include "toolkit/toolkit_state.hpp"

namespace toolkit {
namespace {

constexpr int16_t kTrue = -1;
constexpr int16_t kFalse = 0;

// DOS services (INT 21h, AH).
constexpr uint8_t kSetTransferAddress = 0x1A;
constexpr uint8_t kSetVector = 0x25;
constexpr uint8_t kVersion = 0x30;
constexpr uint8_t kGetVector = 0x35;
constexpr uint8_t kFindFirst = 0x4E;

// Find-first with read-only, hidden, system and archive files, and with
// normal files only.
constexpr uint16_t kFileAttributes = 0x27;
constexpr uint16_t kNormalFiles = 0;

constexpr size_t kMaxFileName = 64;
constexpr uint16_t kNameBufferBytes = kMaxFileName + 1;  // and the terminating NUL
constexpr uint16_t kDrivePatternBytes = 8;               // "d:*.*" and the NUL
constexpr std::string_view kAllFiles = "*.*";
constexpr char kDriveColon = ':';

constexpr int kVersionFactor = 100;

// The BIOS printer service (INT 17h): AH = 0 prints AL on port DX.
constexpr uint8_t kPrintCharacter = 0x00;
constexpr uint8_t kPrinterProbe[] = {0x20, 0x08};  // a blank, then a backspace
constexpr uint8_t kForcedOn = 0x80;                // "not busy" does not count
constexpr uint8_t kForcedOff = 0x40;               // nor does "acknowledge"
constexpr uint8_t kPrinterReadyStatus = 0x90;      // selected, not busy, no error bits

// Timer channel 2 on ports 42h/43h, gated by bit 0 of port 61h.
constexpr uint16_t kMaxPauseMicros = 27500;
constexpr uint32_t kTimerTicksPerStep = 25;  // 1.193 MHz: 25 timer ticks take 21 microseconds
constexpr uint32_t kMicrosPerStep = 21;
constexpr uint8_t kGate2 = 0x01;
constexpr uint8_t kChannel2Mode0 = 0xB0;  // channel 2, low then high byte, mode 0
constexpr uint8_t kChannel0Mode3 = 0x36;  // channel 0, low then high byte, mode 3
constexpr uint8_t kLatchChannel2 = 0x80;
constexpr uint16_t kCountRanThrough = 0x8000;

constexpr char kWildcard = '?';
constexpr uint8_t kFirstPrintable = 0x20;
constexpr uint8_t kHighBit = 0x80;

// The buffers of FileExists: a find-file record and the name as DOS wants
// it, in emulated memory, kept for the program's life.
struct FileExistsBuffers {
  pc::FarPtr findRecord{};
  pc::FarPtr name{};
  bool allocated = false;
};

// DriveReady's find-file record, pattern and critical-error handler, and
// the flag its handler clears.
struct DriveReadyState {
  pc::FarPtr findRecord{};
  pc::FarPtr pattern{};
  pc::FarPtr handler{};
  bool installed = false;
  int16_t flag = 0;
};

void writeAsciiz(pc::Memory& memory, pc::FarPtr at, std::string_view text) {
  for (size_t i = 0; i < text.size(); ++i) memory.write8(at + static_cast<uint16_t>(i), static_cast<uint8_t>(text[i]));
  memory.write8(at + static_cast<uint16_t>(text.size()), 0);
}

void setTransferAddress(pc::Machine& m, pc::FarPtr record) {
  pc::Registers r = pc::Registers::withAh(kSetTransferAddress);
  r.ds = record.segment;
  r.dx.x = record.offset;
  m.interrupt(pc::vec::kDos, r);
}

// Find-first; true when DOS found a match.
bool findFirst(pc::Machine& m, pc::FarPtr name, uint16_t attributes) {
  pc::Registers r = pc::Registers::withAh(kFindFirst);
  r.cx.x = attributes;
  r.ds = name.segment;
  r.dx.x = name.offset;
  m.interrupt(pc::vec::kDos, r);
  return !r.carry;
}

pc::FarPtr getVector(pc::Machine& m, uint8_t n) {
  pc::Registers r = pc::Registers::withAh(kGetVector);
  r.ax.setLo(n);
  m.interrupt(pc::vec::kDos, r);
  return pc::FarPtr{r.es, r.bx.x};
}

void setVector(pc::Machine& m, uint8_t n, pc::FarPtr handler) {
  pc::Registers r = pc::Registers::withAh(kSetVector);
  r.ax.setLo(n);
  r.ds = handler.segment;
  r.dx.x = handler.offset;
  m.interrupt(pc::vec::kDos, r);
}

uint8_t tickLowByte(pc::Machine& m) { return static_cast<uint8_t>(m.bios().timerTicks()); }

}  // namespace

int16_t FileExists(std::string_view fileName) {
  if (fileName.empty() || fileName.size() > kMaxFileName) return kFalse;
  pc::Machine& m = detail::machine();
  FileExistsBuffers& b = console::rt().local<FileExistsBuffers>();
  if (!b.allocated) {
    b.findRecord = m.allocate(pc::dta::kSize);
    b.name = m.allocate(kNameBufferBytes);
    b.allocated = true;
  }
  writeAsciiz(m.memory(), b.name, fileName);
  setTransferAddress(m, b.findRecord);
  return findFirst(m, b.name, kFileAttributes) ? kTrue : kFalse;
}

int16_t DriveReady(std::string_view drive) {
  pc::Machine& m = detail::machine();
  DriveReadyState& s = console::rt().local<DriveReadyState>();
  if (!s.installed) {
    s.findRecord = m.allocate(pc::dta::kSize);
    s.pattern = m.allocate(kDrivePatternBytes);
    DriveReadyState* state = &s;
    s.handler = m.installHandler([state](pc::Registers& r) {
      state->flag = kFalse;
      r.ax.setLo(pc::critical::kIgnore);
    });
    s.installed = true;
  }
  const pc::FarPtr previous = getVector(m, pc::vec::kCriticalError);
  setVector(m, pc::vec::kCriticalError, s.handler);
  s.flag = kTrue;
  setTransferAddress(m, s.findRecord);
  std::string pattern;
  if (!drive.empty()) {
    pattern.push_back(drive.front());
    pattern.push_back(kDriveColon);
  }
  pattern += kAllFiles;
  writeAsciiz(m.memory(), s.pattern, pattern);
  findFirst(m, s.pattern, kNormalFiles);
  setVector(m, pc::vec::kCriticalError, previous);
  return s.flag;
}

int16_t DosVersion() {
  pc::Registers r = pc::Registers::withAh(kVersion);
  detail::machine().interrupt(pc::vec::kDos, r);
  return static_cast<int16_t>(r.ax.lo() * kVersionFactor + r.ax.hi());
}

int16_t PrinterReady(int16_t printer) {
  pc::Machine& m = detail::machine();
  for (uint8_t c : kPrinterProbe) {
    pc::Registers r = pc::Registers::withAh(kPrintCharacter);
    r.ax.setLo(c);
    r.dx.x = static_cast<uint16_t>(printer - 1);
    m.interrupt(pc::vec::kPrinter, r);
    const auto status = static_cast<uint8_t>((r.ax.hi() | kForcedOn) & ~kForcedOff);
    if (status != kPrinterReadyStatus) return kFalse;
  }
  return kTrue;
}

void WaitTicks(int16_t ticks) {
  if (ticks <= 0) return;
  pc::Machine& m = detail::machine();
  m.now();  // brings the BIOS tick count up to date
  uint8_t last = tickLowByte(m);
  int changes = 0;
  while (changes < ticks) {
    m.busyWait();
    const uint8_t now = tickLowByte(m);
    if (now != last) {
      ++changes;
      last = now;
    }
  }
}

void PauseMicroseconds(int16_t microseconds) {
  const auto micros = static_cast<uint16_t>(microseconds);
  if (micros > kMaxPauseMicros) return;
  const uint32_t count = micros * kTimerTicksPerStep / kMicrosPerStep;
  pc::Machine& m = detail::machine();
  // Interrupts would be off while the timer is programmed; nothing
  // interrupts the emulated machine in between. The speaker data bit
  // (port 61h bit 1) is left as it is, so nothing is heard.
  m.out(pc::port::kSystemControl, static_cast<uint8_t>(m.in(pc::port::kSystemControl) & ~kGate2));
  m.out(pc::port::kTimerCommand, kChannel2Mode0);
  m.out(pc::port::kTimer2, static_cast<uint8_t>(count));
  m.out(pc::port::kTimer2, static_cast<uint8_t>(count >> 8));
  // Channel 0 back to the standard system tick: mode 3 with count 0.
  m.out(pc::port::kTimerCommand, kChannel0Mode3);
  m.out(pc::port::kTimer0, 0);
  m.out(pc::port::kTimer0, 0);
  m.out(pc::port::kSystemControl, static_cast<uint8_t>(m.in(pc::port::kSystemControl) | kGate2));
  // Mode 0 counts down from the count; the top bit comes on when it has
  // run through zero (counts never start above 7FFFh here).
  for (;;) {
    m.out(pc::port::kTimerCommand, kLatchChannel2);
    const uint8_t low = m.in(pc::port::kTimer2);
    const uint8_t high = m.in(pc::port::kTimer2);
    if ((static_cast<uint16_t>(low | (high << 8)) & kCountRanThrough) != 0) break;
  }
}

int16_t SmallerInt(int16_t a, int16_t b) { return std::min(a, b); }
int16_t LargerInt(int16_t a, int16_t b) { return std::max(a, b); }

int16_t CountMatches(std::string_view text, std::string_view pattern) {
  if (text.empty() || pattern.empty()) return 0;
  int count = 0;
  size_t start = 0;
  while (text.size() - start >= pattern.size()) {
    bool match = true;
    for (size_t i = 0; i < pattern.size() && match; ++i) {
      match = pattern[i] == kWildcard || pattern[i] == text[start + i];
    }
    if (match) {
      ++count;
      start += pattern.size();
    } else {
      ++start;
    }
  }
  return static_cast<int16_t>(count);
}

void StripHighBits(std::string& text) {
  for (char& c : text) c = static_cast<char>(static_cast<uint8_t>(c) & ~kHighBit);
}

void ReplaceControlChars(std::string& text, std::string_view replacement) {
  const char with = replacement.empty() ? ' ' : replacement.front();
  for (char& c : text) {
    if (static_cast<uint8_t>(c) < kFirstPrintable) c = with;
  }
}

int16_t FindLastNonEmpty(std::span<const std::string> endingAtLast, int16_t count) {
  if (count < 1 || static_cast<size_t>(count) > endingAtLast.size()) return 0;
  const auto looked = endingAtLast.last(static_cast<size_t>(count));
  for (size_t i = looked.size(); i > 0; --i) {
    if (!looked[i - 1].empty()) return static_cast<int16_t>(i);
  }
  return 0;
}

void DeleteArrayString(std::span<std::string> first, int16_t count) {
  if (count < 1 || first.size() < static_cast<size_t>(count) + 1) return;
  for (size_t i = 0; i < static_cast<size_t>(count); ++i) std::swap(first[i], first[i + 1]);
}

void InsertArrayString(std::span<std::string> first, std::string& newString, int16_t count) {
  if (count < 1 || first.size() < static_cast<size_t>(count) + 1) return;
  for (size_t i = static_cast<size_t>(count); i > 0; --i) std::swap(first[i], first[i - 1]);
  std::swap(first[0], newString);
}

}  // namespace toolkit
