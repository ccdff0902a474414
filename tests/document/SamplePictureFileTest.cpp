// The sample picture of a database picture object travels in a stream of the report file of its own, packed; a copy
// pasted without one shows the first picture that its field holds.
#include "framework/DataObject.h"
#include "model/objects/ObjectClipboard.h"
#include "model/objects/picture/RDBlobFieldObject.h"
#include "support/pictures/CSGlobalMemory.h"
#include "tests/harness/SqliteTables.h"
#include "tests/harness/TestReport.h"

namespace zentyr::test {
namespace {

// The copy it opens from leaves the file at `path` free to be saved or opened again while this
// document lives. A failed open is reported here, but the document is still returned.
RefPtr<RDReportDocument> open(const std::wstring& path)
{
    RefPtr<RDReportDocument> document = RDReportDocument::create();
    EXPECT_OK(document->openDocument(path, OpenMode::sharedRead, OpenFrom::temporaryCopy));
    return document;
}

// An empty result stands for a null block. The vector is built in the return statement, while
// `bytes` still holds the lock, so what the caller gets no longer depends on the block.
std::vector<std::byte> bytesOf(HGLOBAL block)
{
    if (!block)
        return {};
    const LockedGlobal<> bytes(block);
    return {bytes.span().begin(), bytes.span().end()};
}

// Empty unless the details hold exactly one object and it is a database picture object. A lost
// object thus shows up in a comparison as a missing sample and not as a crash.
std::vector<std::byte> sampleOf(RDReportDocument& document)
{
    RDSection& detail = *document.getReportDefinition()->getSection(AreaPairKind::detail, 0, 0, true);
    const auto* blob = detail.getObjectCount() == 1 ? objectCast<RDBlobFieldObject>(detail.getObjectAt(0)) : nullptr;
    return blob ? bytesOf(blob->getPictureData()) : std::vector<std::byte>{};
}

/// A report on a table of photos, with a database picture object of its photo column in the details.
class SamplePictureFile : public testing::Test
{
protected:
    // `placeBlob` looks up `photos.photo`, so the table has to be in the report before any test
    // places the object. The height of 2000 leaves room for its 1440.
    SamplePictureFile()
    {
        addSqliteTable(report.definition(), data, L"photos");
        report.detail().setHeight(2000);
    }

    RDBlobFieldObject& placeBlob()
    {
        return report.place(std::make_unique<RDBlobFieldObject>(&report.detail(), &report.column(L"photos.photo")),
                            report.detail(), {0, 0, 1440, 1440});
    }

    /// The bytes of a picture file of the fixtures.
    static std::vector<std::byte> pictureFile(const std::wstring& name)
    {
        const std::vector<std::uint8_t> bytes = readFileBytes(fixturePath(L"pictures\\" + name));
        return {reinterpret_cast<const std::byte*>(bytes.data()),
                reinterpret_cast<const std::byte*>(bytes.data()) + bytes.size()};
    }

    // An empty `photo` is stored as NULL and not as a blob of no bytes. SQLITE_TRANSIENT has
    // SQLite take its own copy, and parameters are counted from 1.
    void addPhoto(int id, const std::vector<std::byte>& photo)
    {
        sqlite3_stmt* insert = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(data.handle(), "INSERT INTO photos VALUES (?, ?)", -1, &insert, nullptr),
                  SQLITE_OK);
        sqlite3_bind_int(insert, 1, id);
        if (photo.empty())
            sqlite3_bind_null(insert, 2);
        else
            sqlite3_bind_blob(insert, 2, photo.data(), static_cast<int>(photo.size()), SQLITE_TRANSIENT);
        EXPECT_EQ(sqlite3_step(insert), SQLITE_DONE);
        sqlite3_finalize(insert);
    }

    // Declared before `path` and `report`: the path is made from its folder, and the report is
    // destroyed before the database it reads.
    const SqliteFixture data{"CREATE TABLE photos(id INTEGER, photo BLOB);", L"photos.db"};
    const std::wstring path = data.folder().file(L"photos.rpt");
    TestReport report;
};

TEST_F(SamplePictureFile, ComesBackWithItsReportAfterEachSave)
{
    RDBlobFieldObject& blob = placeBlob();
    CSGlobalMemory dib;
    ASSERT_OK(dib.decodePictureFile(fixturePath(L"pictures\\colour.bmp")));
    const std::vector<std::byte> sample = bytesOf(dib.handle());
    // The object gets a new block made from the bytes, apart from the one that `dib` holds.
    blob.setPictureData(copyToGlobalMemory(sample));
    ASSERT_OK(report.document->saveDocument(path));

    const RefPtr<RDReportDocument> reopened = open(path);
    EXPECT_TRUE(sampleOf(*reopened) == sample);
    const std::wstring again = data.folder().file(L"again.rpt");
    // This document got its sample by loading and not through `setPictureData`, so the second save
    // shows that a loaded sample is written out too.
    ASSERT_OK(reopened->saveDocument(again));
    EXPECT_TRUE(sampleOf(*open(again)) == sample);
}

TEST_F(SamplePictureFile, ACopyPastedWithoutOneShowsTheFirstPictureThatItsFieldHolds)
{
    // No photo, then bytes that are no picture, then two pictures.
    const std::vector<std::byte> first = pictureFile(L"colour.png"), second = pictureFile(L"colour.jpg");
    addPhoto(1, {});
    addPhoto(2, {std::byte{1}, std::byte{2}, std::byte{3}});
    addPhoto(3, first);
    addPhoto(4, second);

    const RDBlobFieldObject& blob = placeBlob();
    // With a sample of its own the copy would have something to carry, and the field would not
    // need to be read.
    ASSERT_EQ(blob.getPictureData(), nullptr);
    const ComPtr<DataObject> copy = makeComObject<DataObject>();
    ASSERT_OK(copyToClipboard(blob, *copy));
    std::unique_ptr<RDReportObject> pasted;
    ASSERT_OK(createFromClipboardData(*copy, report.detail(), pasted));
    const auto* sampled = objectCast<RDBlobFieldObject>(pasted.get());
    ASSERT_TRUE(sampled);
    // The sample equals the PNG file byte for byte, as the column holds it: rows 1 and 2 were
    // passed over and row 4 was not taken.
    EXPECT_TRUE(bytesOf(sampled->getPictureData()) == first);
}

} // namespace
} // namespace zentyr::test
