// The program's sheets and wizards on the keyboard alone, with real key events: every
// page of each sheet is reached with the page keys and with the tab strip, Return walks
// each wizard from its first page to Finish, Return on a page's focused push button
// presses that button, and the arrows choose in the pages' manual radio groups, asking
// where a click asks.
#include "KVRConfigSample.h"
#include "ShippedLanguage.h"
#include "dialogs/CKVRConfigSheet.h"
#include "dialogs/CKVRConfigWizard.h"
#include "dialogs/CKVRControlWizard.h"
#include "dialogs/CShelterShapes.h"
#include "dialogs/CShelterWizard.h"
#include "dialogs/CTalisoSetupDialog.h"
#include "dialogs/CZOKConfigSheet.h"
#include "dialogs/CZOKConfigWizard.h"
#include "dialogs/CKVRConfigWizardPage.h"
#include "dialogs/CZOKConfigWizardPage.h"
#include "framework/core/Resources.h"
#include "framework/ui/CPropertySheet.h"
#include "framework/ui/CPropertySheetTabs.h"
#include "framework/ui/DialogDriver.h"
#include "framework/ui/ScriptedUi.h"
#include "framework/ui/WindowHandle.h"
#include "support/TypedKeys.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <set>

namespace {

using typedkeys::TypeKey;

class SheetAndWizardKeysTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(language.Loaded()) << language.Error(); }

    ShippedLanguage language;
    ScriptedUi ui;
};

// The pages a key shows when typed once per page, starting on the first page.
std::vector<int> PagesShownBy(CPropertySheet& sheet, int key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier)
{
    std::vector<int> shown;
    for (int i = 0; i < sheet.GetPageCount(); ++i) {
        TypeKey(key, modifiers);
        shown.push_back(sheet.GetActiveIndex());
    }
    return shown;
}

std::vector<int> Turning(int count, int step)
{
    std::vector<int> pages;
    for (int i = 1; i <= count; ++i) pages.push_back(((step * i) % count + count) % count);
    return pages;
}

TEST_F(SheetAndWizardKeysTest, EveryPageOfEachSheetIsReachedByTheKeyboard)
{
    struct SheetRun {
        const char* name;
        int pages;
        std::function<void()> run;
    };
    const auto kvrConfig = CompleteKVRConfig();
    const CZOKConfig zokConfig;
    const SheetRun sheets[] = {
        {"options", 2, [] { CTalisoSetupDialog().Edit(kSetupViewPage | kSetupScanPage); }},
        {"ZOK configuration", 6, [&] { CZOKConfigSheet().Edit(&zokConfig); }},
        {"KVR configuration", 8, [&] { CKVRConfigSheet().Edit(kvrConfig.get()); }},
    };
    for (const SheetRun& run : sheets) {
        SCOPED_TRACE(run.name);
        ui.QueueModal([&](CWnd& wnd) {
            auto& sheet = static_cast<CPropertySheet&>(wnd);
            ASSERT_EQ(sheet.GetPageCount(), run.pages);
            EXPECT_EQ(PagesShownBy(sheet, Qt::Key_Tab), Turning(run.pages, 1));
            EXPECT_EQ(PagesShownBy(sheet, Qt::Key_PageDown), Turning(run.pages, 1));
            EXPECT_EQ(PagesShownBy(sheet, Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier), Turning(run.pages, -1));
            EXPECT_EQ(PagesShownBy(sheet, Qt::Key_PageUp), Turning(run.pages, -1));

            // Back on the first page, Shift+Tab goes from its first control to the strip.
            auto* strip = AfxWidgetFromHandle(wnd.GetSafeHwnd())->findChild<CPropertySheetTabs*>();
            ASSERT_NE(strip, nullptr);
            TypeKey(Qt::Key_Tab, Qt::ShiftModifier);
            ASSERT_EQ(QApplication::focusWidget(), strip);
            std::vector<int> shown;
            for (int i = 1; i < run.pages; ++i) {
                TypeKey(Qt::Key_Right);
                shown.push_back(sheet.GetActiveIndex());
            }
            std::vector<int> expected = Turning(run.pages, 1);
            expected.pop_back();
            EXPECT_EQ(shown, expected);
            EXPECT_TRUE(ui.MessageBoxes().empty());
            TypeKey(Qt::Key_Escape);
            EXPECT_FALSE(wnd.IsWindowVisible());
        });
        run.run();
        EXPECT_EQ(ui.PendingModals(), 0u);
    }
}

// Return walks each wizard through its pages and presses Finish on the last: a page
// without a tab stop hands the focus to the default button, never to Back.
TEST_F(SheetAndWizardKeysTest, ReturnWalksEveryWizardToItsFinish)
{
    struct WizardRun {
        const char* name;
        std::function<bool()> run; // true when the wizard finished
    };
    const auto kvrConfig = CompleteKVRConfig();
    const WizardRun wizards[] = {
        {"field pair",
         [] {
             CShelterWizard wizard;
             wizard.m_sensorType = CSensorType(7, 0);
             wizard.m_strName = "Pair 3";
             return wizard.DoModal() == ID_WIZFINISH;
         }},
        {"monitoring case", [&] { return RunEditKVRControlWizard(nullptr, *kvrConfig, 0) != nullptr; }},
        {"KVR configuration", [&] { return CEditKVRConfigWizard().Run(*kvrConfig) != nullptr; }},
        {"ZOK configuration", [] { return CNewZOKConfigWizard().Run() != nullptr; }},
    };
    for (const WizardRun& run : wizards) {
        SCOPED_TRACE(run.name);
        ui.QueueModal([&](CWnd& wizard) {
            DialogDriver driver(wizard);
            bool lastPage = false;
            for (int page = 0; page < 16 && wizard.IsWindowVisible(); ++page) {
                EXPECT_NE(driver.FocusId(), int(ID_WIZBACK)) << "page " << page;
                lastPage = driver.IsVisible(ID_WIZFINISH);
                if (lastPage) EXPECT_EQ(driver.FocusId(), int(ID_WIZFINISH));
                TypeKey(Qt::Key_Return);
            }
            EXPECT_TRUE(lastPage) << "the last Return was not on the last page";
            EXPECT_FALSE(wizard.IsWindowVisible());
        });
        EXPECT_TRUE(run.run());
        EXPECT_TRUE(ui.MessageBoxes().empty());
    }
}

// Return on a push button that Tab reached inside a page presses that button, as in a
// plain dialog: the sheet stays open, the wizard on its page.
TEST_F(SheetAndWizardKeysTest, ReturnOnAPagesFocusedPushButtonPressesIt)
{
    constexpr int IDC_RENAME = 2173;
    constexpr int IDC_ENTRY_NAME = 2174;
    const auto tabTo = [](DialogDriver& driver, int id) {
        for (int i = 0; i < 8 && driver.FocusId() != id; ++i) TypeKey(Qt::Key_Tab);
        ASSERT_EQ(driver.FocusId(), id);
    };

    const auto kvrConfig = CompleteKVRConfig();
    ui.QueueModal([&](CWnd& wnd) {
        DialogDriver driver(wnd);
        tabTo(driver, IDC_RENAME);
        ui.QueueModal([](CWnd& names) {
            DialogDriver(names).SetText(IDC_ENTRY_NAME, "Rear");
            DialogDriver(names).Click(IDOK);
        });
        TypeKey(Qt::Key_Return);
        EXPECT_EQ(ui.PendingModals(), 0u) << "the Rename dialog did not open";
        ASSERT_TRUE(wnd.IsWindowVisible()) << "Return pressed OK";
        driver.Ok();
    });
    const auto edited = CKVRConfigSheet().Edit(kvrConfig.get());
    ASSERT_NE(edited, nullptr);
    EXPECT_EQ(edited->GetSensorConfigName(0), "Rear");

    bool sizesShown = false;
    ui.QueueModal([&](CWnd& wnd) {
        auto& wizard = static_cast<CPropertySheet&>(wnd);
        DialogDriver driver(wnd);
        TypeKey(Qt::Key_Return); // the name page
        ASSERT_EQ(wizard.GetActiveIndex(), 1);
        ASSERT_TRUE(driver.IsEnabled(CShelterShapes::IDC_PROTECTIVE_SIZES));
        tabTo(driver, CShelterShapes::IDC_PROTECTIVE_SIZES);
        ui.QueueModal([&](CWnd& sizes) {
            sizesShown = true;
            DialogDriver(sizes).Cancel();
        });
        TypeKey(Qt::Key_Return);
        EXPECT_TRUE(sizesShown);
        EXPECT_EQ(wizard.GetActiveIndex(), 1) << "Return went on to the next page";
        driver.Cancel();
    });
    CShelterWizard wizard;
    wizard.m_sensorType = CSensorType(7, 0);
    wizard.m_strName = "Pair 3";
    EXPECT_NE(wizard.DoModal(), ID_WIZFINISH);
    EXPECT_TRUE(sizesShown);
}

// ------------------------------------------------------------------ manual radio groups

using KVRVariantPage = CKVRConfigVariantPage;
using ZOKVariantPage = CZOKConfigVariantPage;
constexpr int kZOKSheetVariantPage = 4;
constexpr int kKVRSheetVariantPage = 5;
constexpr UINT kTypeAsked = 7;    // its variant change is asked
constexpr UINT kTypeNotAsked = 4; // its variant changes at once

// What a dialog handed back: its variant and its size option.
struct Chosen {
    int variant = 0;
    int size = 0;
};
using PageScript = std::function<void(DialogDriver&)>;
// Opens a dialog on a configuration of the type, variant 0 and size option off, runs the
// script on its variant page and closes it with OK or Finish.
using DialogRun = std::optional<Chosen> (*)(ScriptedUi&, UINT typeCode, const PageScript&);

// A sheet's script: the script on the page, then OK.
ScriptedUi::ModalScript OnSheetPage(int page, const PageScript& script)
{
    return [page, &script](CWnd& wnd) {
        ASSERT_TRUE(static_cast<CPropertySheet&>(wnd).SetActivePage(page));
        DialogDriver driver(wnd);
        script(driver);
        driver.Ok();
    };
}

// A wizard's script: Next up to the page that shows the control, the script there, then
// Next up to Finish.
ScriptedUi::ModalScript OnWizardPage(int control, const PageScript& script)
{
    return [control, &script](CWnd& wnd) {
        DialogDriver driver(wnd);
        while (!driver.IsVisible(control) && driver.Next()) {}
        ASSERT_TRUE(driver.IsVisible(control));
        script(driver);
        for (int page = 0; page < 16 && !driver.IsVisible(ID_WIZFINISH); ++page) ASSERT_TRUE(driver.Next());
        EXPECT_TRUE(driver.Finish());
    };
}

CZOKConfig ZOKConfigOfType(UINT typeCode)
{
    CZOKConfig config;
    config.SetProtectiveName("PF");
    config.SetWarningName("WF");
    config.SetSensorType(CSensorType(typeCode, 0));
    return config;
}

std::unique_ptr<CKVRConfig> KVRConfigOfType(UINT typeCode)
{
    auto config = CompleteKVRConfig();
    config->SetSensorType(CSensorType(typeCode, 0));
    config->SetDeviceBitV3(0);
    return config;
}

std::optional<Chosen> ChosenIn(const CZOKConfig* result)
{
    if (!result) return std::nullopt;
    return Chosen{result->GetSensorType().GetVariant(), 0};
}

std::optional<Chosen> ChosenIn(const CKVRConfig* result)
{
    if (!result) return std::nullopt;
    return Chosen{result->GetSensorType().GetVariant(), result->GetDeviceBitV3()};
}

std::optional<Chosen> RunZOKSheet(ScriptedUi& ui, UINT typeCode, const PageScript& script)
{
    const CZOKConfig config = ZOKConfigOfType(typeCode);
    ui.QueueModal(OnSheetPage(kZOKSheetVariantPage, script));
    return ChosenIn(CZOKConfigSheet().Edit(&config).get());
}

std::optional<Chosen> RunZOKWizard(ScriptedUi& ui, UINT typeCode, const PageScript& script)
{
    const CZOKConfig config = ZOKConfigOfType(typeCode);
    ui.QueueModal(OnWizardPage(ZOKVariantPage::IDC_VARIANT_0, script));
    return ChosenIn(CEditZOKConfigWizard().Run(config).get());
}

std::optional<Chosen> RunKVRSheet(ScriptedUi& ui, UINT typeCode, const PageScript& script)
{
    const auto config = KVRConfigOfType(typeCode);
    ui.QueueModal(OnSheetPage(kKVRSheetVariantPage, script));
    return ChosenIn(CKVRConfigSheet().Edit(config.get()).get());
}

std::optional<Chosen> RunKVRWizard(ScriptedUi& ui, UINT typeCode, const PageScript& script)
{
    const auto config = KVRConfigOfType(typeCode);
    ui.QueueModal(OnWizardPage(KVRVariantPage::IDC_VARIANT0, script));
    return ChosenIn(CEditKVRConfigWizard().Run(*config).get());
}

// Down, as a key, from the chosen button of a manual radio group onto the other clicks
// it through the page's own handler: where the page asks, Yes moves the dot and No keeps
// it (the focus back on the old button); where it does not, the dot moves at once. OK or
// Finish keeps what the page shows.
TEST_F(SheetAndWizardKeysTest, DownInAManualRadioGroupChoosesThroughThePagesQuestion)
{
    struct Group {
        const char* name;
        int first;
        int second;
        int Chosen::*value;
    };
    const Group zokVariant{"ZOK variant", ZOKVariantPage::IDC_VARIANT_0, ZOKVariantPage::IDC_VARIANT_1, &Chosen::variant};
    const Group kvrVariant{"KVR variant", KVRVariantPage::IDC_VARIANT0, KVRVariantPage::IDC_VARIANT1, &Chosen::variant};
    const Group kvrSize{"KVR size option", KVRVariantPage::IDC_SIZE0, KVRVariantPage::IDC_SIZE1, &Chosen::size};
    const struct {
        const char* dialog;
        DialogRun run;
        const Group& group;
        UINT typeCode;
        UINT question; // 0: none
        int answer;
    } cases[] = {
        {"ZOK sheet", RunZOKSheet, zokVariant, kTypeAsked, 467, IDYES},
        {"ZOK sheet", RunZOKSheet, zokVariant, kTypeAsked, 467, IDNO},
        {"ZOK sheet", RunZOKSheet, zokVariant, kTypeNotAsked, 0, 0},
        {"ZOK wizard", RunZOKWizard, zokVariant, kTypeAsked, 467, IDYES},
        {"ZOK wizard", RunZOKWizard, zokVariant, kTypeAsked, 467, IDNO},
        {"ZOK wizard", RunZOKWizard, zokVariant, kTypeNotAsked, 0, 0},
        {"KVR sheet", RunKVRSheet, kvrVariant, kTypeAsked, 467, IDYES},
        {"KVR sheet", RunKVRSheet, kvrVariant, kTypeAsked, 467, IDNO},
        {"KVR sheet", RunKVRSheet, kvrVariant, kTypeNotAsked, 0, 0},
        {"KVR sheet", RunKVRSheet, kvrSize, kTypeNotAsked, 461, IDYES},
        {"KVR sheet", RunKVRSheet, kvrSize, kTypeNotAsked, 461, IDNO},
        {"KVR wizard", RunKVRWizard, kvrVariant, kTypeAsked, 467, IDYES},
        {"KVR wizard", RunKVRWizard, kvrVariant, kTypeAsked, 467, IDNO},
        {"KVR wizard", RunKVRWizard, kvrVariant, kTypeNotAsked, 0, 0},
        {"KVR wizard", RunKVRWizard, kvrSize, kTypeNotAsked, 461, IDYES},
        {"KVR wizard", RunKVRWizard, kvrSize, kTypeNotAsked, 461, IDNO},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.dialog) + ", " + c.group.name + ", type " + std::to_string(c.typeCode) +
                     (c.answer == IDNO ? ", No" : ""));
        ui.ClearMessageBoxes();
        if (c.question) ui.QueueAnswer(c.answer);
        const bool moves = c.answer != IDNO;
        const int kept = moves ? c.group.second : c.group.first;
        const auto chosen = c.run(ui, c.typeCode, [&](DialogDriver& driver) {
            ASSERT_EQ(driver.Check(c.group.first), BST_CHECKED);
            ASSERT_TRUE(driver.Focus(c.group.first));
            TypeKey(Qt::Key_Down);
            EXPECT_EQ(driver.FocusId(), kept);
            EXPECT_EQ(driver.Check(c.group.second), moves ? BST_CHECKED : BST_UNCHECKED);
            EXPECT_EQ(driver.Check(c.group.first), moves ? BST_UNCHECKED : BST_CHECKED);
        });
        EXPECT_EQ(ui.PendingAnswers(), 0u) << "the question was not asked";
        if (c.question) {
            CString text;
            AfxFormatString1(text, c.question, "50 mm");
            ASSERT_EQ(ui.MessageBoxes().size(), 1u);
            EXPECT_EQ(ui.MessageBoxes()[0].text, text);
        } else {
            EXPECT_TRUE(ui.MessageBoxes().empty());
        }
        ASSERT_TRUE(chosen.has_value()) << "the dialog handed nothing back";
        EXPECT_EQ((*chosen).*c.group.value, moves ? 1 : 0);
    }
}

} // namespace
