// The editor's help text, as the toolkit keeps it: HelpImage, 34 lines of
// 57 characters (code page 437) that draw a double-lined box of four
// pages of eight lines. Lines 1 and 10 are the box's top and bottom; the
// pages are lines 2-9, 11-18, 19-26 and 27-34, and the last character of
// each page's last line is the up-down arrow (character 18) where the
// other lines have the box's right side.
#pragma once

#include <cstdint>
#include <span>

namespace toolkit {

inline constexpr int kHelpLines = 34;
inline constexpr int kHelpLineLength = 57;
inline constexpr int kHelpImageBytes = kHelpLines * kHelpLineLength;  // 1938

// Copies the 1938 bytes of HelpImage, line after line, to the start of
// `buffer`, unchanged. A buffer of fewer than 1938 bytes is left as it is.
void CopyHelpScreen(std::span<uint8_t> buffer);

}  // namespace toolkit
