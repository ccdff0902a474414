#include "model/RDReportSourceRef.h"

#include "tests/harness/StatusChecks.h"
#include "tests/harness/StreamFixtures.h"
#include "tests/harness/TempFolder.h"

namespace zentyr::test {
namespace {

using enum ReimportOccasion;

TEST(ReportSourceRef, AFileIsReimportedOnRequestAndOnOpeningWhenItHasChanged)
{
    const TempFolder folder;
    const std::wstring path = folder.file(L"source.rpt");
    RDReportSourceRef source(path);
    EXPECT_FALSE(source.needsReimport(onRequest));

    writeFileBytes(path, std::array<std::uint8_t, 1>{});
    EXPECT_TRUE(source.needsReimport(onRequest));
    EXPECT_FALSE(source.needsReimport(onOpening));
    source.setReimportsOnOpening(true);
    EXPECT_TRUE(source.needsReimport(onOpening));
    source.takeFileStamp(path);
    EXPECT_FALSE(source.needsReimport(onOpening));

    RDReportSourceRef read;
    ASSERT_OK(roundTripRecords([&](CSRecordStream& stream) { return source.writeRecords(stream); },
                               [&](CSRecordStream& stream) { return read.readRecord(stream); }));
    EXPECT_EQ(read, source);
}

TEST(ReportSourceRef, ARepositoryObjectFollowsTheSwitchAlone)
{
    RDReportSourceRef source(L"qxruid:///Sales");
    EXPECT_FALSE(source.needsReimport(onRequest));
    source.setReimportsOnOpening(true);
    EXPECT_TRUE(source.needsReimport(onOpening));
}

} // namespace
} // namespace zentyr::test
