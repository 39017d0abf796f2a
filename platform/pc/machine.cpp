/*
 * Runs the emulated PC: interrupts, ports, the clock, the text screen and a simple memory
 * allocator. An interrupt goes through the vector table in emulated memory, and the address found
 * there selects a built-in service or an installed handler. Vectors, cursor, tick count, shift
 * flags and screen cells live in emulated memory too, so a program that reads or writes them
 * directly shares them with the services. Port access and drawing charge emulated time, which
 * brings the BIOS tick count up to date and then informs the host. Reading the keyboard or the
 * mouse first lets the host deliver input. The constructor ends with powerOn, which fills in the
 * vectors and BIOS data the rest depends on.
 */
#include "platform/pc/machine.hpp"

#include <algorithm>
#include <cmath>

#include "platform/pc/exit.hpp"
#include "platform/pc/pacing.hpp"

namespace pc {
namespace {

// Where the built-in services live in the BIOS segment: service n at
// F000h:(1000h + n x 10h); handlers installed by programs from F000h:8000h.
constexpr uint16_t kRomSegment = 0xF000;
// The service number is the interrupt number itself, so INT 21h sits at 1000h + 21h x 10h = 1210h,
// and interrupt() divides the number back out.
constexpr uint16_t kServiceBase = 0x1000;
constexpr uint16_t kHandlerBase = 0x8000;
constexpr uint16_t kSlot = 0x10;

// Conventional memory handed out by allocate(): from 2000h:0000h up to
// the end of the 640K.
constexpr uint32_t kFirstFree = 0x20000;
constexpr uint32_t kEndOfConventional = 0xA0000;

// Display timing as the status ports show it: a 15.7 kHz line with its
// horizontal blank at the end, a 60 Hz frame with its vertical retrace at
// the end, and the 50 Hz vertical sync of the Hercules card.
constexpr uint64_t kLineMicros = 64;
// The blank is the last 12 of a line's 64 microseconds; in the same way the vertical retrace is
// the last 1283 of a frame's 16683.
constexpr uint64_t kLineBlankFrom = 52;
constexpr uint64_t kFrameMicros = 16683;
constexpr uint64_t kVerticalRetraceFrom = 15400;
constexpr uint64_t kHerculesFrameMicros = 20000;
constexpr uint64_t kHerculesSyncMicros = 1500;

// A space in the low byte, and attribute 07h, light grey on black, in the high byte.
constexpr uint16_t kBlankCell = 0x0720;

// The BIOS answer of the resident Hercules graphics driver (INT 10h EFh).
constexpr uint8_t kHerculesDriverQuery = 0xEF;
constexpr uint8_t kHerculesDriverAnswer = 0x01;

// In bytes, two per cell: 40 x 25 needs 2000 and fits 2048, 80 x 25 needs 4000 and fits 4096.
uint16_t pageSizeFor(int columns) { return columns == 40 ? 0x0800 : 0x1000; }

// The timer's input clocks (1193182 a second) in `micros` microseconds,
// seconds and the rest apart, so that the product cannot pass 2^64 however
// long the machine runs.
uint64_t timerClocks(uint64_t micros) {
  // For 1500000 microseconds this is 1193182 for the whole second plus 596591 for the half,
  // 1789773 in all.
  return micros / kMicrosPerSecond * kTimerHz + micros % kMicrosPerSecond * kTimerHz / kMicrosPerSecond;
}

// Channel 0 counts down from 0000h (65536) once per BIOS tick.
constexpr uint64_t kChannel0Period = 0x10000;

}  // namespace

void NullHost::inputPoll(Machine& machine, PollKind) {
  // A poll that finds a key costs nothing; an empty one moves time on by a millisecond, so a
  // program that tests the keyboard in a loop until some time has passed gets there.
  if (machine.keyboard().empty()) machine.clock().advance(1000);
}

void NullHost::waitUntil(Machine& machine, uint64_t until) { machine.clock().advanceTo(until); }

Machine::Machine(const MachineConfig& config, Host& host)
    : config_(config),
      adapter_(&adapterProfile(config.adapter)),
      host_(&host),
      keyboard_(memory_),
      dos_(config.dos),
      printer_(config.printerFile),
      clock_(config.clock, config.date, config.startMicros),
      nextFree_(kFirstFree) {
  // DOS reaches the vector table through this callback. It captures this, and so relies on the
  // machine staying where it was built.
  dos_.setCriticalErrorCall([this](uint8_t drive, uint8_t code) { return criticalError(drive, code); });
  powerOn();
}

// Clearing memory has to come first, as the vectors, the BIOS data and the blank screen are all
// written into it afterwards.
void Machine::powerOn() {
  memory_.clear();
  for (uint8_t n : {vec::kVideo, vec::kKeyboard, vec::kPrinter, vec::kDos, vec::kCriticalError}) {
    setVector(n, FarPtr{kRomSegment, static_cast<uint16_t>(kServiceBase + n * kSlot)});
  }
  // Without a mouse driver the vector stays 0000h:0000h, which is how
  // programs tell that there is none.
  if (config_.mouse) {
    setVector(vec::kMouse, FarPtr{kRomSegment, static_cast<uint16_t>(kServiceBase + vec::kMouse * kSlot)});
  }

  BiosData b = bios();
  constexpr uint16_t kEquipFloppy = 0x0001;
  constexpr uint16_t kEquipMono = 0x0030;
  constexpr uint16_t kEquipColour80 = 0x0020;
  constexpr uint16_t kEquipOnePrinter = 0x4000;
  b.setEquipment(static_cast<uint16_t>(kEquipFloppy | kEquipOnePrinter |
                                       (adapter_->isMonoSegment() ? kEquipMono : kEquipColour80)));
  b.setMemorySizeKb(640);
  constexpr uint16_t kLpt1Port = 0x378;
  b.setPrinterPort(0, kLpt1Port);
  b.setCrtPort(adapter_->crtPort);
  if (adapter_->hasEgaInfo) {
    b.setEgaSwitches(adapter_->egaSwitches);
    // The memory size code belongs in bits 5 and 6 of this byte: a code of 3 is stored as 60h.
    b.setEgaMisc(static_cast<uint8_t>(adapter_->egaMemory << 5));
  }
  keyboard_.reset();
  b.setShiftFlags(shift::kNumLock);
  setTextMode(adapter_->textMode);
  syncTicks();
}

// --- interrupts ----------------------------------------------------------

FarPtr Machine::vector(uint8_t n) const {
  // Four bytes per vector, the offset word before the segment word: INT 21h is at 84h and 86h.
  const uint32_t at = static_cast<uint32_t>(n) * 4;
  return FarPtr{memory_.read16(at + 2), memory_.read16(at)};
}

void Machine::setVector(uint8_t n, FarPtr handler) {
  const uint32_t at = static_cast<uint32_t>(n) * 4;
  memory_.write16(at, handler.offset);
  memory_.write16(at + 2, handler.segment);
}

// The address returned encodes the handler's index: the third one gets F000h:8020h. Entries must
// therefore keep their place in handlers_ as long as a vector may point at them.
FarPtr Machine::installHandler(std::function<void(Registers&)> handler) {
  // The slots run from F000h:8000h to the end of the segment; one more
  // would wrap round onto the built-in services.
  constexpr size_t kHandlerSlots = (0x10000 - kHandlerBase) / kSlot;
  if (handlers_.size() >= kHandlerSlots) throw ProgramExit{ExitStatus::RuntimeError, "Out of memory"};
  handlers_.push_back(std::move(handler));
  return FarPtr{kRomSegment, static_cast<uint16_t>(kHandlerBase + (handlers_.size() - 1) * kSlot)};
}

void Machine::interrupt(uint8_t n, Registers& r) {
  // Looked up at every call, so a vector the program has just changed counts from the next
  // interrupt on.
  const FarPtr v = vector(n);
  if (v.segment != kRomSegment) return;  // nothing we know lives there
  if (v.offset >= kHandlerBase) {
    // The limit test covers an address in the handler range for which nothing has been installed;
    // such a call does nothing.
    const size_t index = (v.offset - kHandlerBase) / kSlot;
    if (index < handlers_.size() && handlers_[index]) handlers_[index](r);
    return;
  }
  // Below the base the subtraction would go negative and name no service.
  if (v.offset < kServiceBase) return;
  switch ((v.offset - kServiceBase) / kSlot) {
    case vec::kVideo: video(r); break;
    case vec::kKeyboard: keyboardService(r); break;
    case vec::kPrinter: printer_.call(r); break;
    case vec::kDos: dosService(r); break;
    case vec::kCriticalError:
      r.ax.setLo(critical::kFail);  // DOS's own handler, without asking anyone
      break;
    case vec::kMouse: mouseService(r); break;
    default: break;
  }
}

// Asks whatever vector 24h points at: a handler the program has put there, or else the built-in
// one, which answers Fail. The question goes out in a register set of its own, so the DOS call in
// progress keeps its registers.
uint8_t Machine::criticalError(uint8_t drive, uint8_t code) {
  Registers r;
  r.ax.set(0x00, drive);  // a disk error while reading
  r.di = code;
  r.ax.setLo(drive);
  interrupt(vec::kCriticalError, r);
  return r.ax.lo();
}

void Machine::video(Registers& r) {
  BiosData b = bios();
  switch (r.ax.hi()) {
    // Bit 7 is masked off, so 83h is taken as mode 3; the screen is blanked either way.
    case 0x00: setTextMode(r.ax.lo() & 0x7F); break;
    case 0x01: b.setCursorShape(r.cx.hi(), r.cx.lo()); break;
    case 0x02: b.setCursor(r.bx.hi(), r.dx.hi(), r.dx.lo()); break;
    case 0x03:
      r.dx.set(b.cursorRow(r.bx.hi()), b.cursorColumn(r.bx.hi()));
      r.cx.set(b.cursorStartLine(), b.cursorEndLine());
      break;
    case 0x05:
      // A page the adapter does not have is ignored. With 80 columns, page 2 starts at 2 x 1000h =
      // 2000h.
      if (inTextMode() && r.ax.lo() < adapter_->textPages) {
        b.setActivePage(r.ax.lo());
        b.setPageStart(static_cast<uint16_t>(r.ax.lo() * b.pageSize()));
      }
      break;
    case 0x08: {
      const int page = r.bx.hi();
      // Two bytes per cell, the character first and its attribute after it, hence AH from the odd
      // address.
      const uint32_t at = textPageAddress(page) + (b.cursorRow(page) * b.columns() + b.cursorColumn(page)) * 2u;
      r.ax.set(memory_.read8(at + 1), memory_.read8(at));
      break;
    }
    case 0x09: {
      const int page = r.bx.hi();
      uint32_t at = textPageAddress(page) + (b.cursorRow(page) * b.columns() + b.cursorColumn(page)) * 2u;
      // Writes CX copies without moving the cursor. The cap of 4000 cells, twice an 80 x 25 page,
      // bounds what one call can overwrite; a count of 0 writes nothing.
      for (uint16_t i = 0; i < r.cx.x && i < 4000; ++i, at += 2) {
        memory_.write8(at, r.ax.lo());
        memory_.write8(at + 1, r.bx.lo());
      }
      break;
    }
    case 0x0E: {
      const char c = static_cast<char>(r.ax.lo());
      teletype(std::string_view(&c, 1));
      break;
    }
    case 0x0F:
      r.ax.set(static_cast<uint8_t>(b.columns()), b.videoMode());
      r.bx.setHi(b.activePage());
      break;
    case 0x12:
      // On an adapter without this information BL stays 10h, which is how programs tell that there
      // is no EGA.
      if (r.bx.lo() == 0x10 && adapter_->hasEgaInfo) {
        r.bx.set(adapter_->egaMonoMode, adapter_->egaMemory);
        r.cx.set(adapter_->egaFeatures, adapter_->egaSwitches);
      }
      break;
    case 0x1A:
      if (r.ax.lo() == 0x00 && adapter_->hasDisplayCombination) {
        // AL = 1Ah says that the function exists; other adapters leave AL as it came.
        r.ax.setLo(0x1A);
        r.bx.set(adapter_->alternateDisplayCode, adapter_->activeDisplayCode);
      }
      break;
    case kHerculesDriverQuery:
      if (adapter_->kind == AdapterKind::Hercules && config_.herculesDriver) r.dx.setLo(kHerculesDriverAnswer);
      break;
    default: break;
  }
}

void Machine::keyboardService(Registers& r) {
  switch (r.ax.hi()) {
    case 0x00:
    case 0x10:
      for (;;) {
        // Polled on every turn, before looking, so that the host can deliver a key, block or move
        // its clock; the read returns once a key is there.
        pollInput(PollKind::Keyboard);
        if (auto key = keyboard_.pop()) {
          r.ax.x = key->word();
          return;
        }
      }
    case 0x01:
    case 0x11:
      pollInput(PollKind::Keyboard);
      // The key stays in the buffer for a later read. With none waiting, the zero flag is set and
      // AX is left alone.
      if (auto key = keyboard_.peek()) {
        r.ax.x = key->word();
        r.zero = false;
      } else {
        r.zero = true;
      }
      break;
    case 0x02:
    case 0x12: r.ax.setLo(bios().shiftFlags()); break;
    case 0x05: r.ax.setLo(keyboard_.push(KeyWord::fromWord(r.cx.x)) ? 0 : 1); break;
    default: break;
  }
}

void Machine::dosService(Registers& r) {
  switch (r.ax.hi()) {
    case 0x25: setVector(r.ax.lo(), FarPtr{r.ds, r.dx.x}); break;
    case 0x35: {
      const FarPtr v = vector(r.ax.lo());
      r.es = v.segment;
      r.bx.x = v.offset;
      break;
    }
    default: dos_.call(r, memory_); break;
  }
}

void Machine::mouseService(Registers& r) {
  // These are the calls that ask for the mouse's state or its button counts, so fresh input has to
  // be in place first; the rest go straight to the driver.
  if (r.ax.x == mouse_fn::kGetState || r.ax.x == mouse_fn::kGetPresses || r.ax.x == mouse_fn::kGetReleases) {
    pollInput(PollKind::Mouse);
  }
  mouse_.call(r, memory_);
}

// --- ports ---------------------------------------------------------------

uint8_t Machine::statusPort(uint16_t p) {
  const bool monoPort = p == kMonoStatusPort;
  if (monoPort != adapter_->isMonoSegment()) return 0xFF;  // no adapter answers there
  const uint64_t t = now();
  uint8_t v = monoPort ? 0xF0 : 0x00;
  const bool vertical = t % kFrameMicros >= kVerticalRetraceFrom;
  // The vertical retrace raises the general retrace bit as well, so a program that waits on that
  // bit alone sees both kinds of blank.
  if (vertical) v |= kStatusVerticalRetrace | kStatusRetrace;
  if (t % kLineMicros >= kLineBlankFrom) v |= kStatusRetrace;
  // This bit works the other way round: it drops during the first 1500 of every 20000
  // microseconds. Programs recognise a Hercules card by seeing it change.
  if (monoPort && adapter_->herculesStatusToggles && t % kHerculesFrameMicros < kHerculesSyncMicros) {
    v = static_cast<uint8_t>(v & ~kStatusHerculesSync);
  }
  return v;
}

// With the gate closed the count rests at its reload value. Running, it wraps below zero as a
// 16-bit counter does: a reload of 1000 reads 65336 after 1200 clocks.
uint16_t Machine::timer2Count() {
  if (!timer2Loaded_) return 0xFFFF;
  if (!(port61_ & 0x01)) return timer2Reload_;
  const uint64_t ticks = timerClocks(now() - timer2Start_);
  return static_cast<uint16_t>((timer2Reload_ - ticks) & 0xFFFF);
}

uint8_t Machine::in(uint16_t p) {
  if (p < kPortCount) ++portReads_[p];
  // Each read costs time, so a loop that spins on a status port does reach the retrace it waits
  // for.
  spend(pacing::kPortMicros);
  switch (p) {
    case kMonoStatusPort:
    case kColourStatusPort: return statusPort(p);
    case port::kTimer2: {
      // The count is read in two halves, low byte first. A latched value is held until the high
      // byte has been taken, so that both halves belong to the same moment.
      const uint16_t value = timer2Latched_ ? timer2Latch_ : timer2Count();
      const bool low = timer2ReadLow_;
      timer2ReadLow_ = !timer2ReadLow_;
      if (!low) timer2Latched_ = false;
      return static_cast<uint8_t>(low ? value : value >> 8);
    }
    case port::kTimer0: {
      // The count of the 18.2 Hz system tick, which starts again from
      // FFFFh at every tick of the BIOS count.
      const uint64_t count = kChannel0Period - 1 - timerClocks(now()) % kChannel0Period;
      return static_cast<uint8_t>(count);
    }
    case port::kSystemControl: {
      uint8_t v = port61_;
      if (timer2Loaded_ && (port61_ & 0x01)) {
        // Bit 5 shows channel 2's output, which rises once the count has run out: with a reload of
        // 11932, after about 10 milliseconds.
        if (timerClocks(now() - timer2Start_) >= timer2Reload_) v |= 0x20;
      }
      return v;
    }
    default: return 0xFF;
  }
}

void Machine::out(uint16_t p, uint8_t value) {
  spend(pacing::kPortMicros);
  switch (p) {
    case port::kTimerCommand:
      timerCommand_ = value;
      if ((value & 0xC0) == 0x80) {  // channel 2
        // Zero in bits 4 and 5 is the latch command: it freezes the present count for reading and
        // leaves the channel running. Other values announce a new reload value.
        if ((value & 0x30) == 0) {
          timer2Latch_ = timer2Count();
          timer2Latched_ = true;
          timer2ReadLow_ = true;
        } else {
          timer2Loaded_ = false;
          timer2LowNext_ = true;
          timer2ReadLow_ = true;
        }
      }
      break;
    case port::kTimer2:
      if (timer2LowNext_) {
        timer2Reload_ = static_cast<uint16_t>((timer2Reload_ & 0xFF00) | value);
        timer2LowNext_ = false;
      } else {
        // The channel starts when the high byte arrives, not before: 9Ch and then 2Eh load 2E9Ch,
        // which is 11932.
        timer2Reload_ = static_cast<uint16_t>((timer2Reload_ & 0x00FF) | (value << 8));
        timer2LowNext_ = true;
        timer2Loaded_ = true;
        timer2Start_ = now();
      }
      break;
    case port::kSystemControl: {
      // Only a change of the gate from off to on restarts the count; writing the port again with
      // the gate still open leaves it running.
      const bool gateOn = (value & 0x01) && !(port61_ & 0x01);
      port61_ = value;
      if (gateOn) timer2Start_ = now();
      break;
    }
    default: break;
  }
}

// --- time ----------------------------------------------------------------

void Machine::resyncTicks(uint64_t t) {
  BiosData b = bios();
  const uint32_t ticks = clock_.ticksSinceMidnight();
  // The count starts again at midnight, so a value below the stored one raises the midnight flag.
  // It has to be compared before the new count is stored.
  if (ticks < b.timerTicks()) b.setMidnightFlag(1);
  b.setTimerTicks(ticks);
  syncedTicks_ = ticks;
  ticksValidFrom_ = t;
  // Until the next tick, or midnight if that comes first (the count starts
  // again there).
  const uint64_t midnight = (t / kMicrosPerDay + 1) * kMicrosPerDay;
  ticksValidUntil_ = std::min(Clock::nextTickAfter(t), midnight);
}

uint64_t Machine::now() {
  const uint64_t t = clock_.now();
  syncTicks();
  return t;
}

void Machine::spend(uint64_t micros) {
  // The tick count is brought up to date before the host hears of it, so both agree on the time.
  clock_.advance(micros);
  syncTicks();
  notifyHost();
}

void Machine::chargeDrawing(int cells) {
  // A speed of zero or less makes drawing free: no time passes and the host is not notified.
  if (config_.speed <= 0) return;
  const double cost =
      config_.speed * static_cast<double>(pacing::kVideoCallMicros +
                                          pacing::kVideoCellMicros * static_cast<uint64_t>(std::max(cells, 0)));
  spend(static_cast<uint64_t>(std::llround(cost)));
}

void Machine::chargeGraphics(uint64_t pixels) {
  if (config_.speed <= 0) return;
  const double cost =
      config_.speed * (pacing::kGraphicsCallMicros + pacing::kGraphicsPixelMicros * static_cast<double>(pixels));
  spend(static_cast<uint64_t>(std::llround(cost)));
}

void Machine::chargeFloatFunctions(int count) {
  // With nothing to charge it returns early, which also saves the host a notification.
  if (config_.speed <= 0 || count <= 0) return;
  spend(static_cast<uint64_t>(std::llround(config_.speed * pacing::kFloatFunctionMicros * count)));
}

void Machine::waitUntil(uint64_t t) {
  // A time already past does not reach the host. Otherwise the host waits first, and the advance
  // after it makes up whatever is left.
  if (clock_.now() < t) host_->waitUntil(*this, t);
  clock_.advanceTo(t);
  syncTicks();
}

// Lasts until the next timer tick, so at most one 18.2 Hz period, about 55 milliseconds.
void Machine::busyWait() { waitUntil(Clock::nextTickAfter(clock_.now())); }

void Machine::pollInput(PollKind kind) {
  // Done before the host is asked, so that the modifiers of a key already read are down when it
  // delivers the next one.
  keyboard_.onPoll();
  host_->inputPoll(*this, kind);
  syncTicks();
}

// --- display -------------------------------------------------------------

bool Machine::setTextMode(uint8_t mode) {
  const bool mono = adapter_->isMonoSegment();
  // A monochrome adapter takes mode 7 alone, the others 0 to 3. A refused mode changes nothing.
  if (mono ? mode != 7 : mode > 3) return false;
  BiosData b = bios();
  const int columns = mode <= 1 ? 40 : 80;
  b.setVideoMode(mode);
  b.setColumns(static_cast<uint16_t>(columns));
  b.setPageSize(pageSizeFor(columns));
  b.setPageStart(0);
  b.setActivePage(0);
  for (int p = 0; p < kMaxPages; ++p) b.setCursor(p, 0, 0);
  b.setCursorShape(adapter_->cursorStart, adapter_->cursorEnd);
  if (adapter_->hasRowsByte) {
    b.setRowsMinusOne(24);
    b.setCharHeight(adapter_->cellHeight);
  }
  const uint32_t base = static_cast<uint32_t>(textSegment()) << 4;
  // Counted in 80-column pages whatever the mode, so going to 40 columns leaves no old text in the
  // upper part. Four pages make 4 x 4096 / 2 = 8192 words.
  const uint32_t words = static_cast<uint32_t>(adapter_->textPages) * pageSizeFor(80) / 2;
  for (uint32_t i = 0; i < words; ++i) memory_.write16(base + i * 2, kBlankCell);
  graphics_ = nullptr;
  mouse_.setScreen(640, 200, true);
  return true;
}

void Machine::enterGraphics(uint8_t biosMode, const GraphicsSurface* surface, int mouseWidth, int mouseHeight) {
  bios().setVideoMode(biosMode);
  // Keeps the pointer, not a copy: the surface must live until the mode changes or retainGraphics
  // has taken its pixels over.
  graphics_ = surface;
  mouse_.setScreen(mouseWidth, mouseHeight, false);
}

void Machine::retainGraphics() {
  // Nothing to do in text mode, or when the picture shown is already the machine's own copy.
  if (!graphics_ || graphics_ == &retained_) return;
  retainedPixels_.assign(graphics_->pixels.begin(), graphics_->pixels.end());
  retained_ = *graphics_;
  // The struct copied above still refers to the caller's pixels, so it is pointed at the copied
  // buffer before it goes on show.
  retained_.pixels = retainedPixels_;
  ++retained_.generation;
  graphics_ = &retained_;
}

int Machine::textRows() const {
  if (!adapter_->hasRowsByte) return 25;
  const int rows = memory_.read8(BiosData::at(bda::kRowsMinusOne).linear()) + 1;
  // The byte is in memory that programs can write, so the result is held between 1 and 50.
  return std::clamp(rows, 1, 50);
}

uint32_t Machine::textPageAddress(int page) const {
  const uint16_t pageSize = memory_.read16(BiosData::at(bda::kPageSize).linear());
  // The mask wraps the page number into range, which works as long as kMaxPages is a power of two.
  return (static_cast<uint32_t>(textSegment()) << 4) + static_cast<uint32_t>(page & (kMaxPages - 1)) * pageSize;
}

TextView Machine::textView() const {
  TextView v;
  const uint32_t bda0 = BiosData::at(0).linear();
  // Limited like the row count, so the cells shown never exceed 80 x 50 x 2 = 8000 bytes, whatever
  // a program has stored here.
  v.columns = std::clamp<int>(memory_.read16(bda0 + bda::kColumns), 1, 80);
  v.rows = textRows();
  const uint16_t start = memory_.read16(bda0 + bda::kPageStart);
  const uint32_t base = (static_cast<uint32_t>(textSegment()) << 4) + start;
  v.cells = memory_.view(base, static_cast<size_t>(v.columns * v.rows * 2));
  const int page = memory_.read8(bda0 + bda::kActivePage) & (kMaxPages - 1);
  // Each page has a cursor word with the column in its low byte and the row in its high byte.
  v.cursorColumn = memory_.read8(bda0 + bda::kCursorPositions + 2 * page);
  v.cursorRow = memory_.read8(bda0 + bda::kCursorPositions + 2 * page + 1);
  v.cursorStart = memory_.read8(bda0 + bda::kCursorStartLine);
  v.cursorEnd = memory_.read8(bda0 + bda::kCursorEndLine);
  constexpr uint8_t kCursorHidden = 0x20;
  // Bit 5 of the start line hides the cursor, and so does a position off the screen: row 25 of 25
  // is already outside, as rows count from 0.
  v.cursorVisible =
      runtimeCursor_ && !(v.cursorStart & kCursorHidden) && v.cursorRow < v.rows && v.cursorColumn < v.columns;
  v.adapter = adapter_;
  return v;
}

void Machine::teletype(std::string_view text) {
  BiosData b = bios();
  const int page = b.activePage();
  const int columns = b.columns();
  const int rows = textRows();
  int row = b.cursorRow(page);
  int col = b.cursorColumn(page);
  const uint32_t base = textPageAddress(page);
  auto newline = [&] {
    // Past the last row the text moves up instead. The copy runs from low to high addresses with
    // the source one row ahead, so each byte is read before it is overwritten. At 80 x 25 it moves
    // 24 x 160 = 3840 bytes.
    if (++row >= rows) {
      row = rows - 1;
      const uint32_t rowBytes = static_cast<uint32_t>(columns) * 2;
      for (uint32_t i = 0; i < rowBytes * static_cast<uint32_t>(rows - 1); ++i) {
        memory_.write8(base + i, memory_.read8(base + rowBytes + i));
      }
      for (int c = 0; c < columns; ++c)
        memory_.write16(base + rowBytes * static_cast<uint32_t>(rows - 1) + c * 2u, kBlankCell);
    }
  };
  for (char ch : text) {
    const uint8_t c = static_cast<uint8_t>(ch);
    if (c == '\r') {
      col = 0;
    } else if (c == '\n') {
      newline();
    } else if (c == '\b') {
      if (col > 0) --col;
    } else if (c == 7) {
      // the bell is not the screen's business
    } else {
      // Writes the character byte alone, so the cell keeps its colour.
      memory_.write8(base + static_cast<uint32_t>((row * columns + col) * 2), c);
      // Wraps as soon as the last column is filled, so a character in the bottom right corner
      // scrolls the screen at once.
      if (++col >= columns) {
        col = 0;
        newline();
      }
    }
  }
  // Row and column are tracked locally and stored once, after the whole text.
  b.setCursor(page, static_cast<uint8_t>(row), static_cast<uint8_t>(col));
}

FarPtr Machine::allocate(uint16_t bytes) {
  // Rounds up to whole 16-byte paragraphs: 17 bytes take 2. The sum is done in 32 bits because
  // 65535 + 15 would wrap in 16.
  const uint32_t paragraphs = (static_cast<uint32_t>(bytes) + 15) / 16;
  if (nextFree_ + paragraphs * 16 > kEndOfConventional) {
    throw ProgramExit{ExitStatus::RuntimeError, "Out of memory"};
  }
  // nextFree_ moves in steps of 16, so the shift loses nothing, and every block starts at offset 0
  // with one segment covering its full length.
  const FarPtr p{static_cast<uint16_t>(nextFree_ >> 4), 0};
  // An empty request still uses up one paragraph, so the next block gets a different address.
  nextFree_ += std::max<uint32_t>(paragraphs, 1) * 16;
  return p;
}

}  // namespace pc
