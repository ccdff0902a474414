// The OLAP grids of a report of version 5, named in its archive by the format and number of their grid stream: a
// stream of a later format than the store reads is destroyed, and the grids are built again when asked for.
#include "grids/DSValueGridManager.h"
#include "support/Status.h"
#include "tests/harness/StreamFixtures.h"
#include "tests/harness/TestReport.h"

#include <gtest/gtest.h>

namespace zentyr::test {
namespace {

constexpr std::uint32_t streamNumber = 7;
constexpr wchar_t streamName[] = L"OlapGridStream";

bool hasStream(RDReportDocument& document)
{
    return document.openStream(streamNumber, StorageMode::read, streamName) != nullptr;
}

TEST(ArchivedOlapGrids, AStreamOfAnotherFormatIsDestroyedAndNoneLeavesNothing)
{
    const struct
    {
        const char* name;
        const char* bytes;
        bool kept;
    } cases[] = {
        {"no stream", "0000", true},
        {"format 0x700", "0007 07000000", false},
        {"format 0x500", "0005 07000000", false},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        TestReport report;
        {
            auto file = report.document->openStream(streamNumber, StorageMode::create, streamName);
            ASSERT_NE(file, nullptr);
            const std::byte image[4] = {};
            ASSERT_OK(file->write(image, sizeof image));
            ASSERT_OK(file->close());
        }
        DSOlapGridManager manager(*report.document);
        ASSERT_OK(loadArchive(
            fromHex(each.bytes), [&](CSArchive& archive) { return manager.readArchive(archive); },
            report.document.get()));
        EXPECT_EQ(manager.getStreamNumber(), 0u);
        EXPECT_EQ(hasStream(*report.document), each.kept);
    }
}

TEST(ArchivedOlapGrids, ACutArchiveIsRefusedAsAGridStreamsFailure)
{
    TestReport report;
    for (const char* bytes : {"", "00", "0006 0700"}) {
        DSOlapGridManager manager(*report.document);
        EXPECT_NE(loadArchive(
                      fromHex(bytes), [&](CSArchive& archive) { return manager.readArchive(archive); },
                      report.document.get()),
                  Status::ok)
            << bytes;
    }
}

} // namespace
} // namespace zentyr::test
