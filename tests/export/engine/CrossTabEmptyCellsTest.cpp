// A cross-tab's cell where no record falls reads the same on every road that a user reads it by: the printed page, the
// viewer's web pages, the separated values and the text. A numeric summary shows zero there, as the grid's missing
// cell gives it; any other summary shows nothing. A cell whose records have no amount has no sum, which shows
// nothing, apart from the zero of a cell of no records.
#include "tests/export/engine/PdfPages.h"
#include "tests/export/engine/RecordExportFixture.h"
#include "tests/export/engine/ViewerPages.h"
#include "tests/grids/CrossTabReportFixture.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <sstream>

namespace zentyr::test {
namespace {

class CrossTabEmptyCells : public CrossTabReportFixture
{
protected:
    static constexpr std::size_t summaries = 3;

    /// Regions down and months across; in each cell the sum and the count of the cents and the last name.
    void build(TestReport& live)
    {
        addSqliteTable(live.definition(), sales, L"Orders");
        live.detail().setHeight(0);
        RDSection& footer = live.section(AreaPairKind::report, false);
        auto& object = live.place(std::make_unique<RDCrossTabObject>(footer), footer);
        ASSERT_OK(object.addRow(live.column(L"Orders.Region")));
        ASSERT_OK(object.addColumnGroup(
            RDGroupOptions(&live.column(L"Orders.Day"), static_cast<GroupCondition>(Period::month))));
        RDFieldDefinition& cents = live.column(L"Orders.Cents");
        ASSERT_OK(object.addSummarizedField({.field = &cents, .operation = SummaryOperation::sum}));
        ASSERT_OK(object.addSummarizedField({.field = &cents, .operation = SummaryOperation::count}));
        ASSERT_OK(
            object.addSummarizedField({.field = &live.column(L"Orders.Name"), .operation = SummaryOperation::maximum}));
    }

    /// The words of a page's row of the grid that begins with `first`: a line for each summary, stacked in its
    /// cells.
    static std::vector<std::string> wordsOfPagesRow(const std::vector<Page>& pages, const std::string& first)
    {
        for (const Page& page : pages) {
            const std::vector<std::vector<Word>> lines = linesOfPage(page);
            for (std::size_t at = 0; at < lines.size(); ++at)
                if (lines[at].front().text == first) {
                    std::vector<std::string> words;
                    for (std::size_t line = at; line < std::min(at + summaries, lines.size()); ++line)
                        for (const Word& word : lines[line])
                            words.push_back(word.text);
                    return words;
                }
        }
        return {};
    }
    static std::vector<std::string> fieldsOfLine(const std::string& output, const std::string& first, char separator)
    {
        for (const std::string& line : linesOf(output))
            if (std::vector<std::string> fields = fieldsOf(line, separator); !fields.empty() && fields[0] == first)
                return fields;
        return {};
    }
    static std::vector<std::string> wordsOfTextLine(const std::string& output, const std::string& first)
    {
        for (const std::string& line : linesOf(output)) {
            std::vector<std::string> words;
            std::istringstream stream(line);
            for (std::string word; stream >> word;)
                words.push_back(word);
            if (!words.empty() && words[0] == first)
                return words;
        }
        return {};
    }
};

/// Whether a road's word is the one due: a figure as a figure, whatever its format, and a text as it stands.
bool sameWord(const std::string& shown, const std::string& due)
{
    const std::optional<double> figure = figureOf(due);
    if (!figure)
        return shown == due;
    const std::optional<double> read = figureOf(shown);
    return read && *read == *figure;
}

TEST_F(CrossTabEmptyCells, ACellOfNoRecordsShowsZeroForANumberAndNothingForATextOnEveryRoad)
{
    // North sold in January alone; West's one sale has no amount.
    makeOrdersOf("('North', 'Axle', '2025-01-05', 1200, 'ann'), ('South', 'Axle', '2025-01-20', 300, 'bob'),"
                 "('South', 'Bolt', '2025-02-03', 450, 'cy'), ('West', 'Axle', '2025-01-09', NULL, 'dee')");
    TestReport live;
    ASSERT_NO_FATAL_FAILURE(build(live));
    // January, February and the total, each the sum, the count and the last name; "" where the cell shows nothing.
    struct Row
    {
        const char* region;
        std::vector<std::string> fields;
    };
    const Row rows[] = {
        {"North", {"1200", "1", "ann", "0", "0", "", "1200", "1", "ann"}},
        {"West", {"", "0", "dee", "0", "0", "", "", "0", "dee"}},
    };
    RecordExport separated;
    ASSERT_OK(separated.run(*live.document, L"ztxf_sepv", 0)) << errorChainText();
    RecordExport tabbed;
    ASSERT_OK(tabbed.run(*live.document, L"ztxf_text", 1)) << errorChainText();
    RecordExport text;
    ASSERT_OK(text.run(*live.document, L"ztxf_text", 0)) << errorChainText();
    const std::vector<Page> pdf = exportPdfPages(*live.document);
    const std::vector<Page> html = htmlPagesOf(*live.document, pdf.size());

    // Each road gives the fields of a region's row: a line of fields, the summaries of each column side by side, or
    // on a page a line of each summary across the columns. Those that set fields apart keep the empty ones.
    struct Road
    {
        const char* name;
        bool keepsEmptyFields;
        bool summaryLines;
        std::function<std::vector<std::string>(const std::string&)> row;
    };
    const Road roads[] = {
        {"the PDF", false, true, [&](const std::string& region) { return wordsOfPagesRow(pdf, region); }},
        {"the web pages", false, true, [&](const std::string& region) { return wordsOfPagesRow(html, region); }},
        {"the separated values", true, false,
         [&](const std::string& region) { return fieldsOfLine(separated.output, region, ','); }},
        {"the text apart by tabs", true, false,
         [&](const std::string& region) { return fieldsOfLine(tabbed.output, region, '\t'); }},
        {"the text", false, false, [&](const std::string& region) { return wordsOfTextLine(text.output, region); }},
    };
    for (const Road& road : roads)
        for (const Row& row : rows) {
            std::vector<std::string> due{row.region};
            const std::size_t columns = row.fields.size() / summaries;
            for (std::size_t index = 0; index < row.fields.size(); ++index) {
                const std::string& field =
                    road.summaryLines ? row.fields[index % columns * summaries + index / columns] : row.fields[index];
                if (road.keepsEmptyFields || !field.empty())
                    due.push_back(field);
            }
            const std::vector<std::string> shown = road.row(row.region);
            std::string printed;
            for (const std::string& word : shown)
                printed += "[" + word + "]";
            ASSERT_EQ(shown.size(), due.size()) << road.name << ", " << row.region << ": " << printed;
            for (std::size_t index = 0; index < due.size(); ++index)
                EXPECT_TRUE(sameWord(shown[index], due[index]))
                    << road.name << ", " << row.region << ", field " << index << ": " << printed;
        }
}

} // namespace
} // namespace zentyr::test
