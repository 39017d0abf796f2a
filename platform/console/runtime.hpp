// The console run-time of a program: text screen, keys, timer and date,
// the command line, files through DOS, the printer, random numbers, free
// string space and the end of the program. One Runtime exists per running
// program; rt() reaches it from anywhere, as the BASIC run-time's services
// were reachable from any module.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>

#include "platform/console/memory_image.hpp"
#include "platform/console/numbers.hpp"
#include "platform/graphics/graphics.hpp"
#include "platform/pc/machine.hpp"

namespace console {

struct RuntimeOptions {
  std::string programName = "PROGRAM";  // the module named in error messages
  std::string commandLine;              // the program's arguments, platform options removed
  int32_t stringSpace = 40'000;         // bytes of string space at start
  // The command ("showplot") that starts the program's lines on standard
  // error, as every other message of the program does; empty: the module
  // name in lower case.
  std::string commandName = {};
};

class Runtime {
 public:
  Runtime(pc::Machine& machine, RuntimeOptions options);
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  pc::Machine& machine() { return machine_; }

  // A warning for the user on standard error: "showplot: warning: TEXT".
  // The program goes on.
  void warn(std::string_view text) const;

  // State that a library keeps for the running program (one instance of T
  // per program), created on first use.
  template <class T>
  T& local() {
    auto it = locals_.find(std::type_index(typeid(T)));
    if (it == locals_.end()) {
      it = locals_.emplace(std::type_index(typeid(T)), std::make_unique<Holder<T>>()).first;
    }
    return static_cast<Holder<T>*>(it->second.get())->value;
  }

  // --- screen ----------------------------------------------------------
  // SCREEN 0: the text mode. Selecting the text mode that is already
  // active keeps video memory and the cursor.
  void textScreen();
  // SCREEN n: 0 is the text mode; 1, 2, 3, 9, 10, 11, 12 and 13 are the
  // graphics modes. A mode the adapter cannot show is an "Illegal function
  // call".
  void screen(int mode, int colourSwitch = 0);
  // WIDTH: 80 or 40 columns by 25 rows. The size already active is kept as
  // it is; another size selects the mode, clearing the screen.
  void width(int columns, int rows = 25);
  void cls();
  int cursorRow();     // CSRLIN, 1-based
  int cursorColumn();  // POS(0), 1-based
  // LOCATE row, column, visible: each part optional.
  void locate(std::optional<int> row, std::optional<int> column = std::nullopt,
              std::optional<bool> visible = std::nullopt);
  void color(std::optional<int> foreground, std::optional<int> background = std::nullopt);
  uint8_t currentAttribute() const { return attribute_; }
  // PRINT text; and PRINT text with a new line.
  void print(std::string_view text);
  void printLine(std::string_view text = {});
  void printSpaces(int n);  // PRINT SPC(n);

  // The graphics and sound services of this program (created on first
  // use). While a graphics mode is active, PRINT, LOCATE, CLS and COLOR go
  // to its text cells.
  graphics::Graphics& graphics();
  // PLAY: a music macro string; a faulty string is an "Illegal function
  // call" naming the item.
  void play(std::string_view music);

  // --- keys -------------------------------------------------------------
  // INKEY$: the waiting key, or an empty string. An extended key is
  // chr(0) followed by its scan code.
  std::string inkey();
  // Waits for one key and returns it.
  std::string waitKey();

  // --- the rest of the machine ------------------------------------------
  std::string command() const;  // COMMAND$, upper case
  float timer();                // seconds since midnight, one tick's resolution
  std::string date();           // DATE$, "mm-dd-yyyy"
  void beep();

  // Free string space (FRE("")), and the accounting of what strings the
  // program keeps.
  int32_t freeStringSpace() const;
  void chargeStringSpace(int64_t bytes);

  // RANDOMIZE and RND.
  void randomize(double seed) { random_.seed(seed); }
  float rnd() { return random_.next(); }

  // SIN, COS, ATN and SQR as the run-time computed them: in software
  // floating point, each costing emulated time (platform/pc/pacing.hpp).
  double sin(double x);
  double cos(double x);
  double atn(double x);
  double sqr(double x);  // "Illegal function call" for a negative argument

  // Files on drive C: (the current directory, then the data folder).
  // The host path of a DOS file name, or nothing.
  std::optional<std::filesystem::path> resolveFile(std::string_view dosName);
  // As resolveFile, but a file that is not there ends the program with
  // "File not found" (or "Disk not ready" for another drive).
  std::filesystem::path requireFile(std::string_view dosName);

  // BLOAD of a memory-image file into memory the caller gives (bytes).
  // The run-time's form ends the program when the file is missing or
  // refused; the checked form tells the caller why instead.
  size_t bload(std::string_view dosName, std::span<uint8_t> destination);
  LoadResult bloadChecked(std::string_view dosName, std::span<uint8_t> destination);

  // LPRINT: text to the printer, with or without a new line. A printer
  // that is not ready ends the program.
  void lprint(std::string_view text, bool newline = true);

  // END.
  [[noreturn]] void end();

 private:
  template <class T>
  struct Holder;
  struct HolderBase {
    virtual ~HolderBase() = default;
  };
  template <class T>
  struct Holder : HolderBase {
    T value{};
  };

  // The graphics text console when a graphics mode is on the screen.
  graphics::Graphics* graphicsText();
  void putChar(uint8_t c);
  void newLine();
  void scrollUp();
  int rows();
  int columns();

  pc::Machine& machine_;
  RuntimeOptions options_;
  Runtime* previous_;
  // The module that error messages named before this program started; it
  // is named again when this program's run-time ends.
  std::string previousModule_;
  std::unique_ptr<graphics::Graphics> graphics_;
  uint8_t attribute_ = 0x07;
  bool pendingWrap_ = false;
  int64_t stringsUsed_ = 0;
  Random random_;
  std::unordered_map<std::type_index, std::unique_ptr<HolderBase>> locals_;
};

// The running program's run-time. Calling it with no program running is a
// fault of the caller and ends the process.
Runtime& rt();
bool hasRuntime();

}  // namespace console
