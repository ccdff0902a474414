// The rich-text and Word exports of a report, read back by an office suite that nobody here wrote: its text must give
// every figure that SQL gives, on the pages that the page range asks for.
#include "tests/export/engine/PdfPages.h"
#include "tests/exportformats/ExportFormatFixtures.h"

#include <sstream>

namespace zentyr::test {
namespace {

/// The cells of each line of a text: apart at tabs, without blanks around them, empty cells left out.
std::vector<std::vector<std::string>> cellsOf(const std::string& text)
{
    std::vector<std::vector<std::string>> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        // This reference points into the vector that is still growing. It stays valid because
        // nothing else is added to `lines` until the next line of text is read.
        std::vector<std::string>& cells = lines.emplace_back();
        std::istringstream cellStream(line);
        for (std::string cell; std::getline(cellStream, cell, '\t');) {
            // Only `\n` ends a line here, so a text with `\r\n` endings leaves a `\r` on its last
            // cell; it is trimmed like a space. For " East \r", first is 1 and the last kept
            // position is 4, which gives the four letters "East". A cell of nothing but blanks has
            // no first position and is skipped.
            const std::size_t first = cell.find_first_not_of(" \r");
            if (first != std::string::npos)
                cells.push_back(cell.substr(first, cell.find_last_not_of(" \r") - first + 1));
        }
        // A line without any cell is dropped again, so callers can rely on each entry having at
        // least one.
        if (cells.empty())
            lines.pop_back();
    }
    return lines;
}

/// What the text gives of the report: its details as "id|amount", as SQL writes them, and its totals in order.
struct ReadBack
{
    std::vector<std::string> details;
    std::vector<double> totals;
    // The name beside each lone figure, in the order of the text. A name that comes twice is kept
    // twice, so a repeated group would show up in a comparison.
    std::vector<std::string> regions;
};

// Sorts lines by their shape alone: two cells that are both figures make a detail, and exactly one
// figure makes a total, however many other cells stand around it. A line with no figure, such as a
// title, gives nothing. The cells "East" and "120.5" therefore add 120.5 to the totals and East to
// the regions.
ReadBack readBack(const std::string& text)
{
    ReadBack read;
    for (const std::vector<std::string>& cells : cellsOf(text)) {
        std::vector<double> figures;
        for (const std::string& cell : cells)
            if (const std::optional<double> figure = figureOf(cell))
                figures.push_back(*figure);
        if (cells.size() == 2 && figures.size() == 2)
            read.details.push_back(numberText(figures[0]) + "|" + numberText(figures[1]));
        else if (figures.size() == 1)
            read.totals.push_back(figures[0]);
        // Not an else of the branches above: a subtotal line has already given its figure to the
        // totals and now gives its name too. The name may stand on either side, so the cell that
        // reads exactly as the figure is passed over and the other one taken.
        if (cells.size() == 2 && figures.size() == 1)
            read.regions.push_back(cells[0] == numberText(figures[0]) ? cells[1] : cells[0]);
    }
    return read;
}

TEST(RichTextExport, EachFormatGivesTheDetailsSubtotalsAndTotalThatSqlGives)
{
    SqliteFixture data(ordersSql);
    // The details are compared in order, so this sorting has to follow the report's: by region,
    // then by id within it.
    const TextRows details = data.rows("SELECT id, amount FROM orders ORDER BY region, id");
    std::vector<double> totals = data.numbers("SELECT SUM(amount) FROM orders GROUP BY region ORDER BY region");
    // The grand total goes last because the text gives it after the subtotals of the regions, and
    // the comparison below goes by position.
    totals.push_back(data.number("SELECT SUM(amount) FROM orders"));
    for (const auto& [type, extension] :
         {std::pair(richText, L"rtf"), std::pair(exactRichText, L"rtf"), std::pair(wordForWindows, L"doc")}) {
        SCOPED_TRACE(type);
        // The report and the folder are made anew for each format, so no file or state of one
        // export reaches the next.
        RegionReport regions(data);
        TempFolder folder;
        const std::wstring target = folder.file(std::wstring(L"report.") + extension);
        ASSERT_HRESULT_SUCCEEDED(exportWith(*regions.report.document, type, target)) << errorChainText();
        const std::string text = officeText(target, extension);

        ASSERT_NE(text.find("Sales by region"), std::string::npos) << text;
        const ReadBack read = readBack(text);
        EXPECT_EQ(read.details, std::vector<std::string>(details.begin(), details.end())) << text;
        // The sizes must agree before the loop indexes both vectors, hence an assertion that ends
        // the test.
        ASSERT_EQ(read.totals.size(), totals.size()) << text;
        for (std::size_t i = 0; i < totals.size(); ++i)
            EXPECT_NEAR(read.totals[i], totals[i], 0.005) << i;
        // This also shows that the grand total does not stand as one name beside one figure, or it
        // would be read as a fourth region.
        EXPECT_EQ(read.regions, (std::vector<std::string>{"East", "North", "West"})) << text;
    }
}

TEST(RichTextExport, OnlyThePagesOfTheRangeAreWritten)
{
    SqliteFixture data(ordersSql);
    struct Case
    {
        std::int32_t type;
        const wchar_t* extension;
        std::int32_t first, last;
        std::vector<std::string> regions;
    };
    // Each region has a page of its own, in the order of their names.
    const Case cases[] = {
        {richText, L"rtf", 2, 2, {"North"}},
        {exactRichText, L"rtf", 1, 2, {"East", "North"}},
        {wordForWindows, L"doc", 2, 3, {"North", "West"}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.type);
        RegionReport regions(data);
        TempFolder folder;
        const std::wstring target = folder.file(std::wstring(L"report.") + each.extension);
        // The lambda fills in the page range for this export. Word has option fields of its own,
        // while both rich-text types share the rtf ones. The flag for all pages is cleared along
        // with setting the first and last page.
        ASSERT_HRESULT_SUCCEEDED(exportWith(*regions.report.document, each.type, target, [&](DSExportOptions& options) {
            const bool word = each.type == wordForWindows;
            (word ? options.wordwExportAllPages : options.rtfExportAllPages) = false;
            (word ? options.wordwFirstPageNumber : options.rtfFirstPageNumber) = each.first;
            (word ? options.wordwLastPageNumber : options.rtfLastPageNumber) = each.last;
        })) << errorChainText();
        const std::string text = officeText(target, each.extension);
        const ReadBack read = readBack(text);
        EXPECT_EQ(read.regions, each.regions) << text;
        // Only the subtotals of the pages asked for are expected. The range 2 to 3 includes the
        // last region and still expects no grand total, so that figure has to come on a later
        // page.
        std::vector<double> expected;
        for (const std::string& region : each.regions)
            expected.push_back(data.number("SELECT SUM(amount) FROM orders WHERE region = '" + region + "'"));
        ASSERT_EQ(read.totals.size(), expected.size()) << text;
        for (std::size_t i = 0; i < expected.size(); ++i)
            EXPECT_NEAR(read.totals[i], expected[i], 0.005);
        // Checked both ways: the range 1 to 2 must contain the title, and the ranges that start at
        // page 2 must not.
        EXPECT_EQ(text.find("Sales by region") != std::string::npos, each.first == 1) << "the title is on page 1";
    }
}

TEST(RichTextExport, EveryCharacterIsEscapedAndReadsBackAsItWas)
{
    SqliteFixture data(ordersSql);
    const std::wstring title = L"Braces {a} and \\back\\slash, caf\u00E9 \u20AC 5, \U0001F600";
    RegionReport regions(data, title);
    TempFolder folder;
    const std::wstring target = folder.file(L"report.rtf");
    ASSERT_HRESULT_SUCCEEDED(exportWith(*regions.report.document, richText, target)) << errorChainText();
    const std::string rtf = fileText(target);
    for (const char* escaped : {"Braces \\{a\\} and \\\\back\\\\slash, caf\\u233? \\u8364? 5, \\u-10179?\\u-8704?"})
        EXPECT_NE(rtf.find(escaped), std::string::npos) << rtf.substr(0, 2000);
    EXPECT_EQ(rtf.find_first_of("\x80\xFF"), std::string::npos) << "the file is ASCII";
    // The expected text is spelled in UTF-8 bytes, and the emoji has to come back as one four-byte
    // character rather than two halves.
    EXPECT_NE(
        officeText(target, L"rtf").find("Braces {a} and \\back\\slash, caf\xC3\xA9 \xE2\x82\xAC 5, \xF0\x9F\x98\x80"),
        std::string::npos);
}

TEST(RichTextExport, AFileThatCannotBeMadeIsAnErrorAndLeavesNoFile)
{
    SqliteFixture data(ordersSql);
    RegionReport regions(data);
    TempFolder folder;
    // Two ways for the file's creation to fail: a folder that does not exist, and a `?`, which
    // Windows does not allow in a file name.
    for (const std::wstring& target : {folder.file(L"missing\\report.rtf"), folder.file(L"bad?name.rtf")}) {
        SCOPED_TRACE(toUtf8(target));
        EXPECT_HRESULT_FAILED(exportWith(*regions.report.document, richText, target));
        // Windows gives this value when it cannot find the path, so it shows that the failed
        // export left nothing under the target's name.
        EXPECT_EQ(GetFileAttributesW(target.c_str()), INVALID_FILE_ATTRIBUTES);
    }
}

} // namespace
} // namespace zentyr::test
