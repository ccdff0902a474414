// The query text of a report, read and replaced through its job: the records read afterwards are those of the new
// text, judged by SQLite itself.
#include "document/RDReportDocument.h"
#include "document/ReportSavedData.h"
#include "export/job/PrintExportJob.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "records/manager/DataSourceManager.h"
#include "tests/export/job/OrdersReport.h"
#include "tests/harness/TestReport.h"

#include <gtest/gtest.h>

namespace zentyr::test {
namespace {

// Each test drives one call, sqlQueryString, which works both ways: given an empty string it fills
// in the report's present query, given a text it makes that text the query. SelectedOrders
// prepares a report that has a selection, has been read once and counts as unmodified, so a test
// can tell what a replacement changes. rowIds then reads the records through the same job, and the
// ids are compared with what SQLite returns for equivalent SQL.
const IID& errTarget = IID_IUnknown;

/// The ids of every row of the report, in the order in which they come.
std::vector<double> rowIds(OrdersReport& orders)
{
    std::vector<double> ids;
    std::int32_t count = 1000;
    VARIANT rows;
    VariantInit(&rows);
    // The count goes in as the most rows wanted and is used afterwards as the number of rows in
    // the array, so 1000 must stay above the row count of the test data.
    EXPECT_HRESULT_SUCCEEDED(orders.job().getNextRows(0, count, rows, {orders.id}, errTarget));
    for (LONG row = 0; row < count; ++row) {
        LONG index[2] = {row, 0};
        VARIANT id;
        VariantInit(&id);
        EXPECT_HRESULT_SUCCEEDED(SafeArrayGetElement(rows.parray, index, &id));
        // Converted in place to a double, whatever numeric type the column came in, so that the
        // ids compare with the fixture's numbers; a double also leaves nothing to clear in the
        // loop.
        EXPECT_HRESULT_SUCCEEDED(VariantChangeType(&id, &id, 0, VT_R8));
        ids.push_back(id.dblVal);
    }
    VariantClear(&rows);
    return ids;
}

struct SelectedOrders : OrdersReport
{
    SelectedOrders() : OrdersReport(20)
    {
        report->setFormulaText(selection(), L"{orders.id} > 12", FormulaSyntax::zentyrScript);
        EXPECT_EQ(rowIds(*this), data.numbers("SELECT id FROM orders WHERE id > 12 ORDER BY id"));
        EXPECT_TRUE(manager().hasData());
        // Comes last because setting the formula and reading may mark the document; from here on a
        // set flag can only come from what the test does.
        report.document->setModified(false);
    }

    RDFormulaFieldDefinition& selection() const { return *report->getRecordSelection(); }
    DataSourceManager& manager() const { return report.document->savedData().manager(); }
    std::wstring query() const
    {
        std::wstring text;
        EXPECT_HRESULT_SUCCEEDED(job().sqlQueryString(errTarget, text));
        return text;
    }
};

TEST(SqlQueryString, ANewTextIsTheQueryOfTheNextReadAndDropsTheSelectionAndTheSavedData)
{
    SelectedOrders orders;
    const std::wstring current = orders.query();
    const std::size_t where = current.find(L" WHERE ");
    ASSERT_NE(where, std::wstring::npos) << "the selection goes to the server";

    // The select list and joins stay as generated and only the condition differs. Ids up to 12 can
    // appear again only if the old selection is really gone.
    std::wstring text = current.substr(0, where) + L" WHERE \"orders\".\"amount\" < 10 AND \"orders\".\"id\" <> 3";
    ASSERT_HRESULT_SUCCEEDED(orders.job().sqlQueryString(errTarget, text));
    EXPECT_EQ(orders.selection().getText(), L"");
    EXPECT_FALSE(orders.manager().hasData());
    EXPECT_TRUE(orders.report.document->isModified());

    EXPECT_NE(orders.query().find(L"\"orders\".\"amount\" < 10 AND \"orders\".\"id\" <> 3"), std::wstring::npos)
        << toUtf8(orders.query());
    EXPECT_EQ(rowIds(orders), orders.data.numbers("SELECT id FROM orders WHERE amount < 10 AND id <> 3 ORDER BY id"));

    // A text without the clause reads every record again.
    text = current.substr(0, where);
    ASSERT_HRESULT_SUCCEEDED(orders.job().sqlQueryString(errTarget, text));
    EXPECT_EQ(rowIds(orders), orders.data.numbers("SELECT id FROM orders ORDER BY id"));
}

TEST(SqlQueryString, TheTextItHasAlreadyChangesNothing)
{
    SelectedOrders orders;
    std::wstring text = orders.query();
    ASSERT_HRESULT_SUCCEEDED(orders.job().sqlQueryString(errTarget, text));
    EXPECT_EQ(orders.selection().getText(), L"{orders.id} > 12");
    EXPECT_TRUE(orders.manager().hasData());
    EXPECT_FALSE(orders.report.document->isModified());
    EXPECT_EQ(orders.query(), text);
}

TEST(SqlQueryString, AReportWithoutTablesHasNoQueryToReplace)
{
    TestReport report;
    report.definition().setFieldDatabase(nullptr);
    PrintExportJob& job = PrintExportJob::of(*report.document);
    std::wstring text;
    ASSERT_HRESULT_SUCCEEDED(job.sqlQueryString(errTarget, text));
    EXPECT_EQ(text, L"");

    text = L"SELECT 1";
    const HRESULT result = job.sqlQueryString(errTarget, text);
    // The code is 0x80040200 plus 14596 (0x3904), which gives 0x80043B04.
    EXPECT_EQ(result, static_cast<HRESULT>(0x80043B04)) << "14596";
    IErrorInfo* info = nullptr;
    // GetErrorInfo hands the thread's error object over to the caller, hence the Release below. It
    // returns S_FALSE and no object when none is set, so the assertion must stop the test before
    // info is used.
    ASSERT_EQ(GetErrorInfo(0, &info), S_OK);
    BSTR description = nullptr;
    info->GetDescription(&description);
    EXPECT_STREQ(description, L"Not supported.");
    SysFreeString(description);
    info->Release();
    EXPECT_FALSE(report.document->isModified());
}

} // namespace
} // namespace zentyr::test
