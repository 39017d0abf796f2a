// Small services: a file or a drive there, the DOS version, the printer
// ready, two ways of waiting, integer minimum and maximum, and string and
// string-array operations that work in place.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace toolkit {

// -1 when DOS find-first finds a file matching the name (wildcards allowed)
// with the attributes 27h: read-only, hidden, system and archive files, no
// directories. An empty name, or one longer than 64 characters, gives 0
// without asking DOS. The DOS transfer address is left pointing at the
// routine's own find-file buffer.
int16_t FileExists(std::string_view fileName);

// -1 when a find-first of "d:*.*" (d the first character of the string; or
// "*.*" for an empty string) raises no critical error, else 0, whether or
// not any file was found. For the one DOS call the critical-error handler
// (interrupt 24h) is replaced by one that notes the error and tells DOS to
// ignore it; the previous handler is always put back. The transfer address
// is left at the routine's own buffer.
int16_t DriveReady(std::string_view drive);

// Major version x 100 + minor version as DOS reports them: 330 for DOS
// 3.30, 1000 for 10.00.
int16_t DosVersion();

// Sends a blank and then a backspace through the BIOS printer service to
// printer n (1 = the first port), which leaves the print head where it
// was. -1 when the status after each of them says selected with no
// time-out, I/O error or out-of-paper, 0 at the first that does not.
int16_t PrinterReady(int16_t printer);

// Waits until the low byte of the BIOS tick count has changed `ticks`
// times (18.2 changes a second). The first change may come at once, so a
// wait of 1 lasts up to one tick period. ticks <= 0 returns at once.
void WaitTicks(int16_t ticks);

// Busy-waits the given number of microseconds on timer channel 2 (without
// sounding the speaker). Values above 27500, compared without sign (so
// negative values too), return at once.
void PauseMicroseconds(int16_t microseconds);

int16_t SmallerInt(int16_t a, int16_t b);
int16_t LargerInt(int16_t a, int16_t b);

// The number of non-overlapping occurrences of pattern in text, scanning
// from the left; a "?" in the pattern matches any one character. An empty
// text or pattern gives 0.
int16_t CountMatches(std::string_view text, std::string_view pattern);

// Clears bit 7 of every character of text.
void StripHighBits(std::string& text);

// Replaces every character below 20h in text by the first character of
// replacement, or by a blank when replacement is empty.
void ReplaceControlChars(std::string& text, std::string_view replacement);

// Looks at the `count` elements that end with the last element of
// `endingAtLast`, from the last backwards, and returns the 1-based
// position (counted from the first of them) of the last one that is not
// empty; 0 when all are empty or count is below 1. A count beyond the
// span's size is rejected and gives 0.
int16_t FindLastNonEmpty(std::span<const std::string> endingAtLast, int16_t count);

// Element first[0] moves to position `count` and elements 1 .. count move
// down one place; the strings are exchanged, never copied. count < 1, or a
// span with fewer than count + 1 elements, changes nothing.
void DeleteArrayString(std::span<std::string> first, int16_t count);

// Elements first[0] .. first[count - 1] move up one place, newString goes
// to first[0], and the element pushed out of position `count` comes back
// in newString; the strings are exchanged, never copied. count < 1, or a
// span with fewer than count + 1 elements, changes nothing.
void InsertArrayString(std::span<std::string> first, std::string& newString, int16_t count);

}  // namespace toolkit
