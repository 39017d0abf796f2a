#include "platform/frontends/terminal/terminal_host.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <type_traits>
#include <variant>

#include "platform/graphics/modes.hpp"
#include "platform/pc/exit.hpp"
#include "platform/pc/keymap.hpp"
#include "platform/pc/machine.hpp"

namespace terminal {
namespace {

// The terminal answers its queries at once; one that has not after this
// long is taken to have nothing more to say.
constexpr uint64_t kQueryTimeoutMicros = 1'000'000;
// Keys typed faster than the program reads them wait here; pasted text
// enters the BIOS buffer only while fewer than kPasteKeysWaiting keys are
// in it, so a paste never fills the buffer and live keys still fit.
constexpr size_t kMaxLiveKeys = 256;
constexpr size_t kMaxPasteKeys = 65536;
constexpr int kPasteKeysWaiting = 4;

// The mouse driver's text-mode pixels: 640 across, 8 per row.
constexpr int kDriverTextWidth = 640;
constexpr int kDriverRowHeight = 8;
constexpr uint8_t kLeftButton = 0x01;
constexpr uint8_t kRightButton = 0x02;
constexpr uint8_t kMiddleButton = 0x04;

constexpr uint8_t kBlinkBit = 0x80;

// Pictures: the text under them goes first (and the cursor, which would
// blink over them), and where the cell size is unknown the mouse takes
// cells of a common terminal font.
constexpr const char* kClearForPicture = "\x1b[0m\x1b[2J\x1b[?25l";
constexpr const char* kBeginSync = "\x1b[?2026h";
constexpr const char* kEndSync = "\x1b[?2026l";
constexpr CellSize kGuessedCell{8, 16};

// Modes. The kitty keyboard flags: 1 disambiguate, 2 report event types,
// 4 report alternate keys (the shifted character, so layouts other than
// the US one type what their keys show), 8 report every key as a sequence.
constexpr const char* kEnterModes = "\x1b[?1049h\x1b[?7l\x1b[?25l\x1b[?1036h\x1b[?2004h";
constexpr const char* kMouseOn = "\x1b[?1000h\x1b[?1003h\x1b[?1006h";
constexpr const char* kMouseOff = "\x1b[?1006l\x1b[?1003l\x1b[?1000l";
constexpr const char* kKittyOn = "\x1b[>15u\x1b[?1004h";
constexpr const char* kKittyOff = "\x1b[<u\x1b[?1004l";
constexpr const char* kModifyOtherKeysOn = "\x1b[>4;1m";
constexpr const char* kModifyOtherKeysOff = "\x1b[>4m";
// The screen is cleared before the alternate screen is left: a terminal
// without one (GNU screen with its default "altscreen off", the Linux
// console) would otherwise keep the program's last frame under the shell.
constexpr const char* kLeaveModes = "\x1b[?2004l\x1b[?1036l\x1b(B\x1b[0 q\x1b[?25h\x1b[?7h\x1b[H\x1b[2J\x1b[?1049l";
constexpr const char* kResetAttributes = "\x1b[0m";
constexpr const char* kQueryKitty = "\x1b[?u";
constexpr const char* kQuerySync = "\x1b[?2026$p";
constexpr const char* kQueryAttributes = "\x1b[c";
constexpr int kSyncMode = 2026;
constexpr int kModeSet = 1;
constexpr int kModeReset = 2;

uint8_t modifierBit(ModifierKey k) { return static_cast<uint8_t>(1u << static_cast<unsigned>(k)); }

template <class... Ts>
struct Overloaded : Ts... {
  using Ts::operator()...;
};
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

Placement placementFor(const pc::TextView& v, int rows, int columns) {
  return Placement{std::max((rows - v.rows) / 2, 0), std::max((columns - v.columns) / 2, 0), columns};
}

}  // namespace

TerminalHost::TerminalHost(TerminalOptions options)
    : options_(std::move(options)),
      settings_(settingsFromEnvironment([](const char* name) { return std::getenv(name); })),
      encoder_(settings_.caps) {
  ParserOptions po;
  po.escapeDelayMicros = settings_.escapeDelayMicros;
  po.linuxConsole = settings_.linuxConsole;
  po.mouseReports = options_.mouse;
  parser_ = InputParser(po);
  mouseOn_ = options_.mouse;
  const auto [rows, columns] = tty_.size();
  rows_ = rows;
  columns_ = columns;
  // The cell size the terminal reported counts for more than the kernel's.
  if (options_.cell.known())
    geometry_.observe(WindowSizeReply{kReportCellPixels, options_.cell.height, options_.cell.width});
  updateCellSize();
  tty_.enter(setupString(true), restoreString());
  pacer_.startScript(std::move(options_.script));
  queryDeadline_ = wallMicros() + kQueryTimeoutMicros;
  // Written while standard error is held back: shown after the session.
  if (!settings_.warning.empty())
    std::fprintf(stderr, "%s: %s\n", options_.programName.c_str(), settings_.warning.c_str());
}

TerminalHost::~TerminalHost() { shutdown(); }

void TerminalHost::shutdown() {
  if (shutDown_) return;
  shutDown_ = true;
  tty_.leave();
  if (exitSignal_ != 0) tty_.dieBy(exitSignal_);
}

uint64_t TerminalHost::wallMicros() const {
  return static_cast<uint64_t>(
      std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
          .count());
}

std::string TerminalHost::setupString(bool withQueries) const {
  std::string s = kEnterModes;
  if (mouseOn_) s += kMouseOn;
  if (kittyOn_) s += kKittyOn;
  if (modifyOtherKeysOn_) s += kModifyOtherKeysOn;
  if (withQueries) {
    // The primary device attributes come last: every terminal answers
    // them, so their answer says that the others will not come.
    if (settings_.useKitty) s += kQueryKitty;
    if (settings_.useSync) s += kQuerySync;
    s += kQueryAttributes;
  }
  return s;
}

std::string TerminalHost::restoreString() const {
  // Attributes, the mouse, the keyboard flags, then the screen: the
  // kitty flags live on the alternate screen and must be popped there.
  std::string s = kResetAttributes;
  // The picture goes with the alternate screen; a kitty picture is also
  // deleted, so that its data does not stay in the terminal.
  if (options_.graphics == GraphicsProtocol::Kitty)
    s += kittyDeleteImage(kKittyImageId) + kittyDeleteImage(kKittyPatchId);
  if (mouseOn_) s += kMouseOff;
  if (kittyOn_) s += kKittyOff;
  if (modifyOtherKeysOn_) s += kModifyOtherKeysOff;
  s += kLeaveModes;
  return s;
}

// --- signals and suspension ----------------------------------------------

void TerminalHost::handleSignals(pc::Machine* machine) {
  SignalFlags f = tty_.takeSignals();
  if (f.terminate != 0) {
    exitSignal_ = f.terminate;
    throw pc::ProgramExit{pc::ExitStatus::Normal, ""};
  }
  if (f.stop) {
    tty_.leave();
    tty_.suspend();
    resume();
    f = tty_.takeSignals();  // the SIGCONT that woke us is handled here
    f.resumed = false;
    f.resized = true;
  }
  if (f.resumed) {
    // Stopped and continued from outside: the shell may have changed the
    // terminal's settings and written on the screen meanwhile.
    if (tty_.active()) {
      tty_.reassertRawMode();
    } else {
      resume();
    }
    f.resized = true;
  }
  if (f.resized) {
    const auto [rows, columns] = tty_.size();
    rows_ = rows;
    columns_ = columns;
    if (options_.graphics != GraphicsProtocol::None) {
      // The cell size may have changed with the window (a new font size):
      // the kernel's figure now, the terminal's own when it answers.
      updateCellSize();
      tty_.writeAll(kQueryCellPixels);
      forgetPicture();
    }
    encoder_.invalidate();
    notice_ = Notice::None;
    noticeText_.clear();
    if (machine != nullptr) present(*machine, false);
  }
}

void TerminalHost::resume() {
  tty_.enter(setupString(false), restoreString());
  const auto [rows, columns] = tty_.size();
  rows_ = rows;
  columns_ = columns;
  encoder_.invalidate();
  notice_ = Notice::None;
  noticeText_.clear();
  pictureShown_ = false;  // the restore string took it away with the alternate screen
  // Keys and modifiers held when the program stopped are long released.
  heldKeys_ = 0;
  mouseFeed_.clear();
  hostKeyAt_.reset();
}

// --- input ------------------------------------------------------------------

void TerminalHost::pumpInput(pc::Machine& machine, bool read) {
  handleSignals(&machine);
  inBytes_.clear();
  if (read && !tty_.readAvailable(inBytes_)) {
    // The terminal is gone: end as a hang-up would.
    exitSignal_ = SIGHUP;
    throw pc::ProgramExit{pc::ExitStatus::Normal, ""};
  }
  events_.clear();
  const uint64_t now = wallMicros();
  if (!inBytes_.empty()) parser_.feed(inBytes_, now, events_);
  parser_.expire(now, events_);
  for (const InputEvent& e : events_) handleEvent(machine, e);
  if (queriesPending_ && now >= queryDeadline_) finishQueries();
}

void TerminalHost::handleEvent(pc::Machine& machine, const InputEvent& event) {
  std::visit(Overloaded{
                 [&](const KeyEvent& k) { handleKey(machine, k); },
                 [&](const ModifierKeyEvent& m) {
                   const uint8_t bit = modifierBit(m.key);
                   heldKeys_ = static_cast<uint8_t>(m.down ? heldKeys_ | bit : heldKeys_ & ~bit);
                   updateHeld(machine);
                 },
                 [&](const MouseEvent& m) { handleMouse(machine, m); },
                 [&](const PasteEvent& p) {
                   for (const KeyEvent& k : p.keys) {
                     if (pasteKeys_.size() >= kMaxPasteKeys) break;
                     const auto word = k.key ? pc::translate(*k.key, k.modifiers) : pc::KeyWord{k.character, 0};
                     if (word) pasteKeys_.push_back(*word);
                   }
                 },
                 [&](const DeviceAttributesReply&) {
                   if (queriesPending_) finishQueries();
                 },
                 [&](const KittyFlagsReply&) {
                   if (queriesPending_ && !kittyAnswered_) {
                     kittyAnswered_ = true;
                     enableKitty();
                   }
                 },
                 [&](const ModeReply& r) {
                   if (r.mode == kSyncMode && (r.value == kModeSet || r.value == kModeReset) && settings_.useSync) {
                     encoder_.setSynchronizedUpdate(true);
                   }
                 },
                 [&](const CursorPositionReply&) {},
                 [&](const KittyGraphicsReply&) {},  // the pictures are sent with q=2: only a query answers
                 [&](const WindowSizeReply& r) {
                   if (options_.graphics == GraphicsProtocol::None || !geometry_.observe(r)) return;
                   const CellSize before = cell_;
                   updateCellSize();
                   if (cell_ != before) forgetPicture();
                 },
                 [&](const FocusEvent& f) {
                   // Keys released while another window had the focus
                   // never reported their release.
                   if (!f.gained) {
                     heldKeys_ = 0;
                     updateHeld(machine);
                   }
                 },
             },
             event);
}

void TerminalHost::handleKey(pc::Machine& machine, const KeyEvent& k) {
  if (k.action == KeyAction::Release) return;
  const uint64_t now = wallMicros();
  const bool hostKey = k.action == KeyAction::Press && k.key == pc::PcKey::RightBracket && k.modifiers.ctrl &&
                       !k.modifiers.alt && !k.modifiers.shift;
  if (hostKeyAt_ && now - *hostKeyAt_ <= kHostKeyWindowMicros) {
    if (hostKey) throw pc::ProgramExit{pc::ExitStatus::Normal, ""};
    if (k.key == pc::PcKey::Z && !k.modifiers.ctrl && !k.modifiers.alt) {
      hostKeyAt_.reset();
      tty_.leave();
      tty_.suspend();
      resume();
      present(machine, false);
      return;
    }
  }
  hostKeyAt_ = hostKey ? std::optional<uint64_t>(now) : std::nullopt;

  if (kittyOn_) {
    // Every key event of the kitty protocol carries the modifiers as they
    // are: they correct a release that was missed.
    auto fix = [&](bool down, ModifierKey left, ModifierKey right) {
      const uint8_t both = static_cast<uint8_t>(modifierBit(left) | modifierBit(right));
      if (!down) heldKeys_ = static_cast<uint8_t>(heldKeys_ & ~both);
      if (down && (heldKeys_ & both) == 0) heldKeys_ = static_cast<uint8_t>(heldKeys_ | modifierBit(left));
    };
    fix(k.modifiers.shift, ModifierKey::LeftShift, ModifierKey::RightShift);
    fix(k.modifiers.ctrl, ModifierKey::LeftCtrl, ModifierKey::RightCtrl);
    fix(k.modifiers.alt, ModifierKey::LeftAlt, ModifierKey::RightAlt);
    updateHeld(machine);
  }
  const auto word =
      k.key ? pc::translate(*k.key, k.modifiers) : std::optional<pc::KeyWord>(pc::KeyWord{k.character, 0});
  if (!word || liveKeys_.size() >= kMaxLiveKeys) return;
  liveKeys_.push_back(QueuedKey{*word, kittyOn_ ? uint8_t{0} : pc::shiftFlagBits(k.modifiers)});
}

void TerminalHost::updateHeld(pc::Machine& machine) {
  if (scriptRunning()) return;  // the script's own holds stand until it ends
  const auto has = [&](ModifierKey a, ModifierKey b) { return (heldKeys_ & (modifierBit(a) | modifierBit(b))) != 0; };
  uint8_t bits = 0;
  if ((heldKeys_ & modifierBit(ModifierKey::LeftShift)) != 0) bits |= pc::shift::kLeftShift;
  if ((heldKeys_ & modifierBit(ModifierKey::RightShift)) != 0) bits |= pc::shift::kRightShift;
  if (has(ModifierKey::LeftCtrl, ModifierKey::RightCtrl)) bits |= pc::shift::kCtrl;
  if (has(ModifierKey::LeftAlt, ModifierKey::RightAlt)) bits |= pc::shift::kAlt;
  machine.keyboard().setHeld(bits);
}

void TerminalHost::handleMouse(pc::Machine& machine, const MouseEvent& e) {
  if (!machine.mouseInstalled() || scriptRunning() || notice_ != Notice::None) return;
  if (e.action == MouseAction::WheelUp || e.action == MouseAction::WheelDown) return;  // the PC mouse has no wheel
  int x = 0, y = 0;
  if (const pc::GraphicsSurface* g = machine.graphics(); g != nullptr) {
    // On a picture: the cell's centre in the picture, back to the screen's
    // pixels and on to the driver's virtual screen of the mode.
    if (!pictureShown_) return;
    const auto mode = graphics::modeInfo(g->mode);
    if (!mode) return;
    const CellSize cell = cell_.known() ? cell_ : kGuessedCell;
    const DriverPixel p = imagePointer(pictureLayout_, picturePlace_, cell.width, cell.height, e.row, e.column,
                                       mode->mouseWidth, mode->mouseHeight);
    x = p.x;
    y = p.y;
  } else {
    const pc::TextView v = machine.textView();
    const Placement pl = placementFor(v, rows_, columns_);
    const int column = std::clamp(e.column - 1 - pl.originColumn, 0, std::max(v.columns - 1, 0));
    const int row = std::clamp(e.row - 1 - pl.originRow, 0, std::max(v.rows - 1, 0));
    const int cellWidth = std::max(kDriverTextWidth / std::max(v.columns, 1), 1);
    x = column * cellWidth;
    y = row * kDriverRowHeight;
  }
  const uint8_t bit = e.button == MouseButton::Left     ? kLeftButton
                      : e.button == MouseButton::Right  ? kRightButton
                      : e.button == MouseButton::Middle ? kMiddleButton
                                                        : uint8_t{0};
  switch (e.action) {
    case MouseAction::Press: buttons_ = static_cast<uint8_t>(buttons_ | bit); break;
    case MouseAction::Release: buttons_ = bit == 0 ? uint8_t{0} : static_cast<uint8_t>(buttons_ & ~bit); break;
    default:
      // A move with no button down after a press means the release was
      // lost (it happened outside the window).
      if (bit == 0) buttons_ = 0;
      break;
  }
  mouseFeed_.push(MouseState{x, y, buttons_});
}

bool TerminalHost::deliverMouse(pc::Machine& machine) {
  if (!machine.mouseInstalled()) return false;
  bool any = false;
  while (const auto s = mouseFeed_.next()) {
    machine.mouse().hostMove(s->x, s->y);
    machine.mouse().hostButtons(s->buttons);
    any = true;
  }
  return any;
}

void TerminalHost::enableKitty() {
  if (kittyOn_ || !settings_.useKitty) return;
  kittyOn_ = true;
  parser_.options().kittyKeyboard = true;
  parser_.options().focusReports = true;
  tty_.writeAll(kKittyOn);
  tty_.setRestore(restoreString());
}

void TerminalHost::finishQueries() {
  queriesPending_ = false;
  if (kittyOn_ || modifyOtherKeysOn_) return;
  // Without the kitty protocol, xterm's modifyOtherKeys at level 1 still
  // tells Ctrl+Tab, Ctrl+Enter and their kind from the plain keys.
  modifyOtherKeysOn_ = true;
  tty_.writeAll(kModifyOtherKeysOn);
  tty_.setRestore(restoreString());
}

bool TerminalHost::deliverLive(pc::Machine& machine) {
  if (scriptRunning()) return false;
  pc::Keyboard& kb = machine.keyboard();
  bool any = false;
  while (!liveKeys_.empty()) {
    const QueuedKey& k = liveKeys_.front();
    // Without real key releases a key's modifiers show in the shift flags
    // only while that key waits: such a key waits alone, so that its flags
    // are the right ones.
    if (!kittyOn_ && !kb.empty() && (lastPushHadModifiers_ || k.modifiers != 0)) break;
    const bool ok = kittyOn_ ? kb.push(k.word) : kb.pushWithModifiers(k.word, k.modifiers);
    if (!ok) break;
    lastPushHadModifiers_ = k.modifiers != 0;
    liveKeys_.pop_front();
    any = true;
  }
  while (liveKeys_.empty() && !pasteKeys_.empty() && kb.count() < kPasteKeysWaiting) {
    if (!kb.push(pasteKeys_.front())) break;
    pasteKeys_.pop_front();
    any = true;
  }
  return any;
}

// --- the host interface -----------------------------------------------------

void TerminalHost::inputPoll(pc::Machine& machine, pc::PollKind kind) {
  pacer_.inputPoll(machine, kind);
  // The poll's input is in: a look at the mouse now reads the driver's
  // state as it stands, with any step handed on since the last look (at
  // this poll, at a keyboard poll, while the program drew), and the next
  // step may follow. Counted before the pump, the look would let the next
  // step overtake one handed on elsewhere: a drag's last move, read at a
  // keyboard poll, undone by its release at the look that should show it.
  if (kind == pc::PollKind::Mouse) {
    mouseFeed_.looked();
  } else {
    mouseFeed_.keyboardPolled();
  }
}

void TerminalHost::timePassed(pc::Machine& machine) { pacer_.timePassed(machine); }

void TerminalHost::waitUntil(pc::Machine& machine, uint64_t until) { pacer_.waitUntil(machine, until); }

void TerminalHost::programEnding(pc::Machine& machine) { pacer_.programEnding(machine); }

bool TerminalHost::pump(pc::Machine& machine, bool read, bool) {
  pumpInput(machine, read);
  const bool keys = deliverLive(machine);
  return deliverMouse(machine) || keys;
}

bool TerminalHost::wait(uint64_t micros) { return tty_.wait(micros); }

void TerminalHost::playTone(pc::Machine& machine, const pc::Tone& tone) { pacer_.playTone(machine, tone); }

// --- output -----------------------------------------------------------------

bool TerminalHost::screenChanged(pc::Machine& machine) {
  if (const pc::GraphicsSurface* g = machine.graphics(); g != nullptr) {
    if (g == watchedSurface_ && g->generation == watchedGeneration_) return false;
    watchedSurface_ = g;
    watchedGeneration_ = g->generation;
    return true;
  }
  const pc::TextView v = machine.textView();
  if (lastCells_.size() == v.cells.size() && std::equal(v.cells.begin(), v.cells.end(), lastCells_.begin()))
    return false;
  lastCells_.assign(v.cells.begin(), v.cells.end());
  return true;
}

void TerminalHost::showNotice(Notice kind, const std::string& text) {
  if (notice_ == kind && noticeText_ == text) return;
  notice_ = kind;
  noticeText_ = text;
  tty_.writeAll(encodeNotice(rows_, columns_, text));
  encoder_.invalidate();
}

void TerminalHost::present(pc::Machine& machine, bool beforeBlock) {
  const uint64_t now = wallMicros();

  if (machine.graphics() != nullptr && options_.graphics != GraphicsProtocol::None) {
    presentPicture(*machine.graphics(), now, beforeBlock);
    return;
  }
  if (pictureShown_) {
    // Back in a text mode: the picture goes and the text is drawn whole.
    forgetPicture();
    encoder_.invalidate();
  }
  if (machine.graphics() != nullptr) {
    // Where a terminal graphics encoder will draw the framebuffer.
    showNotice(Notice::Graphics,
               "This screen is in a graphics mode, which a text terminal cannot show.\n"
               "Run " +
                   options_.programName + " with --window to see it.");
    return;
  }
  const pc::TextView v = machine.textView();
  if (v.rows > rows_ || v.columns > columns_) {
    showNotice(Notice::TooSmall, "The terminal has " + std::to_string(columns_) + " x " + std::to_string(rows_) +
                                     " cells; " + options_.programName + " needs " + std::to_string(v.columns) + " x " +
                                     std::to_string(v.rows) + ".\nMake the window larger to go on.");
    return;
  }
  if (notice_ != Notice::None) {
    notice_ = Notice::None;
    noticeText_.clear();
    encoder_.invalidate();
  }
  hasBlink_ = false;
  for (size_t i = 1; i < v.cells.size(); i += 2) {
    if ((v.cells[i] & kBlinkBit) != 0) {
      hasBlink_ = true;
      break;
    }
  }
  const bool blinkOn = (now / kBlinkHalfPeriodMicros) % 2 == 0;
  FrameSource source;
  source.cells.assign(v.cells.begin(), v.cells.end());
  source.cursorRow = v.cursorRow;
  source.cursorColumn = v.cursorColumn;
  source.cursorVisible = v.cursorVisible;
  source.cursorStart = v.cursorStart;
  source.cursorEnd = v.cursorEnd;
  if (machine.mouseInstalled()) {
    const pc::MouseDriver::Pointer p = machine.mouse().pointer();
    source.pointerVisible = p.visible;
    source.pointerSoftware = p.softwareCursor;
    source.pointerX = p.x;
    source.pointerY = p.y;
    source.screenMask = p.screenMask;
    source.cursorMask = p.cursorMask;
  }
  source.blinkOn = hasBlink_ && blinkOn;
  if (encoder_.valid() && source == lastSource_) return;
  lastSource_ = std::move(source);
  const Frame frame =
      buildFrame(v, machine.mouseInstalled() ? &machine.mouse() : nullptr, blinkOn, placementFor(v, rows_, columns_));
  out_.clear();
  encoder_.encode(frame, out_);
  if (!out_.empty()) tty_.writeAll(out_);
}

std::optional<uint64_t> TerminalHost::deadline(pc::Machine&) const {
  std::optional<uint64_t> t;
  auto until = [&](uint64_t at) { t = t ? std::min(*t, at) : at; };
  const uint64_t now = wallMicros();
  if (hasBlink_) until((now / kBlinkHalfPeriodMicros + 1) * kBlinkHalfPeriodMicros);
  if (const auto d = parser_.deadline()) until(*d);
  if (queriesPending_) until(queryDeadline_);
  if (picturePending_) until(lastPicture_ + kPictureMicros);
  // Pasted keys wait for room in the BIOS buffer: they are fed at polls,
  // and a program that stops reading is looked at again a frame later.
  if (!pasteKeys_.empty()) until(now + pacer::kFrameMicros);
  return t;
}

// --- pictures of graphics screens ---------------------------------------------

void TerminalHost::updateCellSize() {
  const auto [pixelWidth, pixelHeight] = tty_.pixelSize();
  geometry_.setWindowSize(rows_, columns_, pixelWidth, pixelHeight);
  // A size once known stays until the terminal or the kernel gives another.
  if (const CellSize c = geometry_.cellSize(); c.known()) cell_ = c;
}

void TerminalHost::forgetPicture() {
  if (pictureShown_ && options_.graphics == GraphicsProtocol::Kitty) {
    tty_.writeAll(kittyDeleteImage(kKittyImageId) + kittyDeleteImage(kKittyPatchId));
  }
  pictures_.forget();
  pictureShown_ = false;
  picturePending_ = false;
}

void TerminalHost::presentPicture(const pc::GraphicsSurface& surface, uint64_t now, bool beforeBlock) {
  if (&surface != scannedSurface_ || surface.generation != scannedGeneration_) {
    // Blinking needs a new picture twice a second, but only while a
    // blinking colour is on the screen.
    scannedSurface_ = &surface;
    scannedGeneration_ = surface.generation;
    graphicsBlink_ = false;
    if (std::find(surface.blinks.begin(), surface.blinks.end(), true) != surface.blinks.end()) {
      graphicsBlink_ =
          std::any_of(surface.pixels.begin(), surface.pixels.end(), [&](uint8_t p) { return surface.blinks[p]; });
    }
  }
  hasBlink_ = graphicsBlink_;
  const bool blinkOn = (now / kBlinkHalfPeriodMicros) % 2 == 0;
  if (pictureShown_ && pictureSurface_ == &surface && pictureGeneration_ == surface.generation &&
      (!graphicsBlink_ || pictureBlinkOn_ == blinkOn)) {
    picturePending_ = false;
    return;
  }
  if (pictureShown_ && !beforeBlock && now - lastPicture_ < kPictureMicros) {
    picturePending_ = true;
    return;
  }

  // Sixel pictures leave the terminal's last row free: a terminal that
  // scrolls sixel output would otherwise scroll when the cursor moves on
  // below a picture that reaches the bottom.
  const int rows = options_.graphics == GraphicsProtocol::Sixel ? std::max(rows_ - 1, 1) : rows_;
  const bool known = cell_.known();
  const ImageLayout layout = layoutImage(surface.width, surface.height, surface.pixelAspect,
                                         known ? columns_ * cell_.width : 0, known ? rows * cell_.height : 0);
  const ImagePlacement place = placeImage(layout, columns_, rows, cell_.width, cell_.height);
  std::array<uint32_t, 256> palette = surface.palette;
  if (graphicsBlink_ && !blinkOn) {
    for (size_t i = 0; i < palette.size(); ++i) {
      if (surface.blinks[i]) palette[i] = palette[0];
    }
  }
  scaleImage(surface.pixels, layout, picture_);
  if (picture_.empty()) return;

  out_.clear();
  const bool sync = encoder_.caps().synchronizedUpdate;
  if (sync) out_ += kBeginSync;
  if (!pictureShown_ || layout != pictureLayout_ || place != picturePlace_) {
    // A screen of another size, or the first picture: what was there goes.
    if (pictureShown_ && options_.graphics == GraphicsProtocol::Kitty) {
      out_ += kittyDeleteImage(kKittyImageId) + kittyDeleteImage(kKittyPatchId);
    }
    out_ += kClearForPicture;
    pictures_.forget();
    encoder_.invalidate();
    notice_ = Notice::None;  // a notice left from a text screen is gone with the clear
    noticeText_.clear();
  }
  // Only what changed since the picture the terminal shows goes out.
  const size_t before = out_.size();
  pictures_.update(picture_, palette, layout, place, cell_, out_);
  if (out_.size() > before) {
    if (sync) out_ += kEndSync;
    tty_.writeAll(out_);
  }

  pictureShown_ = true;
  picturePending_ = false;
  pictureSurface_ = &surface;
  pictureGeneration_ = surface.generation;
  pictureBlinkOn_ = blinkOn;
  pictureLayout_ = layout;
  picturePlace_ = place;
  lastPicture_ = now;
}

}  // namespace terminal
