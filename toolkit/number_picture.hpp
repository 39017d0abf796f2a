// Formatting a number text with a picture such as "$$#####,.##".
#pragma once

#include <string>
#include <string_view>

namespace toolkit {

// Overwrites `picture` with `numberText` formatted by it; the result has
// the picture's length. The number text is the run-time's number form: a
// sign character first ("-" for negative numbers, anything else, normally a
// blank, for the others), digits with at most one ".", and optionally an
// exponent (a letter from "D" up, a sign, two digits).
//
// The picture: optionally "+" first (show "+" for numbers that are not
// negative); then optionally "$$" (a dollar sign before the number), "**"
// (fill with asterisks instead of blanks) or "**$" (both); then "#" digit
// positions, "," (thousands separators when the picture has exactly one
// comma) and "." (the decimal point). A picture with any other character,
// or with a single "$" or "*" where a pair belongs, comes back unchanged.
//
// The decimals are cut to the picture's and rounded half up on the first
// digit dropped, exactly, on the decimal digits; the number is
// right-aligned and filled on the left; a number too long for the picture
// gets "%" in the first position, the rest of it dropped.
void FormatNumber(std::string_view numberText, std::string& picture);

}  // namespace toolkit
