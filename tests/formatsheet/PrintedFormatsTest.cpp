// What the Format Editor changes reaches the printed page: the report's PDF, read back by poppler, shows a text moved
// by its new left indent and grown by its new size, and after the undo shows it as before.

#include "tests/export/engine/PdfPages.h"
#include "tests/formatsheet/FormatSheetFixture.h"
#include "ui/format-pages/FormatPageIds.h"

#include <commctrl.h>

#include <optional>

namespace zentyr::ui::test {
namespace {

using zentyr::test::Page;
using zentyr::test::Word;

struct PrintedFormats : FormatSheetTest
{
    /// The printed word, where it stands on the first page.
    std::optional<Word> printed(const std::string& text)
    {
        const std::vector<Page> pages = zentyr::test::exportPdfPages(*report.document);
        if (pages.empty())
            return std::nullopt;
        for (const Word& word : pages.front())
            if (word.text == text)
                return word;
        return std::nullopt;
    }

    RDTextObject& title =
        report.place(RDTextObject::createTextObject(report.section(AreaPairKind::report), L"Quarterly"),
                     report.section(AreaPairKind::report), {720, 0, 5760, 600});
};

TEST_F(PrintedFormats, AParagraphsIndentAndAFontsSizeShowOnThePageAndTheUndoPrintsAsBefore)
{
    const std::optional<Word> before = printed("Quarterly");
    ASSERT_TRUE(before);
    driver.then([](HWND sheet) { PropSheet_SetCurSel(sheet, nullptr, pageNamed(sheet, L"Paragraph")); });
    driver.then([](HWND sheet) {
        HWND page = shownPage(sheet);
        indentLeft(page, L"0.5");
        PropSheet_SetCurSel(sheet, nullptr, pageNamed(sheet, L"Font"));
    });
    driver.then([](HWND sheet) { type(shownPage(sheet), fontSizeCombo, L"20", CBN_EDITCHANGE); });
    driver.then([](HWND sheet) { DialogDriver::click(sheet, IDOK); });
    std::unique_ptr<CSCommand> command = format({&title});
    ASSERT_TRUE(command);
    ASSERT_EQ(report.document->history().doCommand(std::move(command)), Status::ok);

    const std::optional<Word> after = printed("Quarterly");
    ASSERT_TRUE(after);
    EXPECT_NEAR(after->left - before->left, 36.0, 1.5) << "half an inch is 36 points";
    EXPECT_GT(after->bottom - after->top, (before->bottom - before->top) * 1.5) << "20 points against 10";

    ASSERT_EQ(report.document->history().undo(), Status::ok);
    const std::optional<Word> undone = printed("Quarterly");
    ASSERT_TRUE(undone);
    EXPECT_DOUBLE_EQ(undone->left, before->left);
    EXPECT_DOUBLE_EQ(undone->top, before->top);
    EXPECT_DOUBLE_EQ(undone->bottom, before->bottom);
}

} // namespace
} // namespace zentyr::ui::test
