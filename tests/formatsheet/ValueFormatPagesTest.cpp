// A field's Format Editor, opened as the designer opens it, shows the page of its value type's format, and a style
// chosen there reaches the printed page: the report's PDF, read back by poppler, shows the field in that style, and
// after the undo as before.

#include "fields/RDFieldManager.h"
#include "formats/field/RDFieldFormat.h"
#include "fields/kinds/RDSpecialVarFieldDefinition.h"
#include "tests/export/engine/PdfPages.h"
#include "tests/formatsheet/FormatSheetFixture.h"
#include "ui/style-pages/StylePageIds.h"
#include "ui/style-pages/StylePagesFolder.h"

#include <commctrl.h>

#include <algorithm>
#include <optional>

namespace zentyr::ui::test {
namespace {

using zentyr::test::Page;
using zentyr::test::Word;

// Places a field, changes its style through the format sheet and judges the outcome by the words
// of the exported PDF or by the sheet's tabs. The style pages are installed for the life of the
// fixture, since the sheet offers a value page only while they are. placeFormula makes a field of
// a wanted value type, chooseStyle queues the steps, runs the sheet and does the command, and
// printed exports the document as it stands at that moment. One choice is one command, so a single
// undo takes it back.
struct ValueFormatPages : FormatSheetTest
{
    ValueFormatPages() { installStylePagesFolder(true); }
    // One test has already uninstalled the folder by the time this runs, so the call must bear
    // being repeated.
    ~ValueFormatPages() override { installStylePagesFolder(false); }

    // The value type follows from the formula's text. Each field gets the same rectangle, so
    // several placed by one test lie over one another, which does no harm while that test only
    // looks at tabs.
    RDFieldObject& placeFormula(std::wstring_view name, std::wstring text)
    {
        RDSection& header = report.section(AreaPairKind::report);
        return report.placeField(header, report.addFormula(name, std::move(text)), {720, 0, 5760, 300});
    }

    /// The printed words of the first page.
    std::vector<std::string> printed()
    {
        std::vector<std::string> words;
        const std::vector<Page> pages = zentyr::test::exportPdfPages(*report.document);
        // An export without pages gives an empty list instead of a read of a first page that is
        // not there.
        if (!pages.empty())
            for (const Word& word : pages.front())
                words.push_back(word.text);
        return words;
    }

    /// Opens the field's Format Editor, chooses the value page's list entry that reads `entry` and confirms; gives
    /// back what the list showed.
    std::vector<std::wstring> chooseStyle(RDFieldObject& field, const wchar_t* tab, const wchar_t* entry)
    {
        // Filled by reference from a step, so it has its lines only once format has returned.
        std::vector<std::wstring> lines;
        driver.then([tab](HWND sheet) { PropSheet_SetCurSel(sheet, nullptr, pageNamed(sheet, tab)); });
        driver.then([&lines, entry](HWND sheet) {
            HWND page = shownPage(sheet);
            lines = DialogDriver::lines(page, styleList);
            const auto found = std::ranges::find(lines, std::wstring(entry));
            // Without the entry the sheet is cancelled. No command comes of it, and the check
            // after format reports the missing style.
            if (found == lines.end())
                return DialogDriver::click(sheet, IDCANCEL);
            HWND list = GetDlgItem(page, styleList);
            // LB_SETCURSEL moves the selection but sends no LBN_SELCHANGE, so the notification has
            // to be posted by hand for the page to take the style.
            SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(found - lines.begin()), 0);
            PostMessageW(page, WM_COMMAND, MAKEWPARAM(styleList, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
        });
        // OK waits for a later step, because the posted notification has not been handled yet when
        // the step above returns.
        driver.then([](HWND sheet) { DialogDriver::click(sheet, IDOK); });
        std::unique_ptr<CSCommand> command = format({&field});
        // Expected, not asserted: GoogleTest's fatal assertions need a function that returns void.
        // The test of the pointer below does the guarding instead.
        EXPECT_TRUE(command) << "no entry reads the style asked for";
        if (command)
            EXPECT_EQ(report.document->history().doCommand(std::move(command)), Status::ok);
        return lines;
    }

    // The word must match in full: "1,123" is not found in a page that prints "(1,123)".
    static bool has(const std::vector<std::string>& words, const std::string& word)
    {
        return std::ranges::find(words, word) != words.end();
    }
};

TEST_F(ValueFormatPages, EachValueTypeGetsThePageOfItsFormatBeforeTheHyperlinkPage)
{
    struct Case
    {
        const wchar_t* formula;
        std::vector<std::wstring> tabs;
    };
    // Six value types have a page of their own in the fourth place. The string has the Paragraph
    // page there instead, and Hyperlink stays last throughout.
    const Case cases[] = {
        {L"1.5", {L"Common", L"Border", L"Font", L"Number", L"Hyperlink"}},
        {L"CCur(2)", {L"Common", L"Border", L"Font", L"Currency", L"Hyperlink"}},
        {L"true", {L"Common", L"Border", L"Font", L"Boolean", L"Hyperlink"}},
        {L"Date(1999, 3, 1)", {L"Common", L"Border", L"Font", L"Date", L"Hyperlink"}},
        {L"Time(10, 20, 30)", {L"Common", L"Border", L"Font", L"Time", L"Hyperlink"}},
        {L"DateTime(1999, 3, 1, 10, 20, 30)", {L"Common", L"Border", L"Font", L"Date and Time", L"Hyperlink"}},
        {L"\"text\"", {L"Common", L"Border", L"Font", L"Paragraph", L"Hyperlink"}},
    };
    int number = 0;
    for (const Case& each : cases) {
        // The counter is raised before use, so the formulas are named Value1 to Value7 and no name
        // comes twice.
        RDFieldObject& field = placeFormula(L"Value" + std::to_wstring(++number), each.formula);
        std::vector<std::wstring> tabs;
        driver.then([&tabs](HWND sheet) {
            tabs = tabNames(sheet);
            DialogDriver::click(sheet, IDCANCEL);
        });
        format({&field});
        EXPECT_EQ(tabs, each.tabs) << each.formula;
    }

    // Without the folder installed the sheet has no value page, as before.
    installStylePagesFolder(false);
    // The same formula as the first case, so the missing Number page can come only from the
    // folder.
    RDFieldObject& field = placeFormula(L"Plain", L"1.5");
    std::vector<std::wstring> tabs;
    driver.then([&tabs](HWND sheet) {
        tabs = tabNames(sheet);
        DialogDriver::click(sheet, IDCANCEL);
    });
    format({&field});
    EXPECT_EQ(tabs, (std::vector<std::wstring>{L"Common", L"Border", L"Font", L"Hyperlink"}));
}

TEST_F(ValueFormatPages, ANumberStyleChosenOnItsPagePrintsAndTheUndoPrintsAsBefore)
{
    // The value matches the sample that the list shows, so the entry's text, "(1,123)", is also
    // the very word to look for in the PDF.
    RDFieldObject& field = placeFormula(L"Balance", L"-1123");
    const std::vector<std::string> before = printed();
    // The field must start in another style, or the choice would prove nothing.
    ASSERT_TRUE(has(before, "-1,123.00"));

    chooseStyle(field, L"Number", L"(1,123)");
    const std::vector<std::string> after = printed();
    EXPECT_TRUE(has(after, "(1,123)"));
    EXPECT_FALSE(has(after, "-1,123.00"));

    ASSERT_EQ(report.document->history().undo(), Status::ok);
    // Compares the whole word list of the page in its order, so the undo must also leave the other
    // words as they were.
    EXPECT_EQ(printed(), before);
}

TEST_F(ValueFormatPages, ADateStyleChosenOnItsPagePrintsAndTheUndoPrintsAsBefore)
{
    // The first of March 1999 is the date in the list's samples, so one string serves both as the
    // entry and as the printed word.
    RDFieldObject& field = placeFormula(L"Shipped", L"Date(1999, 3, 1)");
    const std::vector<std::string> before = printed();
    ASSERT_FALSE(has(before, "01-Mar-1999"));

    chooseStyle(field, L"Date", L"01-Mar-1999");
    EXPECT_TRUE(has(printed(), "01-Mar-1999"));

    ASSERT_EQ(report.document->history().undo(), Status::ok);
    EXPECT_EQ(printed(), before);
}

} // namespace
} // namespace zentyr::ui::test

namespace zentyr::ui::test {
namespace {

// A field of the horizontal page number shows the Number page's prefix, suffix and the suppression without
// horizontal pages, and what is typed there reaches the field's number format; another number field shows none of it.
TEST_F(ValueFormatPages, AHorizontalPageNumberFieldTakesAPrefixAndASuffix)
{
    RDSpecialVarFieldDefinition* pageNumber = nullptr;
    // Fills the pointer. The assertion stops the test before the definition is dereferenced in the
    // next line.
    ASSERT_EQ(report.fields().getSpecialVarField(SpecialVarType::horizontalPageNumber, pageNumber), Status::ok);
    RDFieldObject& field = report.placeField(report.section(AreaPairKind::page), *pageNumber);
    RDFieldObject& amount = placeField(L"Orders.Amount");
    // Starts as the opposite of what is expected, as does shown further down, so a step that did
    // not run makes the test fail.
    bool shownForAmount = true;
    driver.then([](HWND sheet) { PropSheet_SetCurSel(sheet, nullptr, pageNamed(sheet, L"Number")); });
    driver.then([&](HWND sheet) {
        // IsWindowVisible also needs the parents to be visible, so the Number page must be the one
        // on view for this to tell anything about the control.
        shownForAmount = IsWindowVisible(GetDlgItem(shownPage(sheet), numberPrefixEdit)) != FALSE;
        DialogDriver::click(sheet, IDCANCEL);
    });
    EXPECT_FALSE(format({&amount}));
    EXPECT_FALSE(shownForAmount);

    bool shown = false;
    driver.then([](HWND sheet) { PropSheet_SetCurSel(sheet, nullptr, pageNamed(sheet, L"Number")); });
    driver.then([&](HWND sheet) {
        HWND page = shownPage(sheet);
        shown = IsWindowVisible(GetDlgItem(page, numberPrefixEdit)) &&
                IsWindowVisible(GetDlgItem(page, numberSuffixEdit)) &&
                IsWindowVisible(GetDlgItem(page, numberSuppressNoPagesCheck));
        // The blank at the end is part of the prefix and must come through, so that the number
        // does not stick to the word.
        type(page, numberPrefixEdit, L"Page ", EN_CHANGE);
    });
    driver.then([](HWND sheet) { DialogDriver::click(sheet, IDOK); });
    std::unique_ptr<CSCommand> command = format({&field});
    EXPECT_TRUE(shown);
    ASSERT_TRUE(command);
    ASSERT_EQ(report.document->history().doCommand(std::move(command)), Status::ok);
    EXPECT_EQ(field.getFieldFormatOptions()->number().prefixText, L"Page ");
}

} // namespace
} // namespace zentyr::ui::test
