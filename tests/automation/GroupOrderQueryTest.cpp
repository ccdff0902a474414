// What a report of groups asks its server to order by follows the report as it is, whatever was asked before: the
// groups before one in specified order; and the rows come in the groups' order either way.

#include "automation/report/CMReport.h"
#include "framework/Bstr.h"
#include "framework/Variant.h"
#include "document/RDReportDocument.h"
#include "model/RDReportDefinition.h"
#include "model/groups/RDGroupAreaPair.h"
#include "model/groups/RDValueRangeList.h"
#include "support/system/Utf8.h"
#include "tests/automation/ErrorText.h"
#include "tests/harness/SqliteTables.h"
#include "tests/harness/TestReport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zentyr::test {
namespace {

/// Sales grouped by region, customer and id.
struct SalesReport
{
    SalesReport()
    {
        addSqliteTable(report.definition(), data, L"sales");
        for (const wchar_t* column : {L"sales.region", L"sales.customer", L"sales.id"})
            groups.push_back(&report.addGroup(report.column(column)));
        report.placeField(report.detail(), report.column(L"sales.id"), {0, 0, 1000, 240});
    }

    /// The customers' groups come Bob's first, then each other customer's in its own group.
    void putBobFirst() const
    {
        RDGroupOptions options = groups[1]->getGroupOptions();
        RDValueRangeList named;
        named.ranges = {{L"Bob", L"{sales.customer} = 'Bob'"}};
        named.othersMode = OthersMode::ownGroups;
        options.setSortDirection(SortDirection::specified);
        options.setSpecifiedGroups(&named);
        groups[1]->setGroupOptions(options);
        // As every member that edits the report says.
        report.document->setModified();
    }

    std::wstring query() const
    {
        Bstr text;
        EXPECT_EQ(host.get_SQLQueryString(text.put()), S_OK) << toUtf8(errorText());
        return text.str();
    }

    /// The ids of the rows, which come in the table's order of columns: region, customer, id.
    std::vector<double> ids() const
    {
        LONG count = 20;
        Variant rows;
        EXPECT_EQ(host.GetNextRows(0, &count, rows.put()), S_OK) << toUtf8(errorText());
        std::vector<double> read;
        for (LONG row = 0; row < count; ++row) {
            LONG index[2] = {row, 2};
            Variant cell;
            if (SUCCEEDED(SafeArrayGetElement(rows.parray, index, cell.put())) && SUCCEEDED(cell.changeType(VT_R8)))
                read.push_back(cell.dblVal);
        }
        return read;
    }

    SqliteFixture data{"CREATE TABLE sales(region TEXT, customer TEXT, id INTEGER);"
                       "INSERT INTO sales VALUES ('South', 'Cid', 1), ('North', 'Cid', 2), ('North', 'Bob', 3), "
                       "('South', 'Bob', 4), ('North', 'Ann', 5), ('South', 'Ann', 6), ('North', 'Bob', 7)"};
    TestReport report;
    IReport& host = CMReport::attachTo(*report.document);
    std::vector<RDGroupAreaPair*> groups;
};

TEST(GroupOrderQuery, AMiddleGroupInSpecifiedOrderGivesTheSameQueryWhateverWasAskedBefore)
{
    SalesReport fresh;
    fresh.putBobFirst();
    SalesReport earlier;
    const std::wstring before = earlier.query();
    EXPECT_NE(before.find(L" ORDER BY "), std::wstring::npos) << "groups in ascending order go to the server";
    earlier.putBobFirst();

    // The server orders by the region alone, the group before the one in specified order, and the records are sorted
    // here by the rest.
    EXPECT_EQ(fresh.query(), earlier.query());
    const std::wstring query = fresh.query();
    const std::size_t orderBy = query.find(L" ORDER BY ");
    ASSERT_NE(orderBy, std::wstring::npos) << toUtf8(query);
    EXPECT_NE(query.find(L"region", orderBy), std::wstring::npos) << toUtf8(query);
    EXPECT_EQ(query.find(L"customer", orderBy), std::wstring::npos) << toUtf8(query);
    EXPECT_EQ(query.find(L"id", orderBy + 10), std::wstring::npos) << toUtf8(query);
    const std::vector<double> expected =
        fresh.data.numbers("SELECT id FROM sales ORDER BY region, customer <> 'Bob', customer, id");
    EXPECT_EQ(fresh.ids(), expected);
    EXPECT_EQ(earlier.ids(), expected);

    // Back in ascending order, the groups go to the server again.
    RDGroupOptions options = earlier.groups[1]->getGroupOptions();
    options.setSortDirection(SortDirection::ascending);
    earlier.groups[1]->setGroupOptions(options);
    earlier.report.document->setModified();
    EXPECT_EQ(earlier.query(), before);
}

} // namespace
} // namespace zentyr::test
