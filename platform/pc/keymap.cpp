/*
 * Turns a key with its modifiers into the character and scan code a program reads from the BIOS,
 * and finds the key that types a given character. One compile-time table holds a row per key with
 * a column each for plain, Shift, Ctrl and Alt; small builder functions fill the rows. Lookups
 * index the table by the enum value, so its order must equal that of PcKey, which a static_assert
 * enforces. The reverse table from characters to keys is computed from the plain and Shift
 * columns, so a change to a row carries over to it. The keypad has a table of its own, indexed the
 * same way.
 */
#include "platform/pc/keymap.hpp"

#include <array>

#include "platform/pc/bios_data.hpp"

namespace pc {
namespace {

// One combination: whether the keyboard gives a key for it, and which.
struct Combo {
  // Kept apart from the codes because character 0 is a real answer: cursor and function keys
  // report it.
  bool exists = false;
  uint8_t ascii = 0;
  uint8_t scan = 0;
};

constexpr Combo key(uint8_t ascii, uint8_t scan) { return Combo{true, ascii, scan}; }
// Character 0 tells the program to go by the scan code.
constexpr Combo extended(uint8_t scan) { return Combo{true, 0, scan}; }
// Default values leave exists false, so translate answers nullopt for such a column.
constexpr Combo kNone{};

struct Row {
  PcKey key;
  std::string_view name;
  Combo plain, shift, ctrl, alt;
};

// Scan codes of the keys (their make codes) and of the combinations that
// report a code of their own.
namespace scan {
constexpr uint8_t kEscape = 0x01;
constexpr uint8_t kBackspace = 0x0E;
constexpr uint8_t kTab = 0x0F;
constexpr uint8_t kEnter = 0x1C;
constexpr uint8_t kSpace = 0x39;
constexpr uint8_t kF1 = 0x3B;
constexpr uint8_t kShiftF1 = 0x54;
constexpr uint8_t kCtrlF1 = 0x5E;
constexpr uint8_t kAltF1 = 0x68;
constexpr uint8_t kAlt1 = 0x78;
constexpr uint8_t kAlt0 = 0x81;
// The Alt codes of the top row run on from the digits: 81h for 0, then 82h for - and 83h for =.
constexpr uint8_t kAltMinus = 0x82;
constexpr uint8_t kAltEquals = 0x83;
constexpr uint8_t kCtrlTab = 0x94;
constexpr uint8_t kAltTab = 0xA5;
}  // namespace scan

// Control characters the keyboard types.
constexpr uint8_t kBs = 0x08;
constexpr uint8_t kHt = 0x09;
constexpr uint8_t kLf = 0x0A;
constexpr uint8_t kCr = 0x0D;
constexpr uint8_t kEsc = 0x1B;
constexpr uint8_t kDel = 0x7F;
constexpr uint8_t kControlOffset = 0x40;  // Ctrl turns '@'..'_' into 0..31

// Meant for '@' to '_': 'A' (41h) gives 1 and '[' (5Bh) gives 1Bh. A lower-case letter would come
// out printable, 'a' as 21h, so callers pass the upper-case form.
constexpr uint8_t control(char c) { return static_cast<uint8_t>(static_cast<uint8_t>(c) - kControlOffset); }

// Takes the upper-case letter and derives the rest; the make code is the same in all four columns.
// C gives 63h/2Eh plain, 43h/2Eh with Shift, 03h/2Eh with Ctrl and 00h/2Eh with Alt.
constexpr Row letter(PcKey k, std::string_view name, char upper, uint8_t make) {
  return Row{k,
             name,
             key(static_cast<uint8_t>(upper + ('a' - 'A')), make),
             key(static_cast<uint8_t>(upper), make),
             key(control(upper), make),
             extended(make)};
}

// A punctuation key; with Alt it reports its make code unless it has an
// Alt code of its own (- and =).
constexpr Row punctuation(PcKey k, std::string_view name, char plain, char shifted, uint8_t make, Combo ctrl,
                          uint8_t alt = 0) {
  // An alt of 0 can stand for "none given" because no key here has scan code 0.
  return Row{k,
             name,
             key(static_cast<uint8_t>(plain), make),
             key(static_cast<uint8_t>(shifted), make),
             ctrl,
             extended(alt != 0 ? alt : make)};
}

// A grey cursor key: Shift leaves its code alone.
constexpr Row cursor(PcKey k, std::string_view name, uint8_t make, uint8_t ctrl, uint8_t alt) {
  // The Ctrl and Alt codes are passed in one by one as they keep no fixed distance from the make
  // code: Up goes from 48h to 8Dh with Ctrl, but Left from 4Bh to 73h.
  return Row{k, name, extended(make), extended(make), extended(ctrl), extended(alt)};
}

// F11 and F12 call this directly, since their codes do not continue the run of the first ten: F10
// is 44h, F11 is 85h.
constexpr Row function(PcKey k, std::string_view name, uint8_t plain, uint8_t shift, uint8_t ctrl, uint8_t alt) {
  return Row{k, name, extended(plain), extended(shift), extended(ctrl), extended(alt)};
}

// Takes n from 1 to 10. Within each column the ten codes are consecutive, so n - 1 is added to the
// column's base: Ctrl+F3 is 5Eh + 2 = 60h.
constexpr Row functionKey(int n) {
  constexpr std::string_view kNames[] = {"F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10"};
  const auto i = static_cast<uint8_t>(n - 1);
  return function(static_cast<PcKey>(static_cast<int>(PcKey::F1) + i), kNames[i], static_cast<uint8_t>(scan::kF1 + i),
                  static_cast<uint8_t>(scan::kShiftF1 + i), static_cast<uint8_t>(scan::kCtrlF1 + i),
                  static_cast<uint8_t>(scan::kAltF1 + i));
}

// The digits' make codes run from 02h for 1 to 0Ah for 9, then 0Bh for 0;
// their Alt codes run the same way from 78h to 81h.
constexpr Row digit(int d, char shifted, Combo ctrl) {
  constexpr std::string_view kNames[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
  constexpr uint8_t kMake1 = 0x02;
  constexpr uint8_t kMake0 = 0x0B;
  const auto i = static_cast<size_t>(d);
  // Zero is split off because its key sits after 9. For 7 the make code is 02h + 6 = 08h and the
  // Alt code 78h + 6 = 7Eh.
  const uint8_t make = d == 0 ? kMake0 : static_cast<uint8_t>(kMake1 + d - 1);
  const uint8_t alt = d == 0 ? scan::kAlt0 : static_cast<uint8_t>(scan::kAlt1 + d - 1);
  return Row{static_cast<PcKey>(static_cast<int>(PcKey::Digit0) + d),
             kNames[i],
             key(static_cast<uint8_t>('0' + d), make),
             key(static_cast<uint8_t>(shifted), make),
             ctrl,
             extended(alt)};
}

// The fixed size makes a surplus row a compile error. A missing row would leave a zeroed one at
// the end, whose key reads as A, and rowsInOrder rejects that.
constexpr std::array<Row, kPcKeyCount> kRows{{
    letter(PcKey::A, "A", 'A', 0x1E),
    letter(PcKey::B, "B", 'B', 0x30),
    letter(PcKey::C, "C", 'C', 0x2E),
    letter(PcKey::D, "D", 'D', 0x20),
    letter(PcKey::E, "E", 'E', 0x12),
    letter(PcKey::F, "F", 'F', 0x21),
    letter(PcKey::G, "G", 'G', 0x22),
    letter(PcKey::H, "H", 'H', 0x23),
    letter(PcKey::I, "I", 'I', 0x17),
    letter(PcKey::J, "J", 'J', 0x24),
    letter(PcKey::K, "K", 'K', 0x25),
    letter(PcKey::L, "L", 'L', 0x26),
    letter(PcKey::M, "M", 'M', 0x32),
    letter(PcKey::N, "N", 'N', 0x31),
    letter(PcKey::O, "O", 'O', 0x18),
    letter(PcKey::P, "P", 'P', 0x19),
    letter(PcKey::Q, "Q", 'Q', 0x10),
    letter(PcKey::R, "R", 'R', 0x13),
    letter(PcKey::S, "S", 'S', 0x1F),
    letter(PcKey::T, "T", 'T', 0x14),
    letter(PcKey::U, "U", 'U', 0x16),
    letter(PcKey::V, "V", 'V', 0x2F),
    letter(PcKey::W, "W", 'W', 0x11),
    letter(PcKey::X, "X", 'X', 0x2D),
    letter(PcKey::Y, "Y", 'Y', 0x15),
    letter(PcKey::Z, "Z", 'Z', 0x2C),
    digit(0, ')', kNone),
    digit(1, '!', kNone),
    digit(2, '@', extended(0x03)),
    digit(3, '#', kNone),
    digit(4, '$', kNone),
    digit(5, '%', kNone),
    digit(6, '^', key(control('^'), 0x07)),
    digit(7, '&', kNone),
    digit(8, '*', kNone),
    digit(9, '(', kNone),
    punctuation(PcKey::Grave, "`", '`', '~', 0x29, kNone),
    punctuation(PcKey::Minus, "-", '-', '_', 0x0C, key(control('_'), 0x0C), scan::kAltMinus),
    punctuation(PcKey::Equals, "=", '=', '+', 0x0D, kNone, scan::kAltEquals),
    punctuation(PcKey::LeftBracket, "[", '[', '{', 0x1A, key(control('['), 0x1A)),
    punctuation(PcKey::RightBracket, "]", ']', '}', 0x1B, key(control(']'), 0x1B)),
    punctuation(PcKey::Backslash, "\\", '\\', '|', 0x2B, key(control('\\'), 0x2B)),
    punctuation(PcKey::Semicolon, ";", ';', ':', 0x27, kNone),
    punctuation(PcKey::Quote, "'", '\'', '"', 0x28, kNone),
    punctuation(PcKey::Comma, ",", ',', '<', 0x33, kNone),
    punctuation(PcKey::Period, ".", '.', '>', 0x34, kNone),
    punctuation(PcKey::Slash, "/", '/', '?', 0x35, kNone),
    Row{PcKey::Enter, "Enter", key(kCr, scan::kEnter), key(kCr, scan::kEnter), key(kLf, scan::kEnter),
        extended(scan::kEnter)},
    Row{PcKey::Escape, "Esc", key(kEsc, scan::kEscape), key(kEsc, scan::kEscape), key(kEsc, scan::kEscape),
        extended(scan::kEscape)},
    Row{PcKey::Tab, "Tab", key(kHt, scan::kTab), extended(scan::kTab), extended(scan::kCtrlTab),
        extended(scan::kAltTab)},
    Row{PcKey::Backspace, "Backspace", key(kBs, scan::kBackspace), key(kBs, scan::kBackspace),
        key(kDel, scan::kBackspace), extended(scan::kBackspace)},
    Row{PcKey::Space, "Space", key(' ', scan::kSpace), key(' ', scan::kSpace), key(' ', scan::kSpace),
        key(' ', scan::kSpace)},
    cursor(PcKey::Up, "Up", 0x48, 0x8D, 0x98),
    cursor(PcKey::Down, "Down", 0x50, 0x91, 0xA0),
    cursor(PcKey::Left, "Left", 0x4B, 0x73, 0x9B),
    cursor(PcKey::Right, "Right", 0x4D, 0x74, 0x9D),
    cursor(PcKey::Home, "Home", 0x47, 0x77, 0x97),
    cursor(PcKey::End, "End", 0x4F, 0x75, 0x9F),
    cursor(PcKey::PgUp, "PgUp", 0x49, 0x84, 0x99),
    cursor(PcKey::PgDn, "PgDn", 0x51, 0x76, 0xA1),
    cursor(PcKey::Ins, "Ins", 0x52, 0x92, 0xA2),
    cursor(PcKey::Del, "Del", 0x53, 0x93, 0xA3),
    functionKey(1),
    functionKey(2),
    functionKey(3),
    functionKey(4),
    functionKey(5),
    functionKey(6),
    functionKey(7),
    functionKey(8),
    functionKey(9),
    functionKey(10),
    function(PcKey::F11, "F11", 0x85, 0x87, 0x89, 0x8B),
    function(PcKey::F12, "F12", 0x86, 0x88, 0x8A, 0x8C),
}};

// Runs at compile time, so swapped rows, or a key added to PcKey without its row, stop the build
// instead of giving wrong keys.
constexpr bool rowsInOrder() {
  for (size_t i = 0; i < kRows.size(); ++i) {
    if (static_cast<size_t>(kRows[i].key) != i) return false;
  }
  return true;
}
static_assert(rowsInOrder(), "one row per key, in the order of PcKey");

constexpr uint8_t kFirstPrintable = 0x20;
constexpr uint8_t kLastPrintable = 0x7E;

// Which key types each printable character, found from the plain and
// shifted columns of the table.
struct CharacterKey {
  bool exists = false;
  PcKey key = PcKey::A;
  bool shift = false;
};

// The plain column goes first and wins; the Shift pass fills codes that are still empty. This
// matters for Space, which types 20h both ways and is recorded without Shift. The range test
// leaves out Enter, Tab, Esc and Backspace as well as the zeros of the extended keys.
constexpr std::array<CharacterKey, 128> makeCharacterKeys() {
  std::array<CharacterKey, 128> keys{};
  for (const Row& row : kRows) {
    if (row.plain.exists && row.plain.ascii >= kFirstPrintable && row.plain.ascii <= kLastPrintable) {
      keys[row.plain.ascii] = CharacterKey{true, row.key, false};
    }
  }
  for (const Row& row : kRows) {
    const uint8_t c = row.shift.ascii;
    if (row.shift.exists && c >= kFirstPrintable && c <= kLastPrintable && !keys[c].exists) {
      keys[c] = CharacterKey{true, row.key, true};
    }
  }
  return keys;
}

// Computed by the compiler, so lookups need no set-up at run time.
constexpr std::array<CharacterKey, 128> kCharacterKeys = makeCharacterKeys();

// Guards keyForCharacter's promise for codes 32 to 126: a punctuation row edited so that a
// character drops out fails the build.
constexpr bool everyPrintableHasAKey() {
  for (int c = kFirstPrintable; c <= kLastPrintable; ++c) {
    if (!kCharacterKeys[static_cast<size_t>(c)].exists) return false;
  }
  return true;
}
static_assert(everyPrintableHasAKey(), "the US layout types every printable ASCII character");

// The keypad with Num Lock off: each key's name, scan code, character
// with Shift, and the scan codes it reports alone and with Ctrl (0: none).
struct KeypadRow {
  std::string_view name;
  // Reported both alone and with Shift; the two cases differ in the character.
  uint8_t scan;
  char digit;
  uint8_t ctrl;
  bool cursorKey;  // alone it is a cursor key (not KP5)
};
// The rows must follow the order of KeypadKey, whose value is the index.
constexpr std::array<KeypadRow, kKeypadKeyCount> kKeypad{{
    {"KP0", 0x52, '0', 0x92, true},
    {"KP1", 0x4F, '1', 0x75, true},
    {"KP2", 0x50, '2', 0x91, true},
    {"KP3", 0x51, '3', 0x76, true},
    {"KP4", 0x4B, '4', 0x73, true},
    {"KP5", 0x4C, '5', 0x8F, false},
    {"KP6", 0x4D, '6', 0x74, true},
    {"KP7", 0x47, '7', 0x77, true},
    {"KP8", 0x48, '8', 0x8D, true},
    {"KP9", 0x49, '9', 0x84, true},
    {"KP.", 0x53, '.', 0x93, true},
}};

}  // namespace

std::optional<KeyWord> translateKeypad(KeypadKey k, Modifiers m) {
  const auto index = static_cast<size_t>(k);
  // Alt is refused first, then Ctrl is tested before Shift, so the order of the tests is the order
  // of precedence. KP7 gives 0/77h with Ctrl, even with Shift held too, '7'/47h with Shift, and
  // 0/47h alone.
  if (index >= kKeypad.size() || m.alt) return std::nullopt;
  const KeypadRow& row = kKeypad[index];
  if (m.ctrl) return KeyWord{0, row.ctrl};
  if (m.shift) return KeyWord{static_cast<uint8_t>(row.digit), row.scan};
  if (!row.cursorKey) return std::nullopt;
  return KeyWord{0, row.scan};
}

// An index past the table gives an empty name; the others are string literals, so the view stays
// valid.
std::string_view keypadName(KeypadKey k) {
  const auto index = static_cast<size_t>(k);
  return index < kKeypad.size() ? kKeypad[index].name : std::string_view{};
}

// Shift maps to the left Shift bit alone, so a program that tests for the right one does not see
// it.
uint8_t shiftFlagBits(Modifiers m) {
  return static_cast<uint8_t>((m.shift ? shift::kLeftShift : 0) | (m.ctrl ? shift::kCtrl : 0) |
                              (m.alt ? shift::kAlt : 0));
}

std::optional<KeyWord> translate(PcKey k, Modifiers m) {
  const auto index = static_cast<size_t>(k);
  if (index >= kRows.size()) return std::nullopt;
  // Has to come before the column is chosen, where Alt would win and give 0/A3h.
  if (k == PcKey::Del && m.ctrl && m.alt) return std::nullopt;
  const Row& row = kRows[index];
  // One column is picked and no other is tried if it is empty. Ctrl+Shift+Left takes the Ctrl
  // column, 73h; Ctrl+Shift+1 gives nothing, though Shift+1 alone is '!'.
  const Combo& c = m.alt ? row.alt : m.ctrl ? row.ctrl : m.shift ? row.shift : row.plain;
  if (!c.exists) return std::nullopt;
  return KeyWord{c.ascii, c.scan};
}

std::optional<std::pair<PcKey, bool>> keyForCharacter(uint8_t c) {
  // The table has 128 entries while c can reach 255, so the size test must come before the
  // indexing. '%' is found as Digit5 with Shift.
  if (c >= kCharacterKeys.size() || !kCharacterKeys[c].exists) return std::nullopt;
  return std::pair{kCharacterKeys[c].key, kCharacterKeys[c].shift};
}

std::string_view keyName(PcKey k) {
  const auto index = static_cast<size_t>(k);
  return index < kRows.size() ? kRows[index].name : std::string_view{};
}

}  // namespace pc
