/*
 * Runs a program without a window or a person: input comes from a script, time is the machine's
 * emulated clock, and the screen is kept as frames or dump files. Each input poll first captures
 * the screen, then lets the script player act, writes the dumps it asks for and moves the clock.
 * Waits jump the clock forward instead of sleeping. Fatal conditions leave by throwing a program
 * exit, so nothing after them in the callback runs.
 */
#include "platform/frontends/headless/headless_host.hpp"

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <system_error>

#include "platform/frontends/image/png_writer.hpp"
#include "platform/frontends/image/text_render.hpp"
#include "platform/frontends/image/whole_file.hpp"
#include "platform/frontends/pacer/pacer.hpp"
#include "platform/pc/cp437.hpp"
#include "platform/pc/exit.hpp"
#include "platform/pc/machine.hpp"
#include "platform/pc/text_escape.hpp"

namespace headless {
namespace {

// How long a program answered by answerPrompts may wait without a prompt.
constexpr uint64_t kIdleLimitMicros = 600 * pc::kMicrosPerSecond;

constexpr int kPromptDigits = 3;

// Zero padding keeps the dump files in order when sorted by name: 7 gives prompt-007. From 1000 on
// the number simply grows wider.
std::string promptName(int n) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "prompt-%0*d", kPromptDigits, n);
  return buf;
}

// "'a' (character 97, scan code 30)" or "character 0, scan code 33".
std::string describeKey(pc::KeyWord key) {
  constexpr uint8_t kFirstPrintable = 0x20;
  constexpr uint8_t kLastPrintable = 0x7E;
  const std::string codes = "character " + std::to_string(key.ascii) + ", scan code " + std::to_string(key.scan);
  if (key.ascii >= kFirstPrintable && key.ascii <= kLastPrintable) {
    return "'" + std::string(1, static_cast<char>(key.ascii)) + "' (" + codes + ")";
  }
  return codes;
}

}  // namespace

// The time is left out on purpose: two captures of the same picture at different moments count as
// one screen.
bool Frame::sameScreen(const Frame& o) const {
  return graphics == o.graphics && columns == o.columns && rows == o.rows && cells == o.cells &&
         cursorRow == o.cursorRow && cursorColumn == o.cursorColumn && cursorVisible == o.cursorVisible &&
         mode == o.mode && width == o.width && height == o.height && pixels == o.pixels;
}

// The characters come first, one line per row in UTF-8, then the attributes as two hex digits per
// cell, so 0x1F becomes "1f". The cursor is printed counting from 1, while the view counts from 0.
std::string textDump(const pc::TextView& view, int mode, int page) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  char header[160];
  std::snprintf(header, sizeof header, "SCREEN %dx%d mode=%d page=%d cursor=%d,%d visible=%d adapter=", view.columns,
                view.rows, mode, page, view.cursorRow + 1, view.cursorColumn + 1, view.cursorVisible ? 1 : 0);
  out += header;
  out += view.adapter != nullptr ? std::string(view.adapter->name) : std::string("unknown");
  out += '\n';
  std::string row;
  for (int r = 0; r < view.rows; ++r) {
    row.clear();
    for (int c = 0; c < view.columns; ++c) row.push_back(static_cast<char>(view.character(r, c)));
    out += pc::cp437ToUtf8(row);
    out += '\n';
  }
  out += "ATTR\n";
  for (int r = 0; r < view.rows; ++r) {
    for (int c = 0; c < view.columns; ++c) {
      const uint8_t a = view.attribute(r, c);
      out.push_back(kHex[a >> 4]);
      out.push_back(kHex[a & 0x0F]);
    }
    out += '\n';
  }
  return out;
}

std::string textDump(pc::Machine& machine) {
  pc::BiosData bios = machine.bios();
  return textDump(machine.textView(), bios.videoMode(), bios.activePage());
}

// The player takes the script out of options_, so options_ must be initialised first and its
// script not read afterwards. When prompts are answered automatically, the end of the script must
// not end the program.
HeadlessHost::HeadlessHost(HeadlessOptions options)
    : options_(std::move(options)),
      player_(std::move(options_.script), 0, options_.answerPrompts ? script::AtEnd::GoOn : script::AtEnd::EndProgram) {
}

void HeadlessHost::inputPoll(pc::Machine& machine, pc::PollKind kind) {
  // The start time is in the machine's configuration, which is first at hand here, not in the
  // constructor.
  if (!started_) {
    started_ = true;
    player_.setStart(machine.config().startMicros);
    lastActivity_ = machine.config().startMicros;
  }
  // Captured before the player acts, so the screen a key responds to is recorded before the
  // program can change it.
  present(machine, true);
  const uint64_t now = machine.clock().now();
  const script::ScriptPlayer::Result r = player_.poll(machine, kind, now);
  if (r.delivered) lastActivity_ = now;
  // Dumps are written before the clock is moved below, so they show the screen as it was at this
  // poll.
  for (const script::ScriptEvent& dump : r.dumps) writeDump(machine, std::get<script::DumpEvent>(dump.what).name);
  if (r.armedDue) machine.clock().advanceTo(*r.armedDue);
  if (r.over) {
    // Nothing to deliver until the next prompt: time passes as it would
    // for a person looking at the screen.
    if (now - lastActivity_ > kIdleLimitMicros) {
      std::fprintf(stderr, "%s: no key prompt for ten minutes; ending\n", options_.programName.c_str());
      throw pc::ProgramExit{pc::ExitStatus::Normal, ""};
    }
    // Moving the clock at each idle poll lets the limit above be reached even by a program that
    // only polls.
    machine.clock().advance(script::kEventGapMicros);
  }
}

void HeadlessHost::fail(const std::string& what) const {
  // This does not return; writeDump relies on that to stop at the first failure.
  throw pc::ProgramExit{pc::ExitStatus::RuntimeError, options_.programName + ": " + what};
}

void HeadlessHost::timePassed(pc::Machine& machine) { present(machine, false); }

void HeadlessHost::waitUntil(pc::Machine& machine, uint64_t until) {
  // The screen is captured before the jump, so its frame carries the time at which the wait began,
  // not the time it ended.
  present(machine, false);
  machine.clock().advanceTo(until);
}

void HeadlessHost::playTone(pc::Machine&, const pc::Tone& tone) {
  if (options_.toneSink) options_.toneSink(tone);
}

void HeadlessHost::promptStarted(pc::Machine& machine) {
  // A prompt counts as activity, so the idle limit starts again from here.
  lastActivity_ = machine.clock().now();
  if (options_.answerPrompts) {
    // The answer goes after the item that is armed, if any, so it is the
    // next key the program sees; the usual timing rules deliver it.
    constexpr pc::KeyWord kSpace{' ', 0x39};
    player_.insertNext(script::ScriptEvent{script::KeyEvent{kSpace, 0}, "{Space} (answering a prompt)", {}, true});
  }
  if (!options_.dumpPrompts) return;
  // The number goes up before it is used, so the first dump is prompt-001. The answer above is
  // only queued so far, so the dump shows the prompt still unanswered.
  writeDump(machine, promptName(++prompts_));
}

void HeadlessHost::programEnding(pc::Machine& machine) {
  // Captured regardless of the frame interval, or a last change made within one frame of the
  // previous capture would be lost.
  present(machine, true);
  // The report comes first, so that it is seen even when the dump fails.
  if (const int left = player_.eventsLeft(); left > 0) {
    const script::ScriptEvent e = *player_.firstLeft();
    std::cerr << options_.programName << ": " << left
              << (left == 1 ? " script event left unread: " : " script events left unread, the first ")
              << pc::escapeControls(e.text) << " at " << script::describePosition(e.at) << "\n";
  }
  pc::Keyboard& keyboard = machine.keyboard();
  if (const int keys = keyboard.count(); keys > 0) {
    std::cerr << options_.programName << ": " << keys
              << (keys == 1 ? " key left in the keyboard buffer: " : " keys left in the keyboard buffer, the first ")
              << describeKey(*keyboard.peek()) << "\n";
  }
  // The final dump needs a directory to have been given; prompt and script dumps fall back to the
  // current one.
  if (options_.dumpDir) writeDump(machine, "final");
}

void HeadlessHost::present(pc::Machine& machine, bool always) {
  const uint64_t now = machine.clock().now();
  // The times are unsigned, so a clock that reads earlier than the last capture is tested for
  // first; it leads to a new capture instead of a wrapped difference.
  if (!always && lastPresent_ && now >= *lastPresent_ && now - *lastPresent_ < pacer::kFrameMicros) return;
  // Set even when no frame is stored, so the interval runs from the last look at the screen, not
  // from the last change.
  lastPresent_ = now;
  if (!options_.keepFrames) return;

  Frame f;
  f.time = now;
  if (const pc::GraphicsSurface* surface = machine.graphics()) {
    // The surface counts its changes; an unchanged one needs no copy.
    const bool unchanged = surface == lastSurface_ && surface->generation == lastGeneration_ && !frames_.empty() &&
                           frames_.back().graphics;
    lastSurface_ = surface;
    lastGeneration_ = surface->generation;
    if (unchanged) return;
    f.graphics = true;
    f.mode = surface->mode;
    f.width = surface->width;
    f.height = surface->height;
    // The pixels are copied, because the program goes on drawing on the surface.
    f.pixels.assign(surface->pixels.begin(), surface->pixels.end());
  } else {
    // Forgetting the surface makes a later return to graphics take a full copy, even if its change
    // count is still the same.
    lastSurface_ = nullptr;
    const pc::TextView view = machine.textView();
    f.columns = view.columns;
    f.rows = view.rows;
    f.cells.assign(view.cells.begin(), view.cells.end());
    f.cursorRow = view.cursorRow;
    f.cursorColumn = view.cursorColumn;
    f.cursorVisible = view.cursorVisible;
  }
  // A repeated screen is dropped, so a stored frame's time is when that screen was first captured.
  if (frames_.empty() || !frames_.back().sameScreen(f)) frames_.push_back(std::move(f));
}

void HeadlessHost::writeDump(pc::Machine& machine, const std::string& name) {
  std::filesystem::path dir = options_.dumpDir.value_or(std::filesystem::path("."));
  if (options_.dumpDir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // A directory that already exists is no error here.
    if (ec) fail("cannot create the dump directory " + dir.string() + ": " + ec.message());
  }
  // Each file is written whole or not at all, and a failure names it once.
  auto write = [&](const std::filesystem::path& file, const std::optional<std::vector<uint8_t>>& bytes,
                   const std::string& encodeError) {
    // When encoding gave no bytes, its reason is the one reported.
    std::string why = encodeError;
    if (bytes && image::writeWholeFile(file, *bytes, &why)) return;
    fail("cannot write the dump " + file.string() + ": " + why);
  };
  std::string error;
  if (const pc::GraphicsSurface* surface = machine.graphics()) {
    // A graphics screen has no text to dump, so it gives only a picture.
    const auto png = image::encodeGraphicsPng(*surface, &error);
    write(dir / (name + ".png"), png, error);
    return;
  }
  const std::string text = textDump(machine);
  // The text goes first, so it is already on disk if the picture then fails.
  write(dir / (name + ".txt"), std::vector<uint8_t>(text.begin(), text.end()), "");
  const auto png = image::encodeTextScreenPng(machine.textView(), &error);
  write(dir / (name + ".png"), png, error);
}

}  // namespace headless
