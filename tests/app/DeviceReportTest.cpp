// The device reports: the print objects of both families for each print kind against
// golden lists, the field description, the page layout, the diagram scale, and whole
// reports printed to PDF and read back page by page.
#include "tests/framework/ui/PdfText.h"
#include "tests/framework/ui/ScreenshotFolder.h"
#include "app/CDeviceReport.h"
#include "app/CFieldDiagram.h"
#include "app/CGraphObject.h"
#include "app/CKVRReport.h"
#include "app/CReportPrinter.h"
#include "app/CSubTitle1Object.h"
#include "app/CSubTitle2Object.h"
#include "app/CTableObject.h"
#include "app/CTextObject.h"
#include "app/CTitleObject.h"
#include "app/CZOKReport.h"
#include "PrintTestSupport.h"
#include "framework/core/CArchive.h"
#include "framework/core/CFile.h"
#include "framework/gdi/GdiDevice.h"
#include "framework/ui/CPrintDialog.h"
#include "framework/ui/CPrintingDialog.h"
#include "framework/ui/ScriptedUi.h"
#include "framework/ui/WindowHandle.h"
#include "model/ArchiveOwnership.h"
#include "model/CArcShelter.h"
#include "model/CPolyShelter.h"
#include "model/CRectShelter.h"
#include "model/CScan.h"
#include "support/LanguageScripts.h"
#include "support/PrintScheduler.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Every field gets this same time stamp, so the golden lists and the "Taught in" line are stable;
// the 14:07 part is checked below.
const CTime kTaught(2024, 3, 5, 14, 7, 0);

// Builds a rectangle field with the given left, front and right extents, of the given field kind,
// stamped with kTaught.
std::unique_ptr<CShelter> Rectangle(WORD left, WORD front, WORD right, int kind)
{
    auto field = std::make_unique<CRectShelter>();
    field->Initialize(CSensorType(), left, front, right, kind);
    field->SetTime(kTaught);
    return field;
}

// Builds a polygon field at a constant distance over 181 beams. It first clears the vertex flag of
// every beam and then sets it on beams 0, 90 and 180, which the description reports as "3 vertices
// on 181 beams".
std::unique_ptr<CShelter> Polygon(int distance, int kind)
{
    auto field = std::make_unique<CPolyShelter>();
    field->InitializeConstant(CSensorType(), distance, 181, kind);
    field->SetVertexFlags(-1, FALSE);
    for (const int beam : {0, 90, 180}) field->SetVertexFlags(beam, TRUE);
    field->SetTime(kTaught);
    return field;
}

std::unique_ptr<CShelter> Arc(WORD radius, int kind)
{
    auto field = std::make_unique<CArcShelter>();
    field->Initialize(CSensorType(), radius, kind);
    field->SetTime(kTaught);
    return field;
}

// Two scanners, two field pairs (polygon and rectangle, arc warning field) and three
// cases: with the speed range, without a sensor, and with following cases.
std::unique_ptr<CKVRConfig> SampleKVR()
{
    // The indexes refer to insertion order. Sensor 0 is "Front" and shelter pair 0 is "Slow".
    // "Park" is given no sensor index. "Turn" follows cases 0 and 1, which the printed report
    // shows one-based as "Following cases: 1, 2".
    auto config = std::make_unique<CKVRConfig>();
    config->SetUsedFlags(kUsesInput1 | 0x02 | kUsesSpeed | kUsesOssdA | kUsesOssdB);
    config->SetOssdA(1);
    config->GetModeDelay1().Set(1, 5);
    config->GetModeDelay2().Set(2, 2);
    config->SetValueV2(7);
    config->AddSensorConfig("Front", std::make_unique<CKVRSensorConfig>());
    config->AddSensorConfig("Rear", std::make_unique<CKVRSensorConfig>());
    auto pair1 = std::make_unique<CKVRShelterConfig>();
    pair1->SetShelter(kProtectiveField, Polygon(300, kProtectiveField));
    pair1->SetShelter(kWarningField, Arc(450, kWarningField));
    config->AddShelterConfig("Slow", std::move(pair1));
    auto pair2 = std::make_unique<CKVRShelterConfig>();
    pair2->SetShelter(kProtectiveField, Rectangle(100, 200, 150, kProtectiveField));
    config->AddShelterConfig("Fast", std::move(pair2));

    auto speedCase = std::make_unique<CKVRControlConfig>();
    speedCase->SetSensorIndex(0);
    speedCase->SetShelterIndex(0);
    speedCase->SetInputState(1, 2);
    speedCase->SetInputState(2, 1);
    speedCase->SetSpeed(CSpeed(10, 80));
    speedCase->SetOutputA(1);
    speedCase->SetScanCount(3);
    config->AddControlConfig("Drive", std::move(speedCase));
    auto loose = std::make_unique<CKVRControlConfig>();
    loose->SetShelterIndex(1);
    config->AddControlConfig("Park", std::move(loose));
    auto chained = std::make_unique<CKVRControlConfig>();
    chained->SetSensorIndex(1);
    chained->SetShelterIndex(1);
    chained->SetOutputA(1);
    chained->SetOutputB(1);
    chained->SetFollowCount(2);
    chained->SetFollow1(0);
    chained->SetFollow2(1);
    config->AddControlConfig("Turn", std::move(chained));
    return config;
}

// The mode delay of 8 shows up in the printed report as "Restart: after a delay of 8 s". The 500
// by 500 by 500 rectangle is the warning field on the second page.
std::unique_ptr<CZOKConfig> SampleZOK()
{
    auto config = std::make_unique<CZOKConfig>();
    config->SetProtectiveName("Prot");
    config->SetWarningName("Warn");
    config->SetOption1(12);
    config->SetScanCount(4);
    config->GetModeDelay().Set(1, 8);
    config->SetOption5(2);
    config->SetShelter(kProtectiveField, Polygon(250, kProtectiveField));
    config->SetShelter(kWarningField, Rectangle(500, 500, 500, kWarningField));
    return config;
}

// Turns each print object into a single line: its runtime class name, plus its text for the title
// and text kinds. Newlines inside a text become '|' so one object never spans two golden lines.
// For a graph, each slot shows its field kind, or '-' when the slot holds no field.
std::string Describe(const CObject* object)
{
    std::string name = object->GetRuntimeClass()->m_lpszClassName;
    if (const auto* o = dynamic_cast<const CTitleObject*>(object)) return name + ": " + o->GetText().c_str();
    if (const auto* o = dynamic_cast<const CSubTitle1Object*>(object)) return name + ": " + o->GetText().c_str();
    if (const auto* o = dynamic_cast<const CSubTitle2Object*>(object)) return name + ": " + o->GetText().c_str();
    if (const auto* o = dynamic_cast<const CTextObject*>(object)) {
        std::string text = o->GetText().c_str();
        for (std::size_t at; (at = text.find('\n')) != std::string::npos;) text.replace(at, 1, "|");
        return name + ": " + text;
    }
    if (const auto* g = dynamic_cast<const CGraphObject*>(object)) {
        auto slot = [](const CSensorObject* s) {
            const auto* field = dynamic_cast<const CShelter*>(s);
            return field != nullptr ? "kind " + std::to_string(field->GetFieldKind()) : std::string("-");
        };
        return name + ": " + slot(g->GetFirst()) + ", " + slot(g->GetSecond()) + ", " + slot(g->GetThird());
    }
    return name;
}

// Owns the objects a report builds into `list`, deleting them when it goes out of scope, and lists
// them one per line for the golden comparison.
class ReportList {
public:
    ~ReportList()
    {
        POSITION pos = list.GetHeadPosition();
        while (pos != nullptr) delete list.GetNext(pos);
    }
    std::string Lines() const
    {
        std::string lines;
        POSITION pos = list.GetHeadPosition();
        while (pos != nullptr) lines += Describe(list.GetNext(pos)) + "\n";
        return lines;
    }
    CObList list;
};

std::string GoldenPath(const std::string& name)
{
    // Falls back to the current directory when TALISO_SOURCE_DIR is unset.
    const char* source = std::getenv("TALISO_SOURCE_DIR");
    return std::string(source ? source : ".") + "/tests/app/golden/" + name;
}

// The golden list; TALISO_UPDATE_GOLDEN=1 rewrites it from the actual list first.
std::string ReadGolden(const std::string& name, const std::string& actual)
{
    // Only a value starting with '1' rewrites the file. Because the write comes before the read,
    // an update run always compares equal and just regenerates the file.
    if (const char* update = std::getenv("TALISO_UPDATE_GOLDEN"); update && *update == '1')
        std::ofstream(GoldenPath(name)) << actual;
    std::ifstream file(GoldenPath(name));
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

class DeviceReportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(texts.Loaded()) << texts.Error();
    }
    LanguageScripts texts{"printing.rc", "results.rc", "kvrconfig.rc", "documents.rc", "views.rc", "framework.rc"};
};

// Dates are shown in the user's locale; the golden lists hold them as the C locale
// writes them.
std::string WithCDates(std::string lines)
{
    // The date as the current locale formats it. The loop replaces each occurrence and then
    // searches on from after the replacement, so text already replaced is never matched again.
    const std::string shown = kTaught.Format("%x").c_str();
    const std::string written = "03/05/24";
    for (std::size_t at = lines.find(shown); at != std::string::npos; at = lines.find(shown, at + written.size()))
        lines.replace(at, shown.size(), written);
    return lines;
}

TEST_F(DeviceReportTest, ObjectListsOfBothFamiliesMatchTheirGoldenLists)
{
    const auto kvr = SampleKVR();
    const auto zok = SampleZOK();
    ReportUnits units; // cm, tables in x and y
    // Each family is built for all three print kinds. The kind number is part of the golden file
    // name, and Build returning 1 means it succeeded.
    for (const int kind : {kPrintPlain, kPrintConfirmation, kPrintDeviceReport}) {
        ReportList kvrList;
        EXPECT_EQ(CKVRReport(kvrList.list, units).Build(*kvr, kind, "Unit 7", "KVR 1.2"), 1);
        const std::string kvrName = "report-kvr-" + std::to_string(kind) + ".txt";
        const std::string kvrLines = WithCDates(kvrList.Lines());
        EXPECT_EQ(kvrLines, ReadGolden(kvrName, kvrLines)) << kvrName;
        ReportList zokList;
        EXPECT_EQ(CZOKReport(zokList.list, units).Build(*zok, kind, "Scanner 3", "ZOK 4.0"), 1);
        const std::string zokName = "report-zok-" + std::to_string(kind) + ".txt";
        const std::string zokLines = WithCDates(zokList.Lines());
        EXPECT_EQ(zokLines, ReadGolden(zokName, zokLines)) << zokName;
    }
}

TEST_F(DeviceReportTest, InputsOfAConfigurationWithoutSpeedAndWithoutInputs)
{
    CKVRConfig config;
    // No flags at all, so the speed, the inputs and the outputs each come out as "not used" or
    // "none".
    config.SetUsedFlags(0);
    ReportList list;
    CKVRReport(list.list, ReportUnits()).Build(config, kPrintConfirmation, "", "");
    const std::string lines = list.Lines();
    EXPECT_NE(lines.find("Speed measurement: not used"), std::string::npos) << lines;
    EXPECT_NE(lines.find("Control inputs used: none"), std::string::npos) << lines;
    EXPECT_NE(lines.find("Outputs used: none"), std::string::npos) << lines;
}

TEST_F(DeviceReportTest, FieldDescriptionByShapeAndUnit)
{
    struct Case {
        std::unique_ptr<CShelter> field;
        BOOL metric;
        std::string text;
    };
    // Metric values print as whole numbers. The other unit divides by 2.54 and keeps two decimals:
    // 500 gives 196.85, and a radius of 254 gives 100.00.
    Case cases[] = {
        {Rectangle(500, 500, 500, kWarningField), TRUE, "    Rectangle field: left 500, front 500, right 500\n"},
        {Rectangle(500, 500, 500, kWarningField), FALSE, "    Rectangle field: left 196.85, front 196.85, right 196.85\n"},
        {Arc(254, kWarningField), FALSE, "    Arc field: radius 100.00\n"},
        {Polygon(300, kWarningField), TRUE, "    Polygon field: 3 vertices on 181 beams\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(std::string(CDeviceReport::DescribeShelter(*c.field, c.metric).c_str()), c.text);
    // A protective field adds the line of its time stamp first.
    const std::string protective = CDeviceReport::DescribeShelter(*Arc(100, kProtectiveField), TRUE).c_str();
    EXPECT_EQ(protective.rfind("    Taught in: ", 0), 0u) << protective;
    EXPECT_NE(protective.find("14:07\n    Arc field: radius 100\n"), std::string::npos) << protective;
}

TEST(FieldDiagram, StepIsTheSmallestMultipleOfFiveThatReachesTheExtent)
{
    struct Case {
        int extent, cells, step;
    };
    // The step is the smallest multiple of 5 with step times cells at least the extent. For
    // example, 480 over 5 cells needs at least 96, so the step is 100, and 197 over 5 needs at
    // least 39.4, so it is 40. An extent of 0 still gets 5.
    const Case cases[] = {
        {480, 5, 100}, // 5 x 95 = 475 is short of 480
        {475, 5, 95},
        {197, 5, 40},  // 500 cm in inch
        {0, 5, 5},     // never a zero step
        {480, 0, 480}, // no cell counts as one
        {3, 1, 5},
    };
    for (const Case& c : cases) EXPECT_EQ(CFieldDiagram::GetDiagramStep(c.extent, c.cells), c.step) << c.extent << "/" << c.cells;
    // Even when the extent leaves no room for a cell, the result is one cell, never zero.
    EXPECT_EQ(CFieldDiagram::CellsIn(1500, 600, 1000), 1); // too low for a cell still gets one
    EXPECT_EQ(CFieldDiagram::CellsIn(7000, 300, 1000), 6);
}

// A printer that paints nothing and keeps what the fills hand it: their vertices, and
// the device clip each fill was bound by.
class FillCounter : public GdiNullTarget {
public:
    FillCounter() : GdiNullTarget(true) {}
    // Adds up the vertices of every polygon in each fill and records the clip that was in force
    // when that fill was made.
    void FillPolygons(const std::vector<QPolygon>& polygons, Qt::FillRule, const GdiPaint&) override
    {
        for (const QPolygon& polygon : polygons) vertices += polygon.size();
        clips.push_back(m_clip);
    }
    long vertices = 0;
    std::vector<std::optional<QRect>> clips;
};

// The first result of a fuzzed protocol file (the rest of the file is damaged).
std::unique_ptr<CScan> SlowScan()
{
    // Reads the leading count and then one owned scan. A missing file gives null, which the test's
    // ASSERT_TRUE(scan) reports.
    const char* source = std::getenv("TALISO_SOURCE_DIR");
    const std::string path = std::string(source ? source : ".") + "/tests/app/golden/slow-scan.prt";
    CFile file;
    if (!file.Open(path.c_str(), CFile::modeRead)) return nullptr;
    CArchive ar(&file, CArchive::load);
    ar.ReadCount();
    return ReadOwned<CScan>(ar, RUNTIME_CLASS(CScan));
}

// Beams alternating between the scanner and far beyond the diagram: every outline
// segment crosses its neighbours.
std::unique_ptr<CScan> FoldedScan()
{
    std::vector<WORD> words(181);
    // Odd beams get the large value and even beams get 1, so each segment of the outline runs from
    // near the scanner to far outside and back.
    for (std::size_t i = 0; i < words.size(); ++i) words[i] = i % 2 ? 8191 : 1;
    auto scan = std::make_unique<CScan>();
    scan->SetScanData(CSensorType(), words.data(), WORD(words.size()));
    return scan;
}

// Whatever a scan holds, its drawing paints only inside the diagram and hands the
// device a number of vertices that grows with its beams alone.
TEST(FieldDiagram, ScansOfAnyShapeDrawWithinTheDiagramAndBoundedWork)
{
    ASSERT_TRUE(AfxEnsureGuiApplication());
    const std::unique_ptr<CScan> scans[] = {SlowScan(), FoldedScan()};
    for (const auto& scan : scans) {
        ASSERT_TRUE(scan);
        SCOPED_TRACE(scan->GetMaxDistance());
        CDC dc;
        // A recording DC of the given page size and resolution. With the hundredths-of-millimetre
        // mapping, the box coordinates are in those units.
        ASSERT_TRUE(dc.CreateRecordingDC(4960, 7016, 600, 600, TRUE));
        MapHundredthsOfMillimetre(dc);
        CRect box(1000, 1000, 19000, 12000);
        auto counter = std::make_unique<FillCounter>();
        FillCounter& counted = *counter;
        dc.GetSafeHdc()->target = std::move(counter);
        CFieldDiagram::Draw(&dc, box, scan.get(), nullptr, nullptr, FieldDiagramStyle());
        // The box is converted to device coordinates, since the clips recorded by FillCounter are
        // device rectangles.
        POINT corners[2] = {{box.left, box.top}, {box.right, box.bottom}};
        dc.LPtoDP(corners, 2);
        const QRect diagram(QPoint(corners[0].x, corners[0].y), QPoint(corners[1].x, corners[1].y));
        EXPECT_FALSE(counted.clips.empty());
        for (const std::optional<QRect>& clip : counted.clips)
            EXPECT_TRUE(clip && diagram.contains(*clip)) << "a fill may paint outside the diagram";
        // The bound grows linearly with the beam count, whatever the distances in the scan are.
        EXPECT_LE(counted.vertices, 64L * (scan->GetBeamCount() + 1));
    }
}

// An element of a fixed height, for the layout.
class BlockObject : public CPrintObject {
public:
    // Print always reports the same height, so the layout test controls exactly how much room each
    // object takes.
    explicit BlockObject(int height) : CPrintObject(FALSE, 0, 0), m_height(height) {}
    int Print(CDC*, const CRect&, BOOL) override { return m_height; }

private:
    int m_height;
};

TEST(ReportLayout, PlacesObjectsByHeightWithinLimits)
{
    CDC dc;
    ASSERT_TRUE(dc.CreateRecordingDC(2100, 2970, 254, 254, TRUE));
    // The body is 1000 units high; the heights below are measured against it.
    const CRect body(0, 0, 1000, 1000);
    struct Case {
        const char* what;
        std::vector<int> heights;
        std::vector<int> pages;
        int pageCount;
        int maxPages;
    };
    // 600+400 fills a page exactly. 401 does not fit, so it moves to page 2. A 1500-high object
    // gets its own page. With a limit of 3 pages, the fourth 900-high object gets page 0, meaning
    // it is not placed, and the count stays 3.
    const Case cases[] = {
        {"exactly fitting object stays", {600, 400}, {1, 1}, 1, 100},
        {"one unit more goes on", {600, 401}, {1, 2}, 2, 100},
        {"a whole page", {1000, 1000}, {1, 2}, 2, 100},
        {"taller than a page gets its own", {200, 1500, 100}, {1, 2, 3}, 3, 100},
        {"page limit", {900, 900, 900, 900}, {1, 2, 3, 0}, 3, 3},
        {"empty objects", {0, 0}, {1, 1}, 1, 100},
    };
    for (const Case& c : cases) {
        CObList objects;
        for (const int h : c.heights) objects.AddTail(new BlockObject(h));
        EXPECT_EQ(CReportPrinter::LayoutPages(&dc, objects, body, CSize(14000, 7000), c.maxPages), c.pageCount) << c.what;
        std::vector<int> pages;
        POSITION pos = objects.GetHeadPosition();
        while (pos != nullptr) {
            auto* object = static_cast<CPrintObject*>(objects.GetNext(pos));
            pages.push_back(object->GetPage());
            // The test owns the objects it added and deletes each one once its page has been read.
            delete object;
        }
        EXPECT_EQ(pages, c.pages) << c.what;
    }
}

// A print job of a report the way a device view prints it.
class ReportJob : public CPrintJobClient {
public:
    // Forwards each print job hook to a CReportPrinter. It passes the document name "Sample.kvr",
    // which then appears on every page, and the function that builds the objects.
    explicit ReportJob(CReportPrinter::BuildFunction build) : m_build(std::move(build)) {}
    void PrintJobPrepareDC(CDC* pDC, CPrintInfo* pInfo) override { printer.PrepareDC(pDC, pInfo); }
    void PrintJobBegin(CDC* pDC, CPrintInfo* pInfo) override { printer.BeginPrinting(pDC, pInfo, "Sample.kvr", FALSE, m_build); }
    void PrintJobPage(CDC* pDC, CPrintInfo* pInfo) override { printer.PrintPage(pDC, pInfo); }
    void PrintJobEnd(CDC*, CPrintInfo*) override { printer.EndPrinting(); }
    CReportPrinter printer;

private:
    CReportPrinter::BuildFunction m_build;
};

class ReportPdfTest : public DeviceReportTest {
protected:
    // Prints the report on the printer the dialog is set to (a PDF file unless a queue is
    // chosen) and reads the pages back from the PDF that comes out.
    std::vector<std::string> PrintPages(const CReportPrinter::BuildFunction& build, const char* name,
                                        PrintScheduler* scheduler = nullptr)
    {
        std::vector<std::string> pages;
        // Without the PDF tools it returns no pages; the tests skip or fail before comparing.
        if (!PdfToolsAvailable()) return pages;
        EXPECT_TRUE(AfxEnsureGuiApplication());
        std::string pdf = (folder.Path() / name).string();
        CPrintInfo info;
        // A queue is printed under the name "Office", and the PDF is taken from where the
        // scheduler writes that queue's output. Without a scheduler, the dialog writes straight to
        // a file in the folder.
        if (scheduler != nullptr) {
            info.m_pPD->SetQueueName("Office");
            pdf = scheduler->OutputPath("Office");
        } else {
            info.m_pPD->SetPathName(pdf.c_str());
        }
        ReportJob job(build);
        CPrintingDialog status;
        EXPECT_EQ(AfxRunPrintJob(job, info, status, nullptr, "Sample.kvr"), PrintJobResult::Printed);
        if (scheduler != nullptr) {
            // The pages are only read once the queue reports its last job as completed.
            EXPECT_EQ(scheduler->WaitForLastJob("Office"), IPP_JSTATE_COMPLETED);
            // Kept beside the PDFs for people to look at.
            std::filesystem::copy_file(pdf, folder.Path() / name, std::filesystem::copy_options::overwrite_existing);
        }
        // Pages are numbered from 1 up to the count the PDF reports.
        const int count = PdfPageCount(pdf);
        for (int page = 1; page <= count; ++page) pages.push_back(PdfPageText(pdf, page));
        return pages;
    }
    std::vector<std::string> PrintKVR(PrintScheduler* scheduler = nullptr)
    {
        const auto config = SampleKVR();
        // The lambda holds config by reference. This is valid because PrintPages finishes the job
        // and reads the PDF before it returns.
        return PrintPages(
            [&](CObList& list) { return CKVRReport(list, ReportUnits()).Build(*config, kPrintPlain, "Unit 7", "KVR 1.2"); },
            scheduler != nullptr ? "kvr-queue.pdf" : "kvr.pdf", scheduler);
    }
    std::vector<std::string> PrintZOK(PrintScheduler* scheduler = nullptr)
    {
        const auto config = SampleZOK();
        return PrintPages(
            [&](CObList& list) { return CZOKReport(list, ReportUnits()).Build(*config, kPrintDeviceReport, "Scanner 3", "ZOK 4.0"); },
            scheduler != nullptr ? "zok-queue.pdf" : "zok.pdf", scheduler);
    }
    static void ExpectKVRPages(const std::vector<std::string>& pages)
    {
        // Each of the three pages carries the report heading, its own page number and the document
        // name. Fields and cases are then checked on the page where they land.
        ASSERT_EQ(pages.size(), 3u);
        for (std::size_t i = 0; i < pages.size(); ++i) {
            SCOPED_TRACE(pages[i]);
            EXPECT_NE(pages[i].find("Safety Laser Scanner Configuration"), std::string::npos);
            EXPECT_NE(pages[i].find("Page " + std::to_string(i + 1)), std::string::npos);
            EXPECT_NE(pages[i].find("Sample.kvr"), std::string::npos);
        }
        EXPECT_NE(pages[0].find("KVR Unit Configuration"), std::string::npos) << pages[0];
        EXPECT_NE(pages[0].find("Device name: Unit 7"), std::string::npos) << pages[0];
        EXPECT_NE(pages[0].find("Polygon field: 3 vertices on 181 beams"), std::string::npos) << pages[0];
        EXPECT_NE(pages[1].find("Arc field: radius 450"), std::string::npos) << pages[1];
        EXPECT_NE(pages[1].find("Monitoring Case 1"), std::string::npos) << pages[1];
        EXPECT_NE(pages[2].find("Monitoring Case 3"), std::string::npos) << pages[2];
        EXPECT_NE(pages[2].find("Following cases: 1, 2"), std::string::npos) << pages[2];
    }
    static void ExpectZOKPages(const std::vector<std::string>& pages)
    {
        ASSERT_EQ(pages.size(), 2u);
        EXPECT_NE(pages[0].find("Configuration of the ZOK Scanner in the Device"), std::string::npos) << pages[0];
        EXPECT_NE(pages[0].find("Restart: after a delay of 8 s"), std::string::npos) << pages[0];
        EXPECT_NE(pages[1].find("Rectangle field: left 500, front 500, right 500"), std::string::npos) << pages[1];
    }
    ScreenshotFolder folder{"reports"}; // the PDFs stay there when TALISO_SCREENSHOT_DIR is set
    ScriptedUi ui;
};

TEST_F(ReportPdfTest, KVRReportPrintsOnPagesWithFrameAndTexts)
{
    if (!PdfToolsAvailable()) GTEST_SKIP() << "poppler-utils missing";
    ExpectKVRPages(PrintKVR());
}

TEST_F(ReportPdfTest, ZOKReportAndAFailedBuildPrintTheirPages)
{
    if (!PdfToolsAvailable()) GTEST_SKIP() << "poppler-utils missing";
    ExpectZOKPages(PrintZOK());

    // A builder that throws leaves one page with only the frame.
    const std::vector<std::string> empty = PrintPages(
        [](CObList& list) -> int {
            list.AddTail(new CTextObject("half built"));
            throw CMemoryException();
        },
        "failed.pdf");
    ASSERT_EQ(empty.size(), 1u);
    EXPECT_EQ(empty[0].find("half built"), std::string::npos) << empty[0];
    EXPECT_NE(empty[0].find("Page 1"), std::string::npos) << empty[0];
}

// The reports of both families printed to a queue of the print system come out of the
// queue's device with the same pages as the PDF file gets.
TEST_F(ReportPdfTest, ReportsOfBothFamiliesComeOutOfAPrintQueuePageByPage)
{
    // Asserted rather than skipped, so that a machine without the tools fails this test instead of
    // passing it silently.
    ASSERT_TRUE(PdfToolsAvailable()) << "poppler-utils missing (scripts/install-deps.sh installs them)";
    // One queue named "Office"; the test waits for it to run before printing.
    PrintScheduler scheduler({{"Office", true, true, "Room 12"}});
    ASSERT_TRUE(scheduler.Running()) << scheduler.Error();
    ExpectKVRPages(PrintKVR(&scheduler));
    ExpectZOKPages(PrintZOK(&scheduler));
    // One job per family reached the queue, and no message box was shown while printing.
    EXPECT_EQ(scheduler.Jobs("Office").size(), 2u);
    EXPECT_TRUE(ui.MessageBoxes().empty());
}

} // namespace
