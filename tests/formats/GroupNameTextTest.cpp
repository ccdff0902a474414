// The name of a group on the page and in formulas, judged by SQL: a group's name is the text of the value that the
// group is on, whatever that value's type.
#include "fields/kinds/RDGroupNameFieldDefinition.h"
#include "model/areas/RDSection.h"
#include "support/dates/Periods.h"
#include "tests/export/engine/PdfPages.h"
#include "tests/harness/SqliteFixture.h"
#include "tests/harness/SqliteTables.h"
#include "tests/harness/TestReport.h"

#include <gtest/gtest.h>

namespace zentyr::test {
namespace {

// The rows share values so that each grouping merges some of them: amounts 5 and 15 occur twice,
// March and July of 2024 hold two `placed` dates each, and 5 March 2024 holds two `stamped` times.
// That gives three groups by amount, three by month and four by day.
const std::string ordersSql =
    "CREATE TABLE orders(id INTEGER, amount NUMERIC, placed DATE, stamped DATETIME);"
    "INSERT INTO orders VALUES"
    "(1, 5, '2024-03-05', '2024-03-05 10:00:00'), (2, 15, '2024-03-20', '2024-03-05 18:30:00'),"
    "(3, 15, '2024-07-01', '2024-07-01 08:00:00'), (4, 250, '1999-12-31', '1999-12-31 23:59:59'),"
    "(5, 5, '2024-07-31', '2000-02-29 00:00:01');";

/// A date as the default date format of the US shows it: month/day/year, without leading zeros.
std::string usDate(const std::string& column)
{
    // The casts to INTEGER drop the leading zeros, so '2024-03-05' gives 3/5/2024. The argument is
    // pasted in as SQL text, so it may be a whole expression such as date(placed, 'start of
    // month').
    return "CAST(strftime('%m', " + column + ") AS INTEGER) || '/' || CAST(strftime('%d', " + column +
           ") AS INTEGER) || '/' || strftime('%Y', " + column + ")";
}

TEST(GroupNameText, AGroupOnANumberADateOrADateTimeShowsItsValueOnThePageAndToFormulas)
{
    // A month's or day's name is selected with its ISO date beside it, because 12/1/1999 would
    // sort as text before 3/1/2024 only by luck, while ISO dates sort by time.
    const struct
    {
        const wchar_t* column;
        std::optional<Period> period;
        std::string names; ///< the groups' names in their order, from SQL
    } cases[] = {
        {L"orders.amount", std::nullopt, "SELECT DISTINCT printf('%.2f', amount) FROM orders ORDER BY amount"},
        {L"orders.placed", Period::month,
         "SELECT DISTINCT " + usDate("date(placed, 'start of month')") +
             ", date(placed, 'start of month') AS m "
             "FROM orders ORDER BY m"},
        {L"orders.stamped", Period::day,
         "SELECT DISTINCT " + usDate("date(stamped)") + ", date(stamped) AS d FROM orders ORDER BY d"},
    };
    SqliteFixture data(ordersSql);
    for (const auto& each : cases) {
        SCOPED_TRACE(each.names);
        TestReport report;
        addSqliteTable(report.definition(), data, L"orders");
        // Sections present before the group is added are flattened, which leaves the page to the
        // group header that gets its height below.
        for (RDSection* section : report->sectionOrder())
            section->setHeight(0);
        RDFieldDefinition& condition = report.column(each.column);
        RDGroupAreaPair& group = report.addGroup(condition);
        // Without a period the group keeps the options it was added with, as for the amounts,
        // which are grouped by value.
        if (each.period)
            group.setGroupOptions(RDGroupOptions(&condition, static_cast<GroupCondition>(*each.period)));
        RDSection& header = report.section(AreaPairKind::group, true, 0);
        header.setHeight(300);
        report.placeField(header, report.fields().getGroupNameField(GroupNameKind::reportGroup, 0), {0, 0, 3000, 240});
        // Gives GroupName ({orders.placed}, "monthly") for the month case and GroupName
        // ({orders.amount}) for the amounts. Any period other than month is written as "daily", so
        // a new period in the table needs its own word here.
        const std::wstring call =
            std::wstring(L"GroupName ({") + each.column + L"}" +
            (each.period ? L", \"" + std::wstring(each.period == Period::month ? L"monthly" : L"daily") + L"\"" : L"") +
            L")";
        // The brackets tell the formula's result from the field beside it and add no blank, so
        // that each stays one word in the comparison.
        report.placeField(header, report.addFormula(L"name", L"\"[\" + " + call + L" + \"]\""), {4000, 0, 8000, 240});

        std::vector<std::string> expected;
        for (const std::string& row : data.rows(each.names)) {
            // A row of the amounts has no bar, so find gives npos and substr keeps the whole row.
            // A row such as 3/1/2024|2024-03-01 loses its sort column.
            const std::string name = row.substr(0, row.find('|'));
            expected.push_back(name);
            expected.push_back("[" + name + "]");
        }
        std::vector<std::string> shown;
        for (const Page& page : exportPdfPages(*report.document))
            for (const Word& word : page)
                shown.push_back(word.text);
        EXPECT_EQ(shown, expected);
    }
}

/// The report exported to separated values through the print and export job, as the bytes of the file.
std::string exportSeparatedValues(RDReportDocument& document)
{
    constexpr std::int32_t separatedValues = 40;
    constexpr std::int32_t toDisk = 1;
    TempFolder folder;
    const std::wstring target = folder.file(L"report.csv");
    PrintExportJob& job = PrintExportJob::of(document);
    DSExportOptions& options = job.ensureExportOptions();
    // EXPECT is used throughout because the ASSERT macros return nothing and cannot stand in a
    // function with a result. A failed step is recorded and the export still goes on.
    EXPECT_HRESULT_SUCCEEDED(options.putFormatType(separatedValues));
    EXPECT_HRESULT_SUCCEEDED(options.putDestinationType(toDisk));
    options.diskFileName = target;
    VARIANT prompt;
    VariantInit(&prompt);
    prompt.vt = VT_BOOL;
    prompt.boolVal = VARIANT_FALSE;
    EXPECT_HRESULT_SUCCEEDED(job.exportReport(prompt, IID_IUnknown));
    return fileText(target);
}

TEST(GroupNameText, EachRecordOfASeparatedValuesFileCarriesTheNameOfItsGroup)
{
    SqliteFixture data(ordersSql);
    TestReport report;
    addSqliteTable(report.definition(), data, L"orders");
    RDFieldDefinition& placed = report.column(L"orders.placed");
    report.addGroup(placed).setGroupOptions(RDGroupOptions(&placed, static_cast<GroupCondition>(Period::month)));
    report.placeField(report.detail(), report.column(L"orders.id"), {0, 0, 600, 240});
    // Placed in the detail section, the name repeats for each record: ids 1 and 2 both carry
    // 3/1/2024, the first day of their month.
    report.placeField(report.detail(), report.fields().getGroupNameField(GroupNameKind::reportGroup, 0),
                      {800, 0, 3000, 240});

    std::string expected;
    // The first line expected is 4,12/1/1999, since the record of 1999 comes before those of 2024.
    // Values stand unquoted, and the last line ends in CR LF too.
    for (const std::string& row :
         data.rows("SELECT id, " + usDate("date(placed, 'start of month')") + " FROM orders ORDER BY placed, id")) {
        const std::size_t bar = row.find('|');
        expected += row.substr(0, bar) + "," + row.substr(bar + 1) + "\r\n";
    }
    EXPECT_EQ(exportSeparatedValues(*report.document), expected);
}

} // namespace
} // namespace zentyr::test
