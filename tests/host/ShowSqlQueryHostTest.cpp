// Show SQL Query as a designing host asks for it, through the loaded server: the query is built without reading a
// record, and asking for it is no edit. The report saves afterwards to the bytes that it saved before, and its history
// stays as it was.

#include "framework/Bstr.h"
#include "framework/Variant.h"
#include "tests/harness/SqliteFixture.h"
#include "tests/host/DesignerHost.h"

#include <gtest/gtest.h>

namespace zentyr::test {
namespace {

class ShowSqlQuery : public SavingDesignerTest
{
protected:
    void SetUp() override
    {
        SavingDesignerTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_EQ(addFileTable(host.report(), data.path(), L"orders"), S_OK) << takeHostError();
        ComPtr<IFieldObject> field;
        ASSERT_EQ(details->AddFieldObject(Variant(L"{orders.id}"), 0, 0, field.put()), S_OK) << takeHostError();
        ASSERT_EQ(host.report().put_RecordSelectionFormula(Bstr(L"{orders.id} > 2").get()), S_OK) << takeHostError();
        // An edit of the history's own, which showing the query must leave to be undone.
        ASSERT_TRUE(host.addText(*details, L"Orders", 1500, 0));
    }

    SqliteFixture data{"CREATE TABLE orders(id INTEGER, amount DECIMAL(10,2));"
                       "INSERT INTO orders VALUES (1, 1.5), (2, 2.5), (3, 3.5), (4, 4.5);"};
};

// The look makes the data source and the parameters entry of a run, which a report saves with its data: it lets them
// go again, and the report saves to the same bytes.
TEST_F(ShowSqlQuery, AReportNeverReadSavesAfterItAsItSavedBefore)
{
    const SavedStreams before = host.save();
    const std::vector<std::wstring> history = undoNames(*designer);
    ASSERT_EQ(designer->showSQLQuery(0), S_OK) << takeHostError();
    EXPECT_EQ(host.save(), before);
    EXPECT_EQ(undoNames(*designer), history);
    // A run afterwards reads as if nothing had looked.
    ASSERT_EQ(host.report().ReadRecords(), S_OK) << takeHostError();
}

} // namespace
} // namespace zentyr::test
