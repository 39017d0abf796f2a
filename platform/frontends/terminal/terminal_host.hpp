// The terminal frontend: shows the emulated PC's active text page on the
// controlling terminal and feeds the terminal's keys, mouse and pastes
// into the BIOS keyboard buffer and the mouse driver, on the real clock.
//
// The pacing is the shared pacer's (platform/frontends/pacer): a program
// polling with nothing to do blocks in poll() on the terminal and a
// signal pipe until something can happen; frames are presented at most
// about 60 times a second and only the cells that changed are sent.
// The terminal is restored on every way out: a normal end, a run-time
// error (the destructor), every signal that ends a process; SIGTSTP
// suspends and SIGCONT resumes with a full repaint.
//
// Typical use (the launcher):
//
//   std::string why;
//   if (!terminal::terminalAvailable(&why)) { ... say so, exit 2 ... }
//   terminal::TerminalHost host(terminal::TerminalOptions{"showkit", script});
//   pc::MachineConfig config;  config.clock = pc::Clock::Kind::Real;
//   pc::Machine machine(config, host);
//   try { run(machine); } catch (const pc::ProgramExit& e) { ... }
//   host.shutdown();   // or let the destructor do it
//
// Graphics screens are shown as pictures when the terminal has the kitty
// graphics protocol or sixel (TerminalOptions::graphics, which the
// launcher finds with probeGraphics): a new picture whenever the surface
// changed, at most kPictureMicros apart while the program keeps drawing,
// and always before the host blocks. Without a protocol the host shows a
// notice instead.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/frontends/pacer/pacer.hpp"
#include "platform/frontends/script/keyscript.hpp"
#include "platform/frontends/terminal/frame_encoder.hpp"
#include "platform/frontends/terminal/graphics_detect.hpp"
#include "platform/frontends/terminal/image_layout.hpp"
#include "platform/frontends/terminal/input_parser.hpp"
#include "platform/frontends/terminal/kitty_encoder.hpp"
#include "platform/frontends/terminal/mouse_feed.hpp"
#include "platform/frontends/terminal/picture_updates.hpp"
#include "platform/frontends/terminal/sixel_encoder.hpp"
#include "platform/frontends/terminal/terminal_env.hpp"
#include "platform/frontends/terminal/tty.hpp"
#include "platform/pc/host.hpp"
#include "platform/pc/keyboard.hpp"

namespace pc {
class Machine;
}

namespace terminal {

struct TerminalOptions {
  std::string programName = "showkit";  // for notices and messages
  script::KeyScript script;             // --keys: plays first, in real time; then live input
  bool mouse = true;                    // report the terminal's mouse (off with --no-mouse)
  // How graphics screens are shown (probeGraphics finds it; None shows a
  // notice), and the cell size in pixels the terminal reported then.
  GraphicsProtocol graphics = GraphicsProtocol::None;
  CellSize cell;
};

// Pictures of a graphics screen go out at most this often while the
// program keeps drawing (about 20 a second: a 640x480 picture is tens of
// kilobytes); the last one always goes out before the host blocks.
inline constexpr uint64_t kPictureMicros = 50'000;

// The host quit key: Ctrl+] twice within this time ends the program (the
// first one still reaches it); Ctrl+] and then z suspends the program.
inline constexpr uint64_t kHostKeyWindowMicros = 1'000'000;

class TerminalHost : public pc::Host, private pacer::Frontend {
 public:
  // Takes over the terminal: raw mode, the alternate screen, the modes
  // listed in docs/terminal.md. Throws TerminalError when there is no
  // terminal to use. Only one may exist at a time.
  explicit TerminalHost(TerminalOptions options);
  ~TerminalHost() override;
  TerminalHost(const TerminalHost&) = delete;
  TerminalHost& operator=(const TerminalHost&) = delete;

  void inputPoll(pc::Machine& machine, pc::PollKind kind) override;
  void timePassed(pc::Machine& machine) override;
  void waitUntil(pc::Machine& machine, uint64_t until) override;
  // A terminal has no speaker (the launcher sends the notes to the sound
  // card); a note playing keeps the host waking at the clock's ticks.
  void playTone(pc::Machine& machine, const pc::Tone& tone) override;
  void promptStarted(pc::Machine&) override {}
  void programEnding(pc::Machine& machine) override;

  // Gives the terminal back (the teardown order is in tty.hpp), then
  // prints what the program wrote to standard error meanwhile. When a
  // termination signal ended the program, the process then dies by that
  // signal, as a shell expects. Safe to call more than once.
  void shutdown();

  // The termination signal that ended the program (SIGTERM, say), or 0.
  int exitSignal() const { return exitSignal_; }

 private:
  struct QueuedKey {
    pc::KeyWord word;
    uint8_t modifiers = 0;  // shift-flag bits that go with this key alone
  };
  enum class Notice : uint8_t { None, TooSmall, Graphics };

  // pacer::Frontend
  uint64_t wallMicros() const override;
  bool pump(pc::Machine& machine, bool read, bool poll) override;
  void present(pc::Machine& machine, bool beforeBlock) override;
  bool wait(uint64_t micros) override;
  std::optional<uint64_t> deadline(pc::Machine& machine) const override;
  bool screenChanged(pc::Machine& machine) override;

  std::string setupString(bool withQueries) const;
  std::string restoreString() const;
  void handleSignals(pc::Machine* machine);
  void resume();
  // Takes the signals and, with `read`, the terminal's input; turns what
  // the parser completes into keys and mouse events for the machine.
  void pumpInput(pc::Machine& machine, bool read);
  void handleEvent(pc::Machine& machine, const InputEvent& event);
  void handleKey(pc::Machine& machine, const KeyEvent& key);
  void handleMouse(pc::Machine& machine, const MouseEvent& mouse);
  bool deliverMouse(pc::Machine& machine);
  void updateHeld(pc::Machine& machine);
  void enableKitty();
  void finishQueries();
  bool deliverLive(pc::Machine& machine);
  bool scriptRunning() const { return pacer_.scriptRunning(); }
  void presentPicture(const pc::GraphicsSurface& surface, uint64_t now, bool beforeBlock);
  void forgetPicture();
  void updateCellSize();
  void showNotice(Notice kind, const std::string& text);

  TerminalOptions options_;
  TerminalSettings settings_;
  TtySession tty_;
  FrameEncoder encoder_;
  InputParser parser_;
  std::string out_;
  std::vector<uint8_t> inBytes_;
  std::vector<InputEvent> events_;
  uint64_t origin_;  // steady-clock time of construction

  // Terminal geometry and what is on it.
  int rows_ = 25;
  int columns_ = 80;
  Notice notice_ = Notice::None;
  std::string noticeText_;
  bool hasBlink_ = false;
  std::vector<uint8_t> lastCells_;  // the text page at the last look, to tell a drawing program from an idle one
  // What the last text frame was made from, so that a present with
  // nothing new costs no frame at all.
  struct FrameSource {
    std::vector<uint8_t> cells;
    int cursorRow = -1, cursorColumn = -1;
    bool cursorVisible = false;
    uint8_t cursorStart = 0, cursorEnd = 0;
    bool pointerVisible = false;
    bool pointerSoftware = true;
    int pointerX = 0, pointerY = 0;
    uint16_t screenMask = 0, cursorMask = 0;
    bool blinkOn = false;
    bool operator==(const FrameSource&) const = default;
  };
  FrameSource lastSource_;
  // The graphics surface at the last look, to tell a drawing program from
  // an idle one.
  const pc::GraphicsSurface* watchedSurface_ = nullptr;
  uint64_t watchedGeneration_ = 0;

  // Graphics screens as pictures.
  GraphicsDetector geometry_;  // the kernel's and the terminal's word on the cell size
  CellSize cell_;
  PictureUpdates pictures_{options_.graphics};  // sends what changed of the picture shown
  std::vector<uint8_t> picture_;
  bool pictureShown_ = false;    // a picture is on the terminal
  bool picturePending_ = false;  // the surface changed and its picture waits for kPictureMicros
  const pc::GraphicsSurface* pictureSurface_ = nullptr;
  uint64_t pictureGeneration_ = 0;
  bool pictureBlinkOn_ = true;
  uint64_t lastPicture_ = 0;
  ImageLayout pictureLayout_;
  ImagePlacement picturePlace_;
  const pc::GraphicsSurface* scannedSurface_ = nullptr;  // the blink scan below was made of this surface
  uint64_t scannedGeneration_ = 0;
  bool graphicsBlink_ = false;  // pixels of a blinking colour are on the screen (mode 10's attribute 2)

  // Modes and queries.
  bool mouseOn_ = false;
  bool kittyOn_ = false;
  bool modifyOtherKeysOn_ = false;
  bool queriesPending_ = true;
  bool kittyAnswered_ = false;
  uint64_t queryDeadline_ = 0;

  // Input waiting for the BIOS buffer.
  std::deque<QueuedKey> liveKeys_;
  std::deque<pc::KeyWord> pasteKeys_;
  bool lastPushHadModifiers_ = false;
  uint8_t heldKeys_ = 0;               // kitty: the modifier keys down, one bit per ModifierKey
  uint8_t buttons_ = 0;                // mouse buttons down, driver bits
  MouseFeed mouseFeed_;                // the mouse's reports on their way to the driver, a step per look
  std::optional<uint64_t> hostKeyAt_;  // when Ctrl+] was last pressed

  pacer::Pacer pacer_{*this};  // the frame limit, the blocking, the catching up, the key script

  int exitSignal_ = 0;
  bool shutDown_ = false;
};

}  // namespace terminal
