#pragma once
// Decimal numbers in texts: shown with a point under every locale, read with a point or
// a comma (users of comma locales type one).
#include "framework/core/CString.h"

#include <cstddef>
#include <string_view>

// "%*.*f" of the value (right-aligned in width characters, none when 0), with a point.
// A value that shows as zero shows without a sign: "0.0", never "-0.0".
CString FormatDecimal(double value, int decimals, int width = 0);

// The length of the decimal real at the start of text: an optional sign, digits with at
// most one point or comma among them, an optional exponent; 0 when text starts with none.
// Special forms (nan, inf, hexadecimal) are no number.
std::size_t DecimalRealLength(std::string_view text);

// The value of number, which must be one whole decimal real as DecimalRealLength reads it
// and a finite double.
bool ConvertDecimalReal(std::string_view number, double& value);
