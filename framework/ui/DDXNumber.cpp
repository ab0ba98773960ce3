/*
 * Implements the locale-independent number parsing and formatting declared in DDXNumber.h. Every
 * integer parser goes through ParseInteger, which trims blanks and tabs, reads a sign and digits,
 * parses the magnitude as unsigned 64-bit and checks it against the caller's bounds; the typed
 * wrappers then narrow the result. Reals go through ConvertDecimalReal, and floats add a magnitude
 * check. Formatting uses std::to_chars in general form.
 */
#include "framework/ui/DDXNumber.h"

#include "framework/core/DecimalText.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>

namespace {

bool IsBlank(char ch) { return ch == ' ' || ch == '\t'; }

std::string_view TrimBlanks(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

// One optional sign, then the digits; false when no digits follow or text remains.
bool ParseInteger(const char* text, bool allowMinus, std::int64_t low, std::int64_t high, std::int64_t& value)
{
    const std::string_view trimmed = TrimBlanks(text ? text : "");
    if (trimmed.empty()) return false;
    const char first = trimmed.front();
    bool negative = false;
    std::string_view digits = trimmed;
    if (first == '+' || first == '-') {
        negative = first == '-';
        digits.remove_prefix(1);
    }
    if (negative && !allowMinus) return false;
    // A digit must follow the sign directly, so "+", "- 5" and "-x" fail.
    if (digits.empty() || digits.front() < '0' || digits.front() > '9') return false;

    std::uint64_t magnitude = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
    // Any character left over, as in "12a" or "1 2", fails, and so does a magnitude beyond 64
    // bits.
    if (error != std::errc() || end != digits.data() + digits.size()) return false;
    // The cap keeps the negation below in range, so "-9223372036854775808" is refused; the 32- and
    // 16-bit bounds lie well inside it.
    if (magnitude > std::uint64_t(std::numeric_limits<std::int64_t>::max())) return false;
    const std::int64_t signedValue = negative ? -std::int64_t(magnitude) : std::int64_t(magnitude);
    if (signedValue < low || signedValue > high) return false;
    // "+0" and "-0" give zero with a first character other than '0' and are refused; "00" is
    // accepted.
    if (signedValue == 0 && first != '0') return false;
    value = signedValue;
    return true;
}

} // namespace

bool ParseDialogInt32(const char* text, std::int32_t& value)
{
    std::int64_t parsed = 0;
    if (!ParseInteger(text, true, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max(), parsed))
        return false;
    value = std::int32_t(parsed);
    return true;
}

bool ParseDialogUInt32(const char* text, std::uint32_t& value)
{
    std::int64_t parsed = 0;
    // The minus sign is refused outright, so "-0" fails before the range check.
    if (!ParseInteger(text, false, 0, std::numeric_limits<std::uint32_t>::max(), parsed)) return false;
    value = std::uint32_t(parsed);
    return true;
}

bool ParseDialogInt16(const char* text, std::int16_t& value)
{
    std::int64_t parsed = 0;
    if (!ParseInteger(text, true, std::numeric_limits<std::int16_t>::min(), std::numeric_limits<std::int16_t>::max(), parsed))
        return false;
    value = std::int16_t(parsed);
    return true;
}

bool ParseDialogReal(const char* text, double& value)
{
    const std::string_view trimmed = TrimBlanks(text ? text : "");
    double parsed = 0;
    if (!ConvertDecimalReal(trimmed, parsed)) return false;
    // A zero must start with '0', so ".0" and "-0.0" fail while "0,0" passes.
    if (parsed == 0 && trimmed.front() != '0') return false;
    value = parsed;
    return true;
}

bool ParseDialogFloat(const char* text, float& value)
{
    double parsed = 0;
    // Values beyond the float range, such as 1e39, are refused instead of becoming infinity.
    if (!ParseDialogReal(text, parsed) || std::fabs(parsed) > double(std::numeric_limits<float>::max())) return false;
    value = float(parsed);
    return true;
}

CString FormatDialogReal(double value, int significantDigits)
{
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, significantDigits);
    // When the 64-character buffer is too small, the result is an empty string.
    if (error != std::errc()) return CString();
    return CString(buffer, int(end - buffer));
}
