// The file browser: a text file of any size in a framed window, scrolled
// line by line, by pages and sideways. Only the lines on the screen are
// held in memory; the browser remembers where each line it has met starts
// in the file and reads lines again when the user scrolls back. The
// window can stay on the screen, with the file open, between calls.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace applets {

// The action codes of ViewFile.
namespace view {
inline constexpr int16_t kModal = 0;   // open, browse until Escape, close (then 0)
inline constexpr int16_t kOpen = 1;    // open and browse; Escape leaves the window open (then 3)
inline constexpr int16_t kRedraw = 2;  // redraw the frame of the open window and browse (then 3)
inline constexpr int16_t kBrowse = 3;  // browse in the open window (4 too; then 3)
inline constexpr int16_t kClose = 5;   // close the open window (then 5)
}  // namespace view

// Line numbers at or above this are never read.
inline constexpr int32_t kViewLineLimit = 16'384;

// Tabs expanded to the next multiple of 8 columns (a TAB after m
// characters becomes 8 - (m MOD 8) blanks); then, with clean non-zero,
// bit 7 cleared from every character and every character below 20h made a
// blank. An empty line stays empty. The result is cut at the run-time's
// longest string (32,767 characters).
std::string PrepareLine(std::string_view line, int16_t clean);

// Shows and browses fileName in a window whose top left corner is the
// cursor position when it opens: viewWidth columns and viewRows rows of
// text inside a double frame, with scroll bars in the colour with
// foreground and background exchanged on the right and bottom frame lines
// and the name ("[ NAME ]") centred in the top line, never over its
// corner, when it is at least 7 characters shorter than that line.
//
// Opening (actions 0 and 1): when the drive (the first character of the
// name before a ":", else the current one) is not ready, the file is not
// there (a directory is not a file) or it cannot be read, and for a
// width or a row count below 1, viewError = -1 and nothing is drawn or
// opened. Otherwise viewError = 0, fileName is
// written back trimmed and in capitals, the hardware cursor is hidden,
// the cells under the window are saved and the first viewRows lines are
// shown.
//
// Keys: Down and Up scroll a line, PgDn and PgUp a page (PgDn near the
// end shows the file's last viewRows lines), Home goes back to the first
// page and the first column, Left and Right scroll a column (Right while
// the first column shown is not beyond the longest line read so far),
// Escape leaves. Nothing scrolls beyond the ends of the file or beyond
// line 16,383. The vertical thumb follows the byte position of the first
// line shown, the horizontal one the first column shown.
//
// Lines end at CR LF, a lone LF or a lone CR, or at the end of the file
// (or a Ctrl-Z); a line without a last line end is shown too. A line
// longer than 32,767 characters is shown in pieces of that length, each
// a line of its own. Every character reaches video memory as it is (a
// code page 437 glyph), control characters and bytes above 127 included,
// unless `clean` is set (see PrepareLine).
//
// The file is read through the run-time's text input, a line at a time,
// from where the browser saw each line start: opening and paging cost the
// lines shown, not the file's size.
//
// Closing (action 5, or Escape with action 0) puts back the cells under
// the window and closes the file; with no window open it does nothing.
// Actions 2 to 4 without an open window do nothing but set viewError to
// -1. One window per program; opening again while one is open takes the
// screen with the old window on it as its background.
void ViewFile(std::string& fileName, int16_t viewWidth, int16_t viewRows, int16_t viewColour, int16_t clean,
              int16_t& viewAction, int16_t& viewError);

}  // namespace applets
