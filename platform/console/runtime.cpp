/*
 * Carries out a BASIC program's console services on an emulated PC: text goes into its video
 * memory, the cursor lives in its BIOS data, and keys and printer bytes pass through its
 * interrupts. Constructing a Runtime makes it the one rt() returns, and destroying it brings back
 * the one before, so instances must be destroyed in reverse order of construction. The main text
 * calls first ask graphicsText() whether a graphics mode is showing and hand the work to Graphics
 * if so; otherwise they write character cells here. That cell path shares the colour in attribute_
 * and the delayed line wrap in pendingWrap_. Refused arguments end in raise(), which does not
 * return.
 */
#include "platform/console/runtime.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/console/errors.hpp"
#include "platform/pc/exit.hpp"
#include "platform/pc/text_escape.hpp"

namespace console {
namespace {

// The innermost live Runtime, not owned. Each instance remembers the one it displaced, which makes
// a stack without a container.
Runtime* g_current = nullptr;

constexpr uint8_t kTab = 9;
constexpr uint8_t kLineFeed = 10;
constexpr uint8_t kCarriageReturn = 13;
constexpr uint8_t kBell = 7;
constexpr int kTabWidth = 8;
constexpr uint8_t kBlank = 0x20;
constexpr uint8_t kColourNormal = 0x07;

}  // namespace

Runtime& rt() {
  if (!g_current) {
    std::fputs("internal error: a run-time service was called with no program running\n", stderr);
    std::abort();
  }
  return *g_current;
}

bool hasRuntime() { return g_current != nullptr; }

// The previous Runtime and module name are saved in the initialiser list, before the body replaces
// both.
Runtime::Runtime(pc::Machine& machine, RuntimeOptions options)
    : machine_(machine), options_(std::move(options)), previous_(g_current), previousModule_(moduleName()) {
  g_current = this;
  setModuleName(options_.programName);
  // A compiled program starts with the cursor switched off; LOCATE shows it.
  machine_.setRuntimeCursor(false);
}

// The members are destroyed after this body, so destructors of graphics_ and of values kept by
// local() already see the previous Runtime through rt(), or none.
Runtime::~Runtime() {
  g_current = previous_;
  setModuleName(previousModule_);
}

void Runtime::warn(std::string_view text) const {
  std::string command = options_.commandName;
  if (command.empty()) {
    // The cast to unsigned char is needed because tolower is undefined for negative char values.
    for (const char c : options_.programName)
      command.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  }
  const std::string escaped = pc::escapeControls(text);
  std::fprintf(stderr, "%s: warning: %s\n", command.c_str(), escaped.c_str());
}

// --- screen ----------------------------------------------------------------

int Runtime::rows() { return machine_.textRows(); }
int Runtime::columns() { return machine_.bios().columns(); }

graphics::Graphics& Runtime::graphics() {
  if (!graphics_) graphics_ = std::make_unique<graphics::Graphics>(machine_);
  return *graphics_;
}

// Null means that the caller must write text cells itself. A Graphics object may exist while text
// mode is on, since beep() and play() create one too, so the pointer alone proves nothing and the
// modes are tested as well. It never creates the object.
graphics::Graphics* Runtime::graphicsText() {
  if (machine_.inTextMode() || !graphics_ || graphics_->mode() == graphics::kTextMode) return nullptr;
  return graphics_.get();
}

void Runtime::textScreen() {
  if (machine_.inTextMode()) return;
  // An existing Graphics object must make the change itself, because graphicsText() also relies on
  // the mode it reports.
  if (graphics_) {
    graphics_->setMode(graphics::kTextMode);
  } else {
    machine_.setTextMode(machine_.adapter().textMode);
  }
  attribute_ = kColourNormal;
  pendingWrap_ = false;
}

void Runtime::screen(int mode, int colourSwitch) {
  if (mode == graphics::kTextMode) {
    textScreen();
    return;
  }
  if (!graphics().setMode(mode, colourSwitch)) {
    raise(Error::IllegalFunctionCall, "SCREEN " + std::to_string(mode) + " on this adapter");
  }
  pendingWrap_ = false;
}

void Runtime::play(std::string_view music) {
  if (auto error = graphics().play(music)) {
    raise(Error::IllegalFunctionCall, "PLAY: " + error->reason);
  }
}

void Runtime::width(int cols, int rowCount) {
  if ((cols != 40 && cols != 80) || rowCount != 25) raise(Error::IllegalFunctionCall, "WIDTH");
  // The early return needs text mode: from a graphics screen the mode is set even when the size
  // already matches.
  if (machine_.inTextMode() && columns() == cols && rows() == rowCount) return;
  const bool mono = machine_.adapter().isMonoSegment();
  if (mono && cols == 40) raise(Error::IllegalFunctionCall, "WIDTH 40 on a monochrome adapter");
  if (graphics_) graphics_->setMode(graphics::kTextMode);
  // BIOS text modes: 7 is monochrome, 1 is 40 columns in colour and 3 is 80 columns in colour.
  // Unlike textScreen(), this keeps attribute_.
  machine_.setTextMode(mono ? 7 : (cols == 40 ? 1 : 3));
  pendingWrap_ = false;
}

void Runtime::cls() {
  pendingWrap_ = false;
  if (auto* g = graphicsText()) {
    g->cls();
    return;
  }
  // A cell is two bytes, the character and then its attribute, so 80 by 25 gives 2000 cells in
  // 4000 bytes. Blanks take the current attribute, which spreads the chosen background over the
  // screen.
  pc::BiosData b = machine_.bios();
  const int page = b.activePage();
  const uint32_t base = machine_.textPageAddress(page);
  const int cells = rows() * columns();
  for (int i = 0; i < cells; ++i) {
    machine_.memory().write8(base + static_cast<uint32_t>(i) * 2, kBlank);
    machine_.memory().write8(base + static_cast<uint32_t>(i) * 2 + 1, attribute_);
  }
  b.setCursor(page, 0, 0);
  machine_.chargeDrawing(cells);
}

int Runtime::cursorRow() {
  if (auto* g = graphicsText()) return g->row();
  pc::BiosData b = machine_.bios();
  return b.cursorRow(b.activePage()) + 1;
}

int Runtime::cursorColumn() {
  if (auto* g = graphicsText()) return g->column();
  pc::BiosData b = machine_.bios();
  return b.cursorColumn(b.activePage()) + 1;
}

void Runtime::locate(std::optional<int> row, std::optional<int> column, std::optional<bool> visible) {
  // Applied before the position is checked, so it holds even if the position is then refused. A
  // call that gives only the visibility leaves a delayed wrap waiting.
  if (visible) machine_.setRuntimeCursor(*visible);
  if (!row && !column) return;
  pendingWrap_ = false;
  if (auto* g = graphicsText()) {
    g->locate(row.value_or(g->row()), column.value_or(g->column()));
    return;
  }
  const int r = row.value_or(cursorRow());
  const int c = column.value_or(cursorColumn());
  // Checked before the casts below, which would otherwise cut a large value down to a wrong byte.
  if (r < 1 || r > rows() || c < 1 || c > columns()) raise(Error::IllegalFunctionCall, "LOCATE");
  pc::BiosData b = machine_.bios();
  b.setCursor(b.activePage(), static_cast<uint8_t>(r - 1), static_cast<uint8_t>(c - 1));
}

// Omitted parts are unpacked from attribute_, and the range check comes before the store, so a
// refused call changes nothing. Foregrounds 16 to 31 are colours 0 to 15 with bit 7 set. For
// example, color(20, 1) gives 4, plus 0x10 for the background, plus 0x80, which is 0x94. The
// attribute holds only the low three bits of the background.
void Runtime::color(std::optional<int> foreground, std::optional<int> background) {
  int fg = attribute_ & 0x0F;
  if (attribute_ & 0x80) fg += 16;
  int bg = (attribute_ >> 4) & 0x07;
  if (foreground) fg = *foreground;
  if (background) bg = *background;
  if (fg < 0 || fg > 31 || bg < 0 || bg > 15) raise(Error::IllegalFunctionCall, "COLOR");
  attribute_ = static_cast<uint8_t>((fg & 0x0F) | ((bg & 0x07) << 4) | ((fg & 0x10) ? 0x80 : 0));
  if (auto* g = graphicsText()) g->setColours(fg, bg);
}

void Runtime::scrollUp() {
  pc::BiosData b = machine_.bios();
  const uint32_t base = machine_.textPageAddress(b.activePage());
  const uint32_t rowBytes = static_cast<uint32_t>(columns()) * 2;
  const uint32_t total = rowBytes * static_cast<uint32_t>(rows());
  // Copying upwards in address order is what makes the overlap work: each source byte lies one row
  // ahead and is read before it is overwritten. With 80 by 25 this moves 3840 bytes, and the next
  // loop blanks the last 160.
  for (uint32_t i = 0; i + rowBytes < total; ++i) {
    machine_.memory().write8(base + i, machine_.memory().read8(base + rowBytes + i));
  }
  for (uint32_t i = total - rowBytes; i < total; i += 2) {
    machine_.memory().write8(base + i, kBlank);
    machine_.memory().write8(base + i + 1, attribute_);
  }
  machine_.chargeDrawing(rows() * columns());
}

void Runtime::newLine() {
  pendingWrap_ = false;
  pc::BiosData b = machine_.bios();
  const int page = b.activePage();
  int row = b.cursorRow(page);
  // On the last row the text moves instead of the cursor: with 25 rows, row 24 scrolls and stays
  // 24.
  if (row + 1 >= rows()) {
    scrollUp();
  } else {
    ++row;
  }
  b.setCursor(page, static_cast<uint8_t>(row), 0);
}

// Writes one byte at the BIOS cursor. Carriage return and line feed each start a new line by
// themselves; one that follows a full row moves down only once, because newLine() also cancels the
// delayed wrap.
void Runtime::putChar(uint8_t c) {
  pc::BiosData b = machine_.bios();
  const int page = b.activePage();
  if (c == kCarriageReturn || c == kLineFeed) {
    newLine();
    return;
  }
  if (c == kBell) {
    beep();
    return;
  }
  // Must come before the column is read, since newLine() moves the cursor to column 0.
  if (pendingWrap_) newLine();
  int col = b.cursorColumn(page);
  if (c == kTab) {
    // Next multiple of 8: column 10 goes to 16 with six blanks, and column 8 also goes to 16.
    const int next = (col / kTabWidth + 1) * kTabWidth;
    while (col < next && col < columns()) {
      putChar(kBlank);
      col = b.cursorColumn(page);
      // A blank in the last column leaves the cursor there, so col would stay below next. Without
      // this return the loop would wrap and fill line after line without end.
      if (pendingWrap_) return;
    }
    return;
  }
  const int row = b.cursorRow(page);
  // With 80 columns, row 2 and column 5 give cell 165, at byte 330 of the page.
  const uint32_t at = machine_.textPageAddress(page) + static_cast<uint32_t>((row * columns() + col) * 2);
  machine_.memory().write8(at, c);
  machine_.memory().write8(at + 1, attribute_);
  if (col + 1 >= columns()) {
    pendingWrap_ = true;  // the cursor stays in the last column until the next character
  } else {
    b.setCursor(page, static_cast<uint8_t>(row), static_cast<uint8_t>(col + 1));
  }
}

void Runtime::print(std::string_view text) {
  if (auto* g = graphicsText()) {
    g->print(text, false);
    return;
  }
  for (char ch : text) putChar(static_cast<uint8_t>(ch));
  machine_.chargeDrawing(static_cast<int>(text.size()));
}

void Runtime::printLine(std::string_view text) {
  if (auto* g = graphicsText()) {
    g->print(text, true);
    return;
  }
  print(text);
  newLine();
}

void Runtime::printSpaces(int n) {
  if (n <= 0) return;
  // At most 255 blanks are printed, however large n is.
  print(std::string(static_cast<size_t>(std::min(n, 255)), ' '));
}

// --- keys --------------------------------------------------------------------

std::string Runtime::inkey() {
  // Function 01h only looks for a key and sets the zero flag when none waits; function 00h removes
  // it. Asking first matters because 00h waits for a key.
  pc::Registers r = pc::Registers::withAh(0x01);
  machine_.interrupt(pc::vec::kKeyboard, r);
  if (r.zero) return {};
  r = pc::Registers::withAh(0x00);
  machine_.interrupt(pc::vec::kKeyboard, r);
  const uint8_t ascii = r.ax.lo();
  const uint8_t scan = r.ax.hi();
  // The braces build a two-byte string. F1, with scan code 59, becomes chr(0) followed by ";".
  if (ascii == 0) return std::string{'\0', static_cast<char>(scan)};
  return std::string(1, static_cast<char>(ascii));
}

// Polls inkey() until something arrives. An extended key counts too, as its string has length two
// despite the leading zero byte.
std::string Runtime::waitKey() {
  for (;;) {
    std::string k = inkey();
    if (!k.empty()) return k;
  }
}

// --- the rest ------------------------------------------------------------------

std::string Runtime::command() const {
  // Outer blanks go and inner ones stay: " file.dat /s " becomes "FILE.DAT /S".
  std::string s = options_.commandLine;
  const size_t first = s.find_first_not_of(' ');
  s = first == std::string::npos ? std::string() : s.substr(first);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

float Runtime::timer() {
  machine_.now();
  const uint32_t ticks = machine_.bios().timerTicks();
  // One tick is 65536 periods of the timer clock, about 18.2 ticks a second. The sum is done in
  // double and narrowed only at the end.
  return static_cast<float>(static_cast<double>(ticks) * 65536.0 / static_cast<double>(pc::kTimerHz));
}

std::string Runtime::date() { return machine_.clock().date().text(); }

void Runtime::beep() { graphics().beep(); }

int32_t Runtime::freeStringSpace() const {
  // The 64-bit subtraction cannot overflow here, and an overdrawn account reads as 0 rather than
  // negative.
  const int64_t free = static_cast<int64_t>(options_.stringSpace) - stringsUsed_;
  return static_cast<int32_t>(std::clamp<int64_t>(free, 0, INT32_MAX));
}

// A negative amount gives space back, never below zero used. The total is stored before the test,
// so a refused charge stays counted. With 40000 bytes of space, reaching exactly 40000 passes and
// 40001 raises.
void Runtime::chargeStringSpace(int64_t bytes) {
  stringsUsed_ = std::max<int64_t>(0, stringsUsed_ + bytes);
  if (stringsUsed_ > options_.stringSpace) raise(Error::OutOfStringSpace);
}

double Runtime::sin(double x) {
  machine_.chargeFloatFunctions(1);
  return std::sin(x);
}

double Runtime::cos(double x) {
  machine_.chargeFloatFunctions(1);
  return std::cos(x);
}

double Runtime::atn(double x) {
  machine_.chargeFloatFunctions(1);
  return std::atan(x);
}

double Runtime::sqr(double x) {
  if (x < 0) raise(Error::IllegalFunctionCall, "SQR of a negative number");
  machine_.chargeFloatFunctions(1);
  return std::sqrt(x);
}

std::optional<std::filesystem::path> Runtime::resolveFile(std::string_view dosName) {
  return machine_.dos().resolve(dosName);
}

std::filesystem::path Runtime::requireFile(std::string_view dosName) {
  // Decided from the name alone, before any lookup: "A:X" raises here, while "c:X" and names
  // without a drive go on.
  if (dosName.size() >= 2 && dosName[1] == ':' && std::toupper(static_cast<unsigned char>(dosName[0])) != 'C') {
    raise(Error::DiskNotReady, dosName);
  }
  auto path = resolveFile(dosName);
  if (path) return *path;
  // Something else in the file's place, or a folder that cannot be
  // looked into, is said as what it is.
  using Kind = pc::Dos::Absence::Kind;
  const pc::Dos::Absence why = machine_.dos().whyAbsent(dosName);
  const std::string name(dosName);
  switch (why.kind) {
    case Kind::Directory: raise(Error::PathFileAccessError, name + " is a directory");
    case Kind::NotAFile: raise(Error::PathFileAccessError, name + " is " + why.what + ", not a file");
    case Kind::UnreadableFolder: raise(Error::PathFileAccessError, name + ": cannot read " + why.what);
    // The one case that leaves the switch, for the plain "File not found" below.
    case Kind::Missing: break;
  }
  raise(Error::FileNotFound, dosName);
}

size_t Runtime::bload(std::string_view dosName, std::span<uint8_t> destination) {
  return loadMemoryImage(requireFile(dosName), destination, dosName);
}

// Unlike bload(), it makes no drive check, and a name that does not resolve is reported as
// NotFound whatever the cause.
LoadResult Runtime::bloadChecked(std::string_view dosName, std::span<uint8_t> destination) {
  const auto path = resolveFile(dosName);
  if (!path) {
    LoadResult r;
    r.status = LoadStatus::NotFound;
    r.reason = "file not found";
    return r;
  }
  return loadMemoryImageChecked(*path, destination);
}

void Runtime::lprint(std::string_view text, bool newline) {
  auto send = [&](uint8_t c) {
    // BIOS printer function 00h prints the byte in AL on the printer numbered in DX, 0 being the
    // first, and returns the status in AH. The status is tested after each byte, so bytes before a
    // failure have already been sent.
    pc::Registers r = pc::Registers::withAh(0x00);
    r.ax.setLo(c);
    r.dx.x = 0;
    machine_.interrupt(pc::vec::kPrinter, r);
    constexpr uint8_t kTrouble =
        pc::printer_status::kTimeOut | pc::printer_status::kIoError | pc::printer_status::kOutOfPaper;
    if (r.ax.hi() & kTrouble) raise(Error::DeviceUnavailable, "LPT1: no printer (use --printer=FILE)");
  };
  for (char ch : text) send(static_cast<uint8_t>(ch));
  if (newline) {
    send(kCarriageReturn);
    send(kLineFeed);
  }
}

// Ends by exception, so the stack unwinds to whoever catches ProgramExit; a catch-all on the way
// must pass it on. The printer is flushed first, while the machine is certainly still there.
void Runtime::end() {
  machine_.printer().flush();
  throw pc::ProgramExit{pc::ExitStatus::Normal, ""};
}

}  // namespace console
