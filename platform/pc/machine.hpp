// The emulated PC: memory, BIOS, DOS, the mouse driver, the printer, the
// ports and the clock, wired to a host that shows it.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/pc/adapter.hpp"
#include "platform/pc/bios_data.hpp"
#include "platform/pc/clock.hpp"
#include "platform/pc/display.hpp"
#include "platform/pc/dos.hpp"
#include "platform/pc/host.hpp"
#include "platform/pc/keyboard.hpp"
#include "platform/pc/memory.hpp"
#include "platform/pc/mouse.hpp"
#include "platform/pc/pacing.hpp"
#include "platform/pc/printer.hpp"
#include "platform/pc/registers.hpp"

namespace pc {

struct MachineConfig {
  AdapterKind adapter = AdapterKind::Vga;
  bool mouse = true;
  bool herculesDriver = true;
  DosConfig dos;
  std::optional<std::filesystem::path> printerFile;
  double speed = 1.0;  // multiplies the cost of drawing; 0 = no pacing
  Clock::Kind clock = Clock::Kind::Virtual;
  Date date = Date::today();
  uint64_t startMicros = 12ull * 3600 * kMicrosPerSecond;  // time of day at start
};

// Interrupt numbers the machine serves.
namespace vec {
inline constexpr uint8_t kVideo = 0x10;
inline constexpr uint8_t kKeyboard = 0x16;
inline constexpr uint8_t kPrinter = 0x17;
inline constexpr uint8_t kDos = 0x21;
inline constexpr uint8_t kCriticalError = 0x24;
inline constexpr uint8_t kMouse = 0x33;
}  // namespace vec

namespace port {
inline constexpr uint16_t kTimer0 = 0x40;
inline constexpr uint16_t kTimer2 = 0x42;
inline constexpr uint16_t kTimerCommand = 0x43;
inline constexpr uint16_t kSystemControl = 0x61;  // bit 0 timer 2 gate, bit 1 speaker data
}  // namespace port

class Machine {
 public:
  Machine(const MachineConfig& config, Host& host);
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  const MachineConfig& config() const { return config_; }
  const AdapterProfile& adapter() const { return *adapter_; }
  Memory& memory() { return memory_; }
  const Memory& memory() const { return memory_; }
  BiosData bios() { return BiosData(memory_); }
  Keyboard& keyboard() { return keyboard_; }
  MouseDriver& mouse() { return mouse_; }
  const MouseDriver& mouse() const { return mouse_; }
  bool mouseInstalled() const { return config_.mouse; }
  Dos& dos() { return dos_; }
  Printer& printer() { return printer_; }
  Clock& clock() { return clock_; }
  Host& host() { return *host_; }
  void setHost(Host& host) { host_ = &host; }

  // --- interrupts -------------------------------------------------------
  // Calls the handler that interrupt n's vector points at; a vector of
  // 0000h:0000h does nothing.
  void interrupt(uint8_t n, Registers& r);
  FarPtr vector(uint8_t n) const;
  void setVector(uint8_t n, FarPtr handler);
  // Makes a host function callable through a vector (for example the
  // toolkit's own critical-error handler). The address stays valid for the
  // machine's life. There are 2048 such addresses; asking for more ends
  // the program with "Out of memory" (a ProgramExit).
  FarPtr installHandler(std::function<void(Registers&)> handler);

  // --- ports ------------------------------------------------------------
  uint8_t in(uint16_t port);
  void out(uint16_t port, uint8_t value);
  // How often a port was read since power-on, so tests can see whether a
  // routine waited for retrace.
  uint64_t portReads(uint16_t port) const { return port < kPortCount ? portReads_[port] : 0; }

  // --- time -------------------------------------------------------------
  // Emulated time now (microseconds since the start day's midnight); the
  // BIOS tick count is brought up to date.
  uint64_t now();
  // Time that passes without the program waiting: port accesses, and the
  // cost of drawing (chargeDrawing). The host hears of it.
  void spend(uint64_t micros);
  // The pacing cost of one call that moved `cells` cells of video memory.
  void chargeDrawing(int cells);
  // The pacing cost of one graphics drawing call that wrote `pixels`.
  void chargeGraphics(uint64_t pixels);
  // The pacing cost of `count` of the run-time's floating-point functions.
  void chargeFloatFunctions(int count);
  // The program waits until emulated time t, or for some microseconds.
  void waitUntil(uint64_t t);
  void waitMicros(uint64_t micros) { waitUntil(now() + micros); }
  // One turn of a loop that spins until the BIOS tick count changes: lets
  // the clock reach the next tick.
  void busyWait();

  // --- input ------------------------------------------------------------
  // Every read or test of the keyboard and every mouse query is an input
  // poll: the host delivers what has arrived before the machine looks.
  void pollInput(PollKind kind);
  // A program started waiting at a key prompt.
  void promptStarted() { host_->promptStarted(*this); }

  // --- display ----------------------------------------------------------
  // Selects a text mode (0-3 colour, 7 monochrome), clearing video memory
  // and the cursors. False when the adapter has no such mode.
  bool setTextMode(uint8_t mode);
  bool inTextMode() const { return graphics_ == nullptr; }
  // A graphics mode is active; the graphics services own the surface and
  // keep it alive until the next mode change. The mouse driver's virtual
  // screen becomes mouseWidth x mouseHeight.
  void enterGraphics(uint8_t biosMode, const GraphicsSurface* surface, int mouseWidth, int mouseHeight);
  const GraphicsSurface* graphics() const { return graphics_; }
  // The graphics services are going away while their screen is still
  // shown (the program ended in a graphics mode, as DOS programs did):
  // the machine keeps a copy of the last picture, so the screen stays
  // what it was for the frontend's last frame and the final dump.
  void retainGraphics();
  // The active text page.
  TextView textView() const;
  uint32_t textPageAddress(int page) const;  // linear address of a page
  int textRows() const;
  // The run-time's own cursor switch (shown or hidden), on top of the BIOS
  // cursor shape.
  void setRuntimeCursor(bool shown) { runtimeCursor_ = shown; }
  bool runtimeCursor() const { return runtimeCursor_; }

  // Writes text at the cursor like the BIOS teletype (used to put a DOS
  // prompt on the screen at power-on).
  void teletype(std::string_view text);

  // --- memory for the program -------------------------------------------
  // A block of conventional memory for buffers that BIOS, DOS or driver
  // calls read or write (file names, find-file records, driver state).
  FarPtr allocate(uint16_t bytes);

  // The video segment of the text modes on this adapter.
  uint16_t textSegment() const { return adapter_->isMonoSegment() ? kMonoSegment : kColourSegment; }

 private:
  void powerOn();
  // Between two ticks the count cannot change: loops that poll a port sync
  // at every read, and work out the count only when a tick has passed (or
  // the program wrote the count itself). Inline, as the polls are many.
  void syncTicks() {
    const uint64_t t = clock_.now();
    if (t >= ticksValidFrom_ && t < ticksValidUntil_ && bios().timerTicks() == syncedTicks_) return;
    resyncTicks(t);
  }
  void resyncTicks(uint64_t t);
  void notifyHost() {
    const uint64_t t = clock_.now();
    if (t - lastNotify_ >= pacing::kHostNotifyMicros || t < lastNotify_) {
      lastNotify_ = t;
      host_->timePassed(*this);
    }
  }
  void video(Registers& r);
  void keyboardService(Registers& r);
  void dosService(Registers& r);
  void mouseService(Registers& r);
  uint8_t statusPort(uint16_t port);
  uint16_t timer2Count();
  uint8_t criticalError(uint8_t drive, uint8_t code);

  MachineConfig config_;
  const AdapterProfile* adapter_;
  Host* host_;
  Memory memory_;
  Keyboard keyboard_;
  MouseDriver mouse_;
  Dos dos_;
  Printer printer_;
  Clock clock_;
  const GraphicsSurface* graphics_ = nullptr;
  GraphicsSurface retained_;
  std::vector<uint8_t> retainedPixels_;
  bool runtimeCursor_ = true;
  uint64_t lastNotify_ = 0;
  // The tick count written at the last sync, and the times it holds for.
  uint32_t syncedTicks_ = 0;
  uint64_t ticksValidFrom_ = 1;
  uint64_t ticksValidUntil_ = 0;
  std::vector<std::function<void(Registers&)>> handlers_;
  uint32_t nextFree_;  // linear address of the next free paragraph

  static constexpr uint16_t kPortCount = 0x400;
  std::array<uint64_t, kPortCount> portReads_{};

  // Timer channel 2 and the system control port.
  uint8_t port61_ = 0;
  uint16_t timer2Reload_ = 0;
  uint64_t timer2Start_ = 0;
  bool timer2Loaded_ = false;
  bool timer2LowNext_ = true;  // write order low, high
  uint16_t timer2Latch_ = 0;
  bool timer2Latched_ = false;
  bool timer2ReadLow_ = true;
  uint8_t timerCommand_ = 0;
};

}  // namespace pc
