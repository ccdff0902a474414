// Show SQL Query as a designing host asks for it, through the loaded server: the query is built without reading a
// record, and asking for it is no edit. The report saves afterwards to the bytes that it saved before, and its history
// stays as it was.

#include "framework/Bstr.h"
#include "framework/Variant.h"
#include "tests/harness/SqliteFixture.h"
#include "support/system/Utf8.h"
#include "tests/host/DesignerHost.h"
#include "tests/ui/DialogDriver.h"
#include "ui/location/LocationDialogIds.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace zentyr::test {
namespace {

/// Names the first stream that differs and where, which a dump of both saves would bury.
void expectSameStreams(const SavedStreams& after, const SavedStreams& before)
{
    for (const auto& [name, bytes] : before) {
        const auto found = after.find(name);
        if (found == after.end()) {
            ADD_FAILURE() << "stream " << testing::PrintToString(name) << " is gone";
            continue;
        }
        const auto [mine, theirs] = std::ranges::mismatch(bytes, found->second);
        EXPECT_TRUE(mine == bytes.end() && theirs == found->second.end())
            << "stream " << testing::PrintToString(name) << " of " << bytes.size() << " bytes, now "
            << found->second.size() << ", differs from byte " << (mine - bytes.begin()) << ": "
            << testing::PrintToString(std::vector<std::byte>(mine, std::min(mine + 12, bytes.end()))) << " now "
            << testing::PrintToString(std::vector<std::byte>(theirs, std::min(theirs + 12, found->second.end())));
    }
    for (const auto& [name, bytes] : after)
        EXPECT_TRUE(before.contains(name)) << "stream " << testing::PrintToString(name) << " is new";
}

/// The query engine compares a value of the report as the number that a rowset gives for it: for SQLite, the value as
/// a real.
void asReal(sqlite3_context* context, int, sqlite3_value** values)
{
    sqlite3_result_double(context, sqlite3_value_double(values[0]));
}

/// Shows the report's query through the designer as the host asks for it; the text that the dialog showed, which is
/// closed with OK.
std::wstring lookAtQuery(IDReport& designer)
{
    std::wstring shown;
    DialogDriver driver;
    driver.then([&](HWND dialog) {
        HWND edit = GetDlgItem(dialog, showSqlQueryEdit);
        shown.resize(static_cast<std::size_t>(GetWindowTextLengthW(edit)) + 1);
        shown.resize(static_cast<std::size_t>(GetWindowTextW(edit, shown.data(), static_cast<int>(shown.size()))));
        DialogDriver::click(dialog, IDOK);
    });
    driver.startOnNextDialog();
    EXPECT_EQ(designer.showSQLQuery(0), S_OK) << takeHostError();
    EXPECT_EQ(driver.stepsRun(), 1u) << "the dialog showed";
    return shown;
}

class ShowSqlQuery : public SavingDesignerTest
{
protected:
    void SetUp() override
    {
        SavingDesignerTest::SetUp();
        if (HasFatalFailure())
            return;
        makeReport(host);
    }

    void TearDown() override
    {
        twin.stop();
        SavingDesignerTest::TearDown();
    }

    void makeReport(const DesignerHost& made)
    {
        ASSERT_EQ(addFileTable(made.report(), data.path(), L"orders"), S_OK) << takeHostError();
        ComPtr<IFieldObject> field;
        ASSERT_EQ(made.section(L"D")->AddFieldObject(Variant(L"{orders.id}"), 0, 0, field.put()), S_OK)
            << takeHostError();
        ASSERT_EQ(made.report().put_RecordSelectionFormula(Bstr(L"{orders.id} > 2").get()), S_OK) << takeHostError();
        // A command of the history's own, which showing the query must leave to be undone.
        const ComPtr<IReportObject> text = made.addText(*made.section(L"D"), L"Orders", 1500, 0);
        ASSERT_TRUE(text);
        ASSERT_EQ(moveObjects(*made.designer(), {text.get()}, *made.section(L"D"), {{1800, 0}}), S_OK);
    }

    /// A report that has read its records, and another made and read the same way beside it that nobody looks at.
    /// A save numbers the streams of the records anew, so the look is judged against the twin and not against an
    /// earlier save.
    void readBoth(bool discard)
    {
        ASSERT_TRUE(twin.start());
        makeReport(twin);
        for (const DesignerHost* each : {&host, &twin}) {
            ASSERT_EQ(each->report().ReadRecords(), S_OK) << takeHostError();
            if (discard)
                ASSERT_EQ(each->report().DiscardSavedData(), S_OK) << takeHostError();
        }
        expectSameStreams(plainRecordStreams(host.save()), plainRecordStreams(twin.save()));
        ASSERT_FALSE(HasFailure()) << "the twins save alike before the look";
    }

    SqliteFixture data{"CREATE TABLE orders(id INTEGER, amount DECIMAL(10,2));"
                       "INSERT INTO orders VALUES (1, 1.5), (2, 2.5), (3, 3.5), (4, 4.5);"};
    DesignerHost twin;
};

// The look makes the data source and the parameters entry of a run, which a report saves with its data: it lets them
// go again, and the report saves to the same bytes.
TEST_F(ShowSqlQuery, AReportNeverReadSavesAfterItAsItSavedBefore)
{
    const SavedStreams before = host.save();
    const std::vector<std::wstring> history = undoNames(*designer);
    ASSERT_EQ(history, std::vector<std::wstring>{L"Move Objects"});
    ASSERT_EQ(
        sqlite3_create_function(data.handle(), "report_number", 1, SQLITE_UTF8, nullptr, &asReal, nullptr, nullptr),
        SQLITE_OK);
    const std::wstring shown = lookAtQuery(*designer);
    std::vector<double> selected = data.numbers(toUtf8(shown));
    std::ranges::sort(selected);
    EXPECT_EQ(selected, data.numbers("SELECT id FROM orders WHERE id > 2 ORDER BY id")) << toUtf8(shown);
    EXPECT_EQ(host.save(), before);
    EXPECT_EQ(undoNames(*designer), history);
    // A run afterwards reads as if nothing had looked.
    ASSERT_EQ(host.report().ReadRecords(), S_OK) << takeHostError();
}

// A report read and then let go of its records keeps no print stamp and no report state of the run; the look sets
// neither, and a run afterwards reads as before.
TEST_F(ShowSqlQuery, AReportReadAndDiscardedSavesAfterItAsItsTwinThatNobodyLookedAt)
{
    readBoth(true);
    lookAtQuery(*designer);
    {
        SCOPED_TRACE("after the look");
        expectSameStreams(plainRecordStreams(host.save()), plainRecordStreams(twin.save()));
    }
    for (const DesignerHost* each : {&host, &twin})
        ASSERT_EQ(each->report().ReadRecords(), S_OK) << takeHostError();
    SCOPED_TRACE("both run again");
    expectSameStreams(plainRecordStreams(host.save()), plainRecordStreams(twin.save()));
}

// With its records kept, the report saves them, their print stamp and their report state after the look as before.
TEST_F(ShowSqlQuery, AReportThatKeepsItsRecordsSavesThemAfterItAsItsTwin)
{
    readBoth(false);
    lookAtQuery(*designer);
    expectSameStreams(plainRecordStreams(host.save()), plainRecordStreams(twin.save()));
}

} // namespace
} // namespace zentyr::test
