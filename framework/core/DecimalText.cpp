/*
 * Formats doubles as fixed-point text, and measures and parses decimal reals that accept either
 * '.' or ',' as the point. DecimalRealLength gives the length of the number at the start of a
 * text. ConvertDecimalReal accepts a text only if the whole of it is such a number. It then drops
 * a leading '+' and turns ',' into '.' before from_chars parses it.
 */
#include "framework/core/DecimalText.h"

#include <charconv>
#include <cmath>
#include <string>

namespace {

bool IsDigit(char ch) { return ch >= '0' && ch <= '9'; }
bool IsSign(char ch) { return ch == '+' || ch == '-'; }
bool IsDecimalPoint(char ch) { return ch == '.' || ch == ','; }

std::size_t DigitsLength(std::string_view text, std::size_t from)
{
    std::size_t i = from;
    while (i < text.size() && IsDigit(text[i])) ++i;
    return i - from;
}

// An exponent counts only with its digits: "1e" is the number 1 followed by "e".
std::size_t ExponentLength(std::string_view text, std::size_t at)
{
    if (at >= text.size() || (text[at] != 'e' && text[at] != 'E')) return 0;
    const std::size_t sign = at + 1 < text.size() && IsSign(text[at + 1]) ? 1 : 0;
    const std::size_t digits = DigitsLength(text, at + 1 + sign);
    return digits == 0 ? 0 : 1 + sign + digits;
}

// True when only zeros and points are left, as in "0.00".
bool ShowsAsZero(std::string_view digits) { return digits.find_first_not_of("0.") == std::string_view::npos; }

} // namespace

CString FormatDecimal(double value, int decimals, int width)
{
    if (decimals < 0) decimals = 6; // as printf takes a negative precision
    // Room for the 309 integer digits of the largest double, its sign, point and decimals.
    std::string text(std::size_t(320 + decimals), '\0');
    const auto [end, error] = std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed, decimals);
    if (error != std::errc()) return CString();
    text.resize(std::size_t(end - text.data()));
    // Example: -0.001 with 2 decimals gives "-0.00", which becomes "0.00".
    if (text.starts_with('-') && ShowsAsZero(std::string_view(text).substr(1))) text.erase(0, 1);
    // Pads on the left: width 6 turns "3.14" into "  3.14". A narrower width leaves the text as it
    // is.
    if (width > 0 && text.size() < std::size_t(width)) text.insert(0, std::size_t(width) - text.size(), ' ');
    return CString(std::move(text));
}

std::size_t DecimalRealLength(std::string_view text)
{
    // Example: "-12,5e3x" gives 1 for the sign and 2 digits, so i is 3. The comma and 1 fraction
    // digit bring i to 5, and "e3" adds 2, so the result is 7 and "x" is left out.
    std::size_t i = !text.empty() && IsSign(text.front()) ? 1 : 0;
    std::size_t digits = DigitsLength(text, i);
    i += digits;
    if (i < text.size() && IsDecimalPoint(text[i])) {
        const std::size_t fraction = DigitsLength(text, i + 1);
        // A lone point after the digits still ends the number ("12." is 12).
        if (digits > 0 || fraction > 0) i += 1 + fraction;
        // ".5" counts as a number, with no integer digits and one fraction digit. A lone "." has
        // no digits and gives 0.
        digits += fraction;
    }
    if (digits == 0) return 0;
    return i + ExponentLength(text, i);
}

bool ConvertDecimalReal(std::string_view number, double& value)
{
    if (number.empty() || DecimalRealLength(number) != number.size()) return false;
    // from_chars accepts neither a leading '+' nor ',' as the point.
    std::string text(number.starts_with('+') ? number.substr(1) : number);
    for (char& ch : text)
        if (ch == ',') ch = '.';
    double parsed = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    // Out-of-range or non-finite results fail, and value is left unchanged on any failure.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(parsed)) return false;
    value = parsed;
    return true;
}
