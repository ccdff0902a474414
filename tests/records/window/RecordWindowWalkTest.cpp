#include "document/RDReportDocument.h"
#include "document/ReportSavedData.h"
#include "fields/RDFieldManager.h"
#include "fields/kinds/RDSpecialVarFieldDefinition.h"
#include "model/RDReportDefinition.h"
#include "parameters/DSDataSourceParameters.h"
#include "records/buffers/DSRecordBuffer.h"
#include "records/manager/DataSourceManager.h"
#include "records/source/DSDataSourceBase.h"
#include "records/window/DSRecordWindow.h"
#include "tests/harness/SqliteFixture.h"
#include "tests/harness/SqliteTables.h"
#include "tests/harness/StatusChecks.h"
#include "tests/harness/TestReport.h"

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <map>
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

/// The report's data source, its records read with `fields` placed in the details.
void readRecords(TestReport& report, std::initializer_list<RDFieldDefinition*> fields, DSDataSourceBase*& dataSource)
{
    for (RDFieldDefinition* field : fields)
        report.placeField(report.detail(), *field);
    DataSourceManager& manager = report.document->savedData().manager();
    ASSERT_OK(manager.getDataSource(DSDataSourceParameters(report.document.get()), dataSource));
    ASSERT_NE(dataSource, nullptr);
    ASSERT_OK(manager.checkForDataSourceChanges(dataSource, {}));
    ASSERT_OK(dataSource->startBackgroundProcessing(nullptr, 0, false));
}

/// A window over the data source's saved records, at the first of them.
RefPtr<DSRecordWindow> windowAtFirstRecord(DSDataSourceBase* dataSource)
{
    RefPtr<DSRecordWindow> window = makeRef<DSRecordWindow>(dataSource);
    DSRecordPosition start;
    EXPECT_OK(window->moveToRecord(start, nullptr, false, 0, true));
    return window;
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
    DSDataSourceBase* dataSource = nullptr;
    readRecords(report, {&id, &name, &amount}, dataSource);
    if (HasFatalFailure())
        return;

    // Twice over the saved records, so that the second walk reads into buffers that the first one filled.
    for (int walk = 0; walk < 2; ++walk) {
        std::vector<std::string> seen;
        const RefPtr<DSRecordWindow> window = windowAtFirstRecord(dataSource);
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

// The walk's readers keep each field's place from one record to the next and read its value straight from the
// record's block; the record number is stored into each record once as the next record and kept when it becomes the
// current one. Both must answer what the window's lookups answer at every record of a walk, the second walk reading
// into buffers that the first one filled.
TEST(RecordWindowWalk, ValuesReadWhereTheyLieAndTheRecordNumbersAreTheLookupsOwnAtEveryRecord)
{
    SqliteFixture data("CREATE TABLE items(id INTEGER, name TEXT, amount NUMERIC);"
                       "INSERT INTO items VALUES (1, 'Ann', 5.25), (2, NULL, NULL), (3, 'a longer name', 7.5),"
                       "(4, '', 0), (5, 'Bo', -2);");
    TestReport report;
    addSqliteTable(report.definition(), data, L"items");
    RDFieldDefinition& id = report.column(L"items.id");
    RDFieldDefinition& name = report.column(L"items.name");
    RDFieldDefinition& amount = report.column(L"items.amount");
    RDSpecialVarFieldDefinition* recordNumber = nullptr;
    ASSERT_OK(report.definition().getFieldManager()->getSpecialVarField(SpecialVarType::recordNumber, recordNumber));
    ASSERT_NE(recordNumber, nullptr);
    DSDataSourceBase* dataSource = nullptr;
    readRecords(report, {&id, &name, &amount, static_cast<RDFieldDefinition*>(recordNumber)}, dataSource);
    if (HasFatalFailure())
        return;

    const RecordPosition positions[] = {RecordPosition::previous, RecordPosition::current, RecordPosition::next};
    const DSRecordWindow::Which whiches[] = {DSRecordWindow::Which::previous, DSRecordWindow::Which::current,
                                             DSRecordWindow::Which::next};
    int answeredInPlace = 0;
    for (int walk = 0; walk < 2; ++walk) {
        const RefPtr<DSRecordWindow> window = windowAtFirstRecord(dataSource);
        std::map<std::pair<RDFieldDefinition*, int>, FieldPlaceHint> hints;
        int index = 0;
        for (; !window->isEndOfData() && index < 20; ++index) {
            for (int at = 0; at < 3; ++at) {
                for (RDFieldDefinition* field : {&id, &amount}) {
                    FieldValueRef value;
                    ASSERT_OK(window->getFieldValue(*field, value, whiches[at]));
                    const void* expected = nullptr;
                    if (value)
                        ASSERT_OK(value->getValue(expected));
                    const void* bytes = nullptr;
                    if (window->readFixedFieldValueAt(positions[at], *field, hints[{field, at}], bytes)) {
                        ++answeredInPlace;
                        ASSERT_NE(expected, nullptr) << walk << " " << index << " " << at;
                        EXPECT_EQ(std::memcmp(bytes, expected, fixedValueSize(field->getValueType())), 0)
                            << walk << " " << index << " " << at;
                    }
                }
            }
            for (RDFieldDefinition* field : {&id, &name, &amount}) {
                FieldValueRef value;
                ASSERT_OK(window->getCurrentValue(*field, value));
                const void* expected = nullptr;
                if (value)
                    ASSERT_OK(value->getValue(expected));
                const void* bytes = nullptr;
                if (window->readCurrentValueInPlace(*field, hints[{field, 3}], bytes)) {
                    ++answeredInPlace;
                    ASSERT_NE(expected, nullptr) << walk << " " << index;
                    // A text is the lookup's very bytes; a number lies where the block packs it, off its boundary
                    // where the lookup answers a copy on it.
                    if (field == &name)
                        EXPECT_EQ(bytes, expected) << walk << " " << index;
                    else
                        EXPECT_EQ(std::memcmp(bytes, expected, fixedValueSize(field->getValueType())), 0)
                            << walk << " " << index;
                }
            }
            // The records beside the current one show their own numbers.
            const std::string numbers[] = {index == 0 ? "" : std::to_string(index), std::to_string(index + 1),
                                           std::to_string(index + 2)};
            for (int at = 0; at < 3; ++at) {
                if (at == 2 && window->isLastRecord())
                    continue;
                FieldValueRef value;
                ASSERT_OK(window->getFieldValue(*recordNumber, value, whiches[at]));
                EXPECT_EQ(textOf(value), numbers[at]) << walk << " " << index << " " << at;
            }
            // A record whose computed values changed after it was given its number as the next record is given it
            // again when it becomes the current one.
            if (index == 2 && window->next())
                window->next()->forgetComputedValues();
            ASSERT_OK(window->moveNext(nullptr, false, 0));
        }
        EXPECT_EQ(index, 5);
    }
    EXPECT_GT(answeredInPlace, 0);
}

TEST(RecordWindowWalk, EachRecordShowsThePageNumberOfItsPageThoughItsBufferHeldAnotherOrWasWrittenMeanwhile)
{
    SqliteFixture data("CREATE TABLE items(id INTEGER);"
                       "INSERT INTO items VALUES (1), (2), (3), (4), (5), (6), (7), (8), (9), (10), (11), (12);");
    TestReport report;
    addSqliteTable(report.definition(), data, L"items");
    RDFieldDefinition& id = report.column(L"items.id");
    RDSpecialVarFieldDefinition* pageNumber = nullptr;
    ASSERT_OK(report.definition().getFieldManager()->getSpecialVarField(SpecialVarType::pageNumber, pageNumber));
    ASSERT_NE(pageNumber, nullptr);
    DSDataSourceBase* dataSource = nullptr;
    readRecords(report, {&id, static_cast<RDFieldDefinition*>(pageNumber)}, dataSource);
    if (HasFatalFailure())
        return;

    // Pages of six records, the page set twice a record as an export sets it; a record's page number written by
    // someone else at the second record, which its buffer still holds when the window reads the fifth into it.
    for (int walk = 0; walk < 2; ++walk) {
        const RefPtr<DSRecordWindow> window = windowAtFirstRecord(dataSource);
        int index = 0;
        for (; !window->isEndOfData() && index < 20; ++index) {
            const std::uint32_t page = static_cast<std::uint32_t>(index / 6 + 1);
            for (int set = 0; set < 2; ++set) {
                ASSERT_OK(window->setPageNumber(page));
                FieldValueRef value;
                ASSERT_OK(window->getCurrentValue(*pageNumber, value));
                EXPECT_EQ(textOf(value), std::to_string(page)) << walk << " " << index << " " << set;
            }
            // The record ahead has no page until it is current.
            if (!window->isLastRecord()) {
                FieldValueRef ahead;
                ASSERT_OK(window->getNextValue(*pageNumber, ahead));
                EXPECT_EQ(textOf(ahead), "") << walk << " " << index;
            }
            if (index == 1) {
                const std::uint32_t other = 70;
                ASSERT_OK(window->current()->setComputedValue(*pageNumber, &other));
            }
            ASSERT_OK(window->moveNext(nullptr, false, 0));
        }
        EXPECT_EQ(index, 12);
    }
}

} // namespace
} // namespace zentyr::test
