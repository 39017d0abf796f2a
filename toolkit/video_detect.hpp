// Which display adapter is present, and the text mode it is in.
#pragma once

#include <cstdint>

namespace toolkit {

// Monitor codes of DetectMonitor.
namespace monitor {
inline constexpr int16_t kMonochrome = 1;
inline constexpr int16_t kHercules = 2;
inline constexpr int16_t kCga = 3;
inline constexpr int16_t kEgaMonochrome = 4;
inline constexpr int16_t kEgaColour = 5;
inline constexpr int16_t kVgaMonochrome = 6;
inline constexpr int16_t kVgaColour = 7;
}  // namespace monitor

// Classifies the adapter and returns its monitor code (1-7, above). The
// first call probes the hardware: the CRT controller port in the BIOS data
// area, on a monochrome port the Hercules status bit (up to 32768 reads of
// 3BAh), the BIOS display combination call, then the EGA information call.
// It sets the toolkit's video segment (B000h when the CRT controller port
// is 3B4h, B800h otherwise) and its retrace port (3DAh for a CGA, code 3,
// and 0 for every other adapter). Later calls return the stored code and
// touch nothing, even if the BIOS data changed meanwhile.
int16_t DetectMonitor();

// Reports the text mode: mode, active page and columns from the BIOS (video
// function 0Fh), the page size in bytes from the BIOS data area, and the
// rows: 25 on a monochrome adapter (CRT controller port 3B4h) or when no
// EGA or VGA answers the EGA information call, otherwise the BIOS
// rows-minus-one byte plus 1. Reads only; needs no DetectMonitor.
void GetVideoInfo(int16_t& mode, int16_t& page, int16_t& pageSize, int16_t& rows, int16_t& columns);

}  // namespace toolkit
