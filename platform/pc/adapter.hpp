// Display adapter profiles: what the BIOS and the status ports of each
// emulated adapter answer. The detection routines run their real algorithms
// against these answers.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace pc {

enum class AdapterKind : uint8_t { Mda, Hercules, Cga, EgaMono, Ega, VgaMono, Vga, Mcga };

inline constexpr uint16_t kMonoCrtPort = 0x3B4;
inline constexpr uint16_t kColourCrtPort = 0x3D4;
inline constexpr uint16_t kMonoStatusPort = 0x3BA;
inline constexpr uint16_t kColourStatusPort = 0x3DA;

// Bits of the status ports. A colour adapter shows either retrace in bit 0
// of 3DAh and the vertical retrace in bit 3; a Hercules card toggles bit 7
// of 3BAh with its vertical sync, which no other monochrome card does.
inline constexpr uint8_t kStatusRetrace = 0x01;
inline constexpr uint8_t kStatusVerticalRetrace = 0x08;
inline constexpr uint8_t kStatusHerculesSync = 0x80;

struct AdapterProfile {
  AdapterKind kind;
  std::string_view name;  // the --adapter= spelling
  uint16_t crtPort;       // BIOS data 0040h:0063h

  // INT 10h AX=1A00h: read display combination.
  bool hasDisplayCombination;
  uint8_t activeDisplayCode;
  uint8_t alternateDisplayCode;

  // INT 10h AH=12h BL=10h: EGA information.
  bool hasEgaInfo;
  uint8_t egaMonoMode;  // BH: 0 colour, 1 monochrome
  uint8_t egaMemory;    // BL: 0 = 64K .. 3 = 256K
  uint8_t egaFeatures;  // CH
  uint8_t egaSwitches;  // CL

  // Status ports. A Hercules card toggles bit 7 of 3BAh with its vertical
  // sync; the colour adapters show horizontal retrace in bit 0 and
  // vertical retrace in bit 3 of 3DAh.
  bool herculesStatusToggles;
  bool hasColourStatus;

  uint8_t textMode;   // the 80x25 text mode: 3 or 7
  uint8_t textPages;  // display pages in 80x25 text
  uint8_t cellWidth;  // text character cell in pixels
  uint8_t cellHeight;
  bool monochromeDisplay;  // attributes shown in the monochrome style
  bool hasRowsByte;        // EGA and later keep the row count at 0040h:0084h

  // The cursor shape the BIOS sets for the text mode.
  uint8_t cursorStart;
  uint8_t cursorEnd;

  bool isMonoSegment() const { return crtPort == kMonoCrtPort; }
};

const AdapterProfile& adapterProfile(AdapterKind kind);
std::span<const AdapterProfile> allAdapterProfiles();
std::optional<AdapterKind> adapterFromName(std::string_view name);

}  // namespace pc
