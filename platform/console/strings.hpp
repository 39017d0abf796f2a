// The run-time's string functions on byte strings (code page 437 bytes in
// a std::string). Positions count from 1, as in the programs. Counts beyond
// the string are clamped to it; a negative count, a start below 1 and a
// character code outside 0..255 stop the program with "Illegal function
// call", as the run-time did.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace console {

// The longest string the run-time can make; STRING$ and SPACE$ refuse
// longer ones ("Illegal function call") rather than exhausting memory.
inline constexpr int kMaxStringLength = 32'767;

// LEFT$: the first n bytes (all of s when n is larger).
std::string left(std::string_view s, int n);
// RIGHT$: the last n bytes (all of s when n is larger).
std::string right(std::string_view s, int n);
// MID$(s, start): from byte `start` to the end; empty when start is past
// the end.
std::string mid(std::string_view s, int start);
// MID$(s, start, len): at most len bytes from byte `start`.
std::string mid(std::string_view s, int start, int len);

// The MID$ statement: overwrites target from byte `start` with the bytes of
// source, at most len of them and never past the end of target, so the
// length of target never changes. start must lie inside target ("Illegal
// function call" otherwise, also for len < 0).
void midAssign(std::string& target, int start, int len, std::string_view source);
// The MID$ statement without a length: as many bytes of source as fit.
void midAssign(std::string& target, int start, std::string_view source);

// INSTR: the position of the first occurrence of pattern in s at or after
// byte `start`, 0 when there is none. An empty pattern is found at start
// when start <= len(s) + 1.
int instr(int start, std::string_view s, std::string_view pattern);
int instr(std::string_view s, std::string_view pattern);

// UCASE$ and LCASE$: ASCII letters only; other bytes are kept.
std::string upper(std::string_view s);
std::string lower(std::string_view s);
// LTRIM$ and RTRIM$: leading or trailing blanks (code 32 only) removed.
std::string ltrim(std::string_view s);
std::string rtrim(std::string_view s);

// CHR$: the one-byte string of code 0..255.
std::string chr(int code);
// ASC: the code of the first byte, 0..255. "Illegal function call" for an
// empty string.
int asc(std::string_view s);
// STRING$(n, code) and STRING$(n, s): n copies of a byte, given by its code
// or as the first byte of s (s must not be empty). n may be 0..32767.
std::string repeat(int n, int code);
std::string repeat(int n, std::string_view s);
// SPACE$: n blanks, n 0..32767.
std::string spaces(int n);

// String comparison as the run-time did it: byte by byte as unsigned codes;
// a string that is a prefix of the other is the smaller. Returns -1, 0 or 1.
int compare(std::string_view a, std::string_view b);

}  // namespace console
