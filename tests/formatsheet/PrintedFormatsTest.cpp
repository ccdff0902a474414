// What the Format Editor changes reaches the printed page: the report's PDF, read back and drawn by poppler, shows a
// text moved by its new left indent and grown by its new size, a text and a box's fill in the colours picked for them,
// and after the undo shows them as before.

#include "tests/export/engine/PdfPages.h"
#include "tests/formatsheet/FormatSheetFixture.h"
#include "tests/ui/ColourPickerUser.h"
#include "ui/format-pages/FormatPageIds.h"

#include <commctrl.h>

#include <algorithm>
#include <optional>

namespace zentyr::ui::test {
namespace {

using zentyr::test::GreyImage;
using zentyr::test::Page;
using zentyr::test::pickNamedColour;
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

    /// How the first page shows the title and the colours: the darkest grey inside the title's word, and how many
    /// pixels have the grey that poppler draws the colour in.
    struct Greys
    {
        int darkestOfTitle = -1;
        long pixelsOfColour = 0;
    };
    Greys printedGreys(int colourGrey)
    {
        constexpr int pixelsPerPoint = 4;
        std::vector<GreyImage> images;
        const std::vector<Page> pages = zentyr::test::exportPdfPages(*report.document, &images, pixelsPerPoint);
        Greys greys;
        if (pages.empty() || images.empty())
            return greys;
        const GreyImage& image = images.front();
        const auto grey = [&image](int x, int y) {
            return static_cast<int>(
                static_cast<unsigned char>(image.pixels[static_cast<std::size_t>(y) * image.width + x]));
        };
        for (const Word& word : pages.front()) {
            if (word.text != "Quarterly")
                continue;
            greys.darkestOfTitle = 255;
            for (int y = static_cast<int>(word.top * pixelsPerPoint); y < word.bottom * pixelsPerPoint; ++y)
                for (int x = static_cast<int>(word.left * pixelsPerPoint); x < word.right * pixelsPerPoint; ++x)
                    greys.darkestOfTitle = std::min(greys.darkestOfTitle, grey(x, y));
        }
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
                greys.pixelsOfColour += std::abs(grey(x, y) - colourGrey) <= 2 ? 1 : 0;
        return greys;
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

TEST_F(PrintedFormats, ATextsColourAndABoxsFillFromTheColourPickerPrintAndTheUndoPrintsAsBefore)
{
    // Poppler draws red as the grey 76 and blue as 29; black text is 0 at its darkest.
    constexpr int redGrey = 76, blueGrey = 29;
    RDSection& header = report.section(AreaPairKind::report);
    header.setHeight(1800);
    const DrawingLayout layout{.section = &header, .start = {720, 900}, .endSection = &header, .end = {5760, 1700}};
    RDBoxObject& box = report.place(std::make_unique<RDBoxObject>(layout), header, {720, 900, 5760, 1700});
    const Greys before = printedGreys(blueGrey);
    // The edges of the black title's letters take a few pixels of any grey.
    constexpr long fewPixels = 200;
    EXPECT_EQ(before.darkestOfTitle, 0);
    EXPECT_LT(before.pixelsOfColour, fewPixels);

    driver.then([](HWND sheet) { PropSheet_SetCurSel(sheet, nullptr, pageNamed(sheet, L"Font")); });
    driver.then([](HWND sheet) { pickNamedColour(shownPage(sheet), fontColourPicker, RGB(255, 0, 0)); });
    driver.then([](HWND sheet) { DialogDriver::click(sheet, IDOK); });
    std::unique_ptr<CSCommand> command = format({&title});
    ASSERT_TRUE(command);
    ASSERT_EQ(report.document->history().doCommand(std::move(command)), Status::ok);
    driver.then([](HWND sheet) { setCheck(shownPage(sheet), boxFillCheck, BST_CHECKED); });
    driver.then([](HWND sheet) { pickNamedColour(shownPage(sheet), boxFillPicker, RGB(0, 0, 255)); });
    driver.then([](HWND sheet) { DialogDriver::click(sheet, IDOK); });
    command = format({&box});
    ASSERT_TRUE(command);
    ASSERT_EQ(report.document->history().doCommand(std::move(command)), Status::ok);

    const Greys after = printedGreys(blueGrey);
    EXPECT_NEAR(after.darkestOfTitle, redGrey, 2);
    // The box is 252 by 40 points, four pixels a point; its outline takes a little.
    EXPECT_GT(after.pixelsOfColour, 252 * 4 * 40 * 4 * 9 / 10);

    ASSERT_EQ(report.document->history().undo(), Status::ok);
    ASSERT_EQ(report.document->history().undo(), Status::ok);
    const Greys undone = printedGreys(blueGrey);
    EXPECT_EQ(undone.darkestOfTitle, 0);
    EXPECT_EQ(undone.pixelsOfColour, before.pixelsOfColour);
}

} // namespace
} // namespace zentyr::ui::test
