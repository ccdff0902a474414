// The sample picture of a database picture object travels in a stream of the report file of its own, packed.
#include "database/DBDatabaseDefinition.h"
#include "model/objects/picture/RDBlobFieldObject.h"
#include "support/pictures/CSGlobalMemory.h"
#include "tests/harness/SqliteFixture.h"
#include "tests/harness/TestReport.h"

namespace zentyr::test {
namespace {

RefPtr<RDReportDocument> open(const std::wstring& path)
{
    RefPtr<RDReportDocument> document = RDReportDocument::create();
    EXPECT_OK(document->openDocument(path, OpenMode::sharedRead, OpenFrom::temporaryCopy));
    return document;
}

std::vector<std::byte> sampleOf(RDReportDocument& document)
{
    RDSection& detail = *document.getReportDefinition()->getSection(AreaPairKind::detail, 0, 0, true);
    const auto* blob = detail.getObjectCount() == 1 ? objectCast<RDBlobFieldObject>(detail.getObjectAt(0)) : nullptr;
    if (!blob || !blob->getPictureData())
        return {};
    const LockedGlobal<> bytes(blob->getPictureData());
    return {bytes.span().begin(), bytes.span().end()};
}

TEST(SamplePictureFile, ComesBackWithItsReportAfterEachSave)
{
    const SqliteFixture data("CREATE TABLE photos(id INTEGER, photo BLOB);", L"photos.db");
    const std::wstring path = data.folder().file(L"photos.rpt");
    TestReport report;
    DBDatabaseDefinition& database = *report->getDatabaseDefinition();
    report->setFieldDatabase(nullptr);
    database.setReportFolder(path);
    std::wstring text;
    appendConnectionItem(text, QEPropertyName::dataFile, L"photos.db");
    QEPropertyBagRef connection;
    ASSERT_OK(QEPropertyBagRef::create(text, connection));
    ASSERT_OK(connection.openConnection({.definition = &database}));
    QEObjectRef photos;
    ASSERT_OK(connection.findTable(L"photos", photos));
    ASSERT_OK(database.addTable(photos));

    RDSection& detail = report.detail();
    detail.setHeight(2000);
    RDBlobFieldObject& blob = report.place(
        std::make_unique<RDBlobFieldObject>(&detail, &report.column(L"photos.photo")), detail, {0, 0, 1440, 1440});
    CSGlobalMemory dib;
    ASSERT_OK(dib.decodePictureFile(fixturePath(L"pictures\\colour.bmp")));
    const LockedGlobal<> picture(dib.handle());
    const std::vector<std::byte> sample(picture.span().begin(), picture.span().end());
    blob.setPictureData(copyToGlobalMemory(sample));
    ASSERT_OK(report.document->saveDocument(path));

    const RefPtr<RDReportDocument> reopened = open(path);
    EXPECT_TRUE(sampleOf(*reopened) == sample);
    const std::wstring again = data.folder().file(L"again.rpt");
    ASSERT_OK(reopened->saveDocument(again));
    EXPECT_TRUE(sampleOf(*open(again)) == sample);
}

} // namespace
} // namespace zentyr::test
