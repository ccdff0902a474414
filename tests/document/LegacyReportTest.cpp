#include "document/DocumentMessages.h"
#include "database/DBDatabaseDefinition.h"
#include "document/RDReportDocument.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "model/RDReportDefinition.h"
#include "document/legacy/LegacyPrinterRecords.h"
#include "document/legacy/LegacyReportFiles.h"
#include "document/legacy/LegacyReportHeader.h"
#include "pages/printers/PageMargins.h"
#include "pages/printers/Printer.h"
#include "support/errors/ErrorChain.h"
#include "support/errors/ErrorMessages.h"
#include "support/files/CSOleStreamFile.h"
#include "support/files/Storage.h"
#include "support/streams/TLVFileKinds.h"
#include "tests/harness/LegacyReportRecords.h"
#include "tests/harness/ScriptedUser.h"
#include "tests/harness/StatusChecks.h"
#include "tests/harness/TempFolder.h"

#include <gmock/gmock.h>

namespace zentyr {
namespace {

using namespace test;
using testing::HasSubstr;

/// The part of the loading that ends a read past the database block and the page setup, until it is built.
constexpr std::wstring_view objectsConversion = L"converting the fields, sections and objects";

class LegacyReportFile : public testing::Test
{
protected:
    Status readHeader(const TaggedRecords& records, LegacyReportHeader& header)
    {
        const TLVRecordBuffer buffer(records.bytes());
        MemoryTLVFile file(buffer);
        return readLegacyReportHeader(file, header);
    }

    Status openFlatFile(const TaggedRecords& records)
    {
        writeFileBytes(path, records.bytes());
        return RDReportDocument::create()->openDocument(path);
    }

    /// A compound file whose stream "CONTENTS" holds the records, or none with no records.
    ComPtr<IStorage> compoundFile(const TaggedRecords* records, const wchar_t* name = L"old.rpt")
    {
        ComPtr<IStorage> storage;
        EXPECT_OK(createCompoundFile(folder.file(name), storage));
        if (records) {
            CSOleStreamFile file;
            EXPECT_OK(file.createStream(*storage, legacyContentsStreamName));
            EXPECT_OK(file.write(records->bytes().data(), records->bytes().size()));
            EXPECT_OK(file.close());
        }
        return storage;
    }

    static void expectPageSetupRead(Status status)
    {
        EXPECT_EQ(status, Status::notImplemented);
        ASSERT_TRUE(getCurrentError());
        EXPECT_THAT(getCurrentError()->getDeepestMessage(), HasSubstr(std::wstring(objectsConversion)));
    }

    ScriptedUser user;
    TempFolder folder;
    const std::wstring path = folder.file(L"old.rpt");
};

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
        report.headerLength = length;
        Bytes bytes = report.header();
        // The fields past the shortest edition are written, so that a short record must lose them.
        if (length >= 22)
            bytes.putWord(18, 3);
        if (length >= 55)
            bytes.putWord(26, 0).putWord(28, 7);
        LegacyReportHeader header;
        ASSERT_EQ(readHeader(TaggedRecords().add(legacyTag::header, bytes), header), expected);
        if (expected != Status::ok)
            continue;
        EXPECT_EQ(header.version, (FileVersion{4, 1, 0}));
        EXPECT_EQ(header.sectionCount, 5);
        EXPECT_EQ(header.groupCount, 2);
        EXPECT_EQ(header.lineCount, length >= 22 ? 3 : 0);
        EXPECT_EQ(header.savedDataMarkerA, length >= 55 ? 0 : 1);
        EXPECT_EQ(header.savedDataMarkerB, length >= 55 ? 7 : 0);
        EXPECT_FALSE(header.hasSavedData());
    }
}

TEST_F(LegacyReportFile, VersionsFrom0Point8To10Point2AreRead)
{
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
        EXPECT_EQ(readHeader(report.records(), header), expected);
        // The whole file gives the same answer; a version that is read goes on past the database block.
        if (expected == Status::ok)
            expectPageSetupRead(openFlatFile(report.records()));
        else
            EXPECT_EQ(openFlatFile(report.records()), expected);
    }
}

TEST_F(LegacyReportFile, TheTitleCommentsAndSelectionFormulasPrecedeTheDatabaseBlock)
{
    LegacyReport report;
    report.title = "Sales";
    report.comments = "By region";
    report.recordSelection = "{Orders.Amount} > 100";
    expectPageSetupRead(openFlatFile(report.records()));

    // Without its group selection formula the database block stands where a formula must.
    TaggedRecords noGroupSelection;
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
    report.groupCount = 2;
    report.recordSelection = "{Orders.Amount} > 100";
    report.groupSelection = "Sum ({Orders.Amount}) > 1000";
    legacyDatabase::connection(report.database, 0, "pdsodbc.dll", "ODBC - Sales", "Sales");
    report.database.add(0x2020, legacyDatabase::Table{.alias = "Orders", .location = "dbo.Orders"}.record());
    report.database.add(0x2022, legacyDatabase::field(6, 8, "Amount"));
    writeFileBytes(path, report.records().bytes());

    const RefPtr<RDReportDocument> document = RDReportDocument::create();
    expectPageSetupRead(loadLegacyReportFile(*document, path, false));
    const RDReportDefinition& definition = *document->getReportDefinition();
    EXPECT_EQ(document->getFileVersion(), (FileVersion{3, 2, 0}));
    EXPECT_EQ(definition.getGroupCount(), 2);
    EXPECT_EQ(definition.getRecordSelection()->getText(), L"{Orders.Amount} > 100");
    EXPECT_EQ(definition.getGroupSelection()->getText(), L"Sum ({Orders.Amount}) > 1000");
    ASSERT_EQ(definition.getDatabaseDefinition()->getTableCount(), 1u);
    EXPECT_EQ(definition.getDatabaseDefinition()->getTables()[0].getName(), L"Orders");
}

TEST_F(LegacyReportFile, FlatAndCompoundFilesAreToldApart)
{
    const TaggedRecords records = LegacyReport().records();
    TaggedRecords otherFirst;
    otherFirst.add(legacyTag::title, Bytes().text("x")).append(records);
    TaggedRecords damagedHeader;
    damagedHeader.addRaw(legacyTag::header, 65521, {});

    const RefPtr<RDReportDocument> document = RDReportDocument::create();
    writeFileBytes(path, records.bytes());
    expectPageSetupRead(loadLegacyReportFile(*document, path, false));
    // A flat file can be nothing else, so its damage is that of its records.
    writeFileBytes(path, damagedHeader.bytes());
    EXPECT_EQ(loadLegacyReportFile(*document, path, false), FileError::invalidTlvRecord);
    EXPECT_EQ(openFlatFile(damagedHeader), FileError::invalidTlvRecord);

    // A compound file may be of another form.
    const auto loadCompoundFile = [&](const TaggedRecords* contents) {
        compoundFile(contents); // Written and let go.
        return loadLegacyReportFile(*document, path, false);
    };
    EXPECT_EQ(loadCompoundFile(&otherFirst), FileError::notAnOldReport);
    EXPECT_EQ(loadCompoundFile(nullptr), FileError::invalidFile);
    expectPageSetupRead(loadCompoundFile(&records));

    const ComPtr<IStorage> storage = compoundFile(nullptr, L"empty.rpt");
    EXPECT_EQ(loadLegacyReportFromStorage(*document, *storage, false), FileError::invalidFile);
    const ComPtr<IStorage> withRecords = compoundFile(&records, L"records.rpt");
    expectPageSetupRead(loadLegacyReportFromStorage(*document, *withRecords, false));
}

TEST_F(LegacyReportFile, PrinterSettingsCarryTheFieldsOfTheirMaskAndNoDriverBytes)
{
    const DevMode settings = convertLegacyDevMode(LegacyReport::printerSettingsRecord().bytes());
    EXPECT_EQ(settings->dmSize, 212);
    EXPECT_EQ(settings->dmDriverExtra, 0);
    EXPECT_STREQ(settings->dmDeviceName, L"Test Page");
    EXPECT_EQ(settings->dmSpecVersion, 0x401);
    EXPECT_EQ(settings->dmDriverVersion, 0x600);
    EXPECT_EQ(settings->dmFields, DWORD{DM_ORIENTATION | DM_COPIES | DM_FORMNAME});
    EXPECT_EQ(settings->dmOrientation, 2);
    EXPECT_EQ(settings->dmCopies, 3);
    EXPECT_EQ(settings->dmPaperSize, 0) << "not in the mask";
    EXPECT_STREQ(settings->dmFormName, L"Legal");

    const PrinterNames names = readLegacyPrinterNames(LegacyReport::printerNamesRecord().bytes());
    EXPECT_EQ(names, (PrinterNames{L"winspool", L"Test Page", L"FILE:"}));
    Bytes outside;
    outside.word(8).word(200).word(17).word(0).text("winspool");
    EXPECT_EQ(readLegacyPrinterNames(outside.bytes()), (PrinterNames{L"winspool", L"", L""}));
}

TEST_F(LegacyReportFile, ThePageSetupRecordsAreOptionalButNamesNeedTheirSettings)
{
    const auto readSetup = [](const TaggedRecords& records, std::unique_ptr<Printer>& printer, PageMargins& margins) {
        const TLVRecordBuffer buffer(records.bytes());
        MemoryTLVFile file(buffer);
        RETURN_IF_ERROR(readLegacyPrinter(file, printer));
        return readLegacyMargins(file, margins);
    };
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

    ASSERT_OK(readSetup(end, printer, margins));
    EXPECT_NE(printer, nullptr) << "the default printer";
    EXPECT_EQ(margins, PageMargins{});

    EXPECT_EQ(readSetup(TaggedRecords().add(legacyTag::printerNames, LegacyReport::printerNamesRecord()).append(end),
                        printer, margins),
              FileError::invalidTlvRecord);
    // Margins of fewer than four values are damaged.
    EXPECT_EQ(readSetup(TaggedRecords().add(legacyTag::pageMargins, Bytes().word(1)), printer, margins),
              FileError::invalidTlvRecord);
}

} // namespace
} // namespace zentyr
