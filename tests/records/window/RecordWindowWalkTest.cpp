#include "document/RDReportDocument.h"
#include "document/ReportSavedData.h"
#include "parameters/DSDataSourceParameters.h"
#include "records/manager/DataSourceManager.h"
#include "records/source/DSDataSourceBase.h"
#include "records/window/DSRecordWindow.h"
#include "tests/harness/SqliteFixture.h"
#include "tests/harness/SqliteTables.h"
#include "tests/harness/StatusChecks.h"
#include "tests/harness/TestReport.h"

#include <cmath>
#include <string>
#include <vector>

namespace zentyr::test {
namespace {

/// A value as SQLite's text of it: an id's digits, a name's UTF-8, nothing for null.
std::string textOf(const FieldValueRef& value)
{
    const void* bytes = nullptr;
    if (!value || failed(value->getValue(bytes)) || !bytes)
        return {};
    if (value->getValueType() != ValueType::string)
        return std::to_string(std::llround(valueToNumber(value->getValueType(), bytes) / 100));
    const auto* text = static_cast<const wchar_t*>(bytes);
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8.data(), size, nullptr, nullptr);
    utf8.pop_back();
    return utf8;
}

TEST(RecordWindowWalk, EachRecordAndItsNeighboursAreTheirOwnWhileTheWindowReadsIntoTheBuffersThatDropOut)
{
    // Names that grow and shrink, and nulls, so that a record read into the blocks of one before it would show what
    // that one left behind.
    SqliteFixture data("CREATE TABLE items(id INTEGER, name TEXT, amount NUMERIC);"
                       "INSERT INTO items VALUES (1, 'a long name of many letters', 5), (2, 'b', NULL),"
                       "(3, NULL, 7.5), (4, 'Grüße', 0), (5, 'the longest name of them all, by far', -2),"
                       "(6, '', 1), (7, 'c', NULL);");
    TestReport report;
    addSqliteTable(report.definition(), data, L"items");
    RDFieldDefinition& id = report.column(L"items.id");
    RDFieldDefinition& name = report.column(L"items.name");
    RDFieldDefinition& amount = report.column(L"items.amount");
    for (RDFieldDefinition* field : {&id, &name, &amount})
        report.placeField(report.detail(), *field);

    DataSourceManager& manager = report.document->savedData().manager();
    DSDataSourceBase* dataSource = nullptr;
    ASSERT_OK(manager.getDataSource(DSDataSourceParameters(report.document.get()), dataSource));
    ASSERT_NE(dataSource, nullptr);
    ASSERT_OK(manager.checkForDataSourceChanges(dataSource, {}));
    ASSERT_OK(dataSource->startBackgroundProcessing(nullptr, 0, false));

    // Twice over the saved records, so that the second walk reads into buffers that the first one filled.
    for (int walk = 0; walk < 2; ++walk) {
        std::vector<std::string> seen;
        const RefPtr<DSRecordWindow> window = makeRef<DSRecordWindow>(dataSource);
        DSRecordPosition start;
        ASSERT_OK(window->moveToRecord(start, nullptr, false, 0, true));
        for (int guard = 0; !window->isEndOfData() && guard < 20; ++guard) {
            std::string row;
            for (RDFieldDefinition* field : {&id, &name, &amount}) {
                FieldValueRef previous;
                FieldValueRef current;
                FieldValueRef next;
                EXPECT_OK(window->getPreviousValue(*field, previous));
                EXPECT_OK(window->getCurrentValue(*field, current));
                EXPECT_OK(window->getNextValue(*field, next));
                row += textOf(previous) + "/" + textOf(current) + "/" + textOf(next) + ";";
            }
            seen.push_back(row);
            ASSERT_OK(window->moveNext(nullptr, false, 0));
        }
        const auto column = [](const char* name) {
            const std::string plain = std::string("COALESCE(CAST(%1 AS TEXT), '')");
            std::string each;
            for (const char* place : {"LAG(%0) OVER w", "%0", "LEAD(%0) OVER w"}) {
                std::string term = place;
                term.replace(term.find("%0"), 2, name);
                std::string wrapped = plain;
                wrapped.replace(wrapped.find("%1"), 2, term);
                each += (each.empty() ? "" : " || '/' || ") + wrapped;
            }
            return each + " || ';'";
        };
        // Amounts in whole units, as the report reads them rounded above.
        const TextRows expected = data.rows("SELECT " + column("id") + " || " + column("name") + " || " +
                                            column("CAST(ROUND(amount) AS INTEGER)") +
                                            " FROM items WINDOW w AS (ORDER BY rowid) ORDER BY rowid");
        EXPECT_EQ(seen, expected) << "walk " << walk;
    }
}

} // namespace
} // namespace zentyr::test
