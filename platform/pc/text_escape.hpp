// Outside input quoted in a message (a file name, a key script, an option's
// value) must not drive the terminal the message is shown on: its control
// characters are shown escaped.
#pragma once

#include <string>
#include <string_view>

namespace pc {

// `text` with every control character escaped as \xNN (two lowercase hex
// digits): C0 (00h-1Fh), DEL (7Fh) and C1 (U+0080-U+009F, whose code is
// shown, as \x9b for U+009B). A byte that is not part of well-formed UTF-8
// is shown as \xNN too, since a terminal may take a lone 9Bh for a control.
// Everything else is kept as it is.
std::string escapeControls(std::string_view text);

}  // namespace pc
