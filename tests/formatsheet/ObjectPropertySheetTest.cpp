// The Format Editor's sheet over report objects, driven by control id: its Common and Border pages show what a
// selection shares and leave indeterminate what it does not, and OK makes one "Format Object" command that writes each
// object only what the user gave a value, and undoes to the bytes saved before.

#include "database/DBDatabaseDefinition.h"
#include "formats/GeneratedFormulaText.h"
#include "support/commands/CSCommand.h"
#include "support/commands/CommandHistory.h"
#include "tests/harness/ScriptedUser.h"
#include "tests/harness/TestReport.h"
#include "tests/ui/ColourPickerUser.h"
#include "tests/ui/DialogDriver.h"
#include "ui/dialogs/ControlState.h"
#include "ui/format-dialogs/FormatSelection.h"
#include "ui/format-dialogs/VObjectPropertySheet.h"
#include "ui/format-pages/FormatPageIds.h"

#include <commctrl.h>

#include <gtest/gtest.h>

namespace zentyr::ui {
namespace {

using test::DialogDriver;
using test::shownPage;

/// Chooses a list's entry as the user would: the list changes, and tells its page.
void choose(HWND page, int id, int index)
{
    // Windows sends no CBN_SELCHANGE for a selection made with CB_SETCURSEL, so the notification
    // is made by hand below; without it the page would not hear of the new entry. The selection
    // comes first, so that a page which reads the list on the notification finds the new index.
    SendDlgItemMessageW(page, id, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    PostMessageW(page, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(GetDlgItem(page, id)));
}

// Puts a check box in the given state and lets its page know. CheckDlgButton alone changes the box
// without a BN_CLICKED, so the click has to follow, and the state must be in place before it.
void setCheck(HWND page, int id, UINT state)
{
    CheckDlgButton(page, id, state);
    DialogDriver::click(page, id);
}

// Three fields over one column, made anew for each test, so that edits made straight to their
// formats do not leak into the next test. A test queues its driver steps first and then calls
// run(), which comes back only when a step has closed the sheet.
struct ObjectPropertySheetTest : testing::Test
{
    RDFieldObject& placeAmount() { return report.placeField(report.detail(), report.column(L"Orders.Amount")); }

    // The report's saved form, used to compare whole states: an undo is right only if the bytes
    // equal those taken before, which also covers properties that no test names. This relies on
    // two saves of an unchanged report giving the same bytes.
    std::vector<std::byte> saved() const
    {
        std::vector<std::byte> bytes = report.records();
        report.definition().getDatabaseDefinition()->endSessionSave();
        return bytes;
    }

    /// Runs the sheet over the objects through the driver's steps; the command that it gave, or null.
    std::unique_ptr<CSCommand> run(std::vector<RDReportObject*> objects,
                                   FormatStartPage start = FormatStartPage::common)
    {
        // Has to come before the sheet opens, because sheet.run() holds this thread until the
        // dialog closes and nothing after it could start the driver.
        driver.startOnNextDialog();
        std::unique_ptr<CSCommand> command;
        // A single object is handed to the sheet itself, while several go in with the merged
        // formats that tell the sheet what they share. A list of any length but one takes the
        // second branch.
        if (objects.size() == 1) {
            VObjectPropertySheet sheet(*report.document, *objects.front(), nullptr, start);
            // A cancelled sheet also ends with Status::ok; what tells the outcomes apart is the
            // command, which is null after a cancel or an OK without a change.
            EXPECT_EQ(sheet.run(), Status::ok);
            command = sheet.takeCommand();
        } else {
            // Declared before the sheet, so the merged formats are still there for as long as the
            // sheet exists.
            const MergedFormats merged = mergeFormats(objects);
            VObjectPropertySheet sheet(*report.document, objects, merged.format, merged.border, false, nullptr, start);
            EXPECT_EQ(sheet.run(), Status::ok);
            command = sheet.takeCommand();
        }
        return command;
    }

    ScriptedUser user;
    DialogDriver driver;
    test::TestReport report;
    // The initialisers place the fields in the report, so these members must stay below it:
    // members are initialised in the order of declaration. The references point to objects that
    // the report holds.
    RDFieldObject& first = placeAmount();
    RDFieldObject& second = placeAmount();
    RDFieldObject& third = placeAmount();
};

TEST_F(ObjectPropertySheetTest, ASelectionShowsWhatItsObjectsDisagreeOnIndeterminateAndOKLeavesEachItsOwn)
{
    // One hidden field against two visible ones leaves the Suppress box without a common value,
    // hence BST_INDETERMINATE in the step below.
    first.getObjectFormat().visible = false;
    third.getAdornment().leftLineStyle = LineStyle::doubleLine;
    const std::vector<std::byte> before = saved();
    // The starting values differ from the expected ones, so a step that never ran cannot pass: 0
    // is BST_UNCHECKED, where indeterminate and checked are expected, leftShown starts at 0
    // against -1, and rightShown at -1 against 0.
    UINT suppressShown = 0, keepTogetherShown = 0;
    int leftShown = 0, rightShown = -1;
    driver.then([&](HWND sheet) {
        HWND page = shownPage(sheet);
        suppressShown = IsDlgButtonChecked(page, commonSuppressCheck);
        keepTogetherShown = IsDlgButtonChecked(page, commonKeepTogetherCheck);
        setCheck(page, commonKeepTogetherCheck, BST_UNCHECKED);
        // Pages count from 0, so 1 is Border here. The switch ends this step, and the next one
        // finds Border as the shown page.
        PropSheet_SetCurSel(sheet, nullptr, 1);
    });
    driver.then([&](HWND sheet) {
        HWND page = shownPage(sheet);
        leftShown = comboIndex(page, borderLeftList);
        rightShown = comboIndex(page, borderRightList);
        // The LineStyle value serves as the list's index: noLine is entry 0, as rightShown
        // confirms, and the check after the command confirms the dashed entry.
        choose(page, borderRightList, static_cast<int>(LineStyle::dashedLine));
    });
    driver.then([](HWND sheet) { DialogDriver::click(sheet, IDOK); });
    std::unique_ptr<CSCommand> command = run({&first, &second, &third});
    EXPECT_EQ(suppressShown, static_cast<UINT>(BST_INDETERMINATE));
    EXPECT_EQ(keepTogetherShown, static_cast<UINT>(BST_CHECKED));
    EXPECT_EQ(leftShown, -1) << "the left lines differ";
    EXPECT_EQ(rightShown, 0) << "none of them has a right line";
    ASSERT_TRUE(command);
    EXPECT_EQ(command->getName(), L"Format Object");

    ASSERT_EQ(report.document->history().doCommand(std::move(command)), Status::ok);
    for (const RDFieldObject* object : {&first, &second, &third}) {
        EXPECT_FALSE(object->getObjectFormat().keepTogether);
        EXPECT_EQ(object->getAdornment().rightLineStyle, LineStyle::dashedLine);
    }
    // Neither Suppress nor the left line was touched in the sheet, so the values that differed
    // must come through the command unmerged: first stays hidden and only third has the double
    // line.
    EXPECT_FALSE(first.getObjectFormat().visible) << "each keeps its own suppression";
    EXPECT_TRUE(second.getObjectFormat().visible);
    EXPECT_EQ(third.getAdornment().leftLineStyle, LineStyle::doubleLine);
    EXPECT_EQ(second.getAdornment().leftLineStyle, LineStyle::noLine);
    // Kept for the redo, which must arrive at the same bytes as the first run of the command.
    const std::vector<std::byte> after = saved();

    ASSERT_EQ(report.document->history().undo(), Status::ok);
    EXPECT_EQ(saved(), before);
    ASSERT_EQ(report.document->history().redo(), Status::ok);
    EXPECT_EQ(saved(), after);
}

// A formula button tells by its caption whether its formula is set (bold), left unset (plain) or, over a selection,
// given to some objects and not others (italics).
TEST_F(ObjectPropertySheetTest, AFormulaButtonShowsASetFormulaInBoldAndOneTheSelectionDoesNotShareInItalics)
{
    constexpr auto visibility = FormatPropertyId::objectVisibility;
    // Only first gets the formula, and directly rather than through a command, so a selection of
    // first and second is mixed while second and third agree on having none.
    first.setConditionFormula(&createFormattingFormula(report.fields(), L"{Orders.Amount} > 10",
                                                       getFormatPropertyTemplate(visibility), visibility, &first,
                                                       first.getFieldDefinition()),
                              visibility);
    // Reads the font that the button draws its caption with. The handle stays the control's own
    // and is not deleted. WM_GETFONT gives null for a control on the system font; GetObjectW then
    // fills nothing, and the zeroed LOGFONTW reads as neither bold nor italic.
    const auto captionFont = [](HWND page, int id) {
        LOGFONTW font{};
        GetObjectW(reinterpret_cast<HFONT>(SendDlgItemMessageW(page, id, WM_GETFONT, 0, 0)), sizeof font, &font);
        return font;
    };
    const struct
    {
        const char* what;
        std::vector<RDReportObject*> objects;
        bool bold;
        bool italic;
    } cases[] = {
        {"set", {&first}, true, false},
        {"unset", {&second, &third}, false, false},
        {"mixed", {&first, &second}, false, true},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        LOGFONTW shown{};
        driver.then([&](HWND sheet) {
            shown = captionFont(shownPage(sheet), commonSuppressFormula);
            DialogDriver::click(sheet, IDCANCEL);
        });
        // Each case ends in Cancel, so the fields are the same when the next one opens its sheet.
        EXPECT_EQ(run(each.objects), nullptr);
        // FW_BOLD is 700 and a normal caption 400, so the comparison also accepts heavier faces.
        EXPECT_EQ(shown.lfWeight >= FW_BOLD, each.bold);
        EXPECT_EQ(shown.lfItalic != 0, each.italic);
    }
}

TEST_F(ObjectPropertySheetTest, OKWithoutAChangeAndCancelMakeNoCommand)
{
    driver.then([](HWND sheet) { DialogDriver::click(sheet, IDOK); });
    EXPECT_EQ(run({&first, &second}), nullptr);
    // Here a real change is made before the Cancel, unlike the OK above, so the null command shows
    // that the edit was dropped.
    driver.then([](HWND sheet) { setCheck(shownPage(sheet), commonSuppressCheck, BST_CHECKED); });
    driver.then([](HWND sheet) { DialogDriver::click(sheet, IDCANCEL); });
    EXPECT_EQ(run({&first}), nullptr);
    EXPECT_TRUE(first.getObjectFormat().visible);
}

TEST_F(ObjectPropertySheetTest, TheStartCodeOpensItsPageAndOneTheSheetLacksOpensTheFirst)
{
    std::vector<std::wstring> captions;
    const auto noteCaption = [&](HWND sheet) {
        // Starts zeroed, so a failed read gives an empty caption, which matches neither expected
        // name.
        wchar_t text[64]{};
        GetWindowTextW(shownPage(sheet), text, 64);
        captions.emplace_back(text);
        DialogDriver::click(sheet, IDCANCEL);
    };
    driver.then(noteCaption);
    run({&first}, FormatStartPage::border);
    driver.then(noteCaption);
    // A field's sheet has no Picture page, so this start code falls back to the first page,
    // Common.
    run({&first}, FormatStartPage::picture);
    EXPECT_EQ(captions, (std::vector<std::wstring>{L"Border", L"Common"}));
}

TEST_F(ObjectPropertySheetTest, ANameThatIsTakenOrNotANameKeepsThePageAndAGoodOneRenamesAsPartOfTheCommand)
{
    const std::wstring own = first.getName();
    const std::wstring taken = second.getName();
    std::vector<bool> stillOpen;
    const auto tryName = [&](std::wstring name) {
        // The name is captured by value because the step runs later, inside run(), when tryName's
        // parameter no longer exists.
        driver.then([name](HWND sheet) {
            DialogDriver::setText(shownPage(sheet), commonNameEdit, name.c_str());
            DialogDriver::click(sheet, IDOK);
        });
        // Runs after the OK has been dealt with: a refused name must leave the sheet on screen,
        // ready for the next try.
        driver.then([&](HWND sheet) { stillOpen.push_back(IsWindowVisible(sheet) != FALSE); });
    };
    tryName(taken);
    tryName(L"2nd");
    // Queued without tryName, since this OK closes the sheet and a further step would have no
    // window to look at.
    driver.then([](HWND sheet) {
        DialogDriver::setText(shownPage(sheet), commonNameEdit, L"Total");
        DialogDriver::click(sheet, IDOK);
    });
    std::unique_ptr<CSCommand> command = run({&first});
    EXPECT_EQ(stillOpen, (std::vector<bool>{true, true}));
    ASSERT_EQ(user.messages.size(), 2u);
    EXPECT_EQ(user.messages[0].text, L"\"" + taken + L"\" already exists, please assign a unique report Object Name.");
    // The first 36 characters are the quoted name (5), the rest of its sentence (28), two line
    // breaks and the first letter of the explanation, whose wording is left open.
    EXPECT_EQ(user.messages[1].text.substr(0, 36), L"\"2nd\" is not a valid Object Name.\n\nO");
    ASSERT_TRUE(command);
    // Taken after the sheet closed but before the command runs, so it is the state that the undo
    // must bring back; own, copied before the sheet opened, checks the name separately.
    const std::vector<std::byte> before = saved();
    ASSERT_EQ(report.document->history().doCommand(std::move(command)), Status::ok);
    EXPECT_EQ(first.getName(), L"Total");
    ASSERT_EQ(report.document->history().undo(), Status::ok);
    EXPECT_EQ(first.getName(), own);
    EXPECT_EQ(saved(), before);
}

// The upper-case name differs from the current one only in case, so it counts as no change: OK
// closes the sheet and leaves no command.
TEST_F(ObjectPropertySheetTest, AChangeOfLetterCaseAloneKeepsTheName)
{
    const std::wstring own = first.getName();
    std::wstring upper = own;
    for (wchar_t& letter : upper)
        letter = static_cast<wchar_t>(towupper(letter));
    driver.then([&](HWND sheet) {
        DialogDriver::setText(shownPage(sheet), commonNameEdit, upper.c_str());
        DialogDriver::click(sheet, IDOK);
    });
    EXPECT_EQ(run({&first}), nullptr);
}

TEST_F(ObjectPropertySheetTest, TheBackgroundBoxTakesTheWindowColourUntilAColourIsChosen)
{
    driver.then([](HWND sheet) { PropSheet_SetCurSel(sheet, nullptr, 1); });
    driver.then([](HWND sheet) { setCheck(shownPage(sheet), borderBackgroundCheck, BST_CHECKED); });
    driver.then([](HWND sheet) { DialogDriver::click(sheet, IDOK); });
    std::unique_ptr<CSCommand> command = run({&first});
    ASSERT_TRUE(command);
    ASSERT_EQ(report.document->history().doCommand(std::move(command)), Status::ok);
    // Compared with the live system colour, because the window colour depends on the user's
    // Windows settings.
    EXPECT_EQ(first.getAdornment().backColour, GetSysColor(COLOR_WINDOW));

    driver.then([](HWND sheet) { PropSheet_SetCurSel(sheet, nullptr, 1); });
    // The background is already on from the first command, so the picker is used without checking
    // the box again.
    driver.then([](HWND sheet) { test::pickNamedColour(shownPage(sheet), borderBackgroundPicker, RGB(255, 0, 0)); });
    driver.then([](HWND sheet) { DialogDriver::click(sheet, IDOK); });
    command = run({&first});
    ASSERT_TRUE(command);
    ASSERT_EQ(report.document->history().doCommand(std::move(command)), Status::ok);
    EXPECT_EQ(first.getAdornment().backColour, RGB(255, 0, 0));
}

TEST_F(ObjectPropertySheetTest, BorderColoursThatDifferStayEachOwnUntilThePickerGivesOneToAll)
{
    first.getAdornment().borderColour = RGB(255, 0, 0);
    second.getAdornment().borderColour = RGB(0, 0, 255);
    const std::vector<std::byte> before = saved();
    driver.then([](HWND sheet) { PropSheet_SetCurSel(sheet, nullptr, 1); });
    // The shadow gives OK something to write without touching the colours; with no change at all
    // there would be no command to show that red and blue survive.
    driver.then([](HWND sheet) { setCheck(shownPage(sheet), borderShadowCheck, BST_CHECKED); });
    driver.then([](HWND sheet) { DialogDriver::click(sheet, IDOK); });
    std::unique_ptr<CSCommand> command = run({&first, &second});
    ASSERT_TRUE(command);
    ASSERT_EQ(report.document->history().doCommand(std::move(command)), Status::ok);
    EXPECT_EQ(first.getAdornment().borderColour, RGB(255, 0, 0));
    EXPECT_EQ(second.getAdornment().borderColour, RGB(0, 0, 255));

    COLORREF shown = 0;
    driver.then([](HWND sheet) { PropSheet_SetCurSel(sheet, nullptr, 1); });
    driver.then([](HWND sheet) { test::pickNamedColour(shownPage(sheet), borderColourPicker, RGB(0, 128, 0)); });
    driver.then([&](HWND sheet) {
        // The swatch is read before the OK, while the page still exists.
        shown = test::shownSwatchColour(shownPage(sheet), borderColourPicker);
        DialogDriver::click(sheet, IDOK);
    });
    command = run({&first, &second});
    ASSERT_TRUE(command);
    ASSERT_EQ(report.document->history().doCommand(std::move(command)), Status::ok);
    EXPECT_EQ(shown, RGB(0, 128, 0));
    for (const RDFieldObject* field : {&first, &second})
        EXPECT_EQ(field->getAdornment().borderColour, RGB(0, 128, 0));
    // Two commands were run, so it takes two undos: the first brings back red and blue, the second
    // removes the shadow and must reach the starting bytes.
    ASSERT_EQ(report.document->history().undo(), Status::ok);
    ASSERT_EQ(report.document->history().undo(), Status::ok);
    EXPECT_EQ(saved(), before);
}

} // namespace
} // namespace zentyr::ui
