// What a record export gives for the picture and the kind record of an object, by the object's kind row: a picture kind
// without a way of the export's own gives its object's own picture, and an object that shows no picture gives none and
// says why.
#include "export/engine/ExportKindRecords.h"
#include "export/engine/ExportPictureAnswers.h"
#include "model/objects/ObjectKinds.h"
#include "model/objects/picture/RDGraphicObject.h"
#include "tests/export/engine/RecordExportFixture.h"
#include "tests/harness/SqliteFixture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace zentyr::test {
namespace {

constexpr auto drawnPictureKind = static_cast<ExportPictureKind>(9);
constexpr auto drawnObjectKind = static_cast<ExportObjectKind>(12);

/// A kind of picture that the export has no way of its own to draw: the row of a kind that the tree does not have.
constexpr ObjectKindRow drawnPicture{
    .code = ObjectKind::plain,
    .family = KindFamily::picture,
    .className = "DrawnPicture",
    .exportKind = drawnObjectKind,
    .pictureKind = drawnPictureKind,
    .traits = {.picture = true},
};

/// Its picture is four bytes that it makes itself.
class DrawnPicture final : public RDGraphicObject
{
public:
    explicit DrawnPicture(RDSection& section) : RDGraphicObject(&section) {}

    const ObjectKindRow& kind() const override { return drawnPicture; }
    GlobalMemory ownPicture() const override
    {
        GlobalMemory memory(GlobalAlloc(GMEM_MOVEABLE, sizeof bytes));
        std::memcpy(LockedGlobal<char>(memory.get()).get(), bytes, sizeof bytes);
        return memory;
    }

    static constexpr char bytes[] = {'D', 'I', 'B', '!'};
};

struct PictureScope
{
    explicit PictureScope(TestReport& report)
    {
        DataSourceManager& manager = report.document->savedData().manager();
        EXPECT_OK(manager.getDataSource(DSDataSourceParameters(report.document.get()), dataSource));
        scope = std::make_unique<ExportRecordScope>(nullptr, sink, *report.document, *dataSource, nullptr, 0);
        scope->setWindow(makeRef<DSRecordWindow>(dataSource));
        pictures = std::make_unique<ExportPictureAnswers>(*scope);
    }

    /// The unchecked question of a picture record of `object`.
    CallbackResult pictureOf(const RDReportObject& object, HANDLE& handle)
    {
        PictureRecordData record;
        record.object = &object;
        return pictures->getObjectPicture(&record, &handle);
    }

    TestExportSink sink;
    DSDataSourceBase* dataSource = nullptr;
    std::unique_ptr<ExportRecordScope> scope;
    std::unique_ptr<ExportPictureAnswers> pictures;
};

class PictureKinds : public testing::Test
{
protected:
    SqliteFixture data{"CREATE TABLE items(id INTEGER); INSERT INTO items VALUES (1);"};
    TestReport report;

    void SetUp() override { startWithItemIds(report, data); }
};

TEST_F(PictureKinds, AKindOfPictureWithoutAWayOfTheExportsOwnGivesItsObjectsOwnPicture)
{
    DrawnPicture& drawn = report.place(std::make_unique<DrawnPicture>(report.detail()), report.detail());
    PictureScope scope(report);
    HANDLE handle = nullptr;
    ASSERT_EQ(scope.pictureOf(drawn, handle), CallbackResult::ok);
    const GlobalMemory picture(static_cast<HGLOBAL>(handle));
    ASSERT_EQ(GlobalSize(picture.get()), sizeof DrawnPicture::bytes);
    EXPECT_EQ(std::memcmp(LockedGlobal<char>(picture.get()).get(), DrawnPicture::bytes, sizeof DrawnPicture::bytes), 0);
}

TEST_F(PictureKinds, AnObjectThatShowsNoPictureGivesNoneAndSaysItIsNotSupported)
{
    // A field: the module asked for a picture that the model never offered, which is no shortage of memory.
    RDReportObject& field = *report.detail().getObjectAt(0);
    PictureScope scope(report);
    HANDLE handle = reinterpret_cast<HANDLE>(1);
    EXPECT_EQ(scope.pictureOf(field, handle), CallbackResult::failed);
    EXPECT_EQ(handle, nullptr);
    const CSErrorRef error = getCurrentError();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), Status::notSupported);
}

TEST_F(PictureKinds, AKindOfPictureGetsAPlaceholderRecordUnderItsOwnKindCodeAndAKindNotExportedGetsNone)
{
    GuardPages guard;
    ExportContext context;
    DrawnPicture& drawn = report.place(std::make_unique<DrawnPicture>(report.detail()), report.detail());
    ObjectRecordData record;
    record.object = &drawn;
    ASSERT_EQ(buildKindRecord(record, drawn, context), ExportBuildResult::ok);
    EXPECT_EQ(record.objectKind, static_cast<std::uint16_t>(drawnObjectKind));
    ASSERT_NE(record.kindRecord, nullptr);
    EXPECT_EQ(static_cast<const PlaceholderRecord*>(record.kindRecord)->size, sizeof(PlaceholderRecord));
    freeKindRecordOf(record);
    EXPECT_EQ(record.kindRecord, nullptr);

    // A bare picture frame has no kind that the modules know.
    RDGraphicObject& frame = report.place(std::make_unique<RDGraphicObject>(&report.detail()), report.detail());
    ObjectRecordData bare;
    bare.objectKind = 7;
    ASSERT_EQ(buildKindRecord(bare, frame, context), ExportBuildResult::ok);
    EXPECT_EQ(bare.objectKind, unexportedObjectKind);
    EXPECT_EQ(bare.kindRecord, nullptr);
}

} // namespace
} // namespace zentyr::test
