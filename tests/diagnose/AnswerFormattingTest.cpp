// The readable texts of the longer device answers, with marker language texts and
// driver texts "T<class>:<code>".
#include "diagnose/internal/AnswerFormatting.h"
#include "diagnose/DiagnoseFixture.h"
#include "diagnose/internal/DiagnoseTexts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

// Markers whose second number is 1 are shown with their value, e.g. "<555 5>"; those with 0 appear
// bare, e.g. "<562>".
const std::string kMarkers = DiagnoseTexts::MarkerScript(
    {{546, 0}, {555, 1}, {562, 0}, {563, 0}, {564, 0}, {565, 0}, {566, 0}, {543, 1}, {1557, 0}, {1605, 0}});

std::size_t Count(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    // The search moves on by one character, so overlapping matches are counted too.
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

class AnswerFormatting : public ::testing::Test {
protected:
    DiagnoseTexts texts{kMarkers};
    FakeLine line;
    SensorAnswer answer;
};

TEST_F(AnswerFormatting, ErrorListTakesOneMoreEntryPerTwoLengthUnitsAboveThree)
{
    struct Case {
        WORD length;
        std::string text;
    };
    answer.SetByte(10, 2);
    answer.SetByte(11, 7);
    answer.SetByte(12, 3);
    answer.SetByte(13, 41);
    // Each entry is a byte pair: the first goes to T3 and the second gives the ERR number and T4
    // (ZOK) or T55 (KVR); length 3 yields one entry, 4 and 5 yield two.
    for (const Case& c : {Case{3, "\n(ERR07) T3:2T4:7"}, Case{4, "\n(ERR07) T3:2T4:7\n(ERR41) T3:3T4:41"},
                          Case{5, "\n(ERR07) T3:2T4:7\n(ERR41) T3:3T4:41"}}) {
        answer.SetWord(AnswerOffset::DataLength, c.length);
        // The list replaces the text instead of appending, unlike the error ring below, which
        // keeps "head".
        std::string text = "replaced";
        FormatErrorList(text, answer.Bytes(), kFamilyZOK, line);
        EXPECT_EQ(text, c.text) << "length " << c.length;
    }
    answer.SetWord(AnswerOffset::DataLength, 3);
    std::string kvr;
    FormatErrorList(kvr, answer.Bytes(), kFamilyKVR, line);
    EXPECT_EQ(kvr, "\n(ERR07) T3:2T55:7");
}

TEST_F(AnswerFormatting, ErrorListLengthFromTheWireStaysInsideTheRecord)
{
    answer.SetWord(AnswerOffset::DataLength, 0xFFFF);
    std::string text;
    FormatErrorList(text, answer.Bytes(), kFamilyZOK, line);
    // A length of 0xFFFF is cut to the two-byte entries that fit after offset 10.
    EXPECT_EQ(Count(text, "(ERR"), (kAnswerRecordSize - 10) / 2);
}

TEST_F(AnswerFormatting, ErrorRingStartsAtTheDeviceIndexAndSkipsLeadingEmptyEntries)
{
    std::string empty = "head";
    FormatErrorRing(empty, answer.Bytes(), kFamilyZOK, line);
    // With no entry set, the ring's text is the bare marker 546 and the old text is gone.
    EXPECT_EQ(empty, "<546>");

    // Index 3: the walk starts at position 8; the entry at position 10 is the first taken.
    answer.SetWord(14, 3);
    answer.SetByte(10 + 14, 5);
    answer.SetByte(10 + 15, 12);
    // The entry's operating-time counter, low word first; 2160000 ticks in mode 1 come out as 1
    // day.
    SetRecordWord(answer.Bytes(), 2 * 10 + 52, WORD(2160000 & 0xFFFF));
    SetRecordWord(answer.Bytes(), 2 * 10 + 54, WORD(2160000 >> 16));
    std::string text = "head";
    FormatErrorRing(text, answer.Bytes(), kFamilyZOK, line);
    EXPECT_EQ(text.rfind("head\n(ERR12) T3:5T4:12 1 d 0 h 0 m 0 s", 0), 0u) << text;
    EXPECT_EQ(Count(text, "(ERR"), 19u) << "from position 10 up to 40, then 2 to 6";

    // An index far beyond the ring is taken modulo its 20 entries.
    answer.SetWord(14, 60003);
    std::string wrapped = "head";
    FormatErrorRing(wrapped, answer.Bytes(), kFamilyKVR, line);
    EXPECT_EQ(wrapped.rfind("head\n(ERR12) T3:5T55:12", 0), 0u) << wrapped;
}

TEST(OperatingTime, SplitsTheCounterByTheFamilysTicks)
{
    struct Case {
        DWORD counter;
        int mode;
        OperatingTime time;
    };
    // In mode 1 a second is 25 ticks, a minute 1500, an hour 90000 and a day 2160000; the third
    // case adds 24 leftover ticks, too few for a fifth second, while 1445 mode-0 ticks show as 60
    // seconds.
    for (const Case& c : {Case{2160000, 1, {1, 0, 0, 0}}, Case{2081928, 0, {1, 0, 0, 0}},
                          Case{2160000 + 90000 * 2 + 1500 * 3 + 25 * 4 + 24, 1, {1, 2, 3, 4}},
                          Case{1445, 0, {0, 0, 0, 60}}}) {
        const OperatingTime t = SplitOperatingTime(c.counter, c.mode);
        EXPECT_EQ(t.days, c.time.days) << c.counter;
        EXPECT_EQ(t.hours, c.time.hours) << c.counter;
        EXPECT_EQ(t.minutes, c.time.minutes) << c.counter;
        EXPECT_EQ(t.seconds, c.time.seconds) << c.counter << ": a KVR minute has 1446 ticks";
    }
}

TEST(VersionNumber, TakesTheDigitsOfTheFirstEightCharacters)
{
    // The digits are split into two numbers, the first in the high 16 bits: "03.12" gives 3 and 12
    // (0xC); a leading "V" or a missing dot changes nothing, and a digit after the eighth
    // character is not read.
    EXPECT_EQ(DeviceVersionNumber("03.12"), 0x3000Cu);
    EXPECT_EQ(DeviceVersionNumber("V03.20"), 0x30014u);
    EXPECT_EQ(DeviceVersionNumber("0305"), 0x30005u);
    EXPECT_EQ(DeviceVersionNumber("abcdefgh9"), 0u);
    EXPECT_EQ(DeviceVersionNumber(""), 0u);
}

TEST_F(AnswerFormatting, ValueTableFlagsEachValueAndBreaksAfterEveryEighth)
{
    answer.SetWord(10, 17);
    for (int i = 0; i < 17; ++i)
        answer.SetWord(12 + 2 * std::size_t(i), WORD(100 + i));
    // Bit 0x8000 shows as 562, 0x4000 as 563 and 0x2000 as 564, all ahead of the value in the low
    // bits.
    answer.SetWord(12, 0x8000 | 0x4000 | 5);
    answer.SetWord(14, 0x2000 | 7);
    std::string text;
    FormatValueTable(text, answer.Bytes());
    EXPECT_EQ(text.rfind("<562><563><555 5><564><555 7>   <555 102>", 0), 0u) << text;
    EXPECT_EQ(Count(text, "\n"), 2u);
    EXPECT_EQ(text.substr(text.size() - 13), "\n   <555 116>") << "the last short line has no break";

    std::string segments;
    FormatSegmentTable(segments, answer.Bytes());
    // The segment table marks only the top bit, as 565; the second value keeps its 0x2000 bit yet
    // shows no marker.
    EXPECT_EQ(segments.rfind("<565><555 5>   <555 7>", 0), 0u) << segments;
}

TEST_F(AnswerFormatting, CountsFromTheWireStayInsideTheRecord)
{
    // Each table reads its count from its own offset, and the starts at 12, 16 and 13 decide how
    // many words fit.
    answer.SetWord(10, 0xFFFF);
    answer.SetWord(11, 0xFFFF);
    answer.SetWord(14, 0xFFFF);
    std::string values;
    FormatValueTable(values, answer.Bytes());
    EXPECT_EQ(Count(values, "<555"), (kAnswerRecordSize - 12) / 2);
    std::string partial;
    FormatPartialValues(partial, answer.Bytes());
    EXPECT_EQ(Count(partial, "<555"), (kAnswerRecordSize - 16) / 2);
    std::string averaged;
    FormatAveragedValues(averaged, answer.Bytes());
    EXPECT_EQ(Count(averaged, "<555"), (kAnswerRecordSize - 13) / 2);

    SensorAnswer contour;
    contour.SetByte(19, 2);
    contour.SetWord(27, 400);
    std::string field;
    FormatFieldContour(field, contour.Bytes());
    EXPECT_EQ(Count(field, "<543"), (kAnswerRecordSize - 29) / 2);
    contour.SetByte(19, 4);
    field.clear();
    FormatFieldContour(field, contour.Bytes());
    // With byte 19 at 4, the count of 400 yields 361 points.
    EXPECT_EQ(Count(field, "<543"), 361u);
}

TEST_F(AnswerFormatting, BarChartLineHasPolarAndCartesianColumns)
{
    answer.SetWord(10, 361);
    // Index i is drawn at i/2 degrees: 180 gives 90.0 with x 0.0 and y 200.0, and 360 gives 180.0
    // with x -300.0; the flags print as letters.
    answer.SetWord(12 + 2 * 180, 0x8000 | 0x2000 | 200);
    answer.SetWord(12 + 2 * 360, 0x4000 | 300);
    std::string text;
    FormatBarChart(text, answer.Bytes());
    EXPECT_EQ(text.rfind("<1605>\n  0        0.0          0          0.0         0.0   \n", 0), 0u) << text;
    // cos 90° and sin 180° in single precision are a hair below zero: no "-0.0".
    EXPECT_NE(text.find("\n180        90.0        200          0.0       200.0   BLSF\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\n360        180.0        300        -300.0         0.0   WF\n"), std::string::npos) << text;
}

TEST_F(AnswerFormatting, StatusReportsListTheFamilysItems)
{
    const char version[] = "03.06";
    // The version is read from offset 9 and the name from offset 19.
    std::copy(version, version + 5, answer.data() + 9);
    const char name[] = "DEVICE1";
    std::copy(name, name + 7, answer.data() + 19);
    answer.SetByte(29, 1);
    answer.SetByte(39, 1);
    std::string zok;
    FormatStatusReport(zok, answer.Bytes(), kFamilyZOK, line);
    EXPECT_EQ(zok.rfind("V=03.06 N=DEVICE1\n<1557>\nT1:0\n<1557>\nT6:1T22:0\nT20:0\n", 0), 0u) << zok;
    EXPECT_NE(zok.find("T2:0\nT30:1\nT28:0\nT29:0\n<1557>\nT3:0\n"), std::string::npos) << "3.06 has the extra items";

    std::copy(version, version + 5, answer.data() + 9);
    // Offset 13 holds the version's last digit, so "03.06" becomes "03.05".
    answer.SetByte(13, '5');
    std::string old;
    FormatStatusReport(old, answer.Bytes(), kFamilyZOK, line);
    EXPECT_EQ(old.find("T30:"), std::string::npos) << "3.05 has none";

    answer.SetWord(37, WORD(-20));
    std::string kvr;
    FormatStatusReport(kvr, answer.Bytes(), kFamilyKVR, line);
    // The word -20 is sent as 65516 and printed unsigned.
    EXPECT_NE(kvr.find("T59:65516\n"), std::string::npos) << "the speed word goes to its text class as sent";
    EXPECT_EQ(kvr.substr(kvr.size() - 6), "T63:0\n");
}

TEST(DiagnoseTextFormats, DriverFormatsAreAppliedOnlyWhenTheirConversionsMatch)
{
    EXPECT_STREQ(FormatDiagnoseText("%u days, %u h", {1u, 2u}), "1 days, 2 h");
    EXPECT_STREQ(FormatDiagnoseText("Version %s, name %-4s|", {"1.0", "AB"}), "Version 1.0, name AB  |");
    EXPECT_STREQ(FormatDiagnoseText("%s %s %s", {"a", "b"}), "a b") << "a missing argument is never read";
    EXPECT_STREQ(FormatDiagnoseText("%n%s", {"a"}), "a") << "unknown conversions are not passed on";
    EXPECT_STREQ(FormatDiagnoseText("%u", {"text"}), "text") << "a text for a number";
    EXPECT_STREQ(FormatDiagnoseText("100%% %u", {5u}), "100% 5");
    const std::string longText(3000, 'x');
    // The result holds at most kDiagnoseTextSize - 1 characters, so a 3000-character argument is
    // cut.
    EXPECT_EQ(std::string(FormatDiagnoseText("%s", {longText})).size(), std::size_t(kDiagnoseTextSize - 1));
}

} // namespace
