/*
 * Tests that numbers are written with a point whatever the process's numeric locale, and that a
 * point or a comma is read as the decimal point. CommaNumericLocale switches LC_NUMERIC to a comma
 * locale for one test's scope and puts the previous one back when it goes.
 */
#include "framework/core/DecimalText.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace {

// The process's numbers in a comma locale, as a desktop application object would set them.
class CommaNumericLocale {
public:
    // setlocale's returned text may be overwritten by the next call, so its name is copied into a
    // string first.
    CommaNumericLocale() : m_previous(std::setlocale(LC_NUMERIC, nullptr))
    {
        // False when the locale is not installed; the previous one then stays in force.
        m_active = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    }
    ~CommaNumericLocale() { std::setlocale(LC_NUMERIC, m_previous.c_str()); }
    CommaNumericLocale(const CommaNumericLocale&) = delete;
    CommaNumericLocale& operator=(const CommaNumericLocale&) = delete;

    bool Active() const { return m_active; }

private:
    std::string m_previous;
    bool m_active = false;
};

TEST(DecimalText, ShowsAPointAndNoSignOnZeroUnderACommaLocale)
{
    const CommaNumericLocale comma;
    ASSERT_TRUE(comma.Active()) << "de_DE.UTF-8 is missing; scripts/install-deps.sh generates it";
    struct Case {
        double value;
        int decimals, width;
        const char* text;
    };
    // A value that rounds to zero loses its sign: -0.049 to one decimal gives "0.0", but -0.051
    // gives "-0.1". A width pads on the left ("  0.0") and never cuts a longer text ("-300.0").
    const Case cases[] = {
        {12.5, 2, 0, "12.50"},     {-0.0, 1, 0, "0.0"},      {-0.049, 1, 0, "0.0"},  {-0.051, 1, 0, "-0.1"},
        {-1e-9, 2, 0, "0.00"},     {-0.4, 0, 0, "0"},        {-0.6, 0, 0, "-1"},     {-2.6e-5, 1, 5, "  0.0"},
        {-300.0, 1, 5, "-300.0"},  {200.0, 1, 5, "200.0"},   {90.0, 1, 3, "90.0"},   {1968.5039, 2, 0, "1968.50"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(FormatDecimal(c.value, c.decimals, c.width), c.text) << c.value << " " << c.decimals;
}

TEST(DecimalText, ReadsAPointOrACommaAsTheDecimalPoint)
{
    struct Case {
        const char* text;
        std::size_t length; // of the number at the start; 0: none
        bool whole;         // the text is one number
        double value;
    };
    // Length counts only the number at the start: "1,5,0" stops at the second comma, and "1e" at
    // the "1" since its exponent has no digits. "1e999" measures 5 yet is not converted.
    const Case cases[] = {
        {"1.5", 3, true, 1.5},      {"1,5", 3, true, 1.5},     {"-3,25e1", 7, true, -32.5}, {"+.5", 3, true, 0.5},
        {",5", 2, true, 0.5},       {"5,", 2, true, 5.0},      {"12 cm", 2, false, 0},     {"1,5 cm", 3, false, 0},
        {"1,5,0", 3, false, 0},     {"1.5,0", 3, false, 0},    {"1e", 1, false, 0},        {",", 0, false, 0},
        {"-", 0, false, 0},         {"inf", 0, false, 0},      {"nan", 0, false, 0},       {"1e999", 5, false, 0},
        {"", 0, false, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DecimalRealLength(c.text), c.length) << c.text;
        // 99 shows that a failed conversion leaves the value as it was.
        double value = 99;
        EXPECT_EQ(ConvertDecimalReal(c.text, value), c.whole) << c.text;
        EXPECT_EQ(value, c.whole ? c.value : 99) << c.text;
    }
}

} // namespace
