// The print and print-setup dialogs, opened on our templates and driven by control id. Without a printer the system
// has no setup dialog to show and the paper-only dialog stands in; with one, the system's dialogs run on our templates
// (scripts/look-dialogs runs these in a prefix with a printer).

#include "model/objects/ObjectMessages.h"
#include "support/user/DesktopUser.h"
#include "tests/harness/Printers.h"
#include "tests/harness/ScriptedUser.h"
#include "tests/ui/DialogDriver.h"
#include "ui/UiMessages.h"
#include "ui/dialogs/printing/CSPrintDialog.h"
#include "ui/dialogs/printing/CSPrintSetupDialog.h"
#include "ui/dialogs/printing/DesktopPrinterDialogs.h"
#include "ui/dialogs/printing/PrintDialogIds.h"

#include "framework/ResourceStrings.h"

#include <gmock/gmock.h>

#include <winspool.h>

namespace zentyr::ui {
namespace {

using namespace print_ids;
using test::DialogDriver;
using test::firstPrinter;
using test::makeDefaultPrinter;

/// A DEVMODE that holds the given fields alone.
GlobalMemory devModeWith(short paperSize, short orientation, DWORD fields = DM_PAPERSIZE | DM_ORIENTATION,
                         short copies = 1)
{
    GlobalMemory block(GlobalAlloc(GHND, sizeof(DEVMODEW)));
    auto* mode = static_cast<DEVMODEW*>(GlobalLock(block.get()));
    mode->dmSize = sizeof(DEVMODEW);
    mode->dmSpecVersion = DM_SPECVERSION;
    mode->dmFields = fields;
    mode->dmPaperSize = paperSize;
    mode->dmOrientation = orientation;
    mode->dmCopies = copies;
    GlobalUnlock(block.get());
    return block;
}

DEVMODEW readDevMode(const GlobalMemory& block)
{
    DEVMODEW copy{};
    if (const auto* mode = static_cast<const DEVMODEW*>(GlobalLock(block.get()))) {
        copy = *mode;
        GlobalUnlock(block.get());
    }
    return copy;
}

bool isChecked(HWND dialog, int id)
{
    return IsDlgButtonChecked(dialog, id) == BST_CHECKED;
}
bool isEnabled(HWND dialog, int id)
{
    return IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE;
}
bool isShown(HWND dialog, int id)
{
    return IsWindowVisible(GetDlgItem(dialog, id)) != FALSE;
}

/// The texts of a combo box's entries and the selected one.
struct ComboState
{
    std::vector<std::wstring> entries;
    std::wstring selected;
};

ComboState comboState(HWND dialog, int id)
{
    ComboState state;
    HWND combo = GetDlgItem(dialog, id);
    const auto count = SendMessageW(combo, CB_GETCOUNT, 0, 0);
    for (LRESULT index = 0; index < count; ++index) {
        wchar_t text[64]{};
        SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
        state.entries.emplace_back(text);
    }
    const auto selected = SendMessageW(combo, CB_GETCURSEL, 0, 0);
    if (selected >= 0 && selected < count)
        state.selected = state.entries.at(static_cast<std::size_t>(selected));
    return state;
}

void pickPaper(HWND dialog, short code)
{
    HWND combo = GetDlgItem(dialog, paperSizeList);
    const auto count = SendMessageW(combo, CB_GETCOUNT, 0, 0);
    for (LRESULT index = 0; index < count; ++index)
        if (SendMessageW(combo, CB_GETITEMDATA, static_cast<WPARAM>(index), 0) == code)
            SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void chooseRadio(HWND dialog, int first, int last, int chosen)
{
    CheckRadioButton(dialog, first, last, chosen);
    DialogDriver::click(dialog, chosen);
}

struct NoPrinterSetup : testing::Test
{
    void SetUp() override
    {
        if (!firstPrinter().empty())
            GTEST_SKIP() << "This prefix has a printer: the system's setup dialog shows.";
    }
    ScriptedUser user;
    DialogDriver driver;
};

// The paper-only dialog: printer controls greyed, the no-printer box checked and greyed, five sizes; OK makes a
// DEVMODE that holds the paper and orientation chosen.
TEST_F(NoPrinterSetup, StandsInAndMakesADevModeOfPaperAndOrientation)
{
    CSPrintSetupDialog setup(nullptr, {}, {}, false);
    ComboState sizes;
    bool noPrinterChecked = false;
    std::vector<bool> enabled;
    HICON portraitIcon = nullptr, landscapeIcon = nullptr;
    bool shown = false;
    driver.startOnNextDialog();
    driver.then([&](HWND dialog) {
        shown = IsWindowVisible(dialog) != FALSE; // its template does not say visible; a modal dialog shows anyway
        sizes = comboState(dialog, paperSizeList);
        noPrinterChecked = isChecked(dialog, noPrinterBox);
        for (int id : {noPrinterBox, resetButton, printerList, properties, paperSourceList, paperSizeList, portrait,
                       landscape, IDOK})
            enabled.push_back(isEnabled(dialog, id));
        portraitIcon = reinterpret_cast<HICON>(SendDlgItemMessageW(dialog, orientationIcon, STM_GETICON, 0, 0));
        pickPaper(dialog, DMPAPER_A4);
        chooseRadio(dialog, portrait, landscape, landscape);
    });
    driver.then([&](HWND dialog) {
        landscapeIcon = reinterpret_cast<HICON>(SendDlgItemMessageW(dialog, orientationIcon, STM_GETICON, 0, 0));
        DialogDriver::click(dialog, IDOK);
    });
    ASSERT_EQ(setup.doModal(), IDOK);
    EXPECT_TRUE(shown);
    EXPECT_THAT(sizes.entries, testing::ElementsAre(L"A4", L"A5", L"B5", L"Legal", L"Letter"));
    EXPECT_EQ(sizes.selected, L"Letter");
    EXPECT_TRUE(noPrinterChecked);
    EXPECT_THAT(enabled, testing::ElementsAre(false, false, false, false, false, true, true, true, true));
    EXPECT_TRUE(portraitIcon && landscapeIcon && portraitIcon != landscapeIcon);
    EXPECT_TRUE(setup.noPrinter());
    EXPECT_FALSE(setup.takeDevNames());
    const GlobalMemory made = setup.takeDevMode();
    ASSERT_TRUE(made);
    const DEVMODEW mode = readDevMode(made);
    EXPECT_EQ(mode.dmFields, static_cast<DWORD>(DM_ORIENTATION | DM_PAPERSIZE));
    EXPECT_EQ(mode.dmSize, sizeof(DEVMODEW)); // a whole DEVMODE, which the printers can read
    EXPECT_EQ(mode.dmPaperSize, DMPAPER_A4);
    EXPECT_EQ(mode.dmOrientation, DMORIENT_LANDSCAPE);
}

// A paper that is not offered opens on Letter; the orientation comes from the DEVMODE; Escape leaves the DEVMODE.
TEST_F(NoPrinterSetup, OpensOnLetterForAnUnofferedPaperAndEscapeKeepsTheDevMode)
{
    CSPrintSetupDialog setup(nullptr, {}, devModeWith(DMPAPER_A3, DMORIENT_LANDSCAPE), true);
    ComboState sizes;
    bool landscapeChecked = false;
    driver.startOnNextDialog();
    driver.then([&](HWND dialog) {
        sizes = comboState(dialog, paperSizeList);
        landscapeChecked = isChecked(dialog, landscape) && !isChecked(dialog, portrait);
        pickPaper(dialog, DMPAPER_B5);
        SetFocus(GetDlgItem(dialog, paperSizeList));
    });
    driver.then([](HWND dialog) { DialogDriver::key(dialog, VK_ESCAPE); });
    EXPECT_EQ(setup.doModal(), IDCANCEL);
    EXPECT_EQ(sizes.selected, L"Letter");
    EXPECT_TRUE(landscapeChecked);
    const DEVMODEW mode = readDevMode(setup.takeDevMode());
    EXPECT_EQ(mode.dmPaperSize, DMPAPER_A3);
}

// A DEVMODE of an offered paper opens on it and OK writes the choice into that same DEVMODE.
TEST_F(NoPrinterSetup, ChangesTheDevModeItWasGiven)
{
    CSPrintSetupDialog setup(nullptr, {}, devModeWith(DMPAPER_LEGAL, DMORIENT_PORTRAIT, DM_PAPERSIZE | DM_COPIES, 4),
                             true);
    ComboState sizes;
    driver.startOnNextDialog();
    driver.then([&](HWND dialog) {
        sizes = comboState(dialog, paperSizeList);
        pickPaper(dialog, DMPAPER_A5);
        DialogDriver::click(dialog, IDOK);
    });
    ASSERT_EQ(setup.doModal(), IDOK);
    EXPECT_EQ(sizes.selected, L"Legal");
    const DEVMODEW mode = readDevMode(setup.takeDevMode());
    EXPECT_EQ(mode.dmPaperSize, DMPAPER_A5);
    EXPECT_EQ(mode.dmOrientation, DMORIENT_PORTRAIT);
    EXPECT_EQ(mode.dmCopies, 4);
    EXPECT_EQ(mode.dmFields, static_cast<DWORD>(DM_PAPERSIZE | DM_COPIES | DM_ORIENTATION));
}

// Through the engine's door: printer set-up without a printer chooses a printer-less layout.
TEST_F(NoPrinterSetup, TheEngineGetsAPrinterlessLayout)
{
    const PrinterDialogs* previous = installPrinterDialogs(&desktopPrinterDialogs());
    std::unique_ptr<Printer> chosen;
    // A scripted user declines the dialog; the desktop user shows it.
    EXPECT_EQ(printerSetup(nullptr, nullptr, chosen), Status::userCancelled);
    DesktopUser desktop;
    UserInterface* scripted = installUserInterface(&desktop);
    driver.startOnNextDialog();
    driver.then([](HWND dialog) {
        pickPaper(dialog, DMPAPER_A4);
        DialogDriver::click(dialog, IDOK);
    });
    EXPECT_EQ(printerSetup(nullptr, nullptr, chosen), Status::ok);
    installUserInterface(scripted);
    installPrinterDialogs(const_cast<PrinterDialogs*>(previous));
    ASSERT_TRUE(chosen);
    EXPECT_FALSE(chosen->isRealPrinter());
    // A4 portrait, as the paper tables of the printers give it.
    EXPECT_EQ(chosen->getPaperSize(), (TwipsSize{11907, 16839}));
}

// The print dialog that the system cannot show fails the print and leaves the request: it is no cancel. Without a
// printer the print cannot start, and the user is told so; with one, its window was refused.
TEST(PrintDialog, ADialogThatCannotBeShownIsAFailureAndNoCancel)
{
    DesktopUser desktop;
    const ScopeExit restore([scripted = installUserInterface(&desktop)] { installUserInterface(scripted); });
    PrinterChoice choice;
    PrintRequest request{.fromPage = 3, .toPage = 4, .copies = 2};
    const bool printer = !firstPrinter().empty();
    if (printer)
        makeDefaultPrinter(firstPrinter());
    const test::RefusedDialogs refusal;
    EXPECT_EQ(desktopPrinterDialogs().runPrintDialog(nullptr, choice, request),
              printer ? windowNotCreated : ObjectError::noPrinterForText);
    if (printer)
        EXPECT_EQ(refusal.refused(), 1);
    EXPECT_EQ(request.fromPage, 3);
    EXPECT_EQ(request.toPage, 4);
    EXPECT_EQ(request.copies, 2);
}

struct WithPrinter : testing::Test
{
    void SetUp() override
    {
        const std::wstring printer = firstPrinter();
        if (printer.empty())
            GTEST_SKIP() << "This prefix has no printer (scripts/printer-tests makes one that has).";
        makeDefaultPrinter(printer);
    }
    ScriptedUser user;
    DialogDriver driver;
};

/// The print dialog on all pages that a printer offers, driven from its initialisation.
struct DrivenPrintDialog : test::DrivenDialog<CSPrintDialog>
{
    DrivenPrintDialog(DialogDriver& driver, const PrintRange& range)
        : DrivenDialog(driver, nullptr, GlobalMemory{}, GlobalMemory{}, range, std::uint16_t{1}, std::uint16_t{65535})
    {}
};

struct RangeCase
{
    std::uint16_t from, to;
    bool allChecked;
    std::wstring fromText, toText;
};

TEST_F(WithPrinter, OpensOnAllOrOnPagesAndGivesAllAsTheWholeRange)
{
    for (const RangeCase& each : {RangeCase{1, 65535, true, L"", L""}, RangeCase{2, 5, false, L"2", L"5"}}) {
        DialogDriver driver;
        DrivenPrintDialog print(driver, {each.from, each.to, true, 2, L"carried"});
        bool all = false, collateShown = false;
        std::wstring from, to;
        std::vector<bool> hidden;
        driver.then([&](HWND dialog) {
            all = isChecked(dialog, portrait) && !isChecked(dialog, pages);
            from = DialogDriver::text(dialog, fromPage);
            to = DialogDriver::text(dialog, toPage);
            collateShown = isChecked(dialog, collate);
            for (int id : {landscape, qualityLabel, printerList, printToFile, systemCollate, setupButton, helpButton})
                hidden.push_back(!isShown(dialog, id));
            chooseRadio(dialog, portrait, pages, portrait);
        });
        driver.then([](HWND dialog) { DialogDriver::click(dialog, IDOK); });
        ASSERT_EQ(print.doModal(), IDOK) << each.from;
        EXPECT_EQ(all, each.allChecked) << each.from;
        if (!each.allChecked) {
            EXPECT_EQ(from, each.fromText);
            EXPECT_EQ(to, each.toText);
        }
        EXPECT_TRUE(collateShown);
        EXPECT_THAT(hidden, testing::Each(true));
        EXPECT_EQ(print.range().fromPage, 1);
        EXPECT_EQ(print.range().toPage, 65535);
        EXPECT_EQ(print.range().text, L"carried");
    }
}

// 65536 keeps the dialog open with the range message and the focus on that box; 65535 then passes.
TEST_F(WithPrinter, APageNumberPastSixteenBitsKeepsTheDialogOpen)
{
    DrivenPrintDialog print(driver, {2, 3, false, 1});
    int focused = 0;
    bool open = false;
    driver.then([](HWND dialog) {
        DialogDriver::setText(dialog, toPage, L"65536");
        CheckDlgButton(dialog, collate, BST_CHECKED);
        DialogDriver::click(dialog, collate);
        DialogDriver::click(dialog, IDOK);
    });
    driver.then([&](HWND dialog) {
        HWND focus = GetFocus();
        focused = focus ? GetDlgCtrlID(focus) : 0;
        open = IsWindow(dialog) && IsWindowVisible(dialog);
        DialogDriver::setText(dialog, toPage, L"65535");
        DialogDriver::click(dialog, IDOK);
    });
    ASSERT_EQ(print.doModal(), IDOK);
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(user.messages[0].text, loadString(pageOutOfRange));
    EXPECT_EQ(user.messages[0].caption, L"Print");
    EXPECT_EQ(user.messages[0].type, static_cast<UINT>(MB_OK | MB_ICONEXCLAMATION));
    EXPECT_EQ(focused, toPage);
    EXPECT_TRUE(open);
    EXPECT_EQ(print.range().fromPage, 2);
    EXPECT_EQ(print.range().toPage, 65535);
    EXPECT_TRUE(print.range().collate);
}

// One copy in the dialog over printer settings of three copies (DM_COPIES set) gives three: a driver that makes the
// copies itself keeps their number in the settings and answers one.
TEST_F(WithPrinter, OneCopyInTheDialogOverSettingsOfThreeCopiesGivesThree)
{
    GlobalMemory mode = devModeWith(DMPAPER_LETTER, DMORIENT_PORTRAIT, DM_PAPERSIZE | DM_ORIENTATION | DM_COPIES, 3);
    {
        auto* settings = static_cast<DEVMODEW*>(GlobalLock(mode.get()));
        wcsncpy(settings->dmDeviceName, firstPrinter().c_str(), CCHDEVICENAME - 1);
        GlobalUnlock(mode.get());
    }
    test::DrivenDialog<CSPrintDialog> print(driver, nullptr, std::move(mode), GlobalMemory{},
                                            PrintRange{1, 65535, true, 1}, std::uint16_t{1}, std::uint16_t{65535});
    std::wstring offered;
    driver.then([&](HWND dialog) {
        offered = DialogDriver::text(dialog, copies);
        DialogDriver::setText(dialog, copies, L"1");
        DialogDriver::click(dialog, IDOK);
    });
    ASSERT_EQ(print.doModal(), IDOK);
    EXPECT_EQ(offered, L"3") << "the dialog opens on the settings' copies";
    EXPECT_EQ(print.range().copies, 3);
}

TEST_F(WithPrinter, ResetGivesItsOwnAnswerAndNeverCancel)
{
    CSPrintSetupDialog setup(nullptr, {}, {}, false);
    bool noPrinterShown = false;
    driver.startOnNextDialog();
    // The system's dialog may still be hidden at the first tick, and its box with it.
    driver.thenWhen([](HWND dialog) { return IsWindowVisible(dialog) != FALSE; },
                    [&](HWND dialog) {
                        noPrinterShown = isShown(dialog, noPrinterBox) && !isChecked(dialog, noPrinterBox);
                        DialogDriver::click(dialog, resetButton);
                    });
    EXPECT_EQ(setup.doModal(), CSPrintSetupDialog::resetToDefault);
    EXPECT_TRUE(noPrinterShown);
}

// Ticking no-printer greys the printer's controls and offers the five sizes; OK gives the flag to the caller.
TEST_F(WithPrinter, EscapeInTheDesktopsPrintDialogIsACancel)
{
    DesktopUser desktop;
    const ScopeExit restore([scripted = installUserInterface(&desktop)] { installUserInterface(scripted); });
    PrinterChoice choice;
    PrintRequest request{.fromPage = 3, .toPage = 4};
    driver.startOnNextDialog();
    driver.then([](HWND dialog) { DialogDriver::key(dialog, VK_ESCAPE); });
    EXPECT_EQ(desktopPrinterDialogs().runPrintDialog(nullptr, choice, request), Status::userCancelled);
    EXPECT_EQ(driver.stepsRun(), 1u);
    EXPECT_EQ(request.fromPage, 3);
}

TEST_F(WithPrinter, NoPrinterModeInTheSystemsDialog)
{
    CSPrintSetupDialog setup(nullptr, {}, {}, false);
    ComboState sizes;
    std::vector<bool> enabled;
    driver.startOnNextDialog();
    driver.then([&](HWND dialog) {
        CheckDlgButton(dialog, noPrinterBox, BST_CHECKED);
        DialogDriver::click(dialog, noPrinterBox);
    });
    driver.then([&](HWND dialog) {
        sizes = comboState(dialog, paperSizeList);
        for (int id : {printerList, properties, paperSourceList, paperSizeList, portrait, landscape})
            enabled.push_back(isEnabled(dialog, id));
        DialogDriver::click(dialog, IDOK);
    });
    ASSERT_EQ(setup.doModal(), IDOK);
    EXPECT_TRUE(setup.noPrinter());
    EXPECT_THAT(sizes.entries, testing::ElementsAre(L"A4", L"A5", L"B5", L"Legal", L"Letter"));
    EXPECT_THAT(enabled, testing::ElementsAre(false, false, false, true, true, true));
}

} // namespace
} // namespace zentyr::ui
