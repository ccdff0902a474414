// Reports of the earliest versions: those before 4.0, whose files have neither a report header nor a summary after the
// page footer and number their sections from the page header, and 4.1, whose files have both. Written by the fixture
// writer, opened, printed, saved as current files and opened again, each beside the same report made today, and every
// figure judged by SQL.
#include "database/DBDatabaseDefinition.h"
#include "fields/kinds/RDGroupNameFieldDefinition.h"
#include "interfaces/ExportOptionBlocks.h"
#include "model/RDReportDefinition.h"
#include "model/areas/RDArea.h"
#include "model/areas/RDAreaPair.h"
#include "model/areas/RDSection.h"
#include "model/groups/RDGroupAreaPair.h"
#include "model/groups/RDGroupOptions.h"
#include "model/objects/text/RDTextObject.h"
#include "tests/export/engine/PdfPages.h"
#include "tests/export/engine/RecordExportFixture.h"
#include "tests/harness/DefinitionRecords.h"
#include "tests/harness/LegacyReportRecords.h"
#include "tests/harness/SqliteTables.h"
#include "tests/harness/TestReport.h"

#include <functional>

namespace zentyr {
namespace {

using namespace test;

constexpr std::int16_t amountLeft = 2000;
constexpr std::int16_t doubledLeft = 4000;
constexpr std::uint16_t sumOperation = 0;

/// The orders of one region and of all, by SQL: the title, then for each region its name and each order's region,
/// amount and doubled amount in the order of the table, the region's sum of amounts below them, and last the sums of
/// the amounts and of the doubled amounts.
std::vector<std::string> printedBySql(const SqliteFixture& data)
{
    return data.rows("SELECT word FROM ("
                     " SELECT '' AS g, 0 AS part, 0 AS r, 0 AS w, 'Orders' AS word"
                     " UNION ALL SELECT DISTINCT Region, 0, 0, 0, Region FROM Orders"
                     " UNION ALL SELECT Region, 0, rowid, 0, Region FROM Orders"
                     " UNION ALL SELECT Region, 0, rowid, 1, printf('%.2f', Amount) FROM Orders"
                     " UNION ALL SELECT Region, 0, rowid, 2, printf('%.2f', Amount * 2) FROM Orders"
                     " UNION ALL SELECT Region, 1, 0, 0, printf('%.2f', TOTAL(Amount)) FROM Orders GROUP BY Region"
                     " UNION ALL SELECT '~', 2, 0, 0, printf('%.2f', TOTAL(Amount)) FROM Orders"
                     " UNION ALL SELECT '~', 2, 0, 1, printf('%.2f', TOTAL(Amount * 2)) FROM Orders)"
                     " ORDER BY g, part, r, w");
}

/// A report of the version given over the orders of a server that is gone: a title in the page header, a formula that
/// doubles each amount, a group on the region with its name in its header and the sum of its amounts in its footer, and
/// the sums of the amounts and of the doubled amounts in the grand totals.
///
/// Before 4.0 its four section records are the page header, the details, the grand totals and the page footer, and
/// with one group (G) and four section records (S) the sections are numbered from the page header:
///     0 page header, 1 group header, 2 details, 3 group footer (G+2), 4 grand totals (2G+2), 5 page footer (S+2G-1)
/// From 4.0 on a file has a report header first and a summary after the page footer, six section records in all, and
/// its numbers start at the report header:
///     0 report header, 1 page header, 2 group header, 3 details, 4 group footer (G+3), 5 grand totals (2G+3, which is
///     not the page footer's), 6 page footer (S+2G-2), 7 summary (S+2G-1)
/// The report header and the summary are left empty.
LegacyReport earlyRegionsReport(std::uint16_t major, std::uint16_t minor,
                                const TaggedRecords& condition = legacyField::databaseField("Orders.Region"))
{
    using namespace legacyField;
    using namespace legacyLayout;
    const bool hasReportHeader = major >= 4;
    const std::uint16_t groupFooterNumber = hasReportHeader ? 4 : 3;
    const std::uint16_t grandTotalsNumber = hasReportHeader ? 5 : 4;
    LegacyReport report;
    report.major = major;
    report.minor = minor;
    report.database.tables.push_back(legacyDatabase::goneOrdersTable());
    report.formulas = {
        {.name = "Doubled", .text = "{Orders.Amount} * 2", .references = {databaseField("Orders.Amount")}}};
    report.groupCount = 1;
    report.sections = {
        {.kind = pageHeader, .lines = {line({textRun(0, "Orders")})}},
        {.kind = details,
         .lines = {line({}, {{.reference = databaseField("Orders.Region")},
                             {.left = amountLeft, .reference = databaseField("Orders.Amount")},
                             {.left = doubledLeft, .reference = formulaField("Doubled")}})}},
        {.kind = grandTotals,
         .lines = {line({},
                        {{.left = amountLeft,
                          .reference = summaryField(sumOperation, grandTotalsNumber, databaseField("Orders.Amount"))},
                         {.left = doubledLeft,
                          .reference = summaryField(sumOperation, grandTotalsNumber, formulaField("Doubled"))}})}},
        {.kind = pageFooter},
    };
    if (hasReportHeader) {
        report.sections.insert(report.sections.begin(), {.kind = reportHeader});
        report.sections.push_back({.kind = summary});
    }
    report.sectionCount = static_cast<std::uint16_t>(report.sections.size());
    report.groups = {group(condition, 0, {.kind = groupHeader, .lines = {line({}, {{.reference = groupNameField(0)}})}},
                           {.kind = groupFooter,
                            .lines = {line({}, {{.left = amountLeft,
                                                 .reference = summaryField(sumOperation, groupFooterNumber,
                                                                           databaseField("Orders.Amount"))}})}})};
    return report;
}

/// The same report made today over the SQLite table; grouped on the region, or on the field that `condition` makes.
void makeRegionsReport(TestReport& report, const SqliteFixture& data,
                       const std::function<RDGroupAreaPair&(TestReport&)>& condition = {})
{
    addSqliteTable(report.definition(), data, L"Orders");
    RDDatabaseFieldDefinition& region = report.column(L"Orders.Region");
    RDDatabaseFieldDefinition& amount = report.column(L"Orders.Amount");
    RDFormulaFieldDefinition& doubled = report.addFormula(L"Doubled", L"{Orders.Amount} * 2");
    RDGroupAreaPair& group = condition ? condition(report) : report.addGroup(region);
    const auto at = [](std::int32_t left) { return TwipsRect{left, 0, left + 1440, 220}; };
    RDSection& pageHeader = report.section(AreaPairKind::page);
    report.place(RDTextObject::createTextObject(pageHeader, L"Orders"), pageHeader, at(0));
    report.placeField(report.section(AreaPairKind::group, true, 0),
                      report.fields().getGroupNameField(GroupNameKind::reportGroup, 0), at(0));
    report.placeField(report.detail(), region, at(0));
    report.placeField(report.detail(), amount, at(amountLeft));
    report.placeField(report.detail(), doubled, at(doubledLeft));
    report.placeField(report.section(AreaPairKind::group, false, 0), report.addSum(amount, &group), at(amountLeft));
    RDSection& totals = report.section(AreaPairKind::report, false);
    report.placeField(totals, report.addSum(amount), at(amountLeft));
    report.placeField(totals, report.addSum(doubled), at(doubledLeft));
}

TEST(EarliestReportExport, PrintsAsTheSameReportMadeTodayAsSqlGivesAndSavesAsACurrentFileThatReopensTheSame)
{
    SqliteFixture data("CREATE TABLE Orders(Region TEXT, Amount NUMERIC);"
                       "INSERT INTO Orders VALUES ('North', 12.5), ('South', 3), ('North', 7.25), ('East', 100),"
                       " ('South', 0.75), ('West', 41), ('East', 0.01);");
    const std::vector<std::string> expected = printedBySql(data);
    TestReport today;
    makeRegionsReport(today, data);
    ASSERT_EQ(printedWords(*today.document), expected) << "made today";

    struct Version
    {
        std::uint16_t major;
        std::uint16_t minor;
    };
    for (const Version version : {Version{4, 1}, Version{3, 0}, Version{2, 1}, Version{1, 5}}) {
        SCOPED_TRACE(std::to_string(version.major) + "." + std::to_string(version.minor));
        TempFolder folder;
        const std::wstring path = folder.file(L"regions.rpt");
        writeFileBytes(path, earlyRegionsReport(version.major, version.minor).records().bytes());
        const RefPtr<RDReportDocument> document = RDReportDocument::create();
        ASSERT_OK(document->openDocument(path)) << errorChainText();
        // Files before 4.0 have no report header: its section is there, hidden.
        const RDReportDefinition& converted = *document->getReportDefinition();
        EXPECT_EQ(converted.getReportAreaPair()->getHeaderArea()->getSection(0)->getSectionOptions().visible,
                  version.major >= 4);
        EXPECT_TRUE(converted.getReportAreaPair()->getFooterArea()->getSection(0)->getSectionOptions().visible);
        ASSERT_OK(moveToSqlite(*document, data)) << errorChainText();
        EXPECT_EQ(printedWords(*document), expected);

        // Its first save writes a current file, which prints the same and whose definition is record for record the
        // converted one's.
        const std::wstring current = folder.file(L"current.rpt");
        ASSERT_OK(document->saveDocument(current)) << errorChainText();
        const std::string records = definitionRecordsOf(*document);
        const RefPtr<RDReportDocument> reopened = RDReportDocument::create();
        ASSERT_OK(reopened->openDocument(current, OpenMode::sharedRead, OpenFrom::temporaryCopy)) << errorChainText();
        EXPECT_EQ(reopened->getFileVersion(), currentFileVersion);
        EXPECT_EQ(definitionRecordsOf(*reopened), records);
        EXPECT_EQ(printedWords(*reopened), expected);
    }
}

// Before 4.0 a group on a Boolean kept its records in the order in which they come; from 4.0 on it sorts them as any
// group.
TEST(EarliestReportExport, AGroupOnABooleanOfAFileBefore4KeepsTheOrderOfItsRecordsAsSqlGivesIt)
{
    SqliteFixture data("CREATE TABLE Orders(Region TEXT, Amount NUMERIC);"
                       "INSERT INTO Orders VALUES ('North', 12.5), ('South', 3), ('North', 7.25), ('East', 100),"
                       " ('South', 0.75), ('West', 41), ('East', 0.01);");
    // Each order's group is the text of whether its amount passes 10. Sorted, the groups come by that text; in the
    // order of the records, each run of one value is a group of its own.
    const auto printed = [&](const char* groupKey) {
        const std::string orders =
            "(SELECT *, " + std::string(groupKey) +
            " AS k FROM (SELECT *, SUM(change) OVER (ORDER BY r) AS run FROM"
            " (SELECT *, CASE WHEN g = LAG(g) OVER (ORDER BY r) THEN 0 ELSE 1 END AS change FROM (SELECT rowid AS r,"
            " Region, Amount, CASE WHEN Amount > 10 THEN 'True' ELSE 'False' END AS g FROM Orders))))";
        return data.rows("SELECT word FROM ("
                         " SELECT 0 AS s, '' AS k, 0 AS part, 0 AS r, 0 AS w, 'Orders' AS word"
                         " UNION ALL SELECT DISTINCT 1, k, 0, 0, 0, g FROM " +
                         orders + " UNION ALL SELECT 1, k, 0, r, 1, Region FROM " + orders +
                         " UNION ALL SELECT 1, k, 0, r, 2, printf('%.2f', Amount) FROM " + orders +
                         " UNION ALL SELECT 1, k, 0, r, 3, printf('%.2f', Amount * 2) FROM " + orders +
                         " UNION ALL SELECT 1, k, 1, 0, 0, printf('%.2f', TOTAL(Amount)) FROM " + orders +
                         " GROUP BY k"
                         " UNION ALL SELECT 2, '', 0, 0, 0, printf('%.2f', TOTAL(Amount)) FROM Orders"
                         " UNION ALL SELECT 2, '', 0, 0, 1, printf('%.2f', TOTAL(Amount * 2)) FROM Orders)"
                         " ORDER BY s, k, part, r, w");
    };
    struct Case
    {
        std::uint16_t major;
        SortDirection direction;
        std::vector<std::string> expected;
    };
    for (const Case& each : {Case{3, SortDirection::original, printed("printf('%09d', run)")},
                             Case{4, SortDirection::ascending, printed("g")}}) {
        SCOPED_TRACE(each.major);
        TestReport today;
        makeRegionsReport(today, data, [&](TestReport& report) -> RDGroupAreaPair& {
            RDGroupAreaPair& group = report.addGroup(report.addFormula(L"Large", L"{Orders.Amount} > 10"));
            RDGroupOptions options = group.getGroupOptions();
            options.setSortDirection(each.direction);
            group.setGroupOptions(options);
            return group;
        });
        ASSERT_EQ(printedWords(*today.document), each.expected) << "made today";

        LegacyReport file = earlyRegionsReport(each.major, 0, legacyField::formulaField("Large"));
        file.formulas.push_back({.name = "Large",
                                 .text = "{Orders.Amount} > 10",
                                 .valueType = 8,
                                 .valueLength = 2,
                                 .references = {legacyField::databaseField("Orders.Amount")}});
        TempFolder folder;
        const std::wstring path = folder.file(L"large.rpt");
        const RefPtr<RDReportDocument> document = openedOnSqlite(file.records().bytes(), path, data);
        ASSERT_TRUE(document);
        EXPECT_EQ(printedWords(*document), each.expected);
    }
}

// An object format of the older edition, or of a file before 2.0, may name its number style by a byte alone: a
// style code of 0 then takes the byte's, here the rounding to a unit; a newer file's 80 bytes keep their code of 0.
TEST(EarliestReportExport, TheNumberStyleOfAnOlderObjectFormatIsItsBytesWhereItGivesNoCode)
{
    // 0 left, 2 width, 4 to 11 0 (no default format), 12 3 decimal places, 14 negative amounts bracketed, 16 no
    // leading zero, 18 0, 20 the style byte 11 (to a unit), 21 no style code, 23 to 32 0, 33 thousands separator ' ',
    // 34 decimal separator '.', the rest 0.
    const auto unitStyleByte = [](std::size_t edition) {
        Bytes bytes;
        bytes.word(0).word(1440).zeros(8).word(3).word(3).word(0).word(0).byte(11).word(0).zeros(10);
        return bytes.byte(' ').byte('.').zeros(edition - 35);
    };
    SqliteFixture data("CREATE TABLE Orders(Region TEXT, Amount NUMERIC);"
                       "INSERT INTO Orders VALUES ('North', 12.4), ('South', -3.4), ('East', 0.75), ('West', -7.6);");
    const auto written = [&](const char* value) {
        return data.rows(
            "SELECT Region || ',' || (CASE WHEN Amount < 0 THEN '(' ELSE '' END) || ltrim(printf('%.3f', " +
            std::string(value) +
            "), '0') || (CASE WHEN Amount < 0 THEN ')' ELSE '' END)"
            " FROM Orders ORDER BY rowid");
    };
    struct Case
    {
        std::uint16_t major;
        std::uint16_t minor;
        std::size_t edition;
        bool takesTheByte;
    };
    const std::vector<std::string> rounded = written("round(abs(Amount))");
    for (const Case& each : {Case{1, 5, 64, true}, Case{1, 5, 80, true}, Case{3, 0, 64, true}, Case{3, 0, 80, false}}) {
        SCOPED_TRACE(std::to_string(each.major) + "." + std::to_string(each.minor) + ", " +
                     std::to_string(each.edition) + " bytes");
        using namespace legacyField;
        using namespace legacyLayout;
        LegacyReport report;
        report.major = each.major;
        report.minor = each.minor;
        report.database.tables.push_back(legacyDatabase::goneOrdersTable());
        report.sectionCount = 4;
        report.sections = {
            {.kind = pageHeader},
            {.kind = details,
             .lines = {line({}, {{.reference = databaseField("Orders.Region")},
                                 {.left = amountLeft,
                                  .reference = databaseField("Orders.Amount"),
                                  .formatRecord = unitStyleByte(each.edition)}})}},
            {.kind = grandTotals},
            {.kind = pageFooter},
        };
        TempFolder folder;
        const std::wstring path = folder.file(L"formats.rpt");
        const RefPtr<RDReportDocument> document = openedOnSqlite(report.records().bytes(), path, data);
        ASSERT_TRUE(document);
        ExportSeparatedValuesOptions options;
        options.useReportNumberFormat = 1;
        RecordExport run;
        ASSERT_OK(run.run(*document, L"ztxf_sepv", 0, reinterpret_cast<const ExportOptionBlock*>(&options)))
            << errorChainText();
        if (each.takesTheByte)
            EXPECT_EQ(linesOf(run.output), rounded);
        else
            EXPECT_NE(linesOf(run.output), rounded);
    }
}

} // namespace
} // namespace zentyr
