#include "support/files/CSMemFile.h"
#include "document/ArchiveContents.h"
#include "document/DocumentMessages.h"
#include "document/RDReportDocument.h"
#include "fields/RDFieldManager.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "fields/kinds/RDGroupNameFieldDefinition.h"
#include "fields/kinds/RDPromptingVarFieldDefinition.h"
#include "fields/kinds/RDSummaryFieldDefinition.h"
#include "model/RDReportDefinition.h"
#include "model/definition/GridObjects.h"
#include "model/areas/RDArea.h"
#include "model/areas/RDAreaPair.h"
#include "model/areas/RDSection.h"
#include "model/objects/RDBoxObject.h"
#include "model/objects/RDLineObject.h"
#include "model/objects/field/RDFieldObject.h"
#include "model/crosstab/RDCrossTabObject.h"
#include "model/grid/RDGridGroupCondition.h"
#include "model/objects/picture/RDBlobFieldObject.h"
#include "model/objects/picture/RDOleObject.h"
#include "model/objects/text/RDParagraphList.h"
#include "model/grid/RDGridObject.h"
#include "model/grid/RDGridObjectDefinition.h"
#include "model/grid/RDGridRow.h"
#include "model/objects/text/RDTextObject.h"
#include "formats/object/RDAdornmentType.h"
#include "formats/object/RDFontColour.h"
#include "formats/object/RDReportObjectFormat.h"
#include "pages/fonts/FontManager.h"
#include "pages/fonts/LogicalFont.h"
#include "model/NewObjectOptions.h"
#include "pages/text/RDParagraph.h"
#include "pages/text/RDParagraphElement.h"
#include "support/errors/ErrorChain.h"
#include "support/files/Storage.h"
#include "support/system/Utf8.h"
#include "document/ReportSavedData.h"
#include "support/errors/ErrorMessages.h"
#include "support/streams/StreamMessages.h"
#include "tests/harness/ArchiveReportFile.h"
#include "tests/harness/GuardPages.h"
#include "tests/harness/LegacyReportRecords.h"
#include "tests/harness/ScriptedUser.h"
#include "tests/harness/StaticOleObject.h"
#include "tests/harness/StatusChecks.h"
#include "tests/harness/TempFolder.h"
#include "tests/harness/TestReport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace zentyr::test {
namespace {

class ArchiveReportFile : public testing::Test
{
protected:
    Status open(const ArchiveReport& file, OpenMode mode = OpenMode::readWrite,
                const std::vector<std::wstring>& streams = {})
    {
        document = nullptr; // It holds the file that it opened.
        EXPECT_OK(file.write(path, streams));
        document = RDReportDocument::create();
        return document->openDocument(path, mode);
    }

    /// Opens the file with only the first `length` bytes of its contents `whole`. A file that cannot be written is a
    /// failure, and answers as if it opened.
    Status openShortened(const ArchiveReport& file, const std::vector<std::uint8_t>& whole, std::size_t length)
    {
        ComPtr<IStorage> storage;
        const auto end = whole.begin() + static_cast<std::ptrdiff_t>(length);
        const bool written = succeeded(file.write(path)) &&
                             succeeded(openCompoundFile(path, storage, StorageMode::readWrite)) &&
                             succeeded(ArchiveReport::writeStream(*storage, L"Contents", {whole.begin(), end})) &&
                             storage->Commit(STGC_DEFAULT) == S_OK;
        storage.reset();
        if (!written) {
            ADD_FAILURE() << "The shortened file is not written: " << errorChainText();
            return Status::ok;
        }
        return RDReportDocument::create()->openDocument(path);
    }

    /// The document saved as a current file and opened again; null on a failure, which is reported.
    RefPtr<RDReportDocument> saveAndReopen()
    {
        const std::wstring current = folder.file(L"current.rpt");
        EXPECT_OK(document->saveDocument(current, SaveKind::copy));
        RefPtr<RDReportDocument> reopened = RDReportDocument::create();
        const Status status = reopened->openDocument(current);
        EXPECT_OK(status);
        return succeeded(status) ? reopened : nullptr;
    }

    /// The one object of the report's first details section, of class T; null when it has another number or class.
    template <typename T>
    static const T* onlyDetailObject(const RDReportDocument& report)
    {
        const RDSection& detail = *report.getReportDefinition()->areaPairs()[1]->getHeaderArea()->sections().front();
        return detail.objects().size() == 1 ? dynamic_cast<const T*>(detail.objects().front().get()) : nullptr;
    }

    bool hasStream(const wchar_t* name) const
    {
        ComPtr<IStream> stream;
        return SUCCEEDED(
            document->getRootStorage()->OpenStream(name, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, stream.put()));
    }

    ScriptedUser user;
    TempFolder folder;
    const std::wstring path = folder.file(L"old.rpt");
    RefPtr<RDReportDocument> document;
};

constexpr std::uint32_t bold = 0x1, italic = 0x2, underline = 0x4;

/// The font and colour read are those that the file gives.
void expectFont(const RDFontColour& read, const ArchiveFont& file, const std::string& what)
{
    EXPECT_EQ(read.colour, file.colour) << what;
    ASSERT_NE(read.getFont(), nullptr) << what;
    const CSCharFormat format = read.getFont()->getCharFormat();
    EXPECT_EQ(format.faceName, file.face) << what;
    EXPECT_EQ(format.size, static_cast<std::int32_t>(file.size)) << what;
    EXPECT_EQ(format.weight, file.effects & bold ? FW_BOLD : FW_NORMAL) << what;
    EXPECT_EQ(format.effects & (italic | underline), file.effects & (italic | underline)) << what;
}

TEST_F(ArchiveReportFile, VersionsUpTo5Point1OpenAsVersion5Point0)
{
    struct Case
    {
        std::uint16_t schema, major, minor;
        Status expected;
    };
    const Case cases[] = {
        {0x500, 5, 0, Status::ok},
        {0x501, 5, 1, Status::ok},
        {0x502, 5, 1, Status::ok}, // with the word after the kind
        {0x502, 4, 9, Status::ok},
        {0x500, 5, 2, DocumentError::invalidVersion},
        {0x501, 6, 0, DocumentError::invalidVersion},
        {0x503, 5, 0, DocumentError::invalidSchema},
        {0x4FF, 5, 0, DocumentError::invalidSchema},
    };
    for (const Case& test : cases) {
        ArchiveReport file;
        file.schema = test.schema;
        file.major = test.major;
        file.minor = test.minor;
        file.name = L"Sales";
        file.kind = 3;
        EXPECT_EQ(open(file), test.expected) << std::hex << test.schema << ' ' << test.major << '.' << test.minor;
        if (test.expected != Status::ok)
            continue;
        EXPECT_EQ(document->getFileVersion(), (FileVersion{5, 0, 0}));
        EXPECT_EQ(document->getReportName(), L"Sales");
        EXPECT_EQ(document->identity().kind, 3);
        const RDReportDefinition& report = *document->getReportDefinition();
        ASSERT_EQ(report.areaPairs().size(), 2u);
        EXPECT_EQ(report.areaPairs()[0]->getKind(), AreaPairKind::report);
        EXPECT_EQ(report.areaPairs()[1]->getKind(), AreaPairKind::detail);
        EXPECT_EQ(document->getModificationDate(), file.modificationDate);
        EXPECT_EQ(document->getModificationTime(), file.modificationTime);
    }
}

TEST_F(ArchiveReportFile, AnArchiveThatHoldsATaggedFilesHeaderIsLeftToItsReader)
{
    const auto readArchive = [](std::vector<std::uint8_t> bytes) {
        CSMemFile file(std::as_bytes(std::span(bytes)));
        const Status status = ArchiveContentsReader::read(*RDReportDocument::create(), file, false);
        clearCurrentError();
        return status;
    };
    EXPECT_EQ(readArchive({0x00, 0x10, 0x41, 0x00}), DocumentError::taggedContents);
    EXPECT_EQ(readArchive({0x03, 0x05, 0x05, 0x00}), DocumentError::invalidSchema);
}

TEST_F(ArchiveReportFile, TheDocumentHeaderHasOneVersion)
{
    ArchiveReport file;
    file.headerVersion = 0x501;
    EXPECT_EQ(open(file), StreamError::badVersion);
}

TEST_F(ArchiveReportFile, TheIdentifiersComeFromTheSideStream)
{
    ArchiveReport file;
    ASSERT_OK(file.write(path));
    ComPtr<IStorage> storage;
    ASSERT_OK(openCompoundFile(path, storage, StorageMode::readWrite));
    ArchiveBytes side;
    side.dword(0x11223344).word(0x5566).word(0x7788).words({0x0201, 0x0403, 0x0605, 0x0807});
    side.dword(0xAABBCCDD).word(1).word(2).words({0, 0, 0, 0x0900});
    side.dword(7).dword(8);
    ASSERT_OK(ArchiveReport::writeStream(*storage, L"Contents SS 1552l", side.bytes()));
    ASSERT_EQ(storage->Commit(STGC_DEFAULT), S_OK);
    storage.reset();

    document = RDReportDocument::create();
    ASSERT_OK(document->openDocument(path));
    const DocumentIdentity& identity = document->identity();
    EXPECT_EQ(identity.firstId.Data1, 0x11223344u);
    EXPECT_EQ(identity.firstId.Data3, 0x7788);
    EXPECT_EQ(identity.firstId.Data4[7], 8);
    EXPECT_EQ(identity.secondId.Data1, 0xAABBCCDDu);
    EXPECT_EQ(identity.secondId.Data4[7], 9);
    EXPECT_EQ(identity.firstValue, 7u);
    EXPECT_EQ(identity.secondValue, 8u);
}

TEST_F(ArchiveReportFile, SavedDataThatIsNotLoadedTakesItsStreamsAlong)
{
    const std::vector<std::wstring> streams = {L"DataSource0 7l",  L"TotallerStream 8l", L"SavedRecordsStream 9l",
                                               L"IndexStream 11l", L"IndexStream 0l",    L"DataSource1 12l",
                                               L"IndexStream 1l",  L"Binary Data 3l"};
    ArchiveReport file;
    file.saveOptions = 2;
    file.hasSavedData = true;
    file.savedData = {{7, 8, 9, 0, 11, 0}, {12, 0, 0, 0, 0, 0}};
    ASSERT_OK(open(file, OpenMode::discardSavedData, streams));
    for (const std::wstring& name : streams)
        EXPECT_EQ(hasStream(name.c_str()), name == L"Binary Data 3l") << name;
    EXPECT_FALSE(document->getSaveDataWithReport());

    // A data source of another version names streams that cannot be told.
    file.savedDataVersion = 0x501;
    EXPECT_EQ(open(file, OpenMode::discardSavedData, streams), StreamError::badVersion);
    clearCurrentError();
    file.savedDataVersion = ArchiveReport::version;

    // Before schema 0x501 a data source had a single stream.
    file.schema = 0x500;
    file.savedData = {{5}};
    ASSERT_OK(open(file, OpenMode::discardSavedData, {L"DataSource0 5l", L"TotallerStream 5l"}));
    EXPECT_FALSE(hasStream(L"DataSource0 5l"));
    EXPECT_TRUE(hasStream(L"TotallerStream 5l"));
}

/// The stream of one data source of version 6 saved data: a word that is 1 when nothing was stored, else 0 and the
/// kind (2: 1 reading, 2 drill-down), then the data source (its base: version (2), parameter set (object), child
/// count (2); a reading one: version 1282 (2) and its report state).
std::vector<std::uint8_t> nothingStored()
{
    return ArchiveBytes().word(1).bytes();
}

/// A reading data source whose report state comes as far as its lists of slots.
std::vector<std::uint8_t> readingDataSource()
{
    return archivedReadingDataSource(std::nullopt, false);
}

TEST_F(ArchiveReportFile, SavedDataOfVersion6IsReadOrElseLeftOut)
{
    ArchiveReport file;
    file.saveOptions = 2;
    file.hasSavedData = true;
    file.savedData = {{7, 0, 0, 0, 0, 0}};

    file.streams = {{L"DataSource0 7l", nothingStored()}};
    ASSERT_OK(open(file));
    EXPECT_TRUE(document->getSaveDataWithReport());
    EXPECT_FALSE(document->savedData().hasDataSources());
    EXPECT_FALSE(hasStream(L"DataSource0 7l"));

    // A whole data source is read, so the report keeps saving its data; one without saved records reads its data
    // again. The first save is a current file.
    file.streams = {{L"DataSource0 7l", archivedReadingDataSource(std::nullopt)}};
    ASSERT_OK(open(file)) << errorChainText();
    EXPECT_TRUE(document->getSaveDataWithReport());
    EXPECT_FALSE(hasStream(L"DataSource0 7l"));
    EXPECT_NE(saveAndReopen(), nullptr);

    // Saved data that cannot be read is left out, and the report reads its data again.
    file.streams = {{L"DataSource0 7l", readingDataSource()}, {L"SavedRecordsStream 8l", {}}};
    file.savedData = {{7, 0, 8, 0, 0, 0}};
    file.saveOptions = 3; // the second option as well, which goes with the first
    ASSERT_OK(open(file));
    EXPECT_FALSE(document->getSaveDataWithReport());
    EXPECT_FALSE(document->getSecondSaveOption());
    EXPECT_FALSE(document->savedData().hasDataSources());
    EXPECT_FALSE(hasStream(L"DataSource0 7l"));

    // A list that ends too soon is a damaged file.
    file.savedData = {{7, 0, 8}};
    EXPECT_EQ(open(file), ArchiveError::endOfFile);
}

TEST_F(ArchiveReportFile, SchemasOfLaterReleasesAreAcceptedByTheFilesVersion)
{
    ArchiveReport file;
    ASSERT_OK(open(file));
    for (const std::uint16_t schema : {1290, 1291, 1552, 257})
        EXPECT_TRUE(document->acceptsSchema(schema)) << schema;
    // The file has become 5.0, and these came with 5.0b.
    for (const std::uint16_t schema : {1282, 1292, 1537, 0, 1280, 258})
        EXPECT_FALSE(document->acceptsSchema(schema)) << schema;

    for (const FileVersion version : {FileVersion{5, 0, 'b'}, FileVersion{5, 1, 0}, FileVersion{6, 0, 0}}) {
        document->setFileVersion(version);
        for (const std::uint16_t schema : {1282, 1292, 1537})
            EXPECT_TRUE(document->acceptsSchema(schema)) << schema;
    }
    document->setFileVersion({5, 0, 'a'});
    EXPECT_FALSE(document->acceptsSchema(1282));

    // As the file is read, it counts as 5.0 already.
    for (const auto& [schema, expected] : {std::pair{std::uint16_t{1290}, Status::ok},
                                           {1552, Status::ok},
                                           {1282, ArchiveError::badSchema},
                                           {1537, ArchiveError::badSchema}}) {
        file.definitionSchema = schema;
        EXPECT_EQ(open(file), expected) << schema;
    }
}

TEST_F(ArchiveReportFile, TheFirstSaveIsACurrentFileThatReopensTheSame)
{
    ArchiveReport file;
    file.name = L"Kept";
    ASSERT_OK(open(file));
    const RefPtr<RDReportDocument> reopened = saveAndReopen();
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->getFileVersion(), currentFileVersion);
    EXPECT_EQ(reopened->getReportName(), L"Kept");
    const RDReportDefinition& report = *reopened->getReportDefinition();
    ASSERT_EQ(report.areaPairs().size(), 2u);
    EXPECT_EQ(report.areaPairs()[0]->getHeaderArea()->sections().size(), 1u);
    EXPECT_EQ(report.areaPairs()[1]->getHeaderArea()->sections().front()->getHeight(), file.detailHeight);
}

TEST_F(ArchiveReportFile, LinesAndBoxesKeepTheirEndsThroughTheFirstSave)
{
    ArchiveReport file;
    file.drawings = {{.kind = ArchiveDrawing::line, .x = 100, .y = 50, .endX = 2000, .endY = 50},
                     {.kind = ArchiveDrawing::box, .x = 200, .y = 20, .endX = 900, .endY = 200}};
    ASSERT_OK(open(file));
    const RefPtr<RDReportDocument> reopened = saveAndReopen();
    ASSERT_NE(reopened, nullptr);

    for (const RDReportDocument* each : {document.get(), reopened.get()}) {
        const RDSection& detail = *each->getReportDefinition()->areaPairs()[1]->getHeaderArea()->sections().front();
        ASSERT_EQ(detail.objects().size(), 2u);
        for (const auto& object : detail.objects()) {
            const auto* drawing = dynamic_cast<const RDDrawingObject*>(object.get());
            ASSERT_NE(drawing, nullptr);
            const ArchiveDrawing& stored = file.drawings[dynamic_cast<const RDBoxObject*>(drawing) ? 1 : 0];
            EXPECT_EQ(drawing->getPosition(), (TwipsPoint{stored.x, stored.y}));
            EXPECT_EQ(drawing->getEndPoint(), (TwipsPoint{stored.endX, stored.endY}));
            EXPECT_EQ(drawing->getEndSection(), &detail);
        }
    }
}

// A field object whose field is a null reference could never be saved: the file is refused as damaged, as the current
// form refuses one (a host reads "Invalid TLV record.").
TEST_F(ArchiveReportFile, AFieldObjectWithoutItsFieldIsDamage)
{
    ArchiveReport file;
    file.database.tables.push_back(legacyDatabase::goneOrdersTable());
    file.columns = {{.qualifiedName = L"Orders.Amount", .valueType = 6, .shortLength = 8}};
    file.drawings = {{.kind = ArchiveDrawing::field, .x = 0, .y = 0, .endX = 1800, .endY = 220, .column = 0}};
    ASSERT_OK(open(file)) << errorChainText();
    EXPECT_NE(saveAndReopen(), nullptr);

    file.drawings.front().withoutField = true;
    EXPECT_EQ(open(file), StreamError::badVersion);
}

// A picture of a BLOB column keeps its column, place, size, cropping, scales and picture size; through the first save
// too.
TEST_F(ArchiveReportFile, APictureOfABlobColumnKeepsItsColumnAndCroppingThroughTheFirstSave)
{
    ArchiveReport file;
    file.database.tables.push_back({.module = "pdsodbc.dll",
                                    .location = "Products",
                                    .alias = "Products",
                                    .logon = legacyDatabase::Logon{"ODBC - Stock", "Stock"}});
    file.database.tables.back().fields.push_back({"Name", 11, 20});
    file.database.tables.back().fields.push_back({"Photo", 14, 8});
    file.columns = {{.qualifiedName = L"Products.Name", .valueType = 11, .shortLength = 20},
                    {.qualifiedName = L"Products.Photo", .valueType = 14, .shortLength = 8}};
    file.detailHeight = 1600;
    file.drawings = {{.kind = ArchiveDrawing::blobPicture,
                      .x = 100,
                      .y = 20,
                      .endX = 1540,
                      .endY = 1460,
                      .column = 1,
                      .cropping = {10, 20, 30, 40},
                      .scales = {500, 2000},
                      .naturalSize = {2880, 720}}};
    ASSERT_OK(open(file));
    const RefPtr<RDReportDocument> reopened = saveAndReopen();
    ASSERT_NE(reopened, nullptr);

    for (const RDReportDocument* each : {document.get(), reopened.get()}) {
        const auto* picture = onlyDetailObject<RDBlobFieldObject>(*each);
        ASSERT_NE(picture, nullptr);
        ASSERT_NE(picture->getFieldDefinition(), nullptr);
        EXPECT_EQ(picture->getFieldDefinition()->getName(), L"Products.Photo");
        EXPECT_EQ(picture->getFieldDefinition()->getValueType(), ValueType::blob);
        EXPECT_EQ(picture->getPosition(), (TwipsPoint{100, 20}));
        EXPECT_EQ(picture->getSize(), (TwipsSize{1440, 1440}));
        const CSPictureCropping& cropping = picture->getCropping();
        EXPECT_EQ((std::array{cropping.cropLeft, cropping.cropTop, cropping.cropRight, cropping.cropBottom}),
                  (std::array{10, 20, 30, 40}));
        EXPECT_EQ(cropping.scaleX, 500);
        EXPECT_EQ(cropping.scaleY, 2000);
        EXPECT_EQ(picture->getNaturalSize(), (TwipsSize{2880, 720}));
    }
}

std::vector<std::uint8_t> globalBytes(HGLOBAL memory)
{
    const LockedGlobal<const std::uint8_t> locked(memory);
    const std::span<const std::uint8_t> bytes = locked.span();
    return {bytes.begin(), bytes.end()};
}

// An OLE object takes its item's object from the file's sub-storage of the item's number, and keeps its place, its
// cropping and its picture through the first save. One whose object the file lacks opens as the blank object, after
// one message; the rest of the report opens all the same.
TEST_F(ArchiveReportFile, AnOleObjectLoadsItsItemFromTheFilesEmbeddingAndKeepsItThroughTheFirstSave)
{
    ArchiveReport file;
    file.detailHeight = 1600;
    file.drawings = {{.kind = ArchiveDrawing::ole,
                      .x = 100,
                      .y = 20,
                      .endX = 1540,
                      .endY = 1460,
                      .cropping = {10, 20, 30, 40},
                      .itemNumber = 3}};
    ASSERT_OK(file.write(path));
    const Bytes dib = legacyLayout::bitmap(3, 2);
    {
        ComPtr<IStorage> storage;
        ASSERT_OK(openCompoundFile(path, storage, StorageMode::readWrite));
        ASSERT_TRUE(writeStaticObject(*storage, L"Embedding 3", dib.bytes()));
        ASSERT_HRESULT_SUCCEEDED(storage->Commit(STGC_DEFAULT));
    }
    document = RDReportDocument::create();
    ASSERT_OK(document->openDocument(path));
    const RefPtr<RDReportDocument> reopened = saveAndReopen();
    ASSERT_NE(reopened, nullptr);
    for (const RDReportDocument* each : {document.get(), reopened.get()}) {
        const auto* object = onlyDetailObject<RDOleObject>(*each);
        ASSERT_NE(object, nullptr);
        ASSERT_NE(object->getItem(), nullptr);
        EXPECT_EQ(object->getRect(), (TwipsRect{100, 20, 1540, 1460}));
        const CSPictureCropping& cropping = object->getCropping();
        EXPECT_EQ((std::array{cropping.cropLeft, cropping.cropTop, cropping.cropRight, cropping.cropBottom}),
                  (std::array{10, 20, 30, 40}));
        EXPECT_EQ(globalBytes(object->getItem()->getGlobalData(CF_DIB).get()), dib.bytes());
    }
    EXPECT_TRUE(user.messages.empty());

    ArchiveReport missing = file;
    missing.drawings[0].itemNumber = 4;
    const std::wstring other = folder.file(L"missing.rpt");
    ASSERT_OK(missing.write(other));
    const RefPtr<RDReportDocument> blank = RDReportDocument::create();
    ASSERT_OK(blank->openDocument(other));
    const auto* object = onlyDetailObject<RDOleObject>(*blank);
    ASSERT_NE(object, nullptr);
    EXPECT_NE(object->getItem(), nullptr) << "the blank object";
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(user.messages[0].caption, L"Cannot Load Ole Object");
}

/// What a cross-tab is made of: its grid's number; each group's field and its label's group-name field (kind, index
/// and the field that it names), and the grand totals' labels; each summary.
std::vector<std::wstring> crossTabParts(const RDCrossTabObject& grid)
{
    std::vector<std::wstring> parts{L"grid " + std::to_wstring(grid.getGridId())};
    const auto describe = [&](const wchar_t* axis, const RDGridGroup* group) {
        std::wstring part = axis;
        const RDFieldDefinition* field = group->getCondition() ? group->getCondition()->getConditionField() : nullptr;
        part += L" on " + (field ? field->getName() : std::wstring(L"nothing"));
        if (const auto* label = dynamic_cast<const RDFieldObject*>(group->getLabel())) {
            const auto* name = dynamic_cast<const RDGroupNameFieldDefinition*>(label->getFieldDefinition());
            part += L", its name ";
            if (name) {
                part += std::to_wstring(static_cast<int>(name->getGroupKind())) + L":" +
                        std::to_wstring(name->getGroupIndex()) + L" of ";
                const RDFieldDefinition* named = name->getGroupConditionField();
                part += named ? named->getName() : L"nothing";
            }
        }
        if (const auto* total = dynamic_cast<const RDTextObject*>(group->getTotalLabel()))
            part += L", total " + total->getText();
        parts.push_back(part);
    };
    const RDCrossTabDefinition& definition = grid.crossTabDefinition();
    for (std::size_t i = 0; i < definition.getRowCount(); ++i)
        describe(L"row", definition.getRow(i));
    for (std::size_t i = 0; i < definition.getColumnCount(); ++i)
        describe(L"column", definition.getColumn(i));
    for (std::size_t i = 0; i < definition.getSummaryCount(); ++i) {
        const auto* summary = dynamic_cast<const RDSummaryFieldDefinition*>(definition.getSummaryField(i));
        parts.push_back(summary ? L"summary " + std::to_wstring(static_cast<int>(summary->getOperation())) + L" of " +
                                      summary->getSummarizedField()->getName()
                                : L"summary of another kind");
    }
    return parts;
}

// A cross-tab in the report footer keeps its number, its groups, the group-name fields of its labels (a row's of kind
// 2, a column's of kind 1, each naming its group's field by the grid's number and the group's place), its grand
// totals and its summary; through the first save too.
TEST_F(ArchiveReportFile, ACrossTabKeepsItsGroupsTheirNamesAndItsSummaryThroughTheFirstSave)
{
    ArchiveReport file;
    file.database.tables.push_back({.module = "pdsodbc.dll",
                                    .location = "Orders",
                                    .alias = "Orders",
                                    .logon = legacyDatabase::Logon{"ODBC - Sales", "Sales"}});
    file.database.tables.back().fields = {{"Region", 11, 20}, {"Product", 11, 20}, {"Amount", 6, 8}};
    file.columns = {{.qualifiedName = L"Orders.Region", .valueType = 11, .shortLength = 20},
                    {.qualifiedName = L"Orders.Product", .valueType = 11, .shortLength = 20},
                    {.qualifiedName = L"Orders.Amount", .valueType = 6, .shortLength = 8}};
    file.summedCrossTab = ArchiveCrossTab{.rowColumn = 1, .columnColumn = 0, .summedColumn = 2};
    ASSERT_OK(open(file)) << errorChainText();
    const RefPtr<RDReportDocument> reopened = saveAndReopen();
    ASSERT_NE(reopened, nullptr);

    const std::vector<std::wstring> expected = {L"grid 1",
                                                L"row on nothing, total Total",
                                                L"row on Orders.Product, its name 2:257 of Orders.Product",
                                                L"column on nothing, total Total",
                                                L"column on Orders.Region, its name 1:257 of Orders.Region",
                                                L"summary 0 of Orders.Amount"};
    for (const RDReportDocument* each : {document.get(), reopened.get()}) {
        const RDSection& footer = *each->getReportDefinition()->areaPairs()[0]->getFooterArea()->sections().front();
        ASSERT_EQ(footer.objects().size(), 1u);
        const auto* grid = dynamic_cast<const RDCrossTabObject*>(footer.objects().front().get());
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->getPosition(), (TwipsPoint{0, 0}));
        EXPECT_EQ(crossTabParts(*grid), expected);
    }
}

// A text object keeps its paragraphs, and each run its text, face, size, effects and colour; through the first save
// too.
TEST_F(ArchiveReportFile, ATextObjectKeepsItsParagraphsAndTheFontOfEachRunThroughTheFirstSave)
{
    ArchiveReport file;
    file.drawings = {
        {.kind = ArchiveDrawing::text,
         .x = 100,
         .y = 20,
         .endX = 4000,
         .endY = 500,
         .paragraphs = {
             {{.text = L"Orders",
               .font = {.face = L"Times New Roman", .size = 280, .effects = bold | italic, .colour = 0x0000FF}},
              {.text = L" by region"}},
             {{.text = L"Totals", .font = {.size = 160, .effects = underline, .colour = 0x808080}}}}}};
    ASSERT_OK(open(file));
    const RefPtr<RDReportDocument> reopened = saveAndReopen();
    ASSERT_NE(reopened, nullptr);

    for (const RDReportDocument* each : {document.get(), reopened.get()}) {
        const auto* text = onlyDetailObject<RDTextObject>(*each);
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->getPosition(), (TwipsPoint{100, 20}));
        EXPECT_EQ(text->getText(), L"Orders by region\r\nTotals");
        const RDParagraphList& content = *text->getContent();
        ASSERT_EQ(content.getParagraphCount(), file.drawings[0].paragraphs.size());
        for (std::size_t index = 0; index < content.getParagraphCount(); ++index) {
            const RDParagraph& paragraph = *content.getParagraph(index);
            const std::vector<ArchiveRun>& runs = file.drawings[0].paragraphs[index];
            ASSERT_EQ(paragraph.elements().size(), runs.size()) << index;
            for (std::size_t at = 0; at < runs.size(); ++at) {
                const ArchiveRun& run = runs[at];
                const RDParagraphElement& element = *paragraph.getElement(at);
                EXPECT_EQ(element.getText(), run.text);
                expectFont(element.getFontColour(), run.font, toUtf8(run.text));
            }
        }
    }
}

TEST_F(ArchiveReportFile, FormulasAreThoseThatAScriptWouldMake)
{
    ArchiveReport file;
    file.formulas = {{L"Tax", L"10 * 2"}, {L"Total", L"{@Tax} + 1"}};
    ASSERT_OK(open(file));
    TestReport made;
    made.addFormula(L"Tax", L"10 * 2");
    made.addFormula(L"Total", L"{@Tax} + 1");

    const RDFieldManager& read = *document->getFieldManager();
    for (const wchar_t* name : {L"Tax", L"Total"}) {
        const RDFormulaFieldDefinition* formula = read.findFormulaField(name);
        const RDFormulaFieldDefinition* expected = made.fields().findFormulaField(name);
        ASSERT_NE(formula, nullptr) << name;
        EXPECT_EQ(formula->getText(), expected->getText());
        EXPECT_EQ(formula->getValueType(), ValueType::number);
        EXPECT_EQ(formula->getKind(), expected->getKind());
        EXPECT_EQ(formula->getSyntax(), expected->getSyntax());
    }
}

/// Two cross-tabs in the report header, the first grouping its rows on the orders' region, the second on their country.
ArchiveReport crossTabs()
{
    ArchiveReport file;
    file.database.tables.push_back({.module = "pdsodbc.dll",
                                    .location = "Orders",
                                    .alias = "Orders",
                                    .logon = legacyDatabase::Logon{"ODBC - Sales", "Sales"}});
    file.database.tables.back().fields.push_back({"Region", 11, 20});
    file.database.tables.back().fields.push_back({"Country", 11, 20});
    file.columns = {{.qualifiedName = L"Orders.Region", .valueType = 11, .shortLength = 20},
                    {.qualifiedName = L"Orders.Country", .valueType = 11, .shortLength = 20}};
    file.crossTabRowColumns = {0, 1};
    return file;
}

TEST_F(ArchiveReportFile, ACrossTabKeepsTheNumberThatTheFilesReferencesNameItBy)
{
    // Two cross-tabs, the first grouping its rows on the region and the second on the country, and a group-name field
    // of the grouped row of each, named by the grid's number. The field reaches its group's column through that number.
    struct Case
    {
        std::vector<std::uint8_t> sideIds;
        std::vector<std::pair<std::uint8_t, std::uint8_t>> names;
        std::vector<std::wstring> reached;
    };
    const Case cases[] = {
        {{1, 2}, {{1, 1}, {2, 1}}, {L"Orders.Region", L"Orders.Country"}},
        {{2, 1}, {{1, 1}, {2, 1}}, {L"Orders.Country", L"Orders.Region"}},
        // A number that the other cross-tab holds already gives the second a fresh one.
        {{7, 7}, {{7, 1}}, {L"Orders.Region"}},
    };
    for (const Case& each : cases) {
        ArchiveReport file = crossTabs();
        file.crossTabIds = each.sideIds;
        file.crossTabRowNames = each.names;
        ASSERT_OK(open(file));
        const std::vector<CrossTabRole*>& crossTabs = document->getReportDefinition()->gridObjects().crossTabs();
        ASSERT_EQ(crossTabs.size(), 2u);
        EXPECT_EQ(crossTabs[0]->getGridId(), each.sideIds[0]);
        EXPECT_NE(crossTabs[0]->getGridId(), crossTabs[1]->getGridId());
        if (each.sideIds[1] != each.sideIds[0])
            EXPECT_EQ(crossTabs[1]->getGridId(), each.sideIds[1]);

        for (std::size_t i = 0; i < each.names.size(); ++i) {
            const auto [gridId, place] = each.names[i];
            std::size_t found = 0;
            for (const RDGroupNameFieldDefinition* name :
                 document->getFieldManager()->fields<RDGroupNameFieldDefinition>()) {
                if (!name->isRowGroupName() || name->getGroupIndex() != (gridId << 8 | place))
                    continue;
                ++found;
                const RDFieldDefinition* grouped = name->getGroupConditionField();
                ASSERT_NE(grouped, nullptr) << int{gridId};
                EXPECT_EQ(grouped->getName(), each.reached[i]) << int{gridId};
            }
            EXPECT_GE(found, 1u) << int{gridId};
        }
    }

    // Without the side stream each cross-tab is given a number of its own, and the file opens as well.
    ASSERT_OK(open(crossTabs()));
    const std::vector<CrossTabRole*>& crossTabs = document->getReportDefinition()->gridObjects().crossTabs();
    ASSERT_EQ(crossTabs.size(), 2u);
    EXPECT_NE(crossTabs[0]->getGridId(), crossTabs[1]->getGridId());
}

// A label names the grid that owns it: the second cross-tab's label naming the first is refused as damaged, since the
// first would be taken out of the report when the label's field goes; the same label naming its own opens.
TEST_F(ArchiveReportFile, ACrossTabLabelOwnedByAnotherCrossTabIsRefused)
{
    const GuardPages guardPages;
    ArchiveReport file = crossTabs();
    file.crossTabLabelOwner = 1;
    ASSERT_OK(open(file));
    const std::vector<CrossTabRole*>& crossTabs = document->getReportDefinition()->gridObjects().crossTabs();
    ASSERT_EQ(crossTabs.size(), 2u);
    const auto& second = dynamic_cast<const RDGridObject&>(crossTabs[1]->asReportObject());
    const RDReportObject* label = second.getDefinition()->getRow(1)->getLabel();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getContainingObject(), &second);

    file.crossTabLabelOwner = 0;
    EXPECT_EQ(open(file), StreamError::invalidData);
    EXPECT_EQ(document->getReportDefinition(), nullptr);
}

TEST_F(ArchiveReportFile, FieldObjectsAndTheirBordersAreThoseThatAScriptWouldMake)
{
    ArchiveReport file;
    file.formulas = {{L"Tax", L"10 * 2"}, {L"Total", L"{@Tax} + 1"}};
    const ArchiveBorder framed{.left = 1,
                               .right = 2,
                               .top = 1,
                               .bottom = 4,
                               .dropShadow = true,
                               .borderColour = 0x0000FF,
                               .backColour = 0x00FFEE,
                               .lineWidth = 30};
    file.drawings = {
        {.kind = ArchiveDrawing::field, .x = 100, .y = 20, .endX = 1500, .endY = 240, .formula = 1, .border = framed},
        {.kind = ArchiveDrawing::field, .x = 1600, .y = 0, .endX = 2600, .endY = 200, .formula = 0}};
    ASSERT_OK(open(file));

    TestReport made;
    RDFormulaFieldDefinition& tax = made.addFormula(L"Tax", L"10 * 2");
    RDFormulaFieldDefinition& total = made.addFormula(L"Total", L"{@Tax} + 1");
    RDFieldObject& madeTotal = made.placeField(made.detail(), total, {100, 20, 1500, 240});
    RDAdornmentType& border = madeTotal.getAdornment();
    border.leftLineStyle = LineStyle::singleLine;
    border.rightLineStyle = LineStyle::doubleLine;
    border.topLineStyle = LineStyle::singleLine;
    border.bottomLineStyle = LineStyle::dottedLine;
    border.dropShadow = true;
    border.borderColour = RGB(0xFF, 0, 0);
    border.backColour = RGB(0xEE, 0xFF, 0);
    border.lineWidth = 30;
    const RDFieldObject& madeTax = made.placeField(made.detail(), tax, {1600, 0, 2600, 200});

    const RefPtr<RDReportDocument> reopened = saveAndReopen();
    ASSERT_NE(reopened, nullptr);
    for (const RDReportDocument* each : {document.get(), reopened.get()}) {
        const RDSection& detail = *each->getReportDefinition()->areaPairs()[1]->getHeaderArea()->sections().front();
        ASSERT_EQ(detail.objects().size(), 2u);
        for (std::size_t index = 0; index < 2; ++index) {
            const auto* read = dynamic_cast<const RDFieldObject*>(detail.objects()[index].get());
            ASSERT_NE(read, nullptr) << index;
            const RDFieldObject& expected = index == 0 ? madeTotal : madeTax;
            EXPECT_EQ(read->getPosition(), expected.getPosition()) << index;
            EXPECT_EQ(read->getWidth(), expected.getWidth()) << index;
            EXPECT_EQ(read->getHeight(), expected.getHeight()) << index;
            ASSERT_NE(read->getFieldDefinition(), nullptr) << index;
            EXPECT_EQ(read->getFieldDefinition()->getName(), expected.getFieldDefinition()->getName()) << index;
            EXPECT_EQ(read->getFieldDefinition(),
                      each->getFieldManager()->findFormulaField(index == 0 ? L"Total" : L"Tax"));
            // The file has no font: it is that of a new field, so that the report saves.
            ASSERT_NE(read->getFontColour()->getFont(), nullptr) << index;
            EXPECT_EQ(read->getFontColour()->getFont()->getFaceName(),
                      expected.getFontColour()->getFont()->getFaceName());
            EXPECT_EQ(read->getFontColour()->getFont()->getCharFormat().size,
                      expected.getFontColour()->getFont()->getCharFormat().size);
            EXPECT_EQ(read->getFontColour()->colour, expected.getFontColour()->colour);
            EXPECT_TRUE(read->getAdornment().getValues() == expected.getAdornment().getValues()) << index;
            EXPECT_EQ(read->getAdornment().tightVertical, expected.getAdornment().tightVertical) << index;
        }
    }
}

// Each field's object format is the one that a script sets on a new field, and the first save keeps it. A format of
// version 0x501 holds the tool tip that its formula last gave, which the formula would give again and no file keeps.
TEST_F(ArchiveReportFile, ObjectFormatsAreThoseThatAScriptWouldSet)
{
    struct Case
    {
        const char* what;
        ArchiveObjectFormat file;
        HorizontalAlignment alignment;
    };
    const Case cases[] = {
        {"suppressed", {.visible = false}, HorizontalAlignment::byValueType},
        {"right, growing", {.alignment = 3, .canGrow = true}, HorizontalAlignment::right},
        {"split, loose", {.alignment = 2, .keepTogether = false, .splitBorder = true}, HorizontalAlignment::centred},
        {"with a tool tip", {.alignment = 4, .toolTip = L"Net of tax"}, HorizontalAlignment::justified},
        {"alignment out of range", {.alignment = 9}, HorizontalAlignment::byValueType},
    };
    ArchiveReport file;
    file.formulas = {{L"Tax", L"10 * 2"}};
    TestReport made;
    RDFormulaFieldDefinition& tax = made.addFormula(L"Tax", L"10 * 2");
    std::vector<const RDFieldObject*> expected;
    std::int32_t y = 0;
    for (const Case& each : cases) {
        file.drawings.push_back({.kind = ArchiveDrawing::field,
                                 .x = 0,
                                 .y = y,
                                 .endX = 1500,
                                 .endY = y + 200,
                                 .formula = 0,
                                 .format = each.file});
        RDFieldObject& field = made.placeField(made.detail(), tax, {0, y, 1500, y + 200});
        RDReportObjectFormat& format = field.getObjectFormat();
        format.visible = each.file.visible;
        format.horizontalAlignment = each.alignment;
        format.keepTogether = each.file.keepTogether;
        format.splitBorder = each.file.splitBorder;
        format.canGrow = each.file.canGrow;
        expected.push_back(&field);
        y += 200;
    }
    file.detailHeight = y;
    ASSERT_OK(open(file));
    const RefPtr<RDReportDocument> reopened = saveAndReopen();
    ASSERT_NE(reopened, nullptr);

    for (const RDReportDocument* report : {document.get(), reopened.get()}) {
        const RDSection& detail = *report->getReportDefinition()->areaPairs()[1]->getHeaderArea()->sections().front();
        ASSERT_EQ(detail.objects().size(), std::size(cases));
        for (std::size_t index = 0; index < std::size(cases); ++index) {
            SCOPED_TRACE(cases[index].what);
            const RDReportObjectFormat& read = detail.objects()[index]->getObjectFormat();
            const RDReportObjectFormat& script = expected[index]->getObjectFormat();
            EXPECT_EQ(read.visible, script.visible);
            EXPECT_EQ(read.horizontalAlignment, script.horizontalAlignment);
            EXPECT_EQ(read.verticalAlignment, script.verticalAlignment);
            EXPECT_EQ(read.keepTogether, script.keepTogether);
            EXPECT_EQ(read.splitBorder, script.splitBorder);
            EXPECT_EQ(read.canGrow, script.canGrow);
            EXPECT_EQ(read.toolTipText, script.toolTipText);
            const bool opened = report == document.get();
            EXPECT_EQ(read.toolTipResult, opened ? cases[index].file.toolTip.value_or(L"") : L"");
        }
    }
}

// The fonts are read while the definition that holds them is: the report's own, and a subreport's inside it.
TEST_F(ArchiveReportFile, AFieldKeepsItsFontInTheReportAndInASubreportThroughTheFirstSave)
{
    const ArchiveFont outer{.face = L"Times New Roman", .size = 280, .effects = bold | italic, .colour = 0x0000FF};
    const ArchiveFont inside{.face = L"Courier New", .size = 160, .effects = underline, .colour = 0x808080};
    ArchiveReport inner;
    inner.name = L"Inner";
    inner.formulas = {{L"Inside", L"3"}};
    inner.drawings = {
        {.kind = ArchiveDrawing::field, .x = 0, .y = 0, .endX = 1000, .endY = 200, .formula = 0, .font = inside}};
    ArchiveReport file;
    file.formulas = {{L"Tax", L"10 * 2"}};
    file.subreports = {inner};
    file.drawings = {
        {.kind = ArchiveDrawing::field, .x = 100, .y = 20, .endX = 1500, .endY = 240, .formula = 0, .font = outer},
        {.kind = ArchiveDrawing::subreport, .x = 0, .y = 300, .endX = 3000, .endY = 500, .subdocument = 1}};
    ASSERT_OK(open(file));
    const RefPtr<RDReportDocument> reopened = saveAndReopen();
    ASSERT_NE(reopened, nullptr);

    const auto firstField = [](const RDReportDocument& report) -> const RDFieldObject* {
        const RDSection& detail = *report.getReportDefinition()->areaPairs()[1]->getHeaderArea()->sections().front();
        for (const auto& object : detail.objects()) {
            if (const auto* field = dynamic_cast<const RDFieldObject*>(object.get()))
                return field;
        }
        return nullptr;
    };
    for (const RDReportDocument* each : {document.get(), reopened.get()}) {
        const RDFieldObject* tax = firstField(*each);
        ASSERT_NE(tax, nullptr);
        expectFont(*tax->getFontColour(), outer, "report");
        ASSERT_EQ(each->getSubdocumentCount(), 1u);
        const RDFieldObject* nested = firstField(*static_cast<const RDReportDocument*>(each->getSubdocument(0)));
        ASSERT_NE(nested, nullptr);
        expectFont(*nested->getFontColour(), inside, "subreport");
    }
}

// A parameter keeps its number, prompt and default values; only the default values may be chosen when the file says so
// and there are at least two. The first save keeps it.
TEST_F(ArchiveReportFile, AParameterKeepsItsPromptAndDefaultValuesThroughTheFirstSave)
{
    struct Case
    {
        ArchiveReport::Parameter stored;
        bool disallowsEditing;
    };
    const Case cases[] = {
        {{.name = L"Region", .version = 0x500, .number = 3, .prompt = L"Which region?", .defaults = {L"North"}}, false},
        {{.name = L"Region", .version = 0x501, .prompt = L"Which?", .defaults = {L"North", L"South"}}, false},
        {{.name = L"Region", .prompt = L"Which?", .defaults = {L"East", L"West"}, .disallowsEditing = true}, true},
        {{.name = L"Region", .prompt = L"Which?", .defaults = {L"East"}, .disallowsEditing = true}, false},
        {{.name = L"Region", .version = 0x503, .prompt = L"", .defaults = {}, .disallowsEditing = false}, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.stored.version);
        ArchiveReport file;
        file.parameters = {test.stored};
        ASSERT_OK(open(file));
        const RefPtr<RDReportDocument> reopened = saveAndReopen();
        ASSERT_NE(reopened, nullptr);
        for (const RDReportDocument* each : {document.get(), reopened.get()}) {
            const auto& parameters = each->getFieldManager()->fieldsOfKind(FieldKind::parameter);
            ASSERT_EQ(parameters.size(), 1u);
            const auto& read = static_cast<const RDPromptingVarFieldDefinition&>(*parameters.front());
            EXPECT_EQ(read.getStoredName(), test.stored.name);
            EXPECT_EQ(read.getNumber(), test.stored.number);
            EXPECT_EQ(read.getPrompt(), test.stored.prompt);
            EXPECT_EQ(read.options().valueType, ValueType::string);
            std::vector<ValueBytes> expected(test.stored.defaults.size());
            for (std::size_t index = 0; index < expected.size(); ++index)
                expected[index].setText(test.stored.defaults[index]);
            std::vector<ValueBytes> values;
            for (const ParameterDefault& value : read.options().defaultValues)
                values.push_back(value.value);
            EXPECT_EQ(values, expected);
            EXPECT_EQ(read.options().disallowsEditing, test.disallowsEditing);
        }
    }

    ArchiveReport file;
    file.parameters = {{.name = L"Region", .version = 0x504, .defaults = {L"North"}}};
    EXPECT_EQ(open(file), StreamError::badVersion);
}

// A report read from an archive counts as 5.0, before the release that put a parameter's limits, edit mask, type and
// null option into a side stream: a side stream of that kind in such a file is not read, and the options keep their
// defaults.
TEST_F(ArchiveReportFile, AParametersSideStreamIsNotReadFromAnArchive)
{
    ArchiveBytes side;
    side.word(1).number(9.0).number(1.0).text(L"000"); // a range from 1 to 9 and an edit mask
    for (std::uint32_t limit = 1; limit <= 8; ++limit)
        side.dword(limit);
    side.word(static_cast<std::uint16_t>(ParameterType::storedProcedure)).word(1); // nulls allowed

    ArchiveReport file;
    file.parameters = {{.name = L"Region", .version = 0x503, .prompt = L"Which?", .defaults = {L"North"}}};
    file.streams = {{L"Contents SS 1537l", side.bytes()}};
    ASSERT_OK(open(file));
    const auto& parameters = document->getFieldManager()->fieldsOfKind(FieldKind::parameter);
    ASSERT_EQ(parameters.size(), 1u);
    const ParameterOptions& options = static_cast<const RDPromptingVarFieldDefinition&>(*parameters.front()).options();
    EXPECT_EQ(options.prompt, L"Which?");
    EXPECT_EQ(options.limits, ParameterLimits{});
    EXPECT_EQ(options.editMask, L"");
    EXPECT_EQ(options.type, ParameterType::report);
    EXPECT_FALSE(options.allowsNull); // as for every report parameter
}

TEST_F(ArchiveReportFile, ASubreportIsReadFromItsSubdocumentAndSavedWithIt)
{
    ArchiveReport inner;
    inner.name = L"Inner";
    inner.formulas = {{L"Inside", L"3"}};
    ArchiveReport file;
    file.subreports = {inner};
    // Its font is null, as a damaged file may have it: the subreport takes that of a new one.
    file.drawings = {{.kind = ArchiveDrawing::subreport, .x = 0, .y = 0, .endX = 3000, .endY = 200, .subdocument = 1}};
    ASSERT_OK(open(file));
    const RefPtr<RDReportDocument> reopened = saveAndReopen();
    ASSERT_NE(reopened, nullptr);

    for (const RDReportDocument* each : {document.get(), reopened.get()}) {
        ASSERT_EQ(each->getSubdocumentCount(), 1u);
        const auto* subreport = static_cast<const RDReportDocument*>(each->getSubdocument(0));
        EXPECT_EQ(subreport->getReportName(), L"Inner");
        EXPECT_NE(subreport->getFieldManager()->findFormulaField(L"Inside"), nullptr);
        ASSERT_EQ(each->getReportDefinition()->subreportObjects().size(), 1u);
        EXPECT_TRUE(each->getReportDefinition()->hasSubreportFor(*subreport));
    }
    EXPECT_EQ(static_cast<RDReportDocument*>(document->getSubdocument(0))->getFileVersion(), (FileVersion{5, 0, 0}));

    // A subreport that cannot be read fails the whole report.
    file.subreports.front().headerVersion = 0x501;
    EXPECT_EQ(open(file), StreamError::badVersion);
}

// A damaged archive may leave a null where it names the area of a section, or the section that holds an object: the
// objects of that section are read before anything ties them to the report. A field there without a font of its own
// still takes that of a new field, in the report and in a subreport, so that the report can be saved.
TEST_F(ArchiveReportFile, AFieldReadBeforeItsSectionIsKnownStillTakesTheFontOfANewField)
{
    ArchiveReport grouped;
    grouped.name = L"Grouped";
    grouped.database.tables.push_back({.module = "pdsodbc.dll", .location = "Orders", .alias = "Orders"});
    grouped.database.tables.back().fields = {{"Region", 11, 20}};
    grouped.columns = {{.qualifiedName = L"Orders.Region", .valueType = 11, .shortLength = 20}};
    grouped.groupColumn = 0;
    grouped.showsGroupName = true;
    // The class of the group header's section, and that of the group-name field's place; each is followed by its
    // schema word, then by the reference that the damage makes null.
    const std::string namedBefore[] = {"RDGroupHeaderSection", "RDSectionContainerRef"};
    const auto withNullReference = [](std::vector<std::uint8_t> bytes, const std::string& className) {
        const auto found = std::search(bytes.begin(), bytes.end(), className.begin(), className.end());
        EXPECT_NE(found, bytes.end()) << className;
        if (found != bytes.end())
            std::fill_n(found + static_cast<std::ptrdiff_t>(className.size()) + 2, 2, std::uint8_t{0});
        return bytes;
    };
    const auto groupNameFieldOf = [](const RDReportDocument& report) -> const RDFieldObject* {
        for (const auto& pair : report.getReportDefinition()->areaPairs())
            for (const auto& section : pair->getHeaderArea()->sections())
                for (const auto& object : section->objects())
                    if (const auto* field = dynamic_cast<const RDFieldObject*>(object.get());
                        field && field->getFieldDefinition() && field->getFieldDefinition()->isGroupNameField())
                        return field;
        return nullptr;
    };
    for (const bool inSubreport : {false, true}) {
        for (const std::string& className : namedBefore) {
            SCOPED_TRACE(className + (inSubreport ? " in the subreport" : " in the report"));
            ArchiveReport file = inSubreport ? ArchiveReport{} : grouped;
            if (inSubreport) {
                file.subreports = {grouped};
                file.drawings = {{.kind = ArchiveDrawing::subreport, .endX = 3000, .endY = 200, .subdocument = 1}};
            }
            document = nullptr; // It holds the file that it opened.
            ComPtr<IStorage> storage;
            ComPtr<IStorage> subdocument;
            ASSERT_OK(file.write(path));
            ASSERT_OK(openCompoundFile(path, storage, StorageMode::readWrite));
            if (inSubreport)
                ASSERT_EQ(storage->OpenStorage(L"Subdocument 1", nullptr, STGM_READWRITE | STGM_SHARE_EXCLUSIVE,
                                               nullptr, 0, subdocument.put()),
                          S_OK);
            ASSERT_OK(ArchiveReport::writeStream(inSubreport ? *subdocument : *storage, L"Contents",
                                                 withNullReference(grouped.contents(), className)));
            if (subdocument)
                ASSERT_EQ(subdocument->Commit(STGC_DEFAULT), S_OK);
            subdocument.reset();
            ASSERT_EQ(storage->Commit(STGC_DEFAULT), S_OK);
            storage.reset();

            document = RDReportDocument::create();
            ASSERT_OK(document->openDocument(path));
            const RefPtr<RDReportDocument> reopened = saveAndReopen();
            ASSERT_NE(reopened, nullptr);
            for (const RDReportDocument* each : {document.get(), reopened.get()}) {
                const RDReportDocument& read =
                    inSubreport ? *static_cast<const RDReportDocument*>(each->getSubdocument(0)) : *each;
                const RDFieldObject* field = groupNameFieldOf(read);
                ASSERT_NE(field, nullptr);
                ASSERT_NE(field->getFontColour()->getFont(), nullptr);
                const LogicalFont* expected =
                    getNewObjectDefaultFont(*read.getReportDefinition()->getFontManager(), NewObjectFontKind::field);
                ASSERT_NE(expected, nullptr);
                EXPECT_EQ(field->getFontColour()->getFont()->getFaceName(), expected->getFaceName());
                EXPECT_EQ(field->getFontColour()->colour, RGB(0, 0, 0));
            }
        }
    }
}

// A cross-tab's column that stops after its label's group-name field: the label outlives that field, which takes the
// cross-tab out of the report as the load is undone, and the other groups and cells go with the cross-tab. Only these
// lengths, so that each block is still guarded in the smaller address space of 32 bits.
TEST_F(ArchiveReportFile, ACrossTabWhoseColumnStopsPartwayGoesWithAllItHasRead)
{
    ArchiveReport file;
    file.database.tables.push_back({.module = "pdsodbc.dll", .location = "Orders", .alias = "Orders"});
    file.database.tables.back().fields = {{"Region", 11, 20}, {"Product", 11, 20}, {"Amount", 6, 8}};
    file.columns = {{.qualifiedName = L"Orders.Region", .valueType = 11, .shortLength = 20},
                    {.qualifiedName = L"Orders.Product", .valueType = 11, .shortLength = 20},
                    {.qualifiedName = L"Orders.Amount", .valueType = 6, .shortLength = 8}};
    file.summedCrossTab = ArchiveCrossTab{.rowColumn = 1, .columnColumn = 0, .summedColumn = 2};
    const std::vector<std::uint8_t> whole = file.contents();
    // The grouped column's group-name field is named "Column #1", then come its kind and index, and on.
    const std::vector<std::uint8_t> name = ArchiveBytes().text(L"Column #1").bytes();
    const auto found = std::search(whole.begin(), whole.end(), name.begin(), name.end());
    ASSERT_NE(found, whole.end());
    const auto start = static_cast<std::size_t>(found - whole.begin()) + name.size() + 6;

    const GuardPages guardPages;
    for (std::size_t length = start; length < start + 60 && length < whole.size(); length += 4) {
        EXPECT_NE(openShortened(file, whole, length), Status::ok) << length << " of " << whole.size();
    }
}

// Each shortened contents is refused, and what was read of it goes without touching what has gone before it: a
// cross-tab's groups and cells go with the cross-tab, even when their labels outlive their fields. Each length leaves
// another object half read, at every depth.
TEST_F(ArchiveReportFile, EveryShortenedContentsFails)
{
    const GuardPages guardPages;
    ArchiveReport drawings;
    drawings.drawings = {{.kind = ArchiveDrawing::box, .x = 200, .y = 20, .endX = 900, .endY = 200}};
    drawings.formulas = {{L"Tax", L"10 * 2"}};
    ArchiveReport crossTab;
    crossTab.database.tables.push_back({.module = "pdsodbc.dll", .location = "Orders", .alias = "Orders"});
    crossTab.database.tables.back().fields = {{"Region", 11, 20}, {"Product", 11, 20}, {"Amount", 6, 8}};
    crossTab.columns = {{.qualifiedName = L"Orders.Region", .valueType = 11, .shortLength = 20},
                        {.qualifiedName = L"Orders.Product", .valueType = 11, .shortLength = 20},
                        {.qualifiedName = L"Orders.Amount", .valueType = 6, .shortLength = 8}};
    crossTab.summedCrossTab = ArchiveCrossTab{.rowColumn = 1, .columnColumn = 0, .summedColumn = 2};

    const ArchiveReport everyKind = everyKindOfArchiveReport();

    // The larger report in longer steps, which still stop inside each of its objects.
    const std::pair<const ArchiveReport*, std::size_t> files[] = {{&crossTab, 5}, {&drawings, 5}, {&everyKind, 11}};
    for (const auto& [file, step] : files) {
        const std::vector<std::uint8_t> whole = file->contents();
        for (std::size_t length = 0; length < whole.size(); length += step) {
            EXPECT_NE(openShortened(*file, whole, length), Status::ok) << length << " of " << whole.size();
        }
    }
}

} // namespace
} // namespace zentyr::test
