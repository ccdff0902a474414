// A cross-tab's row headings of real data, longer than their label is wide, on the pages of a PDF read back by
// poppler: a heading that reaches down over the rows of its inner group shows as many of its lines as it has room for.
#include "model/crosstab/RDCrossTabObject.h"
#include "tests/export/engine/PdfPages.h"
#include "tests/harness/SqliteTables.h"
#include "tests/harness/TestReport.h"

#include <set>

namespace zentyr::test {
namespace {

TEST(CrossTabHeadingLines, AHeadingOverSeveralRowsShowsTheLinesThatItsRoomHolds)
{
    SqliteFixture music("CREATE TABLE Sales(Genre TEXT, Customer TEXT, City TEXT, Amount INTEGER);"
                        "INSERT INTO Sales VALUES"
                        "('Protected AAC audio file', 'Gonçalves, Luís', 'Montréal', 5),"
                        "('Protected MPEG-4 video file', 'Köhler, Leonie', 'Stuttgart', 7),"
                        "('Protected MPEG-4 video file', 'Tremblay, François', 'Montréal', 2),"
                        "('Rock', 'Tremblay, François', 'Montréal', 11);");
    TestReport live;
    addSqliteTable(live.definition(), music, L"Sales");
    live.detail().setHeight(0);
    RDSection& header = live.section(AreaPairKind::report, true);
    auto& object = live.place(std::make_unique<RDCrossTabObject>(header), header);
    ASSERT_OK(object.addRow(live.column(L"Sales.Genre")));
    ASSERT_OK(object.addRow(live.column(L"Sales.Customer")));
    ASSERT_OK(object.addColumn(live.column(L"Sales.City")));
    RDFieldDefinition& amount = live.column(L"Sales.Amount");
    // Two summaries make every row two lines high, and a genre's heading reaches over its customers and its total.
    ASSERT_OK(object.addSummarizedField({.field = &amount, .operation = SummaryOperation::sum}));
    ASSERT_OK(object.addSummarizedField({.field = &amount, .operation = SummaryOperation::count}));

    std::multiset<std::string> printed;
    for (const Page& page : exportPdfPages(*live.document))
        for (const Word& word : page)
            printed.insert(word.text);
    for (const char* word : {"Protected", "AAC", "audio", "MPEG-4", "video", "Rock", "Gonçalves,", "Luís", "Köhler,",
                             "Leonie", "Tremblay,", "François"})
        EXPECT_TRUE(printed.contains(word)) << word;
    EXPECT_EQ(printed.count("file"), 2u) << "the last line of both long genres";
}

} // namespace
} // namespace zentyr::test
