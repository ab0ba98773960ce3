// The monitor: reading lines for the list and the log, the reading taken from the
// identification record, polls driven through the timer message with lamps, speed texts
// and the 20-line list, the log file, and the interval dialog's range.
#include "ShippedLanguage.h"

#include "dialogs/CMonitorDialog.h"
#include "dialogs/CMonitorIntervalDialog.h"
#include "framework/ui/CFileDialog.h"
#include "framework/ui/DialogDriver.h"
#include "framework/ui/ScriptedUi.h"
#include "framework/ui/WindowHandle.h"
#include "model/CKVRIdentity.h"
#include "support/FocusMark.h"

#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QImage>
#include <QPalette>
#include <QTimer>

#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Control ids the driver looks up inside the monitor dialog and the interval dialog; each must
// match the id the dialog gives its control, or the lookup finds no control.
constexpr int IDC_LOG_CHOOSE = 2034;
constexpr int IDC_READING_LIST = 2035;
constexpr int IDC_LOG_PATH = 2036;
constexpr int IDC_INTERVAL_BUTTON = 2062;
constexpr int IDC_DEFAULTS_BUTTON = 2072;
constexpr int IDC_INTERVAL = 2108;
constexpr int IDC_SPEED_1 = 2116;
constexpr int IDC_SPEED_2 = 2117;
constexpr int IDC_SPEED_DIFFERENCE = 2118;

// Sets only inputs A and D and output A to 1; input B, input C and output B keep the reading's
// defaults, and the expected lines below print them as 0.
CMonitorReading Reading(std::int32_t speed1, std::int32_t speed2, std::uint32_t case1, std::uint32_t case2,
                        const CTime& time)
{
    CMonitorReading reading;
    reading.inputA = 1;
    reading.inputD = 1;
    reading.outputA = 1;
    reading.speed1 = speed1;
    reading.speed2 = speed2;
    reading.case1 = case1;
    reading.case2 = case2;
    reading.time = time;
    return reading;
}

// Counts each start, stop and query and serves readings from a queue, so a test controls exactly
// what each poll sees. An empty queue makes QueryMonitor return FALSE, which the dialog treats as
// a failed poll.
class ScriptedMonitorDialog : public CMonitorDialog {
public:
    BOOL StartMonitor() override
    {
        ++starts;
        return TRUE;
    }
    void StopMonitor() override { ++stops; }
    BOOL QueryMonitor(CMonitorReading& reading) override
    {
        ++queries;
        // The hook runs before the queue is checked, so a hook that sends another poll makes it
        // arrive while the dialog is still inside its query.
        if (onQuery) onQuery();
        if (readings.empty()) return FALSE;
        reading = readings.front();
        readings.pop_front();
        return TRUE;
    }
    // Sends the poll timer's message at once, so a test drives each poll itself instead of waiting
    // for the QTimer to fire.
    void Poll() { SendMessage(WM_TIMER, kPollTimer); }
    // Reads the window's timer table: 0 means no poll timer is registered, which is how the tests
    // see that the monitor has stopped.
    int TimerInterval() const
    {
        const auto found = m_hWnd->timers.find(kPollTimer);
        return found == m_hWnd->timers.end() ? 0 : found->second.timer->interval();
    }

    int starts = 0;
    int stops = 0;
    int queries = 0;
    std::deque<CMonitorReading> readings;
    std::function<void()> onQuery;
};

class MonitorTest : public ::testing::Test {
protected:
    // Each test gets a folder named after the process id, and TearDown deletes it with everything
    // the test wrote.
    void SetUp() override
    {
        // The expected texts include shipped language strings, so a test cannot run without them.
        ASSERT_TRUE(language.Loaded()) << language.Error();
        folder = fs::temp_directory_path() / ("monitor-" + std::to_string(::getpid()));
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    static std::string FileText(const fs::path& path)
    {
        // Binary mode keeps the "\r\n" endings byte for byte; a file that does not exist reads as
        // an empty string.
        std::ifstream file(path, std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    // The date goes through %x so the expectation follows the running locale, as the formatters
    // do; the time part is the fixture's time written out with zero padding.
    CString Stamp() const { return time.Format("%x") + " 09:05:01"; }

    ShippedLanguage language;
    fs::path folder;
    const CTime time{2024, 11, 30, 9, 5, 1};
};

TEST_F(MonitorTest, ListAndLogLines)
{
    struct Case {
        CMonitorReading reading;
        CString list;
        CString log;
    };
    // Speed 1 = 120 and speed 2 = 100 give "(  20)" in the list but -20 in the log: the list shows
    // the unsigned difference and the log shows speed 2 minus speed 1. A case of 0 prints "-". The
    // list pads speeds to 5 characters and the difference to 4. Only the log line ends with
    // "\r\n".
    const Case cases[] = {
        {Reading(120, 100, 3, 0, time),
         "Inputs: A(1)  B(0)  C(0)  D(1)\tSpeeds: C(  120)\tD(  100)\tDifference(  20)\tOutputs: A(1)  B(0)\tCases(3) / (-)\t" +
             Stamp(),
         "1\t0\t0\t1\t120\t100\t-20\t1\t0\t3\t-\t" + Stamp() + "\r\n"},
        {Reading(-5, 1000, 0, 15, time),
         "Inputs: A(1)  B(0)  C(0)  D(1)\tSpeeds: C(   -5)\tD( 1000)\tDifference(1005)\tOutputs: A(1)  B(0)\tCases(-) / (15)\t" +
             Stamp(),
         "1\t0\t0\t1\t-5\t1000\t1005\t1\t0\t-\t15\t" + Stamp() + "\r\n"},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(CMonitorDialog::FormatListLine(c.reading), c.list);
        EXPECT_STREQ(CMonitorDialog::FormatLogLine(c.reading), c.log);
    }
}

TEST_F(MonitorTest, ReadingComesFromTheIdentificationRecord)
{
    // Every other byte is zero, so input D and output A must come out 0. This shows that the bits
    // set here alone decide the reading.
    std::array<BYTE, CKVRIdentity::kSize> bytes{};
    bytes[25] = 0x4B;         // case 1 = 11, case 2 = 4
    bytes[26] = 0x02 | 0x04;  // output B set, bit 2 ignored
    bytes[27] = 0x05 | 0x10;  // inputs A and C, bit 4 ignored
    bytes[28] = 0x88;         // speed 1 = -120
    bytes[29] = 0xFF;
    bytes[30] = 100;          // speed 2 = 100
    CKVRIdentity identity;
    ASSERT_TRUE(identity.SetData(bytes.data(), bytes.size()));
    CMonitorReading reading;
    // FillReading is static, so the decoding is checked without opening a window.
    CKVRMonitorDialog::FillReading(identity, reading);
    EXPECT_EQ(reading.inputA, 1);
    EXPECT_EQ(reading.inputB, 0);
    EXPECT_EQ(reading.inputC, 1);
    EXPECT_EQ(reading.inputD, 0);
    EXPECT_EQ(reading.outputA, 0);
    EXPECT_EQ(reading.outputB, 1);
    EXPECT_EQ(reading.speed1, -120);
    EXPECT_EQ(reading.speed2, 100);
    EXPECT_EQ(reading.case1, 11u);
    EXPECT_EQ(reading.case2, 4u);
}

TEST_F(MonitorTest, PollsShowLampsSpeedsAndTheLastTwentyReadings)
{
    ScriptedUi ui;
    ScriptedMonitorDialog dialog;
    const fs::path log = folder / "monitor.txt";
    dialog.m_strLogPath = log.string().c_str();
    dialog.m_nInterval = 250;
    // Speed 2 runs from 100 to 124 over 25 readings. That is five more than the list holds, so the
    // five oldest readings must leave it.
    for (int i = 0; i < 25; ++i) dialog.readings.push_back(Reading(120, 100 + i, 0, 0, time));
    ui.QueueModal([&](CWnd& dlg) {
        DialogDriver driver(dlg);
        EXPECT_STREQ(driver.Text(IDOK), "&Start");
        // The interval shows with no space before "ms", while the interval dialog itself shows
        // "500 ms".
        EXPECT_STREQ(driver.Text(IDC_INTERVAL), "250ms");
        EXPECT_STREQ(driver.Text(IDC_SPEED_1), "");
        // The lamps' image list holds three images, one for each state from 0 to 2.
        EXPECT_EQ(dialog.m_lamps[0].GetImageCount(), 3);

        driver.Click(IDOK);
        EXPECT_TRUE(dialog.IsRunning());
        EXPECT_STREQ(driver.Text(IDOK), "&Stop");
        EXPECT_EQ(dialog.TimerInterval(), 250);
        // While the monitor runs, closing, choosing another log and changing the interval are all
        // disabled.
        for (int id : {IDCANCEL, IDC_LOG_CHOOSE, IDC_INTERVAL_BUTTON}) EXPECT_FALSE(driver.IsEnabled(id)) << id;

        // After 25 polls the list keeps readings 6 to 25: item 0 shows speed 105, item 19 shows
        // 124, and the selection follows the newest reading.
        for (int i = 0; i < 25; ++i) dialog.Poll();
        EXPECT_EQ(driver.Count(IDC_READING_LIST), 20);
        EXPECT_EQ(driver.Selection(IDC_READING_LIST), 19);
        EXPECT_NE(driver.ItemText(IDC_READING_LIST, 0).Find("D(  105)"), -1);
        EXPECT_NE(driver.ItemText(IDC_READING_LIST, 19).Find("D(  124)"), -1);
        EXPECT_STREQ(driver.Text(IDC_SPEED_1), "120cm/s");
        EXPECT_STREQ(driver.Text(IDC_SPEED_2), "124cm/s");
        // The speed fields show the last reading: 124 - 120 = 4.
        EXPECT_STREQ(driver.Text(IDC_SPEED_DIFFERENCE), "4cm/s");
        const int lamps[] = {2, 0, 0, 2, 2, 1};
        // Each lamp's state follows the last reading, in which inputs A and D and output A are 1.
        for (int i = 0; i < 6; ++i) EXPECT_EQ(dialog.m_lamps[std::size_t(i)].GetState(), lamps[i]) << i;

        driver.Escape();
        // Escape does not end the dialog while the monitor runs.
        EXPECT_FALSE(dialog.IsEnded());
        // The next poll finds no reading: the monitor stops by itself.
        dialog.Poll();
        EXPECT_FALSE(dialog.IsRunning());
        // With the queue empty, QueryMonitor fails; the dialog stops, drops its timer and enables
        // Cancel again.
        EXPECT_EQ(dialog.TimerInterval(), 0);
        EXPECT_TRUE(driver.IsEnabled(IDCANCEL));
        driver.Click(IDCANCEL);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    // Exactly one StopMonitor call in all: the one from stopping on the failed poll. Closing the
    // dialog afterwards makes no further call.
    EXPECT_EQ(dialog.stops, 1);
    const std::string text = FileText(log);
    // The log begins with shipped text 1165. It then holds all 25 readings, one line each, not
    // just the 20 the list keeps, so the count comes to 26.
    EXPECT_EQ(text.rfind(language.Text(1165).c_str(), 0), 0u);
    std::istringstream lines(text);
    int count = 0;
    for (std::string line; std::getline(lines, line);) ++count;
    EXPECT_EQ(count, 26);
    EXPECT_NE(text.find(std::string("1\t0\t0\t1\t120\t124\t4\t1\t0\t-\t-\t") + Stamp().c_str() + "\r\n"),
              std::string::npos);
    // No message box appeared, so every log write went through.
    EXPECT_TRUE(ui.MessageBoxes().empty());
}

// The dialog opens with the focus on its reading list, empty until the first poll: the
// list shows so with the focus rectangle around its area.
TEST_F(MonitorTest, OpensWithTheFocusMarkOnItsEmptyReadingList)
{
    ScriptedUi ui;
    ScriptedMonitorDialog dialog;
    ui.QueueModal([&](CWnd& dlg) {
        DialogDriver driver(dlg);
        EXPECT_EQ(driver.FocusId(), IDC_READING_LIST);
        EXPECT_EQ(driver.Count(IDC_READING_LIST), 0);
        // Maps the control's handle to its Qt widget; the cast must find a scroll area so that its
        // viewport can be grabbed.
        auto* list = dynamic_cast<QAbstractScrollArea*>(AfxWidgetFromHandle(dlg.GetDlgItem(IDC_READING_LIST)->m_hWnd));
        ASSERT_NE(list, nullptr);
        const QImage image = list->viewport()->grab().toImage();
        // The mark is looked for over the whole viewport, in the palette's text colour.
        EXPECT_TRUE(ShowsFocusMark(image, image.rect(), list->palette().color(QPalette::Text).rgb()));
        driver.Click(IDCANCEL);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

TEST_F(MonitorTest, LogFailureStopsAndNestedPollsAreDropped)
{
    ScriptedUi ui;
    ScriptedMonitorDialog dialog;
    // The "missing" folder is never created, so the log file cannot be made.
    dialog.m_strLogPath = (folder / "missing" / "monitor.txt").string().c_str();
    dialog.readings = {Reading(1, 2, 1, 1, time), Reading(1, 2, 1, 1, time)};
    // The hook sends a second poll from inside the query. If the dialog did not drop it, queries
    // would pass 1 and the second reading would be taken.
    dialog.onQuery = [&] { dialog.Poll(); };
    ui.QueueModal([&](CWnd& dlg) {
        DialogDriver driver(dlg);
        driver.Click(IDOK);
        EXPECT_TRUE(dialog.IsRunning());
        // The start reports the unusable file with a message box but still runs.
        ASSERT_EQ(ui.MessageBoxes().size(), 1u); // the file cannot be made; no heading
        // This one poll queries once and adds its reading to the list. Writing the reading to the
        // log fails, which shows a second box and stops the monitor.
        dialog.Poll();
        EXPECT_EQ(dialog.queries, 1);
        EXPECT_FALSE(dialog.IsRunning());
        EXPECT_EQ(ui.MessageBoxes().size(), 2u);
        EXPECT_EQ(driver.Count(IDC_READING_LIST), 1);
        driver.Click(IDCANCEL);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

TEST_F(MonitorTest, IntervalDialogRangeAndDefaults)
{
    struct Case {
        const char* text;
        bool accepted;
        int value;
    };
    // The range runs from 100 to 5000 ms: 99 and 5001 are refused, and both bounds are accepted.
    // An "ms" suffix may come with or without a space.
    for (const Case& c : {Case{"99", false, 0}, Case{"5001 ms", false, 0}, Case{"100", true, 100},
                          Case{"5000ms", true, 5000}}) {
        ScriptedUi ui;
        ScriptedMonitorDialog dialog;
        // The interval button opens the second queued modal, which runs inside this Click; by the
        // time Click returns, the interval dialog is closed.
        ui.QueueModal([&](CWnd& dlg) {
            DialogDriver driver(dlg);
            driver.Click(IDC_INTERVAL_BUTTON);
            if (c.accepted) {
                EXPECT_STREQ(driver.Text(IDC_INTERVAL), std::to_string(c.value).append("ms").c_str());
            }
            driver.Click(IDCANCEL);
        });
        ui.QueueModal([&](CWnd& dlg) {
            DialogDriver driver(dlg);
            // A new monitor dialog starts at 500 ms.
            EXPECT_STREQ(driver.Text(IDC_INTERVAL), "500 ms");
            driver.SetText(IDC_INTERVAL, c.text);
            driver.Ok();
            // A refused value shows a box and leaves the dialog open; Cancel then closes it and
            // keeps 500.
            if (!c.accepted) driver.Cancel();
        });
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        EXPECT_EQ(dialog.m_nInterval, c.accepted ? c.value : 500) << c.text;
        EXPECT_EQ(ui.MessageBoxes().size(), c.accepted ? 0u : 1u) << c.text;
    }

    ScriptedUi ui;
    CMonitorIntervalDialog dialog;
    dialog.m_nInterval = 2000;
    ui.QueueModal([&](CWnd& dlg) {
        DialogDriver driver(dlg);
        // Defaults resets the 2000 set above to 500, which OK then stores.
        driver.Click(IDC_DEFAULTS_BUTTON);
        EXPECT_STREQ(driver.Text(IDC_INTERVAL), "500 ms");
        driver.Ok();
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.m_nInterval, 500);
}

TEST_F(MonitorTest, LogFileChoice)
{
    ScriptedUi ui;
    ScriptedMonitorDialog dialog;
    const CString chosen = (folder / "chosen.txt").string().c_str();
    ui.QueueModal([&](CWnd& dlg) {
        DialogDriver driver(dlg);
        // With no log path set, the field shows shipped text 1162.
        EXPECT_STREQ(driver.Text(IDC_LOG_PATH), language.Text(1162));
        // Opens the file dialog, the second queued modal; its choice lands in the path field.
        driver.Click(IDC_LOG_CHOOSE);
        EXPECT_STREQ(driver.Text(IDC_LOG_PATH), chosen);
        driver.Click(IDCANCEL);
    });
    ui.QueueModal([&](CWnd& dlg) {
        auto& files = static_cast<CFileDialog&>(dlg);
        // The flags are compared as a raw value.
        EXPECT_EQ(files.m_ofn.Flags, 0x80Eu);
        EXPECT_STREQ(files.GetDefExt(), "txt");
        files.ChooseFile(chosen.c_str());
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    // The chosen path stays in the member even though the dialog closes with Cancel.
    EXPECT_STREQ(dialog.m_strLogPath, chosen);
}

// The reading list reads as columns: every field of the widest lines ends at least a
// character before the next tab stop, and a whole line fits the list without scrolling.
TEST_F(MonitorTest, ReadingListShowsEachFieldInItsOwnColumn)
{
    ScriptedUi ui;
    ScriptedMonitorDialog dialog;
    ui.QueueModal([&](CWnd& dlg) {
        CExtentListBox& list = dialog.m_listReadings;
        const std::vector<int>& stops = list.GetTabStopPixels();
        // The widest lines the formatter can produce, so checking them covers the narrower ones.
        const std::vector<CString> lines = CMonitorDialog::WidestListLines();
        ASSERT_FALSE(lines.empty());
        for (const CString& line : lines) {
            const std::vector<int> fields = list.MeasureFields(line);
            // A line has one more field than there are tab stops: the text before the first stop,
            // the text between stops and the text after the last stop.
            ASSERT_EQ(stops.size() + 1, fields.size()) << line.c_str();
            int start = 0;
            for (std::size_t i = 0; i < stops.size(); ++i) {
                // Each field starts at the previous stop, or at 0 for the first field, and must
                // end at least 4 pixels before the next stop.
                EXPECT_GE(stops[i] - (start + fields[i]), 4) << "field " << i << " of " << line.c_str();
                start = stops[i];
            }
            // The added lines give the list the horizontal extent that is compared below.
            list.AddString(line.c_str());
        }
        CRect client;
        list.GetClientRect(&client);
        EXPECT_LE(list.GetExtent(), client.Width()) << "a reading runs out of sight";
        DialogDriver(dlg).Click(IDCANCEL);
    });
    // The result is not checked here; the expectations inside the script carry the test.
    dialog.DoModal();
}

} // namespace
