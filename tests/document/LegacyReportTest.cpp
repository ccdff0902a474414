/*
 * Builds reports in an older tagged-record format, converts them and checks the documents that
 * come out. A typical test fills a LegacyReport, turns it into bytes with records(), writes these
 * to the fixture's path and loads that path into an RDReportDocument. Tests that need just a
 * status go through openFlatFile; tests that inspect the result call openDocument or
 * loadLegacyReportFile themselves, and many save the document and open it again to show that the
 * conversion survives. The builders near the top are shared, and much of what the tests expect
 * depends on how they number sections, so a change to a builder's section list moves the numbers
 * used in many tests.
 */
#include "document/DocumentMessages.h"
#include "database/DBDatabaseDefinition.h"
#include "document/RDReportDocument.h"
#include "fields/RDDatabaseFieldDefinition.h"
#include "fields/RDFieldManager.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "fields/kinds/RDGroupNameFieldDefinition.h"
#include "fields/kinds/RDPromptingVarFieldDefinition.h"
#include "fields/kinds/RDSummaryFieldDefinition.h"
#include "fields/kinds/RDSpecialVarFieldDefinition.h"
#include "model/groups/RDGroupAreaPair.h"
#include "model/groups/RDGroupOptions.h"
#include "model/groups/RDValueRangeList.h"
#include "model/groups/RDSortField.h"
#include "model/RDReportDefinition.h"
#include "formats/field/RDDefaultFieldFormats.h"
#include "formats/field/RDFieldFormat.h"
#include "formats/object/RDAdornmentType.h"
#include "formats/object/RDReportObjectFormat.h"
#include "pages/fonts/FontManager.h"
#include "pages/fonts/LogicalFont.h"
#include "model/areas/RDSection.h"
#include "model/areas/RDArea.h"
#include "model/objects/text/RDTextObject.h"
#include "model/objects/field/RDFieldObject.h"
#include "model/objects/RDLineObject.h"
#include "model/objects/ObjectKinds.h"
#include "model/objects/RDBoxObject.h"
#include "model/crosstab/RDCrossTabGroupCondition.h"
#include "model/crosstab/RDCrossTabObject.h"
#include "model/grid/RDGridCell.h"
#include "model/grid/RDGridGroup.h"
#include "model/grid/RDGridGroupCondition.h"
#include "support/drawing/NoBackColour.h"
#include "model/objects/picture/RDBlobFieldObject.h"
#include "model/objects/picture/RDOleObject.h"
#include "document/legacy/LegacyFieldObjects.h"
#include "document/legacy/LegacyPrinterRecords.h"
#include "document/legacy/LegacyReportFiles.h"
#include "document/legacy/LegacyReportHeader.h"
#include "document/legacy/RDLegacyReportReader.h"
#include "records/saved/DSLegacySavedRecords.h"
#include "pages/printers/PageMargins.h"
#include "pages/printers/Printer.h"
#include "support/errors/ErrorChain.h"
#include "support/errors/ErrorMessages.h"
#include "support/files/CSOleStreamFile.h"
#include "support/files/Storage.h"
#include "support/pictures/CSGlobalMemory.h"
#include "support/streams/TLVFileKinds.h"
#include "tests/harness/LegacyReportRecords.h"
#include "tests/harness/ScriptedUser.h"
#include "tests/harness/StatusChecks.h"
#include "tests/harness/TempFolder.h"

#include <gmock/gmock.h>

#include <array>
#include <cstring>
#include <functional>

namespace zentyr {
namespace {

using namespace test;
using testing::HasSubstr;

/// A report of Orders (Amount, a number, and Region, a text) on one connection.
LegacyReport ordersReport()
{
    // The base of nearly all builders here. Tests change the returned copy, and they append
    // further fields through tables.back(), which works because Orders is the single table.
    LegacyReport report;
    report.database.tables.push_back({.module = "pdsodbc.dll",
                                      .location = "dbo.Orders",
                                      .alias = "Orders",
                                      .logon = legacyDatabase::Logon{"ODBC - Sales", "Sales"}});
    // A field is its name, its value type code and its length. Code 6 comes back as
    // ValueType::number in the parameter test. Region's 20 is its length in characters, on which
    // the tests of growing and wrapping strings rely.
    report.database.tables.back().fields.push_back({"Amount", 6, 8});
    report.database.tables.back().fields.push_back({"Region", 11, 20});
    return report;
}

/// Orders, with two groups on Region and six section records: the report header, the page header, the details, the
/// grand totals, the page footer and the summary after it.
LegacyReport sixSectionsTwoGroups()
{
    using namespace legacyLayout;
    // Two numberings meet here. The index in report.sections counts the top-level records alone,
    // while the section numbers that summaries and drawings use also count the group headers and
    // footers. The grand totals are sections[3] but number 7, and the summary is sections[5] but
    // number 9.
    LegacyReport report = ordersReport();
    for (const std::uint16_t kind : {reportHeader, pageHeader, details, grandTotals, pageFooter, summary})
        report.sections.push_back({.kind = kind});
    // The count in the header covers the six top-level records and not the sections of the groups.
    // With two groups the numbers therefore run from 0 to 9, which is 6 + 2 * 2, and 10 is the
    // first number that names no section.
    report.sectionCount = 6;
    report.groupCount = 2;
    // Both groups use the same field, so a test cannot tell them apart by their condition. The
    // tests compare area pairs by group index instead, where 0 is the outer group and 1 the inner
    // one.
    report.groups = {group(legacyField::databaseField("Orders.Region")),
                     group(legacyField::databaseField("Orders.Region"))};
    return report;
}

// GoogleTest makes a new fixture for each test, so a test starts with its own folder. Within one
// test, however, the flat files and the default compound file share one path and replace each
// other there.
class LegacyReportFile : public testing::Test
{
protected:
    // Reads the header record from memory, without a file on disk or a document. The status and
    // the filled header can so be judged apart from what the rest of the conversion does with the
    // records behind it.
    Status readHeader(const TaggedRecords& records, LegacyReportHeader& header)
    {
        const TLVRecordBuffer buffer(records.bytes());
        MemoryTLVFile file(buffer);
        return readLegacyReportHeader(file, header);
    }

    // Gives the status alone: the document is a temporary that goes at the end of the return
    // statement. A test that wants to look into the converted report writes the file and keeps a
    // document of its own.
    Status openFlatFile(const TaggedRecords& records)
    {
        writeFileBytes(path, records.bytes());
        return RDReportDocument::create()->openDocument(path);
    }

    /// A compound file whose stream "CONTENTS" holds the records, or none with no records.
    ComPtr<IStorage> compoundFile(const TaggedRecords* records, const wchar_t* name = L"old.rpt")
    {
        ComPtr<IStorage> storage;
        // The checks in here are EXPECT and not ASSERT because a fatal GoogleTest assertion can
        // stand only in a function that returns void.
        EXPECT_OK(createCompoundFile(folder.file(name), storage));
        // Without records no stream is made at all, rather than an empty one. The loader answers
        // such a file with FileError::invalidFile.
        if (records) {
            CSOleStreamFile file;
            EXPECT_OK(file.createStream(*storage, legacyContentsStreamName));
            EXPECT_OK(file.write(records->bytes().data(), records->bytes().size()));
            EXPECT_OK(file.close());
        }
        // The caller now holds the file open. To open the same file by its path, let the returned
        // pointer go first; a test that keeps the storage passes it to loadLegacyReportFromStorage
        // or gives it a file name of its own.
        return storage;
    }

    static void expectConverted(Status status) { EXPECT_OK(status); }

    /// The document saved as a current file and opened again; null when either fails.
    RefPtr<RDReportDocument> savedAndReopened(RDReportDocument& document)
    {
        // One fixed name in the test's folder, so a second call in the same test writes over the
        // first result.
        const std::wstring current = folder.file(L"current.rpt");
        const RefPtr<RDReportDocument> reopened = RDReportDocument::create();
        // The order of the two operands matters: the short circuit keeps the reopening from
        // running on a file that was not written. The error chain of the step that failed is left
        // for the caller, which can print it with errorChainText().
        if (failed(document.saveDocument(current)) || failed(reopened->openDocument(current)))
            return nullptr;
        return reopened;
    }

    /// Writes the report, opens it and gives the grid that the first of the two sections of its report footer holds
    /// alone.
    void openWithReportFooterGrid(const LegacyReport& report, RefPtr<RDReportDocument>& document,
                                  const RDCrossTabObject*& grid)
    {
        writeFileBytes(path, report.records().bytes());
        // The document is handed out together with the grid because the grid is a plain pointer
        // into it. The caller must keep the document for as long as it uses the grid.
        document = RDReportDocument::create();
        // The last argument says whether to discard saved records; false keeps them. A failed
        // ASSERT leaves this function but not the test, which is why callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE before they touch the grid.
        ASSERT_OK(loadLegacyReportFile(*document, path, false));
        const RDArea& footer = *document->getReportDefinition()->getReportAreaPair()->getFooterArea();
        // Two sections are the grid's own, placed first, and behind it the one that the summary
        // record gives.
        ASSERT_EQ(footer.getSectionCount(), 2u);
        const RDSection& gridSection = *footer.getSection(0);
        ASSERT_EQ(gridSection.getObjectCount(), 1u);
        grid = dynamic_cast<const RDCrossTabObject*>(gridSection.getObjectAt(0));
        ASSERT_TRUE(grid);
    }

    ScriptedUser user;
    TempFolder folder;
    // Members are initialised in the order of their declaration, and this one is computed from
    // folder. It must stay below it.
    const std::wstring path = folder.file(L"old.rpt");
};

// The lengths 17, 54 and 64 fall one byte off an accepted length and are refused, rather than read
// as the next shorter edition. A length of 70, past the longest boundary tested, is still
// accepted.
TEST_F(LegacyReportFile, TheHeaderIsReadByItsEditionAndTheMissingFieldsTakeTheirDefaults)
{
    LegacyReport report;
    report.sectionCount = 5;
    report.groupCount = 2;
    const std::pair<std::size_t, Status> editions[] = {
        {16, Status::ok}, {17, FileError::invalidTlvRecord},
        {18, Status::ok}, {22, Status::ok},
        {26, Status::ok}, {54, FileError::invalidTlvRecord},
        {55, Status::ok}, {64, FileError::invalidTlvRecord},
        {65, Status::ok}, {70, Status::ok},
    };
    for (const auto& [length, expected] : editions) {
        SCOPED_TRACE(length);
        // header() builds the record for this length, so the setting must come before the call.
        report.headerLength = length;
        Bytes bytes = report.header();
        // The fields past the shortest edition are written, so that a short record must lose them.
        if (length >= 22)
            bytes.putWord(18, 3);
        // The two markers begin at byte 26, so a record of 26 bytes ends just before them and
        // leaves them at their defaults, 1 and 0. The values written here, 0 and 7, differ from
        // both defaults, so a reader that skipped the fields would be noticed.
        if (length >= 55)
            bytes.putWord(26, 0).putWord(28, 7);
        LegacyReportHeader header;
        // Fatal on purpose: after a wrong status the header's fields would say nothing about the
        // edition.
        ASSERT_EQ(readHeader(TaggedRecords().add(legacyTag::header, bytes), header), expected);
        if (expected != Status::ok)
            continue;
        EXPECT_EQ(header.version, (FileVersion{4, 1, 0}));
        EXPECT_EQ(header.sectionCount, 5);
        EXPECT_EQ(header.groupCount, 2);
        // The line count stands at byte 18. The edition of 18 bytes stops right there and reads as
        // 0; the one of 22 bytes holds the 3 written above.
        EXPECT_EQ(header.lineCount, length >= 22 ? 3 : 0);
        EXPECT_EQ(header.savedDataMarkerA, length >= 55 ? 0 : 1);
        EXPECT_EQ(header.savedDataMarkerB, length >= 55 ? 7 : 0);
        // Neither pair of markers promises saved records: not the defaults 1 and 0, and not the
        // written 0 and 7.
        EXPECT_FALSE(header.hasSavedData());
    }
}

TEST_F(LegacyReportFile, VersionsFrom0Point8To10Point2AreRead)
{
    // Both ends are tried from both sides: 0.7 against 0.8, and 10.2 against 10.3. The letter does
    // not take part in the limit, since 10.2 with a 'z' is still read.
    const std::tuple<std::uint16_t, std::uint16_t, std::uint8_t, Status> versions[] = {
        {0, 7, 0, DocumentError::invalidVersion},
        {0, 8, 0, Status::ok},
        {4, 0, 0, Status::ok},
        {10, 2, 'z', Status::ok},
        {10, 3, 0, DocumentError::invalidVersion},
        {11, 0, 0, DocumentError::invalidVersion},
    };
    for (const auto& [major, minor, letter, expected] : versions) {
        SCOPED_TRACE(testing::Message() << major << "." << minor);
        LegacyReport report;
        report.major = major;
        report.minor = minor;
        report.letter = letter;
        LegacyReportHeader header;
        // The full set of records is passed, but readHeader stops after the header. The same
        // report then goes through the whole conversion below, and both must agree.
        EXPECT_EQ(readHeader(report.records(), header), expected);
        // The whole file gives the same answer, flat or in a compound file; a version that is read goes on past the
        // database block.
        if (expected == Status::ok)
            expectConverted(openFlatFile(report.records()));
        else
            EXPECT_EQ(openFlatFile(report.records()), expected);
        const TaggedRecords records = report.records();
        // This replaces the flat file, since the default name is that of path. The returned
        // storage is dropped at once, which lets the document open the file on the next lines.
        compoundFile(&records);
        const RefPtr<RDReportDocument> document = RDReportDocument::create();
        EXPECT_EQ(document->openDocument(path), expected) << errorChainText();
        // A host hears the deepest message of the chain.
        std::wstring text;
        // getErrorText looks at the error that openDocument has just left behind, so no other call
        // that may set an error belongs between the two.
        if (expected != Status::ok)
            EXPECT_EQ(getErrorText(getCurrentError(), text), expected) << errorChainText();
    }
}

TEST_F(LegacyReportFile, TheTitleCommentsAndSelectionFormulasPrecedeTheDatabaseBlock)
{
    // The builder writes the optional texts in front of the database block. The check is that the
    // reader gets past them; the texts of the formulas themselves are compared in the next test.
    LegacyReport report = ordersReport();
    report.title = "Sales";
    report.comments = "By region";
    report.recordSelection = "{Orders.Amount} > 100";
    expectConverted(openFlatFile(report.records()));

    // Without its group selection formula the database block stands where a formula must.
    TaggedRecords noGroupSelection;
    // The reader expects two selection formulas in a row, that of the records and that of the
    // groups. With a single one given, the nested database record arrives where the second is due,
    // and the file is refused instead of being read without a group selection.
    noGroupSelection.add(legacyTag::header, report.header())
        .add(legacyTag::selectionFormula, Bytes().text(""))
        .nest(legacyTag::database, TaggedRecords());
    EXPECT_EQ(openFlatFile(noGroupSelection), FileError::invalidTlvRecord);
}

TEST_F(LegacyReportFile, AfterThePageSetupTheReportIsMadeWithItsDatabaseFormulasAndGroups)
{
    LegacyReport report;
    report.major = 3;
    report.minor = 2;
    // This count is kept in step with the two group records given below. A count that the records
    // do not bear out is refused, as a later test shows.
    report.groupCount = 2;
    report.recordSelection = "{Orders.Amount} > 100";
    report.groupSelection = "Sum ({Orders.Amount}) > 1000";
    report.database.tables.push_back({.module = "pdsodbc.dll",
                                      .location = "dbo.Orders",
                                      .alias = "Orders",
                                      .logon = legacyDatabase::Logon{"ODBC - Sales", "Sales"}});
    report.database.tables.back().fields.push_back({"Amount", 6, 8});
    // Grouping by Amount also shows that a group's field is looked up in the table just declared,
    // so the database block has to be read before the groups.
    report.groups = {legacyLayout::group(legacyField::databaseField("Orders.Amount")),
                     legacyLayout::group(legacyField::databaseField("Orders.Amount"))};
    writeFileBytes(path, report.records().bytes());

    const RefPtr<RDReportDocument> document = RDReportDocument::create();
    expectConverted(loadLegacyReportFile(*document, path, false));
    const RDReportDefinition& definition = *document->getReportDefinition();
    // The document keeps the version of the file it was read from. It becomes the current version
    // once the document is saved and opened again.
    EXPECT_EQ(document->getFileVersion(), (FileVersion{3, 2, 0}));
    EXPECT_EQ(definition.getGroupCount(), 2);
    EXPECT_EQ(definition.getRecordSelection()->getText(), L"{Orders.Amount} > 100");
    EXPECT_EQ(definition.getGroupSelection()->getText(), L"Sum ({Orders.Amount}) > 1000");
    ASSERT_EQ(definition.getDatabaseDefinition()->getTableCount(), 1u);
    EXPECT_EQ(definition.getDatabaseDefinition()->getTables()[0].getName(), L"Orders");
}

// The indexes that a converted table handed on, and the index in use that a link from a direct-access table named, are
// the report's own: its first save keeps them.
TEST_F(LegacyReportFile, AConvertedTablesIndexesAndIndexInUseOutliveTheFirstSave)
{
    // Two tables with the same two fields and one index each; Customers then gets a second index,
    // and that is the one the link names. Using an index other than the first makes sure that the
    // number in the link is followed.
    LegacyReport report;
    for (const char* alias : {"Orders", "Customers"})
        report.database.tables.push_back({.module = "pdbxbse.dll",
                                          .location = alias,
                                          .alias = alias,
                                          .logon = legacyDatabase::Logon{"pdbxbse.dll", "c:\\data"},
                                          .fields = {{"Key", 11, 20}, {"Name", 11, 20}},
                                          .indexes = {{.keys = {0}}}});
    // The keys are positions in the field list, so {1, 0} means Name and then Key. The three words
    // are carried through unchanged and compared below as 4, 5, 6.
    report.database.tables[1].indexes.push_back({.keys = {1, 0}, .name = "ByNameAndId", .words = {4, 5, 6}});
    // The index in use is counted from zero among the indexes of the table the link goes to: 1 is
    // ByNameAndId of Customers, and 0 would be its unnamed first index.
    report.database.links = {{.from = "Orders", .to = "Customers", .fromFields = {"Key"}, .indexInUse = 1}};
    writeFileBytes(path, report.records().bytes());
    const RefPtr<RDReportDocument> document = RDReportDocument::create();
    ASSERT_OK(loadLegacyReportFile(*document, path, false));
    const RefPtr<RDReportDocument> reopened = savedAndReopened(*document);
    ASSERT_TRUE(reopened);
    // The same checks run on the converted document and on its saved copy. What the conversion
    // loses shows in the first pass, what the save loses in the second.
    for (const RDReportDocument* each : {document.get(), reopened.get()}) {
        const DBDatabaseDefinition& database = *each->getReportDefinition()->getDatabaseDefinition();
        ASSERT_EQ(database.getTableCount(), 2u);
        IQETable& customers = *database.getTables()[1].get();
        ASSERT_EQ(customers.indexCount(), 2u);
        EXPECT_EQ(customers.indexAt(0), (QEIndex{L"", 1, {1, 1, 1}}));
        // The current index gives the number of its keys, here 2, next to its name and its three
        // words.
        EXPECT_EQ(customers.indexAt(1), (QEIndex{L"ByNameAndId", 2, {4, 5, 6}}));
        // Compares the characters; comparing the returned pointer with the literal would test the
        // addresses.
        EXPECT_STREQ(customers.indexInUse(), L"ByNameAndId");
        EXPECT_EQ(database.getLinks().size(), 1u);
    }
}

TEST_F(LegacyReportFile, TheFormulasParametersAndSortsAreThoseThatTheRecordsGive)
{
    using namespace legacyField;
    LegacyReport report = ordersReport();
    // "Double" names "Tax" before the definition of "Tax" gives its text.
    report.formulas = {
        {.name = "Double",
         .text = "{Orders.Amount} * 2",
         .references = {databaseField("Orders.Amount"), formulaField("@Tax"), formulaField("Shade")}},
        {.name = "@Tax", .text = "{Orders.Amount} / 10", .valueType = 7, .valueLength = 10},
        // Named by "Double" as a formula field too, its definition makes it a formatting formula.
        {.name = "Shade", .text = "crRed", .kind = 6},
    };
    report.parameterFields = {parameterField(
        6, "Limit", "Which limit?", Bytes().raw(std::array<std::uint8_t, 8>{0, 0, 0, 0, 0, 0x40, 0x8F, 0x40}))};
    // A reference to a database field holds eight bytes in front of the name, and the name may
    // have a colon between table and field: "Orders:Region" is found as Orders.Region. Direction 1
    // means descending. The formula is named without the '@' that its definition carries.
    report.recordSorts = {sortField(1, reference(0x102C, Bytes().zeros(8).text("Orders:Region"))),
                          sortField(0, formulaField("Tax")), sortField(0, reference(0x1014, Bytes().word(4)))};
    report.groupSorts = {sortField(1, formulaField("Double"))};
    writeFileBytes(path, report.records().bytes());

    const RefPtr<RDReportDocument> document = RDReportDocument::create();
    expectConverted(loadLegacyReportFile(*document, path, false));
    const RDReportDefinition& definition = *document->getReportDefinition();
    RDFieldManager& fields = *definition.getFieldManager();

    // "@Tax" in the references and the definition and "Tax" in the sort are one formula: the
    // leading '@' is dropped before the lookup. "Double" asked for it first, so the later
    // definition had to fill the formula already made and not add a second one.
    RDFormulaFieldDefinition* doubled = fields.findFormulaField(L"Double");
    RDFormulaFieldDefinition* tax = fields.findFormulaField(L"Tax");
    ASSERT_TRUE(doubled && tax);
    EXPECT_EQ(doubled->getText(), L"{Orders.Amount} * 2");
    EXPECT_EQ(doubled->getValueType(), ValueType::number);
    EXPECT_EQ(doubled->getLength(), 8);
    EXPECT_EQ(tax->getText(), L"{Orders.Amount} / 10");
    // The end of the load compiles the formulas, whose texts then decide their types over the stored ones.
    EXPECT_EQ(tax->getValueType(), ValueType::number);
    EXPECT_EQ(tax->getKind(), FormulaKind::named);
    // Its definition made it a formatting formula, which the end of the load drops since nothing uses it; an
    // ordinary formula would stay.
    EXPECT_FALSE(fields.findFormulaField(L"Shade"));

    const RDPromptingVarFieldDefinition* limit = fields.findPromptingVarField(L"Limit");
    ASSERT_TRUE(limit);
    EXPECT_EQ(limit->getValueType(), ValueType::number);
    EXPECT_EQ(limit->getPrompt(), L"Which limit?");
    EXPECT_TRUE(limit->options().editMask.empty());
    EXPECT_FALSE(limit->options().limits.isEnabled);
    ASSERT_EQ(limit->options().defaultValues.size(), 1u);
    double value = 0;
    // Fatal because the memcpy below reads sizeof value bytes; a shorter buffer must end the test
    // first. The copy is needed since the default is kept as raw bytes, which come back as the
    // double 1000.0.
    ASSERT_EQ(limit->options().defaultValues[0].value.size(), sizeof value);
    std::memcpy(&value, limit->options().defaultValues[0].value.get(), sizeof value);
    EXPECT_EQ(value, 1000.0);
    EXPECT_TRUE(limit->options().defaultValues[0].description.empty());

    ASSERT_EQ(definition.recordSortFields().size(), 3u);
    const RDFieldDefinition* region = fields.findDatabaseFieldByName(L"Orders.Region");
    ASSERT_TRUE(region);
    // Compares pointers: the sort must use the very field definition that the field manager holds,
    // not an equal copy.
    EXPECT_EQ(definition.getRecordSortField(0)->getField(), region);
    EXPECT_EQ(definition.getRecordSortField(0)->getDirection(), SortDirection::descending);
    EXPECT_EQ(definition.getRecordSortField(1)->getField(), tax);
    // The special fields of the older numbering after the fourth moved up by two.
    const auto* special =
        dynamic_cast<const RDSpecialVarFieldDefinition*>(definition.getRecordSortField(2)->getField());
    // The cast gives null when the third sort led to another kind of field, and the next line
    // would then read through it.
    ASSERT_TRUE(special);
    // The record stored 4, and the current numbering has two more entries before it, so 4 becomes
    // 6.
    EXPECT_EQ(special->getType(), static_cast<SpecialVarType>(6));
    ASSERT_EQ(definition.groupSortFields().size(), 1u);
    EXPECT_EQ(definition.getGroupSortField(0)->getField(), doubled);
    EXPECT_EQ(definition.getGroupSortField(0)->getDirection(), SortDirection::descending);
}

TEST_F(LegacyReportFile, FormulaAndSortRecordsThatNameNothingTheyMayAreRefused)
{
    using namespace legacyField;
    const std::pair<const char*, std::function<void(LegacyReport&)>> cases[] = {
        {"a parameter reference that names a formula",
         [](LegacyReport& report) { report.parameterFields = {formulaField("Tax")}; }},
        {"a sort on a name alone",
         [](LegacyReport& report) { report.recordSorts = {sortField(0, reference(0x1018, Bytes().text("x")))}; }},
        {"a sort record without its direction",
         [](LegacyReport& report) {
             // The sort record 0x1011 is there but empty, and a good reference follows it. The
             // direction word is the one thing lacking, so the refusal cannot come from the
             // reference.
             TaggedRecords records;
             report.recordSorts = {records.add(0x1011).append(formulaField("Tax"))};
         }},
        {"a reference header of 4 bytes",
         [](LegacyReport& report) {
             // The sort record and the name are sound; the reference header 0x1007 holds two
             // words, which makes 4 bytes, and is the single damaged part.
             TaggedRecords records;
             report.recordSorts = {records.add(0x1011, Bytes().word(0))
                                       .add(0x1007, Bytes().word(0).word(0))
                                       .add(0x100D, Bytes().text("T"))};
         }},
        {"a formula name without data",
         [](LegacyReport& report) { report.recordSorts = {sortField(0, reference(0x100D, Bytes()))}; }},
    };
    // A fresh report for each case, so one damage does not hide behind another. ordersReport()
    // alone converts without error, as the title test shows, and so the status belongs to the
    // change.
    for (const auto& [what, change] : cases) {
        SCOPED_TRACE(what);
        LegacyReport report = ordersReport();
        change(report);
        EXPECT_EQ(openFlatFile(report.records()), FileError::invalidTlvRecord);
    }

    // A sort on a field that the database does not know fails; a formula's reference to it is passed over.
    LegacyReport unknown = ordersReport();
    // A sort cannot do without its field, so a name that the database does not have ends the load.
    unknown.recordSorts = {sortField(0, databaseField("Orders.Nothing"))};
    EXPECT_EQ(openFlatFile(unknown.records()), FileError::invalidTlvRecord);
    // The eight bytes that stand before a field name, with no name after them.
    unknown.recordSorts = {sortField(0, reference(0x102C, Bytes().zeros(8)))};
    EXPECT_EQ(openFlatFile(unknown.records()), FileError::invalidTlvRecord);
    unknown.recordSorts.clear();
    // Three references in a row: an unknown field, a record without data, and a formula named
    // "Even". The first two must be passed over and the third still read.
    unknown.formulas = {
        {.name = "Odd",
         .text = "1",
         .references = {databaseField("Orders.Nothing"), reference(0x1008, Bytes()), formulaField("Even")}}};
    const RefPtr<RDReportDocument> document = RDReportDocument::create();
    writeFileBytes(path, unknown.records().bytes());
    expectConverted(loadLegacyReportFile(*document, path, false));
    // "Even" has no definition record. Finding it shows both that the reader went on past the two
    // useless references and that a reference alone makes the formula.
    EXPECT_TRUE(document->getReportDefinition()->getFieldManager()->findFormulaField(L"Even"));
}

TEST_F(LegacyReportFile, ACodeOutOfRangeIsRefusedOrMendedSoThatTheReportSavesAndOpensAgain)
{
    using namespace legacyField;
    // One flipped bit in each code that the report takes from the file as it stands.
    const std::pair<const char*, std::function<void(LegacyReport&)>> cases[] = {
        {"a record sort's direction",
         [](LegacyReport& report) { report.recordSorts = {sortField(9, databaseField("Orders.Amount"))}; }},
        {"a group sort's direction",
         [](LegacyReport& report) {
             report.formulas = {{.name = "Double", .text = "{Orders.Amount} * 2"}};
             report.groupSorts = {sortField(9, formulaField("Double"))};
         }},
        {"a formula's kind",
         [](LegacyReport& report) { report.formulas = {{.name = "F", .text = "1", .kind = 0x4000}}; }},
        {"a formula's value type",
         [](LegacyReport& report) { report.formulas = {{.name = "F", .text = "1", .valueType = 0x4006}}; }},
        {"a parameter's value type",
         [](LegacyReport& report) { report.parameterFields = {parameterField(0x4006, "Limit", "Which limit?")}; }},
        {"a database field's value type",
         [](LegacyReport& report) {
             // The record sort makes the report use the damaged field, so its type code reaches
             // the document. 0x4006 is the number type, 6, with one high bit set.
             report.database.tables.back().fields.push_back({"Damaged", 0x4006, 8});
             report.recordSorts = {sortField(0, databaseField("Orders.Damaged"))};
         }},
    };
    for (const auto& [what, change] : cases) {
        SCOPED_TRACE(what);
        LegacyReport report = ordersReport();
        change(report);
        writeFileBytes(path, report.records().bytes());
        const RefPtr<RDReportDocument> document = RDReportDocument::create();
        // Two outcomes are right: the file is refused as damaged, or it opens with the code
        // mended. Another error, or a document that opens but cannot be written and read again,
        // fails the test.
        const Status opened = document->openDocument(path);
        if (opened == FileError::invalidTlvRecord)
            continue;
        ASSERT_OK(opened) << errorChainText();
        // Opening is not enough here. A code taken over as it stood could lie in the document
        // unnoticed until the save or the next open, so both are run.
        EXPECT_TRUE(savedAndReopened(*document)) << errorChainText();
    }
}

TEST_F(LegacyReportFile, SummariesAreMadeInThePairOfTheirSectionNumberAndGroupNamesOfTheirGroup)
{
    using namespace legacyField;
    // Two groups and six section records: 0 report header, 1 page header, 2 and 3 the group headers, 4 details, 5
    // and 6 the footers of the inner and the outer group, 7 the grand totals, 8 the page footer, 9 the summary.
    LegacyReport report = sixSectionsTwoGroups();
    const TaggedRecords amount = databaseField("Orders.Amount");
    // The arguments are the operation code, the section number and the summarised field. Number 3
    // is the header of the inner group and 5 its footer, and both lead to the same area pair; 7
    // and 9 both lead to the report's. The last entry counts distinct values of another summary.
    report.groupSorts = {
        sortField(0, summaryField(0, 3, amount)), sortField(1, summaryField(6, 5, amount)),
        sortField(0, summaryField(4, 7, amount)), sortField(0, summaryField(5, 9, amount)),
        sortField(0, summaryField(1, 4, amount)), sortField(0, summaryField(9, 6, summaryField(0, 6, amount))),
    };
    // The first argument is the group's index. The second is the kind of group and may be left
    // out, which gives a group of the report; 2 gives a group of a cross-tab's rows.
    report.recordSorts = {sortField(0, groupNameField(1)), sortField(0, groupNameField(0, 2))};
    writeFileBytes(path, report.records().bytes());
    const RefPtr<RDReportDocument> document = RDReportDocument::create();
    expectConverted(loadLegacyReportFile(*document, path, false));
    const RDReportDefinition& definition = *document->getReportDefinition();
    const RDFieldDefinition* amountField = definition.getFieldManager()->findDatabaseFieldByName(L"Orders.Amount");

    // In the order of the sorts above, so the two lists must be changed together. The flag marks
    // the entry whose field is itself a summary and not the Amount field.
    const std::tuple<RDAreaPair*, SummaryOperation, bool> expected[] = {
        {definition.getGroupAreaPair(1), SummaryOperation::sum, false},
        {definition.getGroupAreaPair(1), SummaryOperation::count, false},
        {definition.getReportAreaPair(), SummaryOperation::maximum, false},
        {definition.getReportAreaPair(), SummaryOperation::minimum, false},
        {definition.getDetailArea(), SummaryOperation::average, false},
        {definition.getGroupAreaPair(0), SummaryOperation::distinctCount, true},
    };
    // Checked first because the loop below fetches a sort for each expected entry.
    ASSERT_EQ(definition.groupSortFields().size(), std::size(expected));
    for (std::size_t index = 0; index < std::size(expected); ++index) {
        SCOPED_TRACE(index);
        const auto& [pair, operation, ofASummary] = expected[index];
        const auto* summary =
            dynamic_cast<const RDSummaryFieldDefinition*>(definition.getGroupSortField(index)->getField());
        ASSERT_TRUE(summary);
        EXPECT_EQ(summary->getKey().areaPair, pair);
        EXPECT_EQ(summary->getKey().operation, operation);
        if (!ofASummary) {
            EXPECT_EQ(summary->getKey().field, amountField);
            continue;
        }
        // The summarised field of the sixth sort is a summary again, read from its own nested
        // reference: number 6, the footer of the outer group.
        const auto* inner = dynamic_cast<const RDSummaryFieldDefinition*>(summary->getKey().field);
        ASSERT_TRUE(inner);
        EXPECT_EQ(inner->getKey().areaPair, definition.getGroupAreaPair(0));
    }

    ASSERT_EQ(definition.recordSortFields().size(), 2u);
    const auto* groupName =
        dynamic_cast<const RDGroupNameFieldDefinition*>(definition.getRecordSortField(0)->getField());
    ASSERT_TRUE(groupName);
    EXPECT_EQ(groupName->getGroupIndex(), 1);
    EXPECT_EQ(groupName->getGroupKind(), GroupNameKind::reportGroup);
    const auto* rowName = dynamic_cast<const RDGroupNameFieldDefinition*>(definition.getRecordSortField(1)->getField());
    ASSERT_TRUE(rowName);
    EXPECT_EQ(rowName->getGroupKind(), GroupNameKind::rowGroup);
}

TEST_F(LegacyReportFile, SummariesAndGroupNamesThatNameNoPlaceAreRefused)
{
    using namespace legacyField;
    const TaggedRecords amount = databaseField("Orders.Amount");
    // Twelve summaries wrapped around one field. The test before this one shows that a summary of
    // a summary is accepted, so the refusal here is about the depth and not about nesting as such.
    TaggedRecords deep = amount;
    for (int level = 0; level < 12; ++level)
        deep = summaryField(0, 2, deep);
    // The section numbers of this report end at 9, which makes 10 the first one outside. A sound
    // summary record holds ten bytes before its field, a word and eight more, so the case of 7
    // bytes is cut short while the one without a field is complete.
    const std::pair<const char*, TaggedRecords> cases[] = {
        {"a section number past the summary", summaryField(0, 10, amount)},
        {"a summary without its summarised field", reference(0x1010, Bytes().word(0).zeros(8))},
        {"a summary of a name alone", summaryField(0, 2, reference(0x1018, Bytes().text("x")))},
        {"a summary record of 7 bytes", reference(0x1010, Bytes().word(0).zeros(5)).append(amount)},
        {"an operation that no summary has", summaryField(19, 2, amount)},
        {"summaries nested past any report's", deep},
        // A summary without a group is a cross-tab's, which a sort cannot use.
        {"a summary without a group", summaryField(0, std::nullopt, amount)},
        {"a group name of no kind", groupNameField(0, 4)},
        {"a group name without data", reference(0x1040, Bytes())},
    };
    for (const auto& [what, reference] : cases) {
        SCOPED_TRACE(what);
        LegacyReport report = sixSectionsTwoGroups();
        // A group sort is a convenient carrier: whatever reference it holds is read by the common
        // code, and the sort itself is sound.
        report.groupSorts = {sortField(0, reference)};
        EXPECT_EQ(openFlatFile(report.records()), FileError::invalidTlvRecord);
    }
}

TEST_F(LegacyReportFile, FormulaHeadersAndCountsAreReadByTheirEditions)
{
    for (const auto& [length, expected] : {std::pair{std::size_t{10}, Status::ok},
                                           {11, FileError::invalidTlvRecord},
                                           {12, Status::ok},
                                           {13, FileError::invalidTlvRecord},
                                           {14, Status::ok},
                                           {16, Status::ok}}) {
        SCOPED_TRACE(length);
        LegacyReport report = ordersReport();
        // The formula header of a 12-byte edition holds no kind: 7 past it must not be taken for one. The counts
        // record of 2 bytes has no parameter fields: the formula follows it at once.
        Bytes header = Bytes().word(6).word(8).word(0).word(0).word(0).word(0).word(7).word(7);
        // One formula is announced. The record ends after that word, so the reader has to take the
        // absent parameter count as none and not look for parameter records.
        report.formulaCounts = Bytes().word(1);
        // The header was written with eight words, 16 bytes, and is cut to the edition under test.
        // At 12 bytes both 7s are gone; at 14 the one at byte 12 remains and is the formula's
        // kind.
        report.formulaRecords.add(0x100C, header.resize(length))
            .add(0x100D, Bytes().text("Seven"))
            .add(0x100E, Bytes().text("7"));
        const RefPtr<RDReportDocument> document = RDReportDocument::create();
        writeFileBytes(path, report.records().bytes());
        const Status status = loadLegacyReportFile(*document, path, false);
        if (expected != Status::ok) {
            EXPECT_EQ(status, expected);
            continue;
        }
        expectConverted(status);
        const RDFormulaFieldDefinition* seven =
            document->getReportDefinition()->getFieldManager()->findFormulaField(L"Seven");
        ASSERT_TRUE(seven);
        EXPECT_EQ(seven->getText(), L"7");
        // An edition too short to hold a kind gives an ordinary named formula. From 14 bytes on
        // the stored word counts.
        EXPECT_EQ(seven->getKind(), length >= 14 ? static_cast<FormulaKind>(7) : FormulaKind::named);
    }
}

TEST_F(LegacyReportFile, FlatAndCompoundFilesAreToldApart)
{
    const TaggedRecords records = LegacyReport().records();
    TaggedRecords otherFirst;
    // The same sound records, but with a title in front, so the first record is not the header.
    otherFirst.add(legacyTag::title, Bytes().text("x")).append(records);
    TaggedRecords damagedHeader;
    damagedHeader.addRaw(legacyTag::header, 65521, {});

    // One document takes all the loads by path below, after successes and after failures. A load
    // therefore has to clear away what the one before it left.
    const RefPtr<RDReportDocument> document = RDReportDocument::create();
    writeFileBytes(path, records.bytes());
    expectConverted(loadLegacyReportFile(*document, path, false));
    // A flat file can be nothing else, so its damage is that of its records.
    writeFileBytes(path, damagedHeader.bytes());
    // The loader and openDocument must name the same error for a damaged flat file.
    EXPECT_EQ(loadLegacyReportFile(*document, path, false), FileError::invalidTlvRecord);
    EXPECT_EQ(openFlatFile(damagedHeader), FileError::invalidTlvRecord);

    // A compound file may be of another form.
    const auto loadCompoundFile = [&](const TaggedRecords* contents) {
        // The compound file takes the place of the flat one at path, so the loader meets the other
        // kind under the same name.
        compoundFile(contents); // Written and let go.
        return loadLegacyReportFile(*document, path, false);
    };
    // A wrong first record in a compound file is reported as "not an old report", a different
    // answer from damage, so that a caller can try another reader. In a flat file such damage is
    // final.
    EXPECT_EQ(loadCompoundFile(&otherFirst), FileError::notAnOldReport);
    EXPECT_EQ(loadCompoundFile(nullptr), FileError::invalidFile);
    // The last load by path succeeds again, which shows that the two failures before it left the
    // document usable.
    expectConverted(loadCompoundFile(&records));

    // These storages stay open while they are loaded from, so they get names of their own and keep
    // clear of the file at path.
    const ComPtr<IStorage> storage = compoundFile(nullptr, L"empty.rpt");
    EXPECT_EQ(loadLegacyReportFromStorage(*document, *storage, false), FileError::invalidFile);
    const ComPtr<IStorage> withRecords = compoundFile(&records, L"records.rpt");
    expectConverted(loadLegacyReportFromStorage(*document, *withRecords, false));
}

TEST_F(LegacyReportFile, PrinterSettingsCarryTheFieldsOfTheirMaskAndNoDriverBytes)
{
    const DevMode settings = convertLegacyDevMode(LegacyReport::printerSettingsRecord().bytes());
    EXPECT_EQ(settings->dmSize, 212);
    // No private bytes of the printer driver are taken over, so the block must not claim to have
    // some behind it.
    EXPECT_EQ(settings->dmDriverExtra, 0);
    EXPECT_STREQ(settings->dmDeviceName, L"Test Page");
    EXPECT_EQ(settings->dmSpecVersion, 0x401);
    EXPECT_EQ(settings->dmDriverVersion, 0x600);
    // The mask tells which members hold a value. The paper size is not in it and is left at 0,
    // even though the structure has room for one.
    EXPECT_EQ(settings->dmFields, DWORD{DM_ORIENTATION | DM_COPIES | DM_FORMNAME});
    // 2 is DMORIENT_LANDSCAPE in the Windows headers.
    EXPECT_EQ(settings->dmOrientation, 2);
    EXPECT_EQ(settings->dmCopies, 3);
    EXPECT_EQ(settings->dmPaperSize, 0) << "not in the mask";
    EXPECT_STREQ(settings->dmFormName, L"Legal");

    const PrinterNames names = readLegacyPrinterNames(LegacyReport::printerNamesRecord().bytes());
    EXPECT_EQ(names, (PrinterNames{L"winspool", L"Test Page", L"FILE:"}));
    Bytes outside;
    // Three offsets and a fourth word come first, 8 bytes, and the driver's name starts at offset
    // 8. It takes 8 letters and a closing zero, so 17 is just past the end, and 200 is far past
    // it. Such offsets give empty names instead of a read outside the record.
    outside.word(8).word(200).word(17).word(0).text("winspool");
    EXPECT_EQ(readLegacyPrinterNames(outside.bytes()), (PrinterNames{L"winspool", L"", L""}));
}

TEST_F(LegacyReportFile, ThePageSetupRecordsAreOptionalButNamesNeedTheirSettings)
{
    // The printer and the margins are read from one file in this order. When a record is not
    // there, its reader must leave the next record in place, or the margins would be looked for
    // too far on.
    const auto readSetup = [](const TaggedRecords& records, std::unique_ptr<Printer>& printer, PageMargins& margins) {
        const TLVRecordBuffer buffer(records.bytes());
        MemoryTLVFile file(buffer);
        RETURN_IF_ERROR(readLegacyPrinter(file, printer));
        return readLegacyMargins(file, margins);
    };
    // A record of another kind behind the page setup, so that "not there" means another tag comes
    // next and not the end of the file.
    const TaggedRecords end = TaggedRecords().add(legacyTag::title, Bytes().text("next"));
    std::unique_ptr<Printer> printer;
    PageMargins margins;
    ASSERT_OK(readSetup(TaggedRecords()
                            .add(legacyTag::printerSettings, LegacyReport::printerSettingsRecord())
                            .add(legacyTag::pageMargins, LegacyReport::marginsRecord())
                            .append(end),
                        printer, margins));
    EXPECT_NE(printer, nullptr);
    EXPECT_EQ(margins, (PageMargins{.left = 720, .right = 360, .top = 1440, .bottom = -100}));

    // The same two variables are used again on purpose. Had the reader left them alone when the
    // records are absent, the margins of the first call would still be there and the comparison
    // with the defaults would fail.
    ASSERT_OK(readSetup(end, printer, margins));
    EXPECT_NE(printer, nullptr) << "the default printer";
    EXPECT_EQ(margins, PageMargins{});

    // Names on their own are refused because they belong to the settings in front of them. They
    // are not passed over as an unknown record would be.
    EXPECT_EQ(readSetup(TaggedRecords().add(legacyTag::printerNames, LegacyReport::printerNamesRecord()).append(end),
                        printer, margins),
              FileError::invalidTlvRecord);
    // Margins of fewer than four values are damaged.
    EXPECT_EQ(readSetup(TaggedRecords().add(legacyTag::pageMargins, Bytes().word(1)), printer, margins),
              FileError::invalidTlvRecord);
}

/// Orders with five section records (report header, page header, details, page footer, summary) and no groups; in
/// their numbers 0 to 4.
LegacyReport fiveSections()
{
    using namespace legacyLayout;
    // Without groups the index in report.sections and the section number are the same, so the
    // details are 2 in both. As soon as a test adds a group, the two part again.
    LegacyReport report = ordersReport();
    for (const std::uint16_t kind : {reportHeader, pageHeader, details, pageFooter, summary})
        report.sections.push_back({.kind = kind});
    // Tests that insert a record into the sections have to raise this count as well.
    report.sectionCount = 5;
    return report;
}

const RDSection& sectionOf(const RDAreaPair* pair, bool header, std::size_t index = 0)
{
    // The pair, the area and the section must exist; nothing is checked here. Tests that are
    // unsure of the number of sections assert it before they ask for a section.
    return *pair->getArea(header)->getSection(index);
}

/// One group on Region: 0 report header, 1 page header, 2 the group header, 3 details, 4 the group footer, 5 the page
/// footer, 6 the summary. A text and a field on each line that has them, summaries in the group and the report.
LegacyReport layoutReport()
{
    using namespace legacyField;
    using namespace legacyLayout;
    LegacyReport report = fiveSections();
    // With this group the numbers shift: the details are sections[2] but number 3, and the summary
    // is sections[4] but number 6. The summary references below use the numbers.
    report.groupCount = 1;
    report.sections[0].lines = {line({textRun(0, "Sales")})};
    report.sections[1].lines = {line({textRun(0, "Amount")})};
    report.sections[1].visible = 0;
    // The two runs have different fonts, and " due" in 14 points is the taller one. The line has
    // to be placed by the larger ascent, which the baseline test depends on. The value is set to
    // alignment 4, justified.
    report.sections[2].lines = {line({textRun(20, "Total"), textRun(0, " due", font("Arial", 14))},
                                     {{.left = 2000, .reference = databaseField("Orders.Amount"), .alignment = 4}})};
    report.sections[2].newPageAfter = 1;
    report.sections[4].lines = {line({}, {{.reference = summaryField(4, 6, databaseField("Orders.Amount"))}})};
    // Direction 1 sorts descending. The footer has a subtotal that names section 2, the group's
    // header, although it stands in the footer. Below it comes a bare name with a line break in
    // it, which is to be shown as a text.
    report.groups = {group(databaseField("Orders.Region"), 1,
                           {.kind = groupHeader, .lines = {line({}, {{.reference = databaseField("Orders.Region")}})}},
                           {.kind = groupFooter,
                            .lines = {line({}, {{.reference = summaryField(0, 2, databaseField("Orders.Amount"))}}),
                                      line({}, {{.reference = reference(0x1018, Bytes().text("a\r\nb"))}})}})};
    return report;
}

/// Every section from the top, its height and its objects: their class, rectangle and field or text.
std::vector<std::wstring> describeLayout(const RDReportDefinition& definition)
{
    // The layout is put into words so that two documents can be compared with one EXPECT_EQ, which
    // also prints the entries when they differ. Whatever is not written here, such as fonts or
    // formats, is not compared.
    std::vector<std::wstring> lines;
    for (const RDSection* section : definition.sectionOrder()) {
        const RDSectionOptionsInstance& options = section->getSectionOptions();
        // The flags are added only when set, so a section without them reads as hidden and without
        // a page break.
        lines.push_back(section->getDisplayName() + L" " + std::to_wstring(section->getHeight()) +
                        (options.visible ? L" visible" : L"") + (options.newPageAfter ? L" new page after" : L""));
        for (const auto& object : section->objects()) {
            const TwipsRect rect = object->getRect();
            std::wstring line = std::wstring(object->kind().className.begin(), object->kind().className.end());
            // The order of the edges is left, top, right, bottom.
            for (const Twips edge : {rect.left, rect.top, rect.right, rect.bottom})
                line += L" " + std::to_wstring(edge);
            if (const RDFieldDefinition* field = object->getFieldDefinition())
                line += L" " + field->getDisplayName();
            // An object may add both parts: its field's name when it has a field, and its text
            // when it is a text object.
            if (const auto* text = dynamic_cast<const RDTextObject*>(object.get()))
                line += L" " + text->getText(false);
            lines.push_back(line);
        }
    }
    return lines;
}

TEST_F(LegacyReportFile, AHeaderThatAnnouncesMoreGroupsThanTheFileHoldsIsRefusedBeforeAnyIsMade)
{
    // Each group takes a group record and two section records at least; the file holds none of them.
    for (const std::uint16_t groups : {std::uint16_t{8'000}, std::uint16_t{16'385}, std::uint16_t{65'535}}) {
        SCOPED_TRACE(groups);
        LegacyReport report = fiveSections();
        report.major = 3;
        report.minor = 0;
        // The count is set but no group records are added. The loader has to weigh the count
        // against what the file holds before it makes groups, or 65,535 of them would be built for
        // a file of a few records.
        report.groupCount = groups;
        EXPECT_EQ(openFlatFile(report.records()), FileError::invalidTlvRecord);
    }
}

TEST_F(LegacyReportFile, SectionRecordsBecomeSectionsWithTheirLinesOnOneBaseline)
{
    using namespace legacyField;
    using namespace legacyLayout;
    const LegacyReport report = layoutReport();
    writeFileBytes(path, report.records().bytes());
    const RefPtr<RDReportDocument> document = RDReportDocument::create();
    ASSERT_OK(loadLegacyReportFile(*document, path, false));
    const RDReportDefinition& definition = *document->getReportDefinition();
    RDFieldManager& fields = *definition.getFieldManager();
    const RDFieldDefinition* amount = fields.findDatabaseFieldByName(L"Orders.Amount");
    const RDFieldDefinition* region = fields.findDatabaseFieldByName(L"Orders.Region");

    const auto* title =
        dynamic_cast<const RDTextObject*>(sectionOf(definition.getReportAreaPair(), true).getObjectAt(0));
    ASSERT_TRUE(title);
    EXPECT_EQ(title->getText(false), L"Sales");
    // A hidden page area shows as hidden sections.
    const RDAreaPair* page = definition.getPageAreaPair();
    // The record hides the page header as a whole, but the conversion leaves the area visible and
    // hides the section in it. Both are checked, because hiding the area as well would give
    // another document.
    EXPECT_TRUE(page->getHeaderArea()->getOptions().visible);
    EXPECT_FALSE(sectionOf(page, true).getSectionOptions().visible);

    const RDSection& details = sectionOf(definition.getDetailArea(), true);
    // Three things stood on the line, two text runs and a value. The runs are joined into one text
    // object, "Total due", at the place of the first run.
    ASSERT_EQ(details.getObjectCount(), 2u);
    const auto* text = dynamic_cast<const RDTextObject*>(details.getObjectAt(0));
    const auto* value = dynamic_cast<const RDFieldObject*>(details.getObjectAt(1));
    ASSERT_TRUE(text && value);
    EXPECT_EQ(text->getText(false), L"Total due");
    EXPECT_EQ(text->getPosition().x, 20);
    EXPECT_EQ(value->getFieldDefinition(), amount);
    EXPECT_EQ(value->getRect().left, 2000);
    EXPECT_EQ(value->getRect().width(), 1440);
    EXPECT_EQ(value->getObjectFormat().horizontalAlignment, HorizontalAlignment::justified);
    // The objects of a line share its baseline: the larger font's ascent puts the smaller lower.
    const Twips baseline = value->getPosition().y + value->getFont()->metrics().ascent;
    // A smaller y is higher up. The text holds the 14-point run, so its top must lie above that of
    // the value for both to stand on one baseline.
    EXPECT_LT(text->getPosition().y, value->getPosition().y);
    FontManager* fonts = document->getReportDefinition()->getFontManager();
    // 14 points are 280 twips, at 20 twips to the point. The top of the text plus the ascent of
    // that font must give the baseline worked out from the value.
    EXPECT_EQ(text->getPosition().y + fonts->getFont({L"Arial"}, {.size = 280, .weight = 400})->metrics().ascent,
              baseline);
    EXPECT_GE(details.getHeight(), value->getRect().bottom);
    // Unlike the visibility of the page header, the page break after the details is found in the
    // options of the area.
    EXPECT_TRUE(definition.getDetailArea()->getHeaderArea()->getOptions().newPageAfter);

    const RDGroupAreaPair& group = *definition.getGroupAreaPair(0);
    EXPECT_EQ(group.getGroupOptions().getConditionField(), region);
    EXPECT_EQ(group.getGroupOptions().getSortDirection(), SortDirection::descending);
    const auto* groupValue = dynamic_cast<const RDFieldObject*>(sectionOf(&group, true).getObjectAt(0));
    ASSERT_TRUE(groupValue);
    EXPECT_EQ(groupValue->getFieldDefinition(), region);
    const RDSection& groupFooter = sectionOf(&group, false);
    ASSERT_EQ(groupFooter.getObjectCount(), 2u);
    const auto* subtotal =
        dynamic_cast<const RDSummaryFieldDefinition*>(groupFooter.getObjectAt(0)->getFieldDefinition());
    ASSERT_TRUE(subtotal);
    // The reference named section 2, the group's header, while the object stands in the footer.
    // The key holds the pair, so header and footer come to the same.
    EXPECT_EQ(subtotal->getKey().areaPair, &group);
    // A name alone is shown as a text on one line, below the line before it.
    const auto* name = dynamic_cast<const RDTextObject*>(groupFooter.getObjectAt(1));
    ASSERT_TRUE(name);
    // The line break of "a\r\nb" becomes a single space, which keeps the name on one line.
    EXPECT_EQ(name->getText(false), L"a b");
    EXPECT_GE(name->getPosition().y, groupFooter.getObjectAt(0)->getRect().bottom);

    const RDSection& summary = sectionOf(definition.getReportAreaPair(), false);
    ASSERT_EQ(summary.getObjectCount(), 1u);
    const auto* largest = dynamic_cast<const RDSummaryFieldDefinition*>(summary.getObjectAt(0)->getFieldDefinition());
    ASSERT_TRUE(largest);
    // Number 6 is the summary after the page footer. It leads to the report's own pair, which
    // makes the maximum one over the whole report.
    EXPECT_EQ(largest->getKey().areaPair, definition.getReportAreaPair());
    EXPECT_EQ(largest->getKey().operation, SummaryOperation::maximum);
    EXPECT_TRUE(document->getReportDefinition()->settings().convertedFromOldFormat);
}

/// The older 64-byte edition: 0-35 as above (here 12 decimal places 0, 14 negative type 1, 16 leading zero 1,
/// 21 style code 9, a hundredth, 23 currency symbol type 1, 33 no thousands separator, 34 '.', 35 '$'), then
/// 36 common setting 0, 38 date order 2, 40 year and month (32-bit, 0), 44 day 1, 46 and 47 the date separators,
/// 48, 52, 56 (32-bit) the first boolean settings, 0, and 60 not used.
Bytes olderObjectFormat()
{
    // The fields are written in the order of the offsets listed above and follow one another
    // without gaps. The byte at 20 puts the style code at the odd offset 21, so a reader must not
    // assume aligned words. A field added or dropped here moves all that come after it.
    Bytes bytes;
    bytes.word(0).word(1440).word(0).word(0).word(0).word(0);
    bytes.word(0).word(1).word(1).word(0).byte(0).word(9).word(1).word(0).word(0).word(0).word(0);
    bytes.byte(0).byte('.').byte('$');
    // This part runs from byte 36 to byte 64: two words, the 32-bit year and month, the day, two
    // separators and four more 32-bit values. The length tells this edition from the newer one, so
    // it has to come out at 64.
    return bytes.word(0).word(2).dword(0).word(1).byte('/').byte('-').dword(0).dword(0).dword(0).dword(0);
}

TEST_F(LegacyReportFile, AFieldObjectKeepsTheFormatsOfItsObjectFormatInBothEditions)
{
    using namespace legacyField;
    using namespace legacyLayout;
    LegacyReport report = fiveSections();
    report.database.tables.back().fields.push_back({"Due", 7, 8});
    // Two lines with the same pair of fields: objects 0 and 1 get the newer record, 2 and 3 the
    // older. Each pair has a currency amount and a plain number, because the older edition treats
    // their currency symbol differently.
    report.sections[2].lines = {
        line({},
             {{.reference = databaseField("Orders.Due"), .formatRecord = customisedObjectFormat()},
              {.left = 1500, .reference = databaseField("Orders.Amount"), .formatRecord = customisedObjectFormat()}}),
        line({}, {{.reference = databaseField("Orders.Due"), .formatRecord = olderObjectFormat()},
                  {.left = 1500, .reference = databaseField("Orders.Amount"), .formatRecord = olderObjectFormat()}})};
    writeFileBytes(path, report.records().bytes());
    const RefPtr<RDReportDocument> document = RDReportDocument::create();
    ASSERT_OK(loadLegacyReportFile(*document, path, false));
    const RDSection& details = sectionOf(document->getReportDefinition()->getDetailArea(), true);
    ASSERT_EQ(details.getObjectCount(), 4u);
    // Returns a copy of the options. The pointer is followed without a check, so it is meant for
    // objects that are known to be fields.
    const auto formatOf = [&](std::size_t index) { return *details.getObjectAt(index)->getFieldFormatOptions(); };

    // The whole of the newer edition's format is judged against the one that a host sets by hand, in the
    // automation tests; here what each edition decides.
    const RDFieldFormat due = formatOf(0);
    EXPECT_EQ(due.currency().roundingType, RoundingType::thousandth);
    EXPECT_EQ(due.currency().currencyPosition, CurrencyPosition::trailingOutside);
    EXPECT_EQ(due.date().dateOrder, DateOrder::dayMonthYear);
    EXPECT_EQ(due.boolean().outputType, BooleanOutputType::yOrN);
    // A number shows the symbol type that the record gives, in this edition.
    EXPECT_EQ(formatOf(1).number().currencySymbolType, CurrencySymbolType::floating);

    // The older edition: its common setting and date settings moved, and its symbol type is a currency amount's only.
    const RDFieldFormat olderDue = formatOf(2);
    const RDFieldFormat olderAmount = formatOf(3);
    EXPECT_EQ(olderDue.currency().currencySymbolType, CurrencySymbolType::fixed);
    EXPECT_EQ(olderAmount.number().currencySymbolType, CurrencySymbolType::none);
    // Both objects came from the same record, so apart from the currency symbol checked above they
    // must agree. The record itself says 0 decimal places, but rounding to a hundredth needs two,
    // and that is what is expected.
    for (const RDFieldFormat* format : {&olderDue, &olderAmount}) {
        // The rounding pushes the decimal places along.
        EXPECT_EQ(format->number().decimalPlaces, 2);
        EXPECT_EQ(format->number().negativeType, NegativeType::leadingMinus);
        EXPECT_EQ(format->number().roundingType, RoundingType::hundredth);
        EXPECT_FALSE(format->number().thousandsSeparators);
        EXPECT_EQ(format->number().thousandSymbol, L"");
        EXPECT_EQ(format->number().decimalSymbol, L".");
        EXPECT_FALSE(format->common().suppressIfDuplicated);
        EXPECT_EQ(format->date().dateOrder, DateOrder::monthDayYear);
        EXPECT_EQ(format->date().yearType, YearType::shortYear);
        EXPECT_EQ(format->date().monthType, MonthType::numeric);
        EXPECT_EQ(format->date().dayType, DayType::leadingZero);
        EXPECT_EQ(format->date().firstSeparator, L"/");
        EXPECT_EQ(format->date().secondSeparator, L"-");
        EXPECT_EQ(format->boolean().outputType, BooleanOutputType::oneOrZero);
        EXPECT_EQ(format->string().wordWrap, WordWrap::off);
        EXPECT_EQ(format->string().maxNumberOfLines, 0);
    }
}

TEST_F(LegacyReportFile, TheFirstSaveWritesACurrentFileThatReopensTheSame)
{
    writeFileBytes(path, layoutReport().records().bytes());
    const RefPtr<RDReportDocument> document = RDReportDocument::create();
    ASSERT_OK(document->openDocument(path));
    const std::vector<std::wstring> converted = describeLayout(*document->getReportDefinition());
    // Guards the comparison at the end: two empty or nearly empty descriptions would be equal too
    // and prove nothing.
    ASSERT_GT(converted.size(), 10u);
    const std::wstring current = folder.file(L"current.rpt");
    ASSERT_OK(document->saveDocument(current));

    const RefPtr<RDReportDocument> reopened = RDReportDocument::create();
    ASSERT_OK(reopened->openDocument(current));
    // The saved copy is a current file, so it does not carry on the old version number.
    EXPECT_EQ(reopened->getFileVersion(), currentFileVersion);
    EXPECT_EQ(describeLayout(*reopened->getReportDefinition()), converted);
}

TEST_F(LegacyReportFile, AGrowingObjectEndsItsSectionAndDrawingsFindTheirPlaceByLine)
{
    using namespace legacyField;
    using namespace legacyLayout;
    LegacyReport report = fiveSections();
    // Region (20 characters) in 100 twips and allowed to grow ends the first details section.
    report.sections[2].lines = {
        line({}, {{.width = 100, .reference = databaseField("Orders.Region"), .stringLines = 2}}),
        line({textRun(0, "b")}),
        line({textRun(0, "c")}),
    };
    report.sections[1].lines = {line({textRun(0, "a")}), line({textRun(0, "b")})};
    report.sections[1].eachLineASection = 1;
    report.lines = {
        lineObject({.section = 2, .line = 2, .x = 100, .offset = 0}, {.section = 2, .line = 2, .x = 900}, 10),
        lineObject({.section = 2, .line = 0, .x = 3}, {.section = 2, .line = 2, .x = 3, .offset = 32767}),
        lineObject({.section = 1, .line = 1, .x = 50}, {.section = 1, .line = 1, .x = 500}),
    };
    // The last two arguments are the fill colour and a word of the box's own. The second box has
    // neither, which makes it a record of the older edition.
    report.boxes = {
        box({.section = 2, .line = 1, .x = 100}, {.section = 2, .line = 1, .x = 400, .offset = 32767}, 30, 0xFF,
            0x1234),
        box({.section = 2, .line = 1, .x = 500}, {.section = 2, .line = 1, .x = 600}, 0, std::nullopt, std::nullopt)};
    writeFileBytes(path, report.records().bytes());
    const RefPtr<RDReportDocument> document = RDReportDocument::create();
    ASSERT_OK(loadLegacyReportFile(*document, path, false));
    const RDReportDefinition& definition = *document->getReportDefinition();

    const RDArea& details = *definition.getDetailArea()->getHeaderArea();
    // The three lines give two sections: the growing value alone in the first, so that it can push
    // down what follows, and the other two lines together in the second.
    ASSERT_EQ(details.getSectionCount(), 2u);
    const RDSection& first = *details.getSection(0);
    const RDSection& second = *details.getSection(1);
    ASSERT_EQ(first.getObjectCount(), 2u); // the value and the vertical line that starts there
    EXPECT_TRUE(first.getObjectAt(0)->canGrow());
    ASSERT_GE(second.getObjectCount(), 2u);
    EXPECT_EQ(second.getObjectAt(0)->getPosition().y, 0) << "the second line starts the new section";
    // Objects 0 and 1 are the texts "b" and "c". The drawings were placed after the texts, and the
    // indexes used below, 2 to 4, depend on that.
    const Twips thirdTop = second.getObjectAt(1)->getPosition().y;
    EXPECT_GT(thirdTop, 0);

    const auto* horizontal = dynamic_cast<const RDLineObject*>(second.getObjectAt(2));
    ASSERT_TRUE(horizontal);
    EXPECT_TRUE(horizontal->isHorizontal());
    // The line is 10 wide and centred on the place it was given, the top of the third text line.
    // Its upper edge is therefore 5 higher.
    EXPECT_EQ(horizontal->getPosition().y, thirdTop - 5);
    EXPECT_EQ(horizontal->getEndPoint().x, 900);

    const auto* vertical = dynamic_cast<const RDLineObject*>(first.getObjectAt(1));
    ASSERT_TRUE(vertical);
    EXPECT_FALSE(vertical->isHorizontal());
    // The vertical line belongs to the section it starts in and names the other section as its
    // end, so it can grow along with both.
    EXPECT_EQ(vertical->getEndSection(), &second);
    EXPECT_EQ(vertical->getPosition().x, 0) << "3 less half its width, not below 0";
    EXPECT_TRUE(vertical->isExtendToBottomOfSection()) << "the bottom of the last line";
    EXPECT_LE(vertical->getEndPoint().y, second.getHeight());

    const auto* box = dynamic_cast<const RDBoxObject*>(second.getObjectAt(3));
    ASSERT_TRUE(box);
    EXPECT_EQ(box->getPosition().x, 85);
    EXPECT_EQ(box->getEndPoint().x, 415);
    EXPECT_EQ(box->getAdornment().backColour, COLORREF{0xFF});
    EXPECT_FALSE(box->isExtendToBottomOfSection()) << "the bottom of a line that is not the last";
    EXPECT_EQ(box->getBoxFlag(), 0x1234) << "the box's own word, unchanged";
    const auto* older = dynamic_cast<const RDBoxObject*>(second.getObjectAt(4));
    ASSERT_TRUE(older);
    EXPECT_EQ(older->getPosition().x, 500) << "the older edition's points";
    EXPECT_EQ(older->getBoxFlag(), 0) << "the older edition has no word of its own";

    // Each line of the page header became a section that is suppressed when blank.
    const RDArea& pageHeader = *definition.getPageAreaPair()->getHeaderArea();
    ASSERT_EQ(pageHeader.getSectionCount(), 2u);
    for (const auto& section : pageHeader.sections())
        EXPECT_TRUE(section->isSuppressIfBlank());
    ASSERT_EQ(pageHeader.getSection(1)->getObjectCount(), 2u);
    EXPECT_TRUE(dynamic_cast<const RDLineObject*>(pageHeader.getSection(1)->getObjectAt(1)));
}

TEST_F(LegacyReportFile, AWrappingStringOrMemoEndsItsSectionEvenWhereItsValueFits)
{
    using namespace legacyField;
    using namespace legacyLayout;
    // One row of the table: which field, how many lines its string may take, whether it stands on
    // the last line, and what is expected of the sections and of the object.
    struct Case
    {
        const char* field;
        std::uint16_t stringLines;
        bool lastLine;
        std::size_t sections;
        /// For a string only: a memo object's own default decides for it.
        std::optional<bool> canGrow;
    };
    // Region has 20 characters, nine "X"s of which fit well in 5000 twips; Notes is a memo.
    const Case cases[] = {
        {"Orders.Region", 2, false, 2, false},       {"Orders.Region", 1, false, 1, false},
        {"Orders.Region", 0, false, 1, false},       {"Orders.Notes", 0, false, 2, true},
        {"Orders.Notes", 1, false, 1, std::nullopt}, {"Orders.Notes", 2, true, 1, true},
    };
    // What splits the section is the setting and not the value: Region with 2 string lines splits
    // although it has plenty of room, and with 0 or 1 it does not. For the memo 0 splits as well.
    // On the last line nothing follows that would have to move, and one section remains.
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << test.field << " with string lines " << test.stringLines);
        LegacyReport report = fiveSections();
        report.database.tables.back().fields.push_back({"Notes", 12, 100});
        const TaggedRecords value =
            line({}, {{.width = 5000, .reference = databaseField(test.field), .stringLines = test.stringLines}});
        report.sections[2].lines = {line({textRun(0, "a")})};
        // The other line, the text "a", is already there. The value goes in front of it or behind
        // it, which decides whether something follows it in the section.
        report.sections[2].lines.insert(
            test.lastLine ? report.sections[2].lines.end() : report.sections[2].lines.begin(), value);
        writeFileBytes(path, report.records().bytes());
        const RefPtr<RDReportDocument> document = RDReportDocument::create();
        ASSERT_OK(loadLegacyReportFile(*document, path, false));

        const RDArea& details = *document->getReportDefinition()->getDetailArea()->getHeaderArea();
        ASSERT_EQ(details.getSectionCount(), test.sections);
        const RDSection& first = *details.getSection(0);
        // The value is the last object when it was put behind the text and the first one
        // otherwise. With a split, section 0 holds the value alone.
        const RDReportObject* object = first.getObjectAt(test.lastLine ? first.getObjectCount() - 1 : 0);
        ASSERT_TRUE(dynamic_cast<const RDFieldObject*>(object));
        // An empty expectation means that the answer is not checked for this row, not that it must
        // be false.
        if (test.canGrow)
            EXPECT_EQ(object->canGrow(), *test.canGrow);
    }
}

TEST_F(LegacyReportFile, TextIsMeasuredOnThePrintersContextAndAFontThatCannotBeSelectedFails)
{
    LegacyReport report = fiveSections();
    report.sections[2].lines = {legacyLayout::line({legacyLayout::textRun(0, "Total due")})};
    writeFileBytes(path, report.records().bytes());
    const RefPtr<RDReportDocument> document = RDReportDocument::create();
    ASSERT_OK(loadLegacyReportFile(*document, path, false));
    RDReportDefinition& definition = *document->getReportDefinition();
    const RDSection& details = *definition.getDetailArea()->getHeaderArea()->getSection(0);
    ASSERT_EQ(details.getObjectCount(), 1u);
    // The font is taken from the converted object, so the text is measured again with the very
    // font that the conversion used.
    LogicalFont& font = *details.getObjectAt(0)->getFont();

    Twips width = 0;
    // Measuring after the load must give the width that the object got during it. A measurement on
    // another device, the screen for one, could round the letters differently.
    ASSERT_OK(measureLegacyText(definition, L"Total due", font, width));
    EXPECT_EQ(width, details.getObjectAt(0)->getSize().width) << "the run's width";
    // A printer that opens no context, where no font can be selected.
    definition.setPrinter(std::make_unique<Printer>(), DesignPrinter::discard, false);
    // Failing to select the font has to come back as an error. Otherwise the text would be
    // measured with whatever font the context held, and the layout would be wrong without a sign.
    EXPECT_EQ(measureLegacyText(definition, L"Total due", font, width), Status::noSystemResources);
}

/// Orders with a Photo, a BLOB field.
LegacyReport photoReport()
{
    LegacyReport report = fiveSections();
    // Type 14 is the BLOB field that the picture records name. The refusal test uses "Orders.Face"
    // in its place, a name that this report does not have.
    report.database.tables.back().fields.push_back({"Photo", 14, 8});
    report.sections[2].lines = {legacyLayout::line({legacyLayout::textRun(0, "a")})};
    return report;
}

std::vector<std::uint8_t> globalBytes(HGLOBAL memory)
{
    // The span points into the locked memory, so the bytes are copied into the vector while the
    // lock object is still alive.
    const LockedGlobal<const std::uint8_t> locked(memory);
    const std::span<const std::uint8_t> bytes = locked.span();
    return {bytes.begin(), bytes.end()};
}

TEST_F(LegacyReportFile, GraphicObjectsLieFirstInTheirSectionAtTheirPlacement)
{
    using namespace legacyLayout;
    LegacyReport report = photoReport();
    // Two chunks of picture data, the second of the rest.
    const Bytes large = bitmap(128, 100);
    // The small bitmap serves as the cached picture of the BLOB field, so that it cannot be
    // mistaken for the large one of the first object.
    const Bytes small = bitmap(2, 2);
    // Each of the three has its own oddity: a right edge left of the left one, a position above
    // and left of the section, and a field without a cached picture.
    report.sections[2].graphicObjects = {
        picture({.referenceWidth = 0, .referenceHeight = 5, .cropping = {10, 20, 30, 40}, .rect = {100, 50, 50, 3000}},
                large),
        blobPicture({.suppress = 1, .rect = {-20, -5, 500, 400}}, "Orders.Photo", small, true),
        blobPicture({.rect = {600, 0, 900, 300}}, "Orders.Photo"),
    };
    writeFileBytes(path, report.records().bytes());
    const RefPtr<RDReportDocument> document = RDReportDocument::create();
    ASSERT_OK(loadLegacyReportFile(*document, path, false));
    const RDReportDefinition& definition = *document->getReportDefinition();
    const RDSection& details = sectionOf(definition.getDetailArea(), true);
    // Three graphic objects and the text. They come in the order of their records with the text
    // last, so they are drawn beneath it.
    ASSERT_EQ(details.getObjectCount(), 4u);
    EXPECT_EQ(details.getHeight(), 3000) << "the section grows to hold the picture";

    const auto* picture = dynamic_cast<const RDOleObject*>(details.getObjectAt(0));
    ASSERT_TRUE(picture);
    // The rectangle said left 100 and right 50. The left edge is kept and the right one moved to
    // 101, since an object without width could not be shown.
    EXPECT_EQ(picture->getRect(), (TwipsRect{100, 50, 101, 3000})) << "at least one twip wide";
    EXPECT_TRUE(picture->getObjectFormat().visible);
    const CSPictureCropping& cropping = picture->getCropping();
    EXPECT_EQ((std::array{cropping.cropLeft, cropping.cropTop, cropping.cropRight, cropping.cropBottom}),
              (std::array<Twips, 4>{10, 20, 30, 40}));
    ASSERT_TRUE(picture->getItem());
    const GlobalMemory dib = picture->getItem()->getGlobalData(CF_DIB);
    EXPECT_EQ(globalBytes(dib.get()), large.bytes()) << "the chunks' bitmap, as it was written";

    const auto* cached = dynamic_cast<const RDBlobFieldObject*>(details.getObjectAt(1));
    ASSERT_TRUE(cached);
    // The record's left and top, -20 and -5, are moved to 0, while the right and bottom edges stay
    // at 500 and 400. The object is cut down to the section and not shifted into it.
    EXPECT_EQ(cached->getRect(), (TwipsRect{0, 0, 500, 400}));
    EXPECT_FALSE(cached->getObjectFormat().visible);
    ASSERT_TRUE(cached->getFieldDefinition());
    EXPECT_EQ(cached->getFieldDefinition()->getDisplayName(), L"Orders.Photo") << "named 8 bytes in";
    EXPECT_EQ(globalBytes(cached->getPictureData()), small.bytes());

    const auto* uncached = dynamic_cast<const RDBlobFieldObject*>(details.getObjectAt(2));
    ASSERT_TRUE(uncached);
    EXPECT_EQ(uncached->getRect(), (TwipsRect{600, 0, 900, 300}));
    // No picture data came with this record, and that must stay visible as null rather than as an
    // empty block.
    EXPECT_EQ(uncached->getPictureData(), nullptr);
    EXPECT_TRUE(dynamic_cast<const RDTextObject*>(details.getObjectAt(3))) << "the line's text follows them";

    // The first save writes them as current objects.
    const std::vector<std::wstring> converted = describeLayout(definition);
    const std::wstring current = folder.file(L"current.rpt");
    ASSERT_OK(document->saveDocument(current));
    const RefPtr<RDReportDocument> reopened = RDReportDocument::create();
    ASSERT_OK(reopened->openDocument(current));
    EXPECT_EQ(describeLayout(*reopened->getReportDefinition()), converted);
    const auto* reread = dynamic_cast<const RDOleObject*>(
        sectionOf(reopened->getReportDefinition()->getDetailArea(), true).getObjectAt(0));
    // The picture has to be there after the save as well, so the bytes are compared once more with
    // those first written.
    ASSERT_TRUE(reread && reread->getItem());
    EXPECT_EQ(globalBytes(reread->getItem()->getGlobalData(CF_DIB).get()), large.bytes());
}

TEST_F(LegacyReportFile, GraphicObjectRecordsThatDoNotHoldTogetherAreRefused)
{
    using namespace legacyLayout;
    const Placement place{.rect = {0, 0, 100, 100}};
    // Builds an object by hand: the placement record first, then the records given. The lambda
    // returns by value, so the result is a copy and does not refer to the local set.
    const auto withPlacement = [&](const TaggedRecords& records) {
        TaggedRecords file;
        return file.add(0x101B, place.record()).append(records);
    };
    Bytes notABitmap = bitmap(2, 2);
    // Cut to 8 bytes, the data ends within the bitmap's own header.
    notABitmap.resize(8);
    TaggedRecords wrongChunk;
    // The first word pair of 0x101C is the total size of the picture, and bitmap(2, 2) has 56
    // bytes. Size and data are right here; only the chunk's tag, 0x1021 instead of 0x101E, is not.
    wrongChunk.add(0x101C, Bytes().dword(56).dword(0).word(1)).add(0x101D, Bytes().text("p")).add(0x1021, bitmap(2, 2));
    TaggedRecords shortChunk;
    // The total says 57 while the one chunk holds 56 bytes. The reader must ask for the last byte
    // and notice that no further chunk brings it.
    shortChunk.add(0x101C, Bytes().dword(57).dword(0).word(1)).add(0x101D, Bytes().text("p")).add(0x101E, bitmap(2, 2));
    TaggedRecords noName;
    noName.add(0x101C, Bytes().dword(56).dword(0).word(1)).append(chunks(0x101E, bitmap(2, 2)));
    TaggedRecords otherKind;
    otherKind.add(0x1018, Bytes().text("x"));
    TaggedRecords shortPlacement;
    // The picture behind the short placement is complete, so the refusal is due to the placement
    // alone.
    shortPlacement.add(0x101B, Bytes().zeros(28)).append(picture(place, bitmap(2, 2)));
    const std::pair<const char*, TaggedRecords> cases[] = {
        {"a placement followed by another kind", withPlacement(otherKind)},
        {"a placement of 28 bytes", shortPlacement},
        {"a picture that is no bitmap", picture(place, notABitmap)},
        {"a picture chunk of another tag", withPlacement(wrongChunk)},
        {"a picture chunk short of the total", withPlacement(shortChunk)},
        {"a picture without its name", withPlacement(noName)},
        {"a BLOB picture of a field that the report lacks", blobPicture(place, "Orders.Face")},
        {"an OLE object in a flat file", oleObject(place, "Object 1")},
    };
    for (const auto& [what, object] : cases) {
        SCOPED_TRACE(what);
        LegacyReport report = photoReport();
        report.sections[2].graphicObjects = {object};
        // The OLE object among these cases is sound in itself. It is refused because a flat file
        // has no sub-storages from which its data could be loaded.
        EXPECT_EQ(openFlatFile(report.records()), FileError::invalidTlvRecord);
    }
}

TEST_F(LegacyReportFile, AnOleObjectIsLoadedFromItsSubStorageWhichThenLeavesTheFile)
{
    using namespace legacyLayout;
    LegacyReport report = photoReport();
    report.sections[2].graphicObjects = {oleObject({.rect = {200, 10, 1200, 700}}, "Object 1")};
    const TaggedRecords records = report.records();
    const Bytes dib = bitmap(3, 2);
    // Makes a compound file with the report's records and, beside them, a sub-storage that holds a
    // real OLE item. The name of the sub-storage is free, so that it can differ from the one in
    // the record.
    const auto withObject = [&](const wchar_t* file, const wchar_t* objectName) {
        ComPtr<IStorage> storage = compoundFile(&records, file);
        // The item needs a document to belong to. This one has no other use and goes when the
        // lambda returns, after the item has been copied into the file.
        const RefPtr<RDReportDocument> maker = RDReportDocument::create();
        RDOleItem item(*maker);
        CSGlobalMemory picture;
        EXPECT_TRUE(picture.attachDIB(copyToGlobalMemory(std::as_bytes(std::span(dib.bytes())))));
        EXPECT_TRUE(item.createFromDIB(picture));
        ComPtr<IStorage> object;
        EXPECT_HRESULT_SUCCEEDED(storage->CreateStorage(objectName, StorageMode::create, 0, 0, object.put()));
        EXPECT_HRESULT_SUCCEEDED(item.copyObjectTo(*object));
        return storage;
    };

    const ComPtr<IStorage> storage = withObject(L"ole.rpt", L"Object 1");
    const RefPtr<RDReportDocument> document = RDReportDocument::create();
    ASSERT_OK(loadLegacyReportFromStorage(*document, *storage, false));
    const RDSection& details = sectionOf(document->getReportDefinition()->getDetailArea(), true);
    const auto* object = dynamic_cast<const RDOleObject*>(details.getObjectAt(0));
    ASSERT_TRUE(object && object->getItem());
    EXPECT_EQ(object->getRect(), (TwipsRect{200, 10, 1200, 700}));
    EXPECT_EQ(globalBytes(object->getItem()->getGlobalData(CF_DIB).get()), dib.bytes());
    ComPtr<IStorage> left;
    // The load has taken the sub-storage out of the file it came from, so opening it again must
    // fail.
    EXPECT_HRESULT_FAILED(
        storage->OpenStorage(L"Object 1", nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, nullptr, 0, left.put()))
        << "the object keeps a storage of its own";

    // Opened from its file, the object keeps its item through the first save.
    {
        // The braces matter: the storage is committed and then let go at their end, so that the
        // document can open the file by its path.
        const ComPtr<IStorage> onDisk = withObject(L"kept.rpt", L"Object 1");
        ASSERT_HRESULT_SUCCEEDED(onDisk->Commit(STGC_DEFAULT));
    }
    const RefPtr<RDReportDocument> opened = RDReportDocument::create();
    ASSERT_OK(opened->openDocument(folder.file(L"kept.rpt"))) << errorChainText();
    const RefPtr<RDReportDocument> reopened = savedAndReopened(*opened);
    ASSERT_NE(reopened, nullptr) << errorChainText();
    // The item is looked at in the document that was saved and in the saved copy, since a save
    // could just as well damage the one it was made from.
    for (const RDReportDocument* each : {opened.get(), reopened.get()}) {
        const RDSection& section = sectionOf(each->getReportDefinition()->getDetailArea(), true);
        const auto* kept = dynamic_cast<const RDOleObject*>(section.getObjectAt(0));
        ASSERT_TRUE(kept && kept->getItem());
        EXPECT_EQ(kept->getRect(), (TwipsRect{200, 10, 1200, 700}));
        EXPECT_EQ(globalBytes(kept->getItem()->getGlobalData(CF_DIB).get()), dib.bytes());
    }

    // A record that names a sub-storage that the file lacks fails the load.
    const ComPtr<IStorage> otherName = withObject(L"other.rpt", L"Object 2");
    // The record still says "Object 1", but the file holds "Object 2". The name is matched
    // exactly, and the load fails rather than leave an empty object.
    EXPECT_EQ(loadLegacyReportFromStorage(*RDReportDocument::create(), *otherName, false), FileError::invalidTlvRecord);
}

/// What a cross-tab is made of: its groups' fields, its summaries, its cells' margins.
std::vector<std::wstring> describeCrossTab(const RDCrossTabObject& grid)
{
    // Puts the structure into words, as describeLayout does for sections, so that a converted grid
    // can be compared with one made by script or read back. Sort directions and alignments are not
    // part of it; the tests check them on their own.
    std::vector<std::wstring> lines;
    const auto fieldName = [](const RDGridGroup* group) {
        // A group without a field, such as that of the totals, is written as "(none)" and so still
        // counts as a row or column.
        const RDFieldDefinition* field = group ? group->getCondition()->getConditionField() : nullptr;
        return field ? field->getDisplayName() : std::wstring(L"(none)");
    };
    for (std::size_t row = 0; row < grid.getRowCount(); ++row)
        lines.push_back(L"row " + fieldName(grid.getRow(row)));
    for (std::size_t column = 0; column < grid.getColumnCount(); ++column)
        lines.push_back(L"column " + fieldName(grid.getColumn(column)));
    for (std::size_t summary = 0; summary < grid.getSummaryCount(); ++summary)
        lines.push_back(L"summary " + grid.getSummaryField(summary)->getDisplayName());
    // For a cell the numbers are its field objects, its horizontal margin and its vertical margin.
    // The scripted description below relies on the margins coming last.
    for (const RDGridCell* cell : grid.getDefinition()->cells())
        lines.push_back(L"cell " + std::to_wstring(cell->getFieldObjectCount()) + L" " +
                        std::to_wstring(cell->getHorizontalMargin()) + L" " +
                        std::to_wstring(cell->getVerticalMargin()));
    return lines;
}

/// A column of Orders.Region and the sum of Orders.Amount as a script makes the grid, in the second report footer
/// section of another conversion of the file, with the margins of the older cells.
std::vector<std::wstring> describeScriptedRegionGrid(const std::wstring& path)
{
    // The file is converted a second time, so that the scripted grid is built from fields of its
    // own report and the document under test stays as it is.
    const RefPtr<RDReportDocument> made = RDReportDocument::create();
    EXPECT_OK(loadLegacyReportFile(*made, path, false));
    RDReportDefinition& madeDefinition = *made->getReportDefinition();
    RDFieldManager& fields = *madeDefinition.getFieldManager();
    RDSection* madeSection = madeDefinition.getReportAreaPair()->getFooterArea()->getSection(1);
    RDFieldDefinition* region = nullptr;
    RDFieldDefinition* amount = nullptr;
    EXPECT_OK(fields.findFieldByName(L"Orders.Region", region));
    EXPECT_OK(fields.findFieldByName(L"Orders.Amount", amount));
    // The checks above do not stop the function. The empty list returned here makes the caller's
    // comparison fail instead of letting null pointers be used.
    if (!madeSection || !region || !amount)
        return {};
    // The grid is built for the section but not put into it. It is described and then dropped with
    // this function.
    auto byScript = std::make_unique<RDCrossTabObject>(*madeSection);
    EXPECT_OK(byScript->addColumn(*region));
    EXPECT_OK(byScript->addSummarizedField({.field = amount}));
    std::vector<std::wstring> lines = describeCrossTab(*byScript);
    // A new grid's cells end in "100 100", and those of the old format have margins of 60 and 7.
    // The tail is exchanged, so "cell 1 100 100" becomes "cell 1 60 7", and all else must match as
    // it is.
    for (std::wstring& each : lines)
        if (each.starts_with(L"cell "))
            each = each.substr(0, each.size() - std::wstring_view(L"100 100").size()) + L"60 7";
    return lines;
}

// Gives null when the section is not there, is empty, or begins with another kind of object, so a
// caller needs one check for all three.
const RDCrossTabObject* firstReportFooterGrid(const RDReportDocument& document)
{
    const RDSection* section = document.getReportDefinition()->getReportAreaPair()->getFooterArea()->getSection(0);
    return section && section->getObjectCount() > 0 ? dynamic_cast<const RDCrossTabObject*>(section->getObjectAt(0))
                                                    : nullptr;
}

TEST_F(LegacyReportFile, ACrossTabWithItsSectionOptionsBecomesTheFirstReportFooterSection)
{
    using namespace legacyField;
    using namespace legacyLayout;
    // The seven option words are in the order that the two tests of this record show together: 0
    // visible, 2 new page after, 3 keep together, 5 reset page number after and 6 print at the
    // bottom of the page.
    LegacyReport report = fiveSections();
    // Visible, kept together and reset page number after; a summary of no group after it is the grid's.
    report.sections.insert(report.sections.begin() + 3,
                           {.replacement = crossTab(databaseField("Orders.Amount"), {databaseField("Orders.Region")},
                                                    {}, {1, 0, 0, 1, 0, 1, 0})});
    // The cross-tab is a record among the top-level sections and counts as one, although it
    // becomes a section of the report footer.
    report.sectionCount = 6;
    // A summary without a group has a place only in a cross-tab. It stands in the summary section
    // here, behind the grid's record, and so has to be tied to the grid read before it.
    report.sections.back().lines = {
        line({}, {{.reference = summaryField(0, std::nullopt, databaseField("Orders.Amount"))}})};
    RefPtr<RDReportDocument> document;
    const RDCrossTabObject* grid = nullptr;
    ASSERT_NO_FATAL_FAILURE(openWithReportFooterGrid(report, document, grid));
    const RDArea& footer = *document->getReportDefinition()->getReportAreaPair()->getFooterArea();
    const RDSection& gridSection = *footer.getSection(0);
    EXPECT_TRUE(gridSection.getSectionOptions().keepTogether);
    EXPECT_TRUE(gridSection.getSectionOptions().resetPageNumberAfter);
    // The section takes its height from the grid and leaves no space below it.
    EXPECT_EQ(gridSection.getHeight(), grid->getRect().bottom);
    EXPECT_EQ(grid->getPosition(), (TwipsPoint{0, 0}));
    EXPECT_EQ(grid->getAdornment().backColour, noBackColour);
    // The cells' borders are its lines; a new grid would draw its own as well.
    EXPECT_FALSE(grid->getShowGridLines());
    EXPECT_FALSE(grid->getShowGrid());

    EXPECT_EQ(describeCrossTab(*grid), describeScriptedRegionGrid(path));

    const auto* total = dynamic_cast<const RDFieldObject*>(footer.getSection(1)->getObjectAt(0));
    ASSERT_TRUE(total);
    const auto* summary = dynamic_cast<const RDSummaryFieldDefinition*>(total->getFieldDefinition());
    ASSERT_TRUE(summary);
    // The object stands in the second section, outside the grid, yet its summary must name the
    // grid. Without that link it would be a total that belongs nowhere.
    EXPECT_EQ(summary->getCrossTab(), grid);

    // The first save keeps it.
    const RefPtr<RDReportDocument> reopened = savedAndReopened(*document);
    ASSERT_TRUE(reopened);
    const RDCrossTabObject* reread = firstReportFooterGrid(*reopened);
    ASSERT_TRUE(reread);
    EXPECT_EQ(describeCrossTab(*reread), describeCrossTab(*grid));
    EXPECT_FALSE(reread->getShowGridLines() || reread->getShowGrid());
}

TEST_F(LegacyReportFile, ACrossTabOfAGroupedReportTakesTheVisibilityOfItsRecordInTheLastGroupsFooter)
{
    using namespace legacyField;
    using namespace legacyLayout;
    // Hidden, in a footer that holds nothing else: the footer is hidden for drill-down. With a field beside it in
    // the footer, a hidden grid's own section is hidden instead.
    for (const bool footerHoldsAField : {false, true}) {
        SCOPED_TRACE(footerHoldsAField ? "a field in the footer" : "an empty footer");
        LegacyReport report = fiveSections();
        // The region is given as a row here, where the test before gave it as a column. The
        // options hide the grid and set new page after and print at the bottom.
        report.sections.insert(report.sections.begin() + 3,
                               {.replacement = crossTab(databaseField("Orders.Amount"), {},
                                                        {databaseField("Orders.Region")}, {0, 0, 1, 0, 0, 0, 1})});
        report.sectionCount = 6;
        report.groupCount = 1;
        Section footer{.kind = groupFooter};
        // With the field, the footer has something of its own to show, and that decides what gets
        // hidden below.
        if (footerHoldsAField)
            footer.lines = {line({}, {{.reference = databaseField("Orders.Region")}})};
        report.groups = {group(databaseField("Orders.Region"), 0, {.kind = groupHeader}, footer)};
        writeFileBytes(path, report.records().bytes());
        const RefPtr<RDReportDocument> document = RDReportDocument::create();
        ASSERT_OK(loadLegacyReportFile(*document, path, false));
        const RDArea& groupFooter = *document->getReportDefinition()->getGroupAreaPair(0)->getFooterArea();
        // The grid's section comes first and the footer's own section follows it.
        ASSERT_EQ(groupFooter.getSectionCount(), 2u);
        const RDSection& gridSection = *groupFooter.getSection(0);
        ASSERT_TRUE(dynamic_cast<const RDCrossTabObject*>(gridSection.getObjectAt(0)));
        EXPECT_TRUE(gridSection.getSectionOptions().newPageAfter) << "a group footer's own";
        EXPECT_TRUE(gridSection.getSectionOptions().printAtBottomOfPage);
        // When the footer has nothing else, the whole area is hidden and the section inside stays
        // visible, so that a drill-down can still show it. When the footer has a field, hiding the
        // area would hide the field too, so just the grid's section is hidden.
        EXPECT_EQ(groupFooter.getOptions().showArea, footerHoldsAField);
        EXPECT_EQ(gridSection.getSectionOptions().visible, !footerHoldsAField);
        // The grid went to the footer of the group and must not appear in the report footer as
        // well.
        EXPECT_EQ(document->getReportDefinition()->getReportAreaPair()->getFooterArea()->getSectionCount(), 1u);
    }
}

TEST_F(LegacyReportFile, ACrossTabHeldInCellsTakesItsGroupsItsSummaryAndTheLooksOfItsCells)
{
    using namespace legacyField;
    using namespace legacyLayout;
    using Cell = CellCrossTab::Cell;
    LegacyReport report = fiveSections();
    // The details follow the grid record; the cells: a heading text and the group's field, then two summaries (the
    // first stands for the corner of the totals) and an object that is not kept.
    const TaggedRecords amountSum = summaryField(0, std::nullopt, databaseField("Orders.Amount"));
    // An older form: the grid is a table of ordinary objects with the details section inside its
    // record. The alignment codes can be followed to the checks below: 1 is left, 2 centred and 3
    // right. They are chosen to differ, so that a look given to the wrong cell is noticed. The
    // object with tag 0x1037 is accepted but not kept.
    const CellCrossTab old{
        .left = 120,
        .details = {.kind = details,
                    .lines = {line({}, {{.reference = databaseField("Orders.Region")}})},
                    .newPageBefore = 1,
                    .keepTogether = 1},
        .cells = {{Cell{}, Cell{FieldObject{.reference = reference(0x1018, Bytes().text("Regions")), .alignment = 2}},
                   Cell{FieldObject{.left = 1500, .reference = databaseField("Orders.Region"), .alignment = 3}}},
                  {Cell{FieldObject{.reference = amountSum, .alignment = 3}},
                   Cell{FieldObject{.left = 1500, .reference = amountSum, .alignment = 1}},
                   Cell{FieldObject{.left = 3000, .reference = databaseField("Orders.Amount")}, 0x1037}}},
        .columns = {{.field = databaseField("Orders.Region"), .direction = 1}}};
    // The record takes the place of the details and brings them along, so the count of five
    // sections stays right.
    report.sections[2] = {.replacement = old.records()};
    RefPtr<RDReportDocument> document;
    const RDCrossTabObject* grid = nullptr;
    ASSERT_NO_FATAL_FAILURE(openWithReportFooterGrid(report, document, grid));
    const RDReportDefinition& definition = *document->getReportDefinition();
    const RDArea& footer = *definition.getReportAreaPair()->getFooterArea();
    const RDSection& gridSection = *footer.getSection(0);
    EXPECT_EQ(grid->getPosition().x, 120);
    // The grid's section stands for the details, which are hidden, and takes their options.
    const RDSection& details = *definition.getDetailArea()->getArea(true)->getSection(0);
    // The details would otherwise print once more beneath the grid. They keep their object and are
    // just hidden, while the options set on them, keep together and new page before, move to the
    // grid's section.
    EXPECT_FALSE(details.getSectionOptions().visible);
    EXPECT_EQ(details.getObjectCount(), 1u);
    EXPECT_TRUE(gridSection.getSectionOptions().visible);
    EXPECT_TRUE(gridSection.getSectionOptions().keepTogether);
    EXPECT_TRUE(gridSection.getSectionOptions().newPageBefore);

    // Both old forms of a cross-tab must end up as the same grid that a script makes from the same
    // fields.
    EXPECT_EQ(describeCrossTab(*grid), describeScriptedRegionGrid(path));
    // Column 0 is the one of the totals, so the Region group, with its direction 1, is column 1.
    const auto* condition = dynamic_cast<const RDCrossTabGroupCondition*>(grid->getColumn(1)->getCondition());
    ASSERT_TRUE(condition);
    EXPECT_EQ(condition->getGroupOptions().getSortDirection(), SortDirection::descending);

    // The first summary object dresses the cell of the totals' corner's last column, the next the one before it.
    const auto alignmentOf = [](const RDReportObject* object) {
        // An absent object answers with justified, which none of the checks below expects. It
        // fails the comparison instead of being read through a null pointer.
        return object ? object->getObjectFormat().horizontalAlignment : HorizontalAlignment::justified;
    };
    ASSERT_EQ(grid->findCellFor(0, 1)->getFieldObjectCount(), 1u);
    // The first summary had alignment 3 and the second 1. Right at column 1 and left at column 0
    // show that the two were given out from the last column backwards.
    EXPECT_EQ(alignmentOf(grid->findCellFor(0, 1)->getFieldObject(0)), HorizontalAlignment::right);
    EXPECT_EQ(alignmentOf(grid->findCellFor(0, 0)->getFieldObject(0)), HorizontalAlignment::left);
    // The text is the first column's heading, the group's field object the first group's field.
    const auto* heading = dynamic_cast<const RDTextObject*>(grid->getColumn(0)->getTotalLabel());
    ASSERT_TRUE(heading);
    EXPECT_EQ(heading->getText(false), L"Regions");
    EXPECT_EQ(heading->getHorAlignment(), HorizontalAlignment::centred);
    EXPECT_EQ(alignmentOf(grid->getColumn(1)->getLabel()), HorizontalAlignment::right);

    // The first save keeps it.
    const RefPtr<RDReportDocument> reopened = savedAndReopened(*document);
    ASSERT_TRUE(reopened);
    const RDCrossTabObject* reread = firstReportFooterGrid(*reopened);
    ASSERT_TRUE(reread);
    EXPECT_EQ(describeCrossTab(*reread), describeCrossTab(*grid));
    // describeCrossTab leaves alignments out, so one of them is checked by hand on the saved copy.
    EXPECT_EQ(alignmentOf(reread->findCellFor(0, 1)->getFieldObject(0)), HorizontalAlignment::right);
}

TEST_F(LegacyReportFile, CellsOfAnOldCrossTabOfAnotherKindAreRefused)
{
    using namespace legacyField;
    using namespace legacyLayout;
    LegacyReport report = fiveSections();
    // 0x1038 is next to the 0x1037 that the test above accepts, which shows that the tag of a
    // cell's object is checked and not just skipped.
    CellCrossTab old{.details = {.kind = details}, .cells = {{CellCrossTab::Cell{FieldObject{}, 0x1038}}}};
    old.cells[0][0].object->reference = databaseField("Orders.Amount");
    report.sections[2] = {.replacement = old.records()};
    writeFileBytes(path, report.records().bytes());
    EXPECT_EQ(loadLegacyReportFile(*RDReportDocument::create(), path, false), FileError::invalidTlvRecord);
}

TEST_F(LegacyReportFile, AHorizontalLineStaysAboveTheBottomOfItsSection)
{
    using namespace legacyLayout;
    LegacyReport report = fiveSections();
    // The small font lets the line keep the height of 100 that it is given. The test asserts that
    // height first, as the expected position means nothing with another one.
    report.sections[2].lines = {line({textRun(0, "a", font("Arial", 4))}, {}, 100, 80)};
    report.lines = {lineObject({.section = 2, .line = 0, .x = 0, .offset = 32767},
                               {.section = 2, .line = 0, .x = 900, .offset = 32767}, 5)};
    writeFileBytes(path, report.records().bytes());
    const RefPtr<RDReportDocument> document = RDReportDocument::create();
    ASSERT_OK(loadLegacyReportFile(*document, path, false));
    const RDSection& details = sectionOf(document->getReportDefinition()->getDetailArea(), true);
    ASSERT_EQ(details.getHeight(), 100);
    const auto* line = dynamic_cast<const RDLineObject*>(details.getObjectAt(1));
    ASSERT_TRUE(line);
    // Both ends asked for the bottom of the text line, which is also the bottom of the section at
    // 100. The line is placed at 80, where it still lies within the section.
    EXPECT_EQ(line->getPosition().y, 80);
}

TEST_F(LegacyReportFile, LayoutRecordsThatNameNothingTheyMayAreRefused)
{
    using namespace legacyLayout;
    const std::pair<const char*, std::function<void(LegacyReport&)>> cases[] = {
        {"a group header among the top-level sections",
         [](LegacyReport& report) { report.sections[2].kind = groupHeader; }},
        {"a section of no kind", [](LegacyReport& report) { report.sections[2].kind = 4500; }},
        {"a line record of 6 bytes",
         [](LegacyReport& report) {
             // Three words make the 6 bytes; the record is cut within its fields and has nothing
             // behind it.
             report.sections[2].lines = {TaggedRecords().add(0x1003, Bytes().word(0).word(0).word(0))};
         }},
        {"a colour of 3 bytes",
         [](LegacyReport& report) {
             TaggedRecords run;
             // The header, the font and the text of the run are as they should be. The colour
             // between them has a word and a byte, 3 bytes in all.
             run.add(0x1004, Bytes().word(0)).add(0x100A, font()).add(0x102A, Bytes().word(0).byte(0));
             report.sections[2].lines = {line({run.add(0x1005, Bytes().byte('x'))})};
         }},
        {"a text run header of 1 byte",
         [](LegacyReport& report) {
             TaggedRecords run;
             report.sections[2].lines = {line({run.add(0x1004, Bytes().byte(0)).add(0x100A, font())})};
         }},
        {"a line on a line that the section does not have",
         [](LegacyReport& report) {
             report.sections[2].lines = {line({textRun(0, "a")})};
             report.lines = {lineObject({.section = 2, .line = 1}, {.section = 2, .line = 1, .x = 10})};
         }},
        {"a line in a section with no lines",
         [](LegacyReport& report) { report.lines = {lineObject({.section = 3}, {.section = 3, .x = 10})}; }},
        {"a box in no section",
         [](LegacyReport& report) { report.boxes = {box({.section = 9}, {.section = 9, .x = 10})}; }},
        {"a group's footer record before its header",
         [](LegacyReport& report) {
             // The group is counted and has its record, but a footer stands where its header must
             // come first.
             report.groupCount = 1;
             report.groups = {group(legacyField::databaseField("Orders.Region"), 0, {.kind = groupFooter})};
         }},
    };
    for (const auto& [what, change] : cases) {
        SCOPED_TRACE(what);
        LegacyReport report = fiveSections();
        change(report);
        EXPECT_EQ(openFlatFile(report.records()), FileError::invalidTlvRecord);
    }

    // A field object hands on what its reference gives: a summary in no place is not supported.
    LegacyReport report = fiveSections();
    report.sections[2].lines = {
        line({}, {{.reference = legacyField::summaryField(0, 10, legacyField::databaseField("Orders.Amount"))}})};
    // The same summary in a sort is refused as a damaged record, as an earlier test shows. From a
    // field object the status of the reference comes through unchanged, so the code here differs
    // on purpose.
    EXPECT_EQ(openFlatFile(report.records()), Status::notSupported);
}

TEST_F(LegacyReportFile, AGroupRecordGivesItsFieldSpecifiedGroupsAndSelection)
{
    using namespace legacyField;
    using namespace legacyLayout;
    LegacyReport report = fiveSections();
    report.groupCount = 1;
    // The records are put together by hand because group() covers neither named groups nor a
    // selection. The order counts: the group record, its field, the named groups, the name for the
    // others, the lists of fields and last the two sections.
    TaggedRecords specified;
    // Condition 0, specified order, two named groups, the first five kept and the others dropped.
    specified.add(0x1012, Bytes().zeros(4).word(0).word(3).word(2).word(0).word(5).word(1))
        .append(databaseField("Orders.Region"))
        .add(0x103D, Bytes().text("North").text("{Orders.Region} = 'N'"))
        .add(0x103D, Bytes().text("South").text("{Orders.Region} = 'S'"))
        .add(0x103E, Bytes().text("Rest"))
        .add(0x103F, Bytes())
        .append(groupNameField(0))
        .append(formulaField("Made by the group"))
        .append(Section{.kind = groupHeader}.records())
        .append(Section{.kind = groupFooter}.records());
    report.groups = {specified};
    writeFileBytes(path, report.records().bytes());
    RefPtr<RDReportDocument> document = RDReportDocument::create();
    ASSERT_OK(loadLegacyReportFile(*document, path, false));
    const RDGroupOptions& options = document->getReportDefinition()->getGroupAreaPair(0)->getGroupOptions();
    // The condition must be the field that the manager holds, found by pointer.
    EXPECT_EQ(options.getConditionField(),
              document->getReportDefinition()->getFieldManager()->findDatabaseFieldByName(L"Orders.Region"));
    EXPECT_EQ(options.getSortDirection(), SortDirection::specified);
    ASSERT_TRUE(options.getSpecifiedGroups());
    ASSERT_EQ(options.getSpecifiedGroups()->ranges.size(), 2u);
    EXPECT_EQ(options.getSpecifiedGroups()->ranges[1].groupName, L"South");
    EXPECT_EQ(options.getSpecifiedGroups()->ranges[1].conditionText, L"{Orders.Region} = 'S'");
    EXPECT_EQ(options.getOthersName(), L"Rest");
    EXPECT_EQ(options.getTopN(), 5);
    // Of the six words after the first four bytes, the last two are the number of groups to keep,
    // 5, and whether to drop the others, 1.
    EXPECT_TRUE(options.getDiscardOthers());
    // The formula has no definition; being named in the group's list is enough to make it.
    EXPECT_TRUE(document->getReportDefinition()->getFieldManager()->findFormulaField(L"Made by the group"));

    // A file of version 3.x sorts a boolean group as the records come, and has no report header. Its group record of
    // 8 bytes has no selection.
    LegacyReport older = ordersReport();
    // The major version alone is changed. It decides how direction 0 is read for a boolean field,
    // which is why the order expected below is the original one and not an ascending one.
    older.major = 3;
    older.database.tables.back().fields.push_back({"Paid", 8, 2});
    for (const std::uint16_t kind : {pageHeader, details, grandTotals, pageFooter})
        older.sections.push_back({.kind = kind});
    older.sectionCount = 4;
    older.groupCount = 1;
    TaggedRecords paid;
    // Four bytes and two words make the 8 bytes of the shorter edition. The words for named groups
    // and selection are not there and must read as none, not as data of the next record.
    older.groups = {paid.add(0x1012, Bytes().zeros(4).word(0).word(0))
                        .append(databaseField("Orders.Paid"))
                        .append(Section{.kind = groupHeader}.records())
                        .append(Section{.kind = groupFooter}.records())};
    writeFileBytes(path, older.records().bytes());
    document = RDReportDocument::create();
    ASSERT_OK(loadLegacyReportFile(*document, path, false));
    const RDReportDefinition& definition = *document->getReportDefinition();
    const RDGroupOptions& paidOptions = definition.getGroupAreaPair(0)->getGroupOptions();
    EXPECT_EQ(paidOptions.getSortDirection(), SortDirection::original);
    EXPECT_EQ(paidOptions.getTopN(), 0);
    // The conversion still makes a report header and footer, as the current document has both.
    // With nothing to show in them, they are hidden so that they take no space on the page.
    EXPECT_FALSE(sectionOf(definition.getReportAreaPair(), true).getSectionOptions().visible);
    EXPECT_FALSE(sectionOf(definition.getReportAreaPair(), false).getSectionOptions().visible) << "it holds nothing";
    EXPECT_TRUE(sectionOf(definition.getDetailArea(), true).getSectionOptions().visible);
}

TEST_F(LegacyReportFile, TheSummaryAfterTheGrandTotalsIsASecondReportFooterSection)
{
    using namespace legacyLayout;
    // The texts are set by index, 3 for the grand totals and 5 for the summary, while the drawings
    // use the section numbers 7 and 9. Both ways must lead to the same two sections.
    LegacyReport report = sixSectionsTwoGroups();
    report.sections[3].lines = {line({textRun(0, "Grand total")})};
    report.sections[5].lines = {line({textRun(0, "Summary")})};
    // 7 the grand totals, 9 the summary.
    report.lines = {lineObject({.section = 9, .x = 10}, {.section = 9, .x = 500}),
                    lineObject({.section = 7, .x = 10}, {.section = 7, .x = 500})};
    writeFileBytes(path, report.records().bytes());
    const RefPtr<RDReportDocument> document = RDReportDocument::create();
    ASSERT_OK(loadLegacyReportFile(*document, path, false));
    const RDArea& footer = *document->getReportDefinition()->getReportAreaPair()->getFooterArea();
    ASSERT_EQ(footer.getSectionCount(), 2u);
    for (const auto& [index, text] : {std::pair{0u, L"Grand total"}, {1u, L"Summary"}}) {
        const RDSection& section = *footer.getSection(index);
        // The text and the line that was drawn into the section. The drawings were given in the
        // opposite order, the summary's first, so a loader that went by order and not by number
        // would fail on the captions or the lines.
        ASSERT_EQ(section.getObjectCount(), 2u);
        const auto* shown = dynamic_cast<const RDTextObject*>(section.getObjectAt(0));
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->getText(false), text);
        EXPECT_TRUE(dynamic_cast<const RDLineObject*>(section.getObjectAt(1)));
    }
}

TEST_F(LegacyReportFile, SavedRecordsThatTheHeaderPromisesMustFollowAndExpandUnlessDiscarded)
{
    LegacyReport report = fiveSections();
    // The header now promises records, but none are written behind the report.
    report.hasSavedData = true;
    writeFileBytes(path, report.records().bytes());
    const RefPtr<RDReportDocument> document = RDReportDocument::create();
    // With the records wanted, running into the end of the file is an error. The next line loads
    // the same file with the records discarded, and then the empty end does not matter.
    EXPECT_EQ(loadLegacyReportFile(*document, path, false), FileError::endOfFile);
    EXPECT_OK(loadLegacyReportFile(*document, path, true));
    // Having dropped the records, the document must not claim to have data to save.
    EXPECT_FALSE(document->getSaveDataWithReport());

    // Packed records that do not expand.
    report.trailing.add(0x102E, Bytes().word(0xFFFF).word(0x1234).word(7));
    writeFileBytes(path, report.records().bytes());
    // A failed expansion has its own status, unlike the absent records above. Discarding avoids it
    // too, since the packed bytes are then not expanded.
    EXPECT_EQ(loadLegacyReportFile(*document, path, false), Status::noSystemResources);
    EXPECT_OK(loadLegacyReportFile(*document, path, true));
}

TEST_F(LegacyReportFile, TheTrailingRecordsGiveTheKindLayoutAndOrderTheGroupSorts)
{
    using namespace legacyField;
    LegacyReport report = sixSectionsTwoGroups();
    const TaggedRecords amount = databaseField("Orders.Amount");
    // Numbers: 2 and 3 the group headers, 7 the grand totals.
    report.groupSorts = {sortField(0, summaryField(0, 3, amount)), sortField(0, summaryField(0, 7, amount)),
                         sortField(1, summaryField(0, 2, amount))};
    // The words are the width, the height and the two gaps of a label, and last the kind of
    // report. A height of 14 lies just below the least that counts, 15, and is read as none.
    report.trailing.add(0x1023, Bytes().word(2880).word(14).word(100).word(200).word(1));
    report.trailing.add(0x1027, Bytes().text("Avery 5160").text("Address"));
    report.trailing.append(formulaField("Made by the list")).append(reference(0x1018, Bytes()));
    report.trailing.append(formulaField("Second list"));
    // The counts tell how many of the references that follow belong to which list. The second
    // entry of the first list is a bare name without data; it still has to be counted, or "Second
    // list" would be read from the wrong place.
    report.firstTrailingCount = 2;
    report.secondTrailingCount = 1;
    writeFileBytes(path, report.records().bytes());
    const RefPtr<RDReportDocument> document = RDReportDocument::create();
    ASSERT_OK(loadLegacyReportFile(*document, path, false));
    const RDReportDefinition& definition = *document->getReportDefinition();

    const ReportSettings& settings = definition.settings();
    EXPECT_EQ(settings.reportKind, ReportKind::mailingLabel);
    EXPECT_EQ(settings.kindLayout.detailWidth, 2880);
    EXPECT_EQ(settings.kindLayout.detailHeight, 0) << "below 15";
    EXPECT_EQ(settings.kindLayout.horizontalGap, 100);
    EXPECT_EQ(settings.kindLayout.verticalGap, 200);
    EXPECT_EQ(settings.kindLayout.labelName, L"Avery 5160");
    EXPECT_EQ(settings.kindLayout.labelDescription, L"Address");
    EXPECT_TRUE(definition.getFieldManager()->findFormulaField(L"Second list"));

    // The outer group's sort first; the grand total's ranks no group and goes.
    ASSERT_EQ(definition.groupSortFields().size(), 2u);
    for (std::size_t index = 0; index < 2; ++index) {
        const auto* summary =
            dynamic_cast<const RDSummaryFieldDefinition*>(definition.getGroupSortField(index)->getField());
        ASSERT_TRUE(summary);
        // The inner group's sort, on section 3, came first in the file and the outer one's, on
        // section 2, last. They are put in the order of the groups, so the descending direction of
        // the last is found at index 0.
        EXPECT_EQ(summary->getKey().areaPair, definition.getGroupAreaPair(index));
    }
    EXPECT_EQ(definition.getGroupSortField(0)->getDirection(), SortDirection::descending);
}

TEST_F(LegacyReportFile, TheEndOfTheLoadDropsTheFormattingFormulasThatNothingUsesAsACurrentFilesDoes)
{
    using namespace legacyField;
    LegacyReport report = fiveSections();
    // Neither formula is used: the trailing list that names them drops what it gives.
    report.formulas = {{.name = "Shade", .text = "1", .kind = 6}, {.name = "Named", .text = "2"}};
    // The list names three formulas: one for formatting, one ordinary, and one with no definition
    // at all. Being named here must not count as a use, or the first would be kept.
    report.trailing.append(formulaField("Shade")).append(formulaField("Named")).append(formulaField("Made here"));
    report.firstTrailingCount = 3;
    writeFileBytes(path, report.records().bytes());
    const RefPtr<RDReportDocument> document = RDReportDocument::create();
    ASSERT_OK(document->openDocument(path)) << errorChainText();
    const auto expectTheFormulasOf = [](const RDReportDocument& opened) {
        const RDFieldManager& fields = *opened.getReportDefinition()->getFieldManager();
        // Kind 6 makes "Shade" a formatting formula, which goes when nothing uses it. The other
        // two are ordinary formulas and stay although they are not used either.
        EXPECT_FALSE(fields.findFormulaField(L"Shade"));
        EXPECT_TRUE(fields.findFormulaField(L"Named"));
        EXPECT_TRUE(fields.findFormulaField(L"Made here"));
    };
    expectTheFormulasOf(*document);
    // Dropping a formula is part of the load and not a change by the user, so the document must
    // not ask to be saved.
    EXPECT_FALSE(document->isModified());

    // A current file keeps the same.
    const RefPtr<RDReportDocument> reopened = savedAndReopened(*document);
    ASSERT_TRUE(reopened) << errorChainText();
    expectTheFormulasOf(*reopened);
}

TEST_F(LegacyReportFile, TheEvaluationFlagsOfAFormulaSayWhetherTheSavedRecordsHoldItsValue)
{
    using namespace legacyField;
    // The three flags as they stand in the formula's record, with the evaluation time they should
    // lead to.
    struct Case
    {
        std::uint16_t readsRecords;
        std::uint16_t usesSummaries;
        std::uint16_t usesRunningTotals;
        EvaluationTime time;
    };
    // No flag means before reading, the records flag alone while reading. A summary or a running
    // total puts the formula off until printing, whatever the first flag says, as the last two
    // rows show.
    for (const Case& each : {
             Case{0, 0, 0, EvaluationTime::beforeReadingRecords},
             Case{1, 0, 0, EvaluationTime::whileReadingRecords},
             Case{1, 1, 0, EvaluationTime::whilePrintingRecords},
             Case{0, 0, 1, EvaluationTime::whilePrintingRecords},
         }) {
        SCOPED_TRACE(testing::Message() << each.readsRecords << each.usesSummaries << each.usesRunningTotals);
        LegacyReport report = fiveSections();
        report.formulas = {{.name = "Share",
                            .text = "1",
                            .readsRecords = each.readsRecords,
                            .usesSummaries = each.usesSummaries,
                            .usesRunningTotals = each.usesRunningTotals}};
        // A small set of saved records, so that the reader makes the object that holds the slots
        // of the formulas.
        report.saved = LegacySavedRecords{.headerLength = 4, .recordSize = 8};
        report.saved->records.zeros(4);
        // The trailing list names the formula, which makes it a candidate for a slot in the saved
        // records. Whether it gets one is decided by its evaluation time.
        report.trailing.append(formulaField("Share"));
        report.firstTrailingCount = 1;

        // Read, but not yet compiled.
        const RefPtr<RDReportDocument> document = RDReportDocument::create();
        // The reader is used here without the loader around it, so the document has to be made
        // ready by hand. This stops short of the end of the load, where compiling could give the
        // formula another time from its text.
        document->startOver();
        const TLVRecordBuffer buffer(report.records().bytes());
        MemoryTLVFile file(buffer);
        RDLegacyReportReader reader(*document, nullptr);
        ASSERT_OK(reader.read(file, 0, false)) << errorChainText();
        const RDFormulaFieldDefinition* share =
            document->getReportDefinition()->getFieldManager()->findFormulaField(L"Share");
        ASSERT_TRUE(share);
        EXPECT_EQ(share->getEvaluationTime(), each.time);
        // The saved records change hands here: the reader gives them up, and the test owns them
        // from now on.
        const std::unique_ptr<DSLegacySavedRecords> records = reader.takeSavedRecords();
        ASSERT_TRUE(records);
        // A value that is worked out while printing cannot have been saved with the records, so
        // the formula must have no slot. In the two earlier times it must have one, or its stored
        // values would be taken for something else.
        EXPECT_EQ(records->formulaSlots().find(share) != nullptr, each.time != EvaluationTime::whilePrintingRecords);
    }
}

TEST_F(LegacyReportFile, AReloadReadsATaggedFileWhereItIsAndCopiesAnyOtherIntoTheDocumentsStorage)
{
    LegacyReport report = fiveSections();
    report.formulas = {{.name = "Named", .text = "2"}};
    report.trailing.append(legacyField::formulaField("Named"));
    report.firstTrailingCount = 1;
    writeFileBytes(path, report.records().bytes());
    const auto hasTheReport = [](const RDReportDocument& document) {
        // A document without a definition counts as not having the report. The && keeps the field
        // manager from being asked for in that case.
        return document.getReportDefinition() &&
               document.getReportDefinition()->getFieldManager()->findFormulaField(L"Named") != nullptr;
    };

    const RefPtr<RDReportDocument> document = RDReportDocument::create();
    ASSERT_OK(document->newDocument());
    // The premise of the first part: the document has no storage of its own, and the reload of a
    // flat tagged file works all the same.
    ASSERT_FALSE(document->getRootStorage());
    ASSERT_OK(document->reloadFromFile(path)) << errorChainText();
    EXPECT_TRUE(hasTheReport(*document));
    EXPECT_EQ(document->getFileVersion(), (FileVersion{4, 1, 0}));
    // The content came from another file than the document's own, so it counts as changed until it
    // is saved.
    EXPECT_TRUE(document->isModified());

    // A current file needs a storage of the document's to be copied into.
    const std::wstring current = folder.file(L"current.rpt");
    // Saved as a copy to get a file in the current form with the same formula in it, so that
    // hasTheReport serves for both halves of the test.
    ASSERT_OK(document->saveDocument(current, SaveKind::copy));
    const RefPtr<RDReportDocument> stored = RDReportDocument::create();
    ASSERT_OK(stored->newDocument());
    EXPECT_EQ(stored->reloadFromFile(current), Status::notSupported);
    // Clears the expected error, so that a message printed by a later check shows just what went
    // wrong there.
    clearCurrentError();
    ComPtr<IStorage> memory;
    ASSERT_OK(createMemoryStorage(memory));
    // With a storage given to the document, the same reload that was refused above has a place to
    // copy the file to and succeeds.
    ASSERT_OK(stored->initNewInStorage(*memory));
    ASSERT_OK(stored->reloadFromFile(current)) << errorChainText();
    EXPECT_TRUE(hasTheReport(*stored));
    EXPECT_TRUE(stored->isModified());
    ComPtr<IStream> contents;
    // The stream is looked for in the memory storage itself. Finding it shows that the reload
    // copied the file there and did not just read it where it was.
    EXPECT_OK(openStream(*memory, L"Contents", contents));
}

} // namespace
} // namespace zentyr
