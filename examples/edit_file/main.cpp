// edit_file: the Edmora editor on a text file of your own.
//
//   edit_file [launcher options] FILE
//
// The file's lines (up to 4000, each cut at 255 characters) fill the
// editor's window over the whole screen; Escape ends, and the text is
// written back to FILE when it changed (whole or not at all: a new file
// beside it replaces it once written). Tabs are kept as they are; line
// ends become LF.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "editor/edit_text.hpp"
#include "platform/console/array.hpp"
#include "platform/console/errors.hpp"
#include "platform/console/runtime.hpp"
#include "platform/frontends/launcher/launcher.hpp"
#include "toolkit/input.hpp"

namespace {

constexpr size_t kMostLines = 4000;
constexpr size_t kRoomToGrow = 1000;  // empty lines after the text, to type into
constexpr size_t kLongestLine = 255;
constexpr int16_t kWidth = 80;
constexpr int16_t kRows = 24;
constexpr int16_t kNoWrap = 0;  // the margin: 0 keeps the file's own lines
constexpr int16_t kFramed = 1;
constexpr int16_t kColour = 0x1F;  // bright white on blue

std::vector<std::string> readLines(const std::filesystem::path& file) {
  std::vector<std::string> lines;
  std::ifstream in(file, std::ios::binary);
  std::string line;
  while (lines.size() < kMostLines && std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() > kLongestLine) line.resize(kLongestLine);
    lines.push_back(line);
  }
  return lines;
}

bool writeLines(const std::filesystem::path& file, const std::vector<std::string>& lines) {
  const std::filesystem::path temporary = file.string() + ".edit_file-new";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    for (const std::string& line : lines) out << line << '\n';
    if (!out.flush()) return false;
  }
  std::error_code ec;
  std::filesystem::rename(temporary, file, ec);
  if (ec) std::filesystem::remove(temporary, ec);
  return !ec;
}

}  // namespace

int main(int argc, char** argv) {
  launcher::ProgramInfo info;
  info.name = "edit_file";
  info.module = "EDIT_FILE";
  info.summary = "Edits a text file with the Edmora editor; Escape ends and saves what changed.";
  info.arguments = "FILE";
  return launcher::run(argc, argv, info, [&](launcher::Context& ctx) {
    console::Runtime rt(ctx.machine, {info.module, ctx.commandLine});
    if (ctx.options.programArgs.size() != 1) {
      console::raise(console::Error::IllegalFunctionCall, "give one file to edit");
    }
    const std::filesystem::path file = ctx.options.programArgs.front();
    const std::vector<std::string> before =
        std::filesystem::exists(file) ? readLines(file) : std::vector<std::string>{};

    console::Array<std::string> lines({0, static_cast<int32_t>(before.size() + kRoomToGrow)});
    for (size_t i = 0; i < before.size(); ++i) lines(static_cast<int32_t>(i + 1)) = before[i];

    int16_t mouse = 0;
    toolkit::InitMouse(mouse);
    rt.color(0, 7);
    rt.cls();
    rt.locate(kRows + 1, 1, false);
    rt.print((" " + file.filename().string() + "   F1 help   Esc ends and saves").substr(0, kWidth - 1));
    rt.locate(1, 1);
    toolkit::ShowMouse();
    int16_t width = kWidth, rows = kRows, margin = kNoWrap;
    int16_t action = editor::edit_action::kModal;
    editor::EditText(lines, width, rows, margin, kFramed, kColour, action);

    // The text without the empty lines left at its end.
    std::vector<std::string> after;
    for (int32_t i = 1; i <= lines.ubound(1); ++i) after.push_back(lines(i));
    while (!after.empty() && after.back().empty()) after.pop_back();
    std::vector<std::string> trimmed = before;
    while (!trimmed.empty() && trimmed.back().empty()) trimmed.pop_back();
    if (after != trimmed && !writeLines(file, after)) {
      console::raise(console::Error::PathFileAccessError, "cannot write " + file.string());
    }
    rt.end();
  });
}
