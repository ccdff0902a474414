/*
 * Exercises a picture's crop and scale: limiting the crop to the picture, deriving the scale, and
 * storing both as a record and in an archive. The archive form is compared with literal bytes, so
 * a changed layout shows up even if reading and writing still agree.
 */
#include "support/drawing/CSCropInfo.h"
#include "support/files/CSMemFile.h"
#include "support/streams/CSArchive.h"
#include "support/streams/CSRecordStream.h"
#include "tests/harness/StatusChecks.h"

namespace zentyr::test {
namespace {

TEST(CropInfo, LeavesSomeOfThePicture)
{
    // Positive crops must leave 180 of the extent: with 1440, 1000 and 500 become 1000 and 260,
    // the second side giving way. A negative crop is kept but earns the other side no extra room.
    // An extent of 100 has nothing to spare, so positive crops drop to 0.
    const struct
    {
        Twips extent, first, second, firstAfter, secondAfter;
    } cases[] = {
        {1440, 1000, 500, 1000, 260}, {1440, 1300, 500, 1260, 0}, {1440, -50, 2000, -50, 1260},
        {1440, 2000, -50, 1260, -50}, {100, 10, 20, 0, 0},        {100, -10, 20, -10, 0},
    };
    for (const auto& c : cases) {
        CSCropInfo crop{c.first, c.first, c.second, c.second};
        crop.limitCrop({c.extent, c.extent});
        EXPECT_EQ(crop, (CSCropInfo{c.firstAfter, c.firstAfter, c.secondAfter, c.secondAfter})) << c.first;
    }
}

TEST(CropInfo, ScalesTheCroppedPicture)
{
    CSCropInfo crop{500, 100, 500, 200};
    crop.computeScale({2000, 300}, {2000, 77});
    EXPECT_EQ(crop.scaleX, 2000);
    // The vertical crop of 100 + 200 uses up either height, so the scale falls back to 1000, which
    // means unscaled.
    EXPECT_EQ(crop.scaleY, 1000);
    EXPECT_EQ(crop.getShownSize({2000, 400}), (TwipsSize{2000, 100}));
}

TEST(CropInfo, KeepsANegativeCropInItsRecordAndReadsTheOlderForm)
{
    constexpr RecordType record{9, 0x0700, LengthWidth::byte};
    const CSCropInfo stored{-5, 2, 70000, 4, 500, 1500};
    CSMemFile file;
    CSRecordStream stream(file, 0x0700);
    ASSERT_OK(stored.writeRecord(stream));
    // The older form holds its rectangle as compact longs; readRecord must tell the two forms
    // apart, since both go through the same call.
    ASSERT_OK(stream.writeRecord(record, asCompactLong(TwipsRect{1, 2, 3, 4}), 600, 700));
    ASSERT_OK(stream.finishWrite());

    ASSERT_OK(stream.rewind());
    CSCropInfo loaded;
    ASSERT_OK(loaded.readRecord(stream));
    EXPECT_EQ(loaded, stored);
    ASSERT_OK(loaded.readRecord(stream));
    EXPECT_EQ(loaded, (CSCropInfo{1, 2, 3, 4, 600, 700}));
}

TEST(CropInfo, ReadsAndWritesItsArchiveForm)
{
    std::uint8_t bytes[] = {0, 5, 255, 255, 255, 255, 2, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0, 232, 3, 0, 0, 244, 1, 0, 0};
    CSCropInfo crop;
    // Captures by reference, so the later change to bytes[0] is seen by the next load.
    const auto load = [&] {
        CSMemFile file(std::as_bytes(std::span(bytes)));
        CSArchive archive(file, ArchiveMode::load);
        return crop.serialize(archive);
    };
    ASSERT_OK(load());
    EXPECT_EQ(crop, (CSCropInfo{-1, 2, 3, 4, 1000, 500}));

    CSMemFile file;
    CSArchive archive(file, ArchiveMode::store);
    ASSERT_OK(crop.serialize(archive));
    ASSERT_OK(archive.close());
    EXPECT_TRUE(std::ranges::equal(file.bytes(), std::as_bytes(std::span(bytes))));

    bytes[0] = 1;
    EXPECT_EQ(load(), StreamError::badVersion);
}

} // namespace
} // namespace zentyr::test
