// The designer's Options sheet as its `fileOptions` opens it through the dialog registry: its seven tabs in order, the
// Database page's choice stored after OK and the document marked modified, the Reporting page's too, the font and
// colour chosen on the Fonts page given to new text objects after OK, Cancel storing nothing, and the Editors page's
// colours reaching the formula editor's kinds of text after OK and not after Cancel.
#include "designer/interfaces/DesignerDialogRequest.h"
#include "document/RDReportDocument.h"
#include "model/NewObjectOptions.h"
#include "model/objects/text/RDTextObject.h"
#include "pages/fonts/LogicalFont.h"
#include "support/options/DatabaseOptions.h"
#include "support/options/FormulaWorkshopOptions.h"
#include "tests/harness/ScriptedUser.h"
#include "tests/harness/TestReport.h"
#include "tests/ui/ColourPickerUser.h"
#include "tests/ui/DialogDriver.h"
#include "ui/controls/colour/ColourPickerMessages.h"
#include "ui/font-dialogs/FontDialogIds.h"
#include "ui/option-pages/FontsOptionsIds.h"
#include "ui/edit/EditLanguages.h"
#include "ui/font-dialogs/CSFontSizeComboBox.h"
#include "ui/option-pages/EditorOptionsIds.h"
#include "ui/option-pages/OptionPagesFolder.h"
#include "ui/resources/OptionPageIds.h"

#include <gmock/gmock.h>

#include <commctrl.h>

#include <memory>

namespace zentyr::ui {
namespace {

using test::DialogDriver;

// Opens the real Options sheet and plays a user's steps on it, then compares the stored options.
// The sheet is modal, so steps are queued on `driver` first and run() then blocks while they are
// carried out; a second driver does the same for the font dialog that opens over the sheet. The
// options are global to the program, so this fixture and EditorsPage, which builds on it, keep the
// former values and put them back.
struct OptionsSheet : testing::Test
{
    OptionsSheet()
    {
        installOptionPagesFolder(true);
        getDatabaseOptions().displayFieldBy = DisplayFieldBy::name;
    }
    ~OptionsSheet() override
    {
        installOptionPagesFolder(false);
        getDatabaseOptions().displayFieldBy = before;
        getNewObjectOptions().getFont(NewObjectFontKind::text) = textFontBefore;
        getNewObjectOptions().setFontColour(NewObjectFontKind::text, textColourBefore);
    }

    /// Opens the sheet as the designer does, on a report that is not modified, with the steps given to `driver`.
    Status run()
    {
        // Cleared first, so that a modified document after the run can only be the sheet's doing.
        report.document->setModified(false);
        DesignerDialogRequest request(*report.document, nullptr);
        // The driver has to be waiting before the dialog opens, because the next call returns only
        // when the sheet has closed.
        driver.startOnNextDialog();
        return dialogRegistry().run(DialogId::fileOptions, request);
    }

    /// Chooses "both" on the Database page, then presses `button`.
    void chooseBothAndPress(int button)
    {
        // Pages are counted from 0, so 1 is the Database page, the second tab.
        driver.then([](HWND sheet) { PropSheet_SetCurSel(sheet, nullptr, 1); });
        driver.then([button](HWND sheet) {
            HWND page = PropSheet_GetCurrentPageHwnd(sheet);
            // Checks the last button of the group and clears the others in the range, so the
            // identifiers of the group must follow one another.
            CheckRadioButton(page, databaseShowName, databaseShowBoth, databaseShowBoth);
            DialogDriver::click(sheet, button);
        });
    }

    /// On the Fonts page: presses Text Objects and, in the font dialog, chooses 20 points, underlined, in navy, and
    /// presses OK; the outer steps wait until it has closed.
    void chooseNavyTextFont()
    {
        driver.then([](HWND sheet) { PropSheet_SetCurSel(sheet, nullptr, 6); });
        // Both drivers' steps run after this method has returned, so the flag is shared by
        // pointer; a local variable would no longer exist by then.
        auto closed = std::make_shared<bool>(false);
        fontDialog.then([](HWND dialog) {
            SetDlgItemTextW(dialog, fontDialogSizeCombo, L"20");
            CheckDlgButton(dialog, fontDialogUnderlineCheck, BST_CHECKED);
            // Sends the dialog the notice that its colour picker would send, with the colour and
            // the picker's identifier, so the picker's popup need not be opened.
            SendMessageW(dialog, messageNumber(ColourPickerMessage::colourChanged), navy, fontDialogColourPicker);
        });
        fontDialog.then([closed](HWND dialog) {
            DialogDriver::click(dialog, IDOK);
            *closed = true;
        });
        driver.then([this](HWND sheet) {
            // The font dialog's driver must be started before the click, since the click is what
            // opens that dialog.
            fontDialog.startOnNextDialog();
            DialogDriver::click(PropSheet_GetCurrentPageHwnd(sheet), fontsOptionsTextObjectsButton);
        });
        // A modal dialog disables its owner while it is open. Waiting for the sheet to be enabled
        // as well as for the flag keeps the next step from acting while the font dialog is still
        // closing.
        driver.thenWhen([closed](HWND sheet) { return *closed && IsWindowEnabled(sheet); }, [](HWND) {});
    }

    static constexpr COLORREF navy = RGB(0, 0, 128);
    // These three members are filled before the constructor's body runs, so they hold the values
    // from before the test's own settings.
    const DisplayFieldBy before = getDatabaseOptions().displayFieldBy;
    const LOGFONTW textFontBefore = getNewObjectOptions().getFont(NewObjectFontKind::text);
    const COLORREF textColourBefore = getNewObjectOptions().getFontColour(NewObjectFontKind::text);
    ScriptedUser user;
    test::TestReport report;
    DialogDriver driver;
    DialogDriver fontDialog;
};

TEST_F(OptionsSheet, HasItsSevenPagesInOrderAndStoresThePagesAfterOk)
{
    // The steps can capture locals by reference, because run() does not return before they have
    // finished.
    std::vector<std::wstring> tabs;
    driver.then([&](HWND sheet) { tabs = DialogDriver::tabTexts(sheet); });
    chooseBothAndPress(IDOK);
    ASSERT_EQ(run(), Status::ok);
    EXPECT_THAT(tabs, testing::ElementsAre(L"Layout", L"Database", L"Editors", L"Data Source Defaults", L"Reporting",
                                           L"Fields", L"Fonts"));
    EXPECT_EQ(getDatabaseOptions().displayFieldBy, DisplayFieldBy::nameAndDescription);
    EXPECT_TRUE(report.document->isModified());
    EXPECT_TRUE(user.messages.empty());
}

TEST_F(OptionsSheet, TheReportingPageIsLoadedFromItsOptionsAndStoredAfterOk)
{
    // The fixture does not keep this option, so the test saves it and puts it back itself.
    const bool sortedLocally = getDatabaseOptions().alwaysSortLocally;
    getDatabaseOptions().alwaysSortLocally = false;
    // Starts with a state that the test does not expect, so reading "unchecked" later shows that
    // the step really ran and the page was loaded from the option.
    UINT shown = BST_INDETERMINATE;
    driver.then([](HWND sheet) { PropSheet_SetCurSel(sheet, nullptr, 4); });
    driver.then([&](HWND sheet) {
        HWND page = PropSheet_GetCurrentPageHwnd(sheet);
        shown = IsDlgButtonChecked(page, reportingAlwaysSortLocally);
        CheckDlgButton(page, reportingAlwaysSortLocally, BST_CHECKED);
        DialogDriver::click(sheet, IDOK);
    });
    // The status is kept and checked only after the option has been put back, because a failing
    // ASSERT would leave the test at once.
    const Status status = run();
    const bool stored = getDatabaseOptions().alwaysSortLocally;
    getDatabaseOptions().alwaysSortLocally = sortedLocally;
    ASSERT_EQ(status, Status::ok);
    EXPECT_EQ(shown, BST_UNCHECKED);
    EXPECT_TRUE(stored);
    EXPECT_TRUE(user.messages.empty());
}

TEST_F(OptionsSheet, TheFontsPageGivesNewTextObjectsTheFontAndColourChosenAfterOk)
{
    const LOGFONTW fieldFont = getNewObjectOptions().getFont(NewObjectFontKind::field);
    chooseNavyTextFont();
    driver.then([](HWND sheet) { DialogDriver::click(sheet, IDOK); });
    ASSERT_EQ(run(), Status::ok);
    EXPECT_TRUE(user.messages.empty());
    const LOGFONTW& stored = getNewObjectOptions().getFont(NewObjectFontKind::text);
    // Font heights are kept in twentieths of a point: the 20 points typed in the font dialog
    // become 400.
    EXPECT_EQ(stored.lfHeight, 400);
    EXPECT_EQ(stored.lfWidth, 0);
    EXPECT_TRUE(stored.lfUnderline);
    EXPECT_EQ(getNewObjectOptions().getFontColour(NewObjectFontKind::text), navy);
    EXPECT_EQ(getNewObjectOptions().getFont(NewObjectFontKind::field).lfHeight, fieldFont.lfHeight)
        << "another kind keeps its font";

    // The stored option is only half of it: an object created afterwards must carry the size,
    // underline, face and colour too.
    const std::unique_ptr<RDTextObject> text = RDTextObject::createTextObject(report.detail(), L"Sales");
    ASSERT_NE(text->getFont(), nullptr);
    EXPECT_EQ(text->getFont()->style().size, 400);
    EXPECT_TRUE(text->getFont()->style().underline);
    EXPECT_EQ(text->getFont()->getFaceName(), stored.lfFaceName);
    EXPECT_EQ(text->getTextColour(), navy);
}

TEST_F(OptionsSheet, CancelKeepsTheFontsChosenOnTheFontsPage)
{
    // Read before the run, since the sheet must leave whatever was there, not a fixed default.
    const LONG height = getNewObjectOptions().getFont(NewObjectFontKind::text).lfHeight;
    const COLORREF colour = getNewObjectOptions().getFontColour(NewObjectFontKind::text);
    chooseNavyTextFont();
    driver.then([](HWND sheet) { DialogDriver::click(sheet, IDCANCEL); });
    EXPECT_EQ(run(), Status::userCancelled);
    EXPECT_EQ(getNewObjectOptions().getFont(NewObjectFontKind::text).lfHeight, height);
    EXPECT_EQ(getNewObjectOptions().getFontColour(NewObjectFontKind::text), colour);
}

TEST_F(OptionsSheet, CancelStoresNothingAndIsTheUsersCancel)
{
    chooseBothAndPress(IDCANCEL);
    EXPECT_EQ(run(), Status::userCancelled);
    // The fixture's constructor had set this value, so the choice of "both" on the page has not
    // been stored.
    EXPECT_EQ(getDatabaseOptions().displayFieldBy, DisplayFieldBy::name);
    EXPECT_FALSE(report.document->isModified());
}

/// The sheet on its Editors page, over options of the formula workshop that the test sets and puts back.
struct EditorsPage : OptionsSheet
{
    // `saved` is a member and so has been filled before these lines change the options. The step
    // queued here runs first, so each test's own steps find the Editors page in front.
    EditorsPage()
    {
        FormulaWorkshopOptions& options = getFormulaWorkshopOptions();
        options.useWindowsColours = false;
        options.keywordColour = RGB(0, 0, 255);
        options.commentColour = RGB(0, 128, 0);
        options.tabSize = 4;
        options.fontSize = 200;
        driver.then([](HWND sheet) { PropSheet_SetCurSel(sheet, nullptr, 2); });
    }
    ~EditorsPage() override
    {
        // The options go back before registerLanguageConfigs(false), the same call that
        // drawnColours uses to have the editor's styles follow the options.
        saved.restore();
        registerLanguageConfigs(false);
    }

    static HWND page(HWND sheet) { return PropSheet_GetCurrentPageHwnd(sheet); }
    /// Chooses the element in the list as a click does.
    static void chooseElement(HWND page, int element)
    {
        // Setting the selection by message does not notify the page, so the notice that a click
        // would cause is sent after it; without it the page would not learn of the new element.
        SendDlgItemMessageW(page, editorOptionsElements, LB_SETCURSEL, static_cast<WPARAM>(element), 0);
        SendMessageW(page, WM_COMMAND, MAKEWPARAM(editorOptionsElements, LBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(GetDlgItem(page, editorOptionsElements)));
    }
    /// Ends a choice in the picker's popup with the colour, as the popup does.
    static void pickColour(HWND page, int picker, COLORREF colour)
    {
        SendDlgItemMessageW(page, picker, messageNumber(ColourPickerMessage::selectionEnded), colour, 0);
    }
    /// The colours that the formula editor draws a kind of text in, once it opens again.
    static std::pair<COLORREF, COLORREF> drawnColours(std::wstring_view kind)
    {
        // The styles are looked up after this call, so that they are taken from the options as
        // they stand now and not from an earlier registration.
        registerLanguageConfigs(false);
        const VEditLangConfig* language = findLanguageConfig(L"ZentyrScript");
        const int style = language ? language->findStyle(kind) : -1;
        // An unknown language or kind ends here with CLR_INVALID, which no RGB value equals, so a
        // wrong name fails the comparison rather than matching by chance.
        if (style < 0)
            return {CLR_INVALID, CLR_INVALID};
        const EditStyle& found = language->styles()[static_cast<std::size_t>(style)];
        return {found.foreground, found.background};
    }

    /// What the page edits of the options, as they were before the test.
    struct Saved
    {
        void restore() const
        {
            FormulaWorkshopOptions& options = getFormulaWorkshopOptions();
            options.textColour = textColour;
            options.keywordColour = keywordColour;
            options.commentColour = commentColour;
            options.commentBackground = commentBackground;
            options.keywordBackground = keywordBackground;
            options.fontFace = fontFace;
            options.fontSize = fontSize;
            options.tabSize = tabSize;
            options.useWindowsColours = useWindowsColours;
        }

        // Must stay the first member: members are initialised in the order of their declaration,
        // and those below read through it. They are copies, so later changes to the options do not
        // reach them.
        const FormulaWorkshopOptions& options = getFormulaWorkshopOptions();
        COLORREF textColour = options.textColour;
        COLORREF keywordColour = options.keywordColour;
        COLORREF commentColour = options.commentColour;
        COLORREF commentBackground = options.commentBackground;
        COLORREF keywordBackground = options.keywordBackground;
        std::wstring fontFace = options.fontFace;
        std::int32_t fontSize = options.fontSize;
        std::int16_t tabSize = options.tabSize;
        bool useWindowsColours = options.useWindowsColours;
    };
    const Saved saved;
};

TEST_F(EditorsPage, AColourChosenForAKindOfTextIsTheColourTheEditorDrawsItInAfterOk)
{
    // The six bytes of the two colours all differ, so exchanged channels or an exchanged
    // foreground and background would show.
    constexpr COLORREF ink = RGB(0x12, 0x34, 0x56);
    constexpr COLORREF paper = RGB(0xFE, 0xDC, 0xBA);
    driver.then([&](HWND sheet) {
        // Element 1 is the keywords and 0 the comments. Moving on to the comments must not lose
        // the colours just picked for the keywords, as nothing is stored before OK.
        chooseElement(page(sheet), 1);
        pickColour(page(sheet), editorOptionsForeground, ink);
        pickColour(page(sheet), editorOptionsBackground, paper);
        chooseElement(page(sheet), 0);
        pickColour(page(sheet), editorOptionsForeground, paper);
        DialogDriver::click(sheet, IDOK);
    });
    ASSERT_EQ(run(), Status::ok);
    EXPECT_EQ(drawnColours(L"Keyword"), std::pair(ink, paper));
    EXPECT_EQ(drawnColours(L"Comment").first, paper);
    // Only the foreground of the comments was picked, so their background must come through the OK
    // unchanged.
    EXPECT_EQ(getFormulaWorkshopOptions().commentBackground, saved.commentBackground);
    EXPECT_TRUE(user.messages.empty());
}

TEST_F(EditorsPage, ThePickersFacesShowTheColoursOfTheChosenKindOfText)
{
    COLORREF face = CLR_INVALID;
    driver.then([&](HWND sheet) {
        chooseElement(page(sheet), 1);
        // The colour has to be read while the sheet is open; the window no longer exists after the
        // run.
        face = test::shownSwatchColour(page(sheet), editorOptionsForeground);
        DialogDriver::click(sheet, IDCANCEL);
    });
    ASSERT_EQ(run(), Status::userCancelled);
    EXPECT_EQ(face, RGB(0, 0, 255)) << "the foreground picker's face shows the keywords' blue";
}

TEST_F(EditorsPage, CancelKeepsTheOptions)
{
    driver.then([&](HWND sheet) {
        chooseElement(page(sheet), 1);
        pickColour(page(sheet), editorOptionsForeground, RGB(1, 2, 3));
        DialogDriver::setText(page(sheet), editorOptionsTabSize, L"9");
        DialogDriver::click(sheet, IDCANCEL);
    });
    EXPECT_EQ(run(), Status::userCancelled);
    EXPECT_EQ(getFormulaWorkshopOptions().keywordColour, RGB(0, 0, 255));
    EXPECT_EQ(getFormulaWorkshopOptions().tabSize, 4);
    // Checks the editor's styles as well as the options, since a colour could reach the one
    // without the other.
    EXPECT_EQ(drawnColours(L"Keyword").first, RGB(0, 0, 255));
}

TEST_F(EditorsPage, TheSystemColoursBoxGovernsOnlyTextAndSelection)
{
    struct Row
    {
        int element;
        bool boxEnabled;
        bool pickersEnabled; ///< with the box checked
    };
    // For the elements 0 and 1 the box is disabled and the pickers work even while it is checked.
    // For 2 and 3 the box can be used, and checked it locks both pickers.
    constexpr Row rows[] = {{0, false, true}, {1, false, true}, {2, true, false}, {3, true, false}};
    std::vector<Row> seen;
    driver.then([&](HWND sheet) {
        HWND at = page(sheet);
        CheckDlgButton(at, editorOptionsSystemColours, BST_CHECKED);
        for (const Row& row : rows) {
            chooseElement(at, row.element);
            // IsWindowEnabled returns an integer, which braces do not convert to bool; the
            // comparison with FALSE makes it one.
            seen.push_back({row.element, IsWindowEnabled(GetDlgItem(at, editorOptionsSystemColours)) != FALSE,
                            IsWindowEnabled(GetDlgItem(at, editorOptionsForeground)) != FALSE &&
                                IsWindowEnabled(GetDlgItem(at, editorOptionsBackground)) != FALSE});
        }
        DialogDriver::click(sheet, IDCANCEL);
    });
    EXPECT_EQ(run(), Status::userCancelled);
    // An ASSERT, because the loop below uses the same index for both lists.
    ASSERT_EQ(seen.size(), std::size(rows));
    for (std::size_t at = 0; at < seen.size(); ++at) {
        EXPECT_EQ(seen[at].boxEnabled, rows[at].boxEnabled) << "element " << rows[at].element;
        EXPECT_EQ(seen[at].pickersEnabled, rows[at].pickersEnabled) << "element " << rows[at].element;
    }
}

TEST_F(EditorsPage, SizesAreKeptInRangeAndAnEmptySizeChangesNothing)
{
    // A face that is not installed cannot be shown, so the page shows another one, and OK stores
    // what was shown.
    getFormulaWorkshopOptions().fontFace = L"No Such Face";
    std::wstring face;
    driver.then([&](HWND sheet) {
        HWND at = page(sheet);
        face = DialogDriver::text(at, editorOptionsFontName);
        // The sizes are twentieths of a point. 32760 is 1638 points, the largest allowed; 32780 is
        // 1639 points and is refused with the one message; -1 stands for an empty size and changes
        // nothing, so 32760 remains.
        SendMessageW(at, fontSizeTypedMessage, 32760, 0);
        SendMessageW(at, fontSizeTypedMessage, 32780, 0);
        SendMessageW(at, fontSizeTypedMessage, static_cast<WPARAM>(-1), 0);
        DialogDriver::click(sheet, IDOK);
    });
    ASSERT_EQ(run(), Status::ok);
    EXPECT_EQ(getFormulaWorkshopOptions().fontSize, 32760);
    EXPECT_NE(face, L"No Such Face");
    EXPECT_EQ(getFormulaWorkshopOptions().fontFace, face);
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(user.messages[0].text, L"The number must be between 1 and 1638.");
}

TEST_F(EditorsPage, ResetAllRestoresTheDefaultsButKeepsTheTextColours)
{
    // Differs from the default, so that the test can tell a text colour that was kept from one
    // that was reset.
    getFormulaWorkshopOptions().textColour = RGB(9, 9, 9);
    driver.then([&](HWND sheet) {
        HWND at = page(sheet);
        // The colour and the tab size are changed on the page first, because the fixture's own
        // values are those expected after the reset and would prove nothing if left alone.
        chooseElement(at, 1);
        pickColour(at, editorOptionsForeground, RGB(7, 7, 7));
        DialogDriver::setText(at, editorOptionsTabSize, L"12");
        DialogDriver::click(at, editorOptionsResetAll);
        DialogDriver::click(sheet, IDOK);
    });
    ASSERT_EQ(run(), Status::ok);
    const FormulaWorkshopOptions& options = getFormulaWorkshopOptions();
    EXPECT_EQ(options.keywordColour, RGB(0, 0, 255));
    EXPECT_EQ(options.tabSize, 4);
    EXPECT_EQ(options.fontSize, 200);
    // The fixture had turned this option off, so finding it on shows that the reset reached the
    // stored options.
    EXPECT_TRUE(options.useWindowsColours);
    EXPECT_EQ(options.textColour, RGB(9, 9, 9));
}

TEST_F(EditorsPage, ATabSizeOutOfRangeKeepsThePageOpen)
{
    driver.then([&](HWND sheet) {
        DialogDriver::setText(page(sheet), editorOptionsTabSize, L"101");
        // The refused 101 leaves the sheet open, which is why the second step still finds it and
        // can enter 100, the largest value allowed.
        DialogDriver::click(sheet, IDOK);
    });
    driver.then([&](HWND sheet) {
        DialogDriver::setText(page(sheet), editorOptionsTabSize, L"100");
        DialogDriver::click(sheet, IDOK);
    });
    ASSERT_EQ(run(), Status::ok);
    EXPECT_EQ(getFormulaWorkshopOptions().tabSize, 100);
    // One message for two presses of OK: the first was refused and the second went through without
    // a word.
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(user.messages[0].text, L"Please enter a number between 1 and 100.");
}

} // namespace
} // namespace zentyr::ui
