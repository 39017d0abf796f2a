#include "platform/pc/adapter.hpp"

#include <array>

namespace pc {
namespace {

// Display combination codes (INT 10h AX=1A00h, BL).
constexpr uint8_t kDccNone = 0x00;
constexpr uint8_t kDccVgaMono = 0x07;
constexpr uint8_t kDccVgaColour = 0x08;
constexpr uint8_t kDccMcgaColour = 0x0C;

// EGA switch settings (CL): 9 = enhanced colour display, 0Bh = monochrome
// display. Neither has both bits 1 and 2 set, which would mean a standard
// colour display.
constexpr uint8_t kSwitchesEnhancedColour = 0x09;
constexpr uint8_t kSwitchesMonochrome = 0x0B;
constexpr uint8_t kEga256K = 3;

// clang-format off
constexpr std::array<AdapterProfile, 8> kProfiles{{
    // kind, name, crt, dcc?, active, alt, ega?, mono, mem, feat, switches,
    // herc toggles, colour status, mode, pages, cw, ch, mono display, rows byte, cursor
    {AdapterKind::Mda, "mda", kMonoCrtPort, false, kDccNone, kDccNone, false, 0, 0, 0, 0,
     false, false, 7, 1, 9, 14, true, false, 11, 12},
    {AdapterKind::Hercules, "hercules", kMonoCrtPort, false, kDccNone, kDccNone, false, 0, 0, 0, 0,
     true, false, 7, 1, 9, 14, true, false, 11, 12},
    {AdapterKind::Cga, "cga", kColourCrtPort, false, kDccNone, kDccNone, false, 0, 0, 0, 0,
     false, true, 3, 4, 8, 8, false, false, 6, 7},
    {AdapterKind::EgaMono, "ega-mono", kMonoCrtPort, false, kDccNone, kDccNone, true, 1, kEga256K, 0,
     kSwitchesMonochrome, false, false, 7, 8, 9, 14, true, true, 11, 12},
    {AdapterKind::Ega, "ega", kColourCrtPort, false, kDccNone, kDccNone, true, 0, kEga256K, 0,
     kSwitchesEnhancedColour, false, true, 3, 8, 8, 14, false, true, 6, 7},
    {AdapterKind::VgaMono, "vga-mono", kMonoCrtPort, true, kDccVgaMono, kDccNone, true, 1, kEga256K, 0,
     kSwitchesMonochrome, false, false, 7, 8, 8, 16, true, true, 11, 12},
    {AdapterKind::Vga, "vga", kColourCrtPort, true, kDccVgaColour, kDccNone, true, 0, kEga256K, 0,
     kSwitchesEnhancedColour, false, true, 3, 8, 8, 16, false, true, 6, 7},
    {AdapterKind::Mcga, "mcga", kColourCrtPort, true, kDccMcgaColour, kDccNone, false, 0, 0, 0, 0,
     false, true, 3, 8, 8, 16, false, false, 6, 7},
}};
// clang-format on

}  // namespace

const AdapterProfile& adapterProfile(AdapterKind kind) { return kProfiles[static_cast<size_t>(kind)]; }

std::span<const AdapterProfile> allAdapterProfiles() { return kProfiles; }

std::optional<AdapterKind> adapterFromName(std::string_view name) {
  for (const auto& p : kProfiles) {
    if (p.name == name) return p.kind;
  }
  return std::nullopt;
}

}  // namespace pc
