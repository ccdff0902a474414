// The Format Editor of texts and fields as the designer opens it through the dialog registry: the launcher chooses the
// sheet by the selection's kinds; the Font page shows blank what the objects do not share and changes only what the
// user sets; the Paragraph page's indents reach the text; a field's font size reaches the field; every OK is one
// "Format Object" that undoes to the saved bytes.

#include "designer/interfaces/DesignerDialogRequest.h"
#include "formats/object/RDFontColour.h"
#include "formats/object/RDReportObjectFormat.h"
#include "model/objects/text/RDParagraphFormat.h"
#include "pages/fonts/LogicalFont.h"
#include "tests/formatsheet/FormatSheetFixture.h"
#include "tests/ui/ColourPickerUser.h"
#include "ui/dialogs/ControlState.h"
#include "ui/format-dialogs/FormatDialogsFolder.h"
#include "ui/format-pages/FormatPageIds.h"

#include <commctrl.h>

namespace zentyr::ui::test {
namespace {

using zentyr::test::pickColour;
using zentyr::test::pickNamedColour;

// Plays a user at the format sheet: a test queues steps with driver.then, and format opens the
// sheet on the selection and gives back a command, or null when nothing is to change. Steps must
// be queued before that call, in the order they are to run, and what they record in the test's
// locals is worth reading only after it. Tests that take the saved bytes first pass them with the
// command to runAndUndo, then read the new values from the objects, so that helper has to leave
// the command done.
struct TextAndFieldSheets : FormatSheetTest
{
    // Strikeout counts when both words carry the bit: mask says that the format specifies it,
    // effects says that it is on. An effects bit without its mask bit therefore reads as not
    // struck.
    static bool struckOut(const RDTextObject& text)
    {
        const CSCharFormat format = text.getCommonCharFormat().format;
        return (format.mask & CSCharFormat::strikeOutBit) && (format.effects & CSCharFormat::strikeOutBit);
    }
    // Reads effects alone and does not ask whether mask marks the underline as specified.
    static bool underlined(const RDTextObject& text)
    {
        return (text.getCommonCharFormat().format.effects & CSCharFormat::underlineBit) != 0;
    }

    // GoogleTest builds a new fixture for each test, so these three texts are placed afresh every
    // time. They stand in the report, and so in the saved bytes, even where a test formats only a
    // field.
    RDTextObject& first = placeText(L"Orders");
    RDTextObject& second = placeText(L"Total");
    RDTextObject& third = placeText(L"Date");
};

TEST_F(TextAndFieldSheets, ASelectionOfTextsShowsAStrikeoutTheyDoNotShareAsMixedAndOKKeepsEachOwn)
{
    CharacterStyle struck;
    // The mask names the strikeout alone, so this style says nothing about the other character
    // attributes.
    struck.format.mask = CSCharFormat::strikeOutBit;
    struck.format.effects = CSCharFormat::strikeOutBit;
    ASSERT_EQ(second.setCharFormat(struck), Status::ok);
    // Taken after the second text is struck, so the undo has to come back to a report in which one
    // text of three has the strikeout.
    const std::vector<std::byte> before = saved();
    std::vector<std::wstring> tabs;
    // Zero is BST_UNCHECKED, so a step that never ran cannot pass for the mixed state expected
    // below.
    UINT strikeShown = 0;
    driver.then([&](HWND sheet) {
        tabs = tabNames(sheet);
        // The page is found by its name because its index depends on the selection: a Paragraph or
        // a value page comes and goes with the kinds of the objects.
        PropSheet_SetCurSel(sheet, nullptr, pageNamed(sheet, L"Font"));
    });
    driver.then([&](HWND sheet) {
        HWND page = shownPage(sheet);
        strikeShown = IsDlgButtonChecked(page, fontStrikeoutCheck);
        // The underline is the one control touched. The strikeout stays mixed, which must mean
        // "leave it", not "off".
        setCheck(page, fontUnderlineBox, BST_CHECKED);
    });
    driver.then([](HWND sheet) { DialogDriver::click(sheet, IDOK); });
    std::unique_ptr<CSCommand> command = format({&first, &second, &third});
    EXPECT_EQ(tabs, (std::vector<std::wstring>{L"Common", L"Border", L"Font", L"Paragraph", L"Hyperlink"}));
    EXPECT_EQ(strikeShown, static_cast<UINT>(BST_INDETERMINATE));
    runAndUndo(std::move(command), before);
    // The underline was set for the whole selection, so all three texts must have it, while the
    // strikeout still differs between them.
    for (const RDTextObject* text : {&first, &second, &third})
        EXPECT_TRUE(underlined(*text));
    EXPECT_FALSE(struckOut(first));
    EXPECT_TRUE(struckOut(second)) << "the mixed strikeout was left to each text";
}

TEST_F(TextAndFieldSheets, AParagraphsIndentReachesTheTextAndARangeRefusalKeepsThePage)
{
    // Positions are in twips, 1440 to the inch, so the text is 2880 / 1440 = 2 inches wide. An
    // indent of 5 inches (7200) cannot fit, one of 0.5 (720) can.
    first.setSize({2880, 240});
    const std::vector<std::byte> before = saved();
    bool stayed = false;
    driver.then([](HWND sheet) { PropSheet_SetCurSel(sheet, nullptr, pageNamed(sheet, L"Paragraph")); });
    driver.then([](HWND sheet) {
        HWND page = shownPage(sheet);
        indentLeft(page, L"5");
        DialogDriver::click(sheet, IDOK);
    });
    // Runs on the same sheet after the refused OK: the page is still there, takes a better indent
    // in place of the bad one, and the second OK goes through.
    driver.then([&](HWND sheet) {
        stayed = IsWindowVisible(sheet) != FALSE;
        SetDlgItemTextW(shownPage(sheet), paragraphLeftEdit, L"0.5");
        DialogDriver::click(sheet, IDOK);
    });
    std::unique_ptr<CSCommand> command = format({&first});
    EXPECT_TRUE(stayed) << "a left indent wider than the text is refused";
    // Asserted rather than expected, since the next line reads the first message.
    ASSERT_EQ(user.messages.size(), 1u);
    // The 31 characters end with the lower limit, so whatever the message says after it is not
    // compared.
    EXPECT_EQ(user.messages[0].text.substr(0, 31), L"Please enter a number between 0");
    runAndUndo(std::move(command), before);
    const std::optional<RDParagraphFormat> paragraph = first.getCommonParagraphFormat();
    ASSERT_TRUE(paragraph);
    EXPECT_EQ(paragraph->leftIndent, 720) << "half an inch";
}

TEST_F(TextAndFieldSheets, TheParagraphsEditsAreTakenTrimmedAndExactSpacingKeepsWholePoints)
{
    first.setSize({2880, 240});
    const std::vector<std::byte> before = saved();
    driver.then([](HWND sheet) { PropSheet_SetCurSel(sheet, nullptr, pageNamed(sheet, L"Paragraph")); });
    driver.then([](HWND sheet) {
        HWND page = shownPage(sheet);
        // The blanks on both sides must not make the number invalid: " 0.5 " is read as 0.5 and
        // gives 720 twips.
        indentLeft(page, L" 0.5 ");
        // Entry 1 of the combo is the exact spacing, as the type read back at the end shows.
        choose(page, paragraphSpacingCombo, 1);
    });
    driver.then([](HWND sheet) {
        // A fraction and a trailing blank together. The blank is dropped and the spacing comes out
        // as 12 points, 12 * 20 = 240 twips; kept whole, 12.5 points would be 250.
        SetDlgItemTextW(shownPage(sheet), paragraphSpacingEdit, L"12.5 ");
        DialogDriver::click(sheet, IDOK);
    });
    std::unique_ptr<CSCommand> command = format({&first});
    // The first message is shown on failure. The inner test keeps the empty list from being
    // indexed when there is none.
    EXPECT_TRUE(user.messages.empty()) << (user.messages.empty() ? L"" : user.messages[0].text);
    ASSERT_TRUE(command);
    runAndUndo(std::move(command), before);
    const std::optional<RDParagraphFormat> paragraph = first.getCommonParagraphFormat();
    ASSERT_TRUE(paragraph);
    EXPECT_EQ(paragraph->leftIndent, 720);
    EXPECT_EQ(paragraph->lineSpacingType, LineSpacingType::exact);
    EXPECT_EQ(paragraph->lineSpacing, 240) << "twelve points";
}

TEST_F(TextAndFieldSheets, AFieldsFontSizeAndColourReachTheFieldAndAStringFieldHasAParagraphPage)
{
    RDFieldObject& customer = placeField(L"Orders.Customer");
    // Set before the bytes are saved, so green is both what the picker must show at first and what
    // the undo must restore.
    customer.getFontColour()->colour = RGB(0, 128, 0);
    const std::vector<std::byte> before = saved();
    std::vector<std::wstring> tabs;
    std::vector<COLORREF> swatches;
    driver.then([&](HWND sheet) {
        tabs = tabNames(sheet);
        PropSheet_SetCurSel(sheet, nullptr, pageNamed(sheet, L"Font"));
    });
    driver.then([&](HWND sheet) {
        HWND page = shownPage(sheet);
        // The notification is named along with the text because a combo box does not send
        // CBN_EDITCHANGE when a program sets its text, and the page would not learn of the new
        // size.
        type(page, fontSizeCombo, L"18", CBN_EDITCHANGE);
        swatches.push_back(zentyr::test::shownSwatchColour(page, fontColourPicker));
        pickNamedColour(page, fontColourPicker, RGB(255, 0, 0));
    });
    // The second look at the swatch has a step of its own, after the pick. The two readings must
    // be green, then red, in that order.
    driver.then([&](HWND sheet) {
        swatches.push_back(zentyr::test::shownSwatchColour(shownPage(sheet), fontColourPicker));
        DialogDriver::click(sheet, IDOK);
    });
    std::unique_ptr<CSCommand> command = format({&customer});
    EXPECT_EQ(tabs, (std::vector<std::wstring>{L"Common", L"Border", L"Font", L"Paragraph", L"Hyperlink"}));
    runAndUndo(std::move(command), before);
    // Font sizes are kept in twips too: 18 points * 20 = 360.
    EXPECT_EQ(customer.getFont()->getCharFormat().size, 360);
    EXPECT_EQ(customer.getFontColour()->colour, RGB(255, 0, 0));
    EXPECT_EQ(swatches, (std::vector<COLORREF>{RGB(0, 128, 0), RGB(255, 0, 0)})) << "the picker's face";
}

TEST_F(TextAndFieldSheets, TextsOfTwoColoursKeepEachOwnUntilTheColourPickerGivesThemOne)
{
    first.setTextColour(RGB(255, 0, 0));
    second.setTextColour(RGB(0, 0, 255));
    const std::vector<std::byte> before = saved();
    driver.then([](HWND sheet) { PropSheet_SetCurSel(sheet, nullptr, pageNamed(sheet, L"Font")); });
    // The colours differ and the picker is not touched, so OK may write the underline but must not
    // level red and blue.
    driver.then([](HWND sheet) { setCheck(shownPage(sheet), fontUnderlineBox, BST_CHECKED); });
    driver.then([](HWND sheet) { DialogDriver::click(sheet, IDOK); });
    runAndUndo(format({&first, &second}), before);
    EXPECT_EQ(first.getTextColour(), RGB(255, 0, 0));
    EXPECT_EQ(second.getTextColour(), RGB(0, 0, 255));
    EXPECT_TRUE(underlined(first) && underlined(second));

    // White from the popup, which the face of a picker without a colour still shows from before (the window's
    // colour), then a colour of the colour dialog over it: the last one chosen goes to both.
    constexpr COLORREF white = RGB(255, 255, 255);
    // The first pass picks white alone. The second picks white and then another colour in the same
    // sheet, so a page that kept its first choice would fail there.
    for (const COLORREF colour : {white, RGB(0x12, 0x34, 0x56)}) {
        // Saved again in each pass, because the pass before has left its colour on both texts and
        // the undo must return to that, not to red and blue.
        const std::vector<std::byte> unchosen = saved();
        driver.then([](HWND sheet) { PropSheet_SetCurSel(sheet, nullptr, pageNamed(sheet, L"Font")); });
        // white is a constexpr local passed by value, so the lambda can use it without a capture.
        driver.then([](HWND sheet) { pickNamedColour(shownPage(sheet), fontColourPicker, white); });
        if (colour != white)
            driver.then([colour](HWND sheet) { pickColour(shownPage(sheet), fontColourPicker, colour); });
        driver.then([](HWND sheet) { DialogDriver::click(sheet, IDOK); });
        runAndUndo(format({&first, &second}), unchosen);
        EXPECT_EQ(first.getTextColour(), colour);
        EXPECT_EQ(second.getTextColour(), colour);
    }
}

TEST_F(TextAndFieldSheets, OKWithoutAChangeMakesNoCommandForAnyKindOfSelection)
{
    RDFieldObject& amount = placeField(L"Orders.Amount");
    RDFieldObject& customer = placeField(L"Orders.Customer");
    RDFieldObject& other = placeField(L"Orders.Customer");
    // Seven selections: a string field alone and in a pair, a number field, one text, two texts,
    // and a text beside a number and beside a string field. The mixed ones matter most, as a page
    // that wrote back its blank controls would make a command.
    const std::vector<std::vector<RDReportObject*>> selections = {
        {&customer},       {&customer, &other}, {&amount},          {&first},
        {&first, &second}, {&first, &amount},   {&first, &customer}};
    for (const std::vector<RDReportObject*>& selection : selections) {
        // One OK is queued for each opening of the sheet, just before the call that uses it up.
        driver.then([](HWND sheet) { DialogDriver::click(sheet, IDOK); });
        EXPECT_EQ(format(selection), nullptr) << selection.size() << " objects";
    }
}

TEST_F(TextAndFieldSheets, ANumberBesideATextKeepsItsDefaultAlignmentWhenAnotherOptionChanges)
{
    RDFieldObject& amount = placeField(L"Orders.Amount");
    // No page is selected first: the sheet opens on the Common page, which holds this check box.
    driver.then([](HWND sheet) { setCheck(shownPage(sheet), commonSuppressCheck, BST_CHECKED); });
    driver.then([](HWND sheet) { DialogDriver::click(sheet, IDOK); });
    std::unique_ptr<CSCommand> command = format({&first, &amount});
    ASSERT_TRUE(command);
    ASSERT_EQ(report.document->history().doCommand(std::move(command)), Status::ok);
    // The check box and the option run opposite ways: suppress checked means visible is false.
    EXPECT_FALSE(amount.getObjectFormat().visible);
    // byValueType must survive as it is. Writing the alignment that it works out to would fix the
    // number's side for good, though the user changed only the suppression.
    EXPECT_EQ(amount.getObjectFormat().horizontalAlignment, HorizontalAlignment::byValueType)
        << "a number that was not given an alignment stays to the right";
}

TEST_F(TextAndFieldSheets, ASizeOutsideOneTo1638PointsIsRefusedAsItIsTypedAndOnLeavingThePage)
{
    RDFieldObject& amount = placeField(L"Orders.Amount");
    std::vector<bool> stayed;
    std::vector<std::size_t> toldWhenTyped;
    driver.then([](HWND sheet) { PropSheet_SetCurSel(sheet, nullptr, pageNamed(sheet, L"Font")); });
    // Three steps for each size: type it, count the messages so far and press OK, then see whether
    // the sheet is still open.
    for (const wchar_t* size : {L"0.5", L"2000", L"big"}) {
        // size is captured by value because the steps run inside format, after this loop and its
        // variable are gone.
        driver.then([size](HWND sheet) { type(shownPage(sheet), fontSizeCombo, size, CBN_EDITCHANGE); });
        driver.then([&](HWND sheet) {
            toldWhenTyped.push_back(user.messages.size());
            DialogDriver::click(sheet, IDOK);
        });
        driver.then([&](HWND sheet) { stayed.push_back(IsWindowVisible(sheet) != FALSE); });
    }
    // Each OK was refused, so the sheet is still open and needs a Cancel before format can return.
    driver.then([](HWND sheet) { DialogDriver::click(sheet, IDCANCEL); });
    EXPECT_EQ(format({&amount}), nullptr);
    EXPECT_EQ(stayed, (std::vector<bool>{true, true, true}));
    // A size out of range is told as it is typed and again as OK leaves the page; a text that is no number only then.
    EXPECT_EQ(toldWhenTyped, (std::vector<std::size_t>{1, 3, 4}));
    // The count goes 1 as 0.5 is typed, 2 at its OK, 3 as 2000 is typed, 4 at its OK, still 4 as
    // "big" is typed and 5 at its OK.
    ASSERT_EQ(user.messages.size(), 5u);
    for (std::size_t at = 0; at < 4; ++at)
        EXPECT_EQ(user.messages[at].text, L"The number must be between 1 and 1638.") << at;
    EXPECT_EQ(user.messages[4].text, L"This is not a valid number.");
}

TEST_F(TextAndFieldSheets, OpeningTheSizeListRefusesABadSizeAndGoesBackToTheLastGoodOne)
{
    RDFieldObject& amount = placeField(L"Orders.Amount");
    // The question mark applies to after alone. If the steps did not run, the two strings would
    // differ and the test would fail.
    std::wstring before, after = L"?";
    driver.then([](HWND sheet) { PropSheet_SetCurSel(sheet, nullptr, pageNamed(sheet, L"Font")); });
    driver.then([&](HWND sheet) {
        HWND page = shownPage(sheet);
        before = DialogDriver::text(page, fontSizeCombo);
        type(page, fontSizeCombo, L"0.5", CBN_EDITCHANGE);
    });
    driver.then([](HWND sheet) {
        HWND page = shownPage(sheet);
        // Sends the page the notification of an opening list without opening it, with the
        // control's handle as Windows passes it. It is posted, so this step ends before the page
        // handles it.
        PostMessageW(page, WM_COMMAND, MAKEWPARAM(fontSizeCombo, CBN_DROPDOWN),
                     reinterpret_cast<LPARAM>(GetDlgItem(page, fontSizeCombo)));
    });
    driver.then([&](HWND sheet) {
        after = DialogDriver::text(shownPage(sheet), fontSizeCombo);
        DialogDriver::click(sheet, IDCANCEL);
    });
    format({&amount});
    // Told as it is typed, and again as the list opens.
    ASSERT_EQ(user.messages.size(), 2u);
    EXPECT_EQ(user.messages[0].text, L"The number must be between 1 and 1638.");
    EXPECT_EQ(user.messages[1].text, L"The number must be between 1 and 1638.");
    EXPECT_FALSE(before.empty());
    EXPECT_EQ(after, before);
}

TEST_F(TextAndFieldSheets, TextsBesideANumberFieldHaveNoParagraphPageAndBesideAStringFieldOne)
{
    RDFieldObject& amount = placeField(L"Orders.Amount");
    RDFieldObject& customer = placeField(L"Orders.Customer");
    std::vector<std::vector<std::wstring>> tabs;
    // Two equal steps, one for each opening below. Each closes its sheet, so tabs[0] belongs to
    // the number field's selection and tabs[1] to the string field's.
    for (int run = 0; run < 2; ++run) {
        driver.then([&](HWND sheet) {
            tabs.push_back(tabNames(sheet));
            DialogDriver::click(sheet, IDCANCEL);
        });
    }
    EXPECT_EQ(format({&first, &amount}), nullptr);
    EXPECT_EQ(format({&first, &customer}), nullptr);
    ASSERT_EQ(tabs.size(), 2u);
    EXPECT_EQ(tabs[0], (std::vector<std::wstring>{L"Common", L"Border", L"Font", L"Hyperlink"}));
    EXPECT_EQ(tabs[1], (std::vector<std::wstring>{L"Common", L"Border", L"Font", L"Paragraph", L"Hyperlink"}));
}

} // namespace
} // namespace zentyr::ui::test
