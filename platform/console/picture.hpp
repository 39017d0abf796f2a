// Picture output of numbers (PRINT USING and LPRINT USING with "#" and
// "." fields). Pure: no machine, no run-time state.
#pragma once

#include <string>
#include <string_view>

namespace console {

// Formats value through picture. The digit field is the first run of "#"
// characters with at most one "." among them (a "." counts as the start of
// the field only when a "#" follows it). The value is rounded to the
// field's decimals, halves away from zero, working on its double-precision
// number text (16 significant digits), so 2.675 rounds as the decimal the
// program wrote. The digits are right-aligned in the field with blanks; a
// "-" before a negative value takes one position; a value below 1 gets a 0
// before the point when the field has room for it. A value that rounds to
// zero prints without a sign.
//
// A value that does not fit the field is printed whole behind "%": the same
// digits with the field's decimals and as many integer positions as it
// needs ("##.##" with 123.456 gives "%123.46").
//
// Characters before the field are printed as they stand, and so are those
// after it up to the next "#" field, where output stops because there is
// no second value for it. A picture without a field prints its text and
// nothing of the value. Infinities and NaN, which the run-time never
// produces, print as "%" and their number text.
std::string formatUsing(std::string_view picture, double value);

}  // namespace console
