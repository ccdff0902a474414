#include "document/RDReportSource.h"
#include "model/RDReportSourceRef.h"

#include "tests/harness/ScriptedUser.h"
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

TEST(ReportSourceRef, AMissingSourceIsLookedForInTheChooserWhenTheUserWantsTo)
{
    RDReportSourceRef source(L"C:\\gone\\sales.rpt");
    {
        ScriptedUser user;
        user.willPress(IDNO);
        EXPECT_FALSE(source.relocate());
        EXPECT_TRUE(user.prompts.empty());
        ASSERT_EQ(user.messages.size(), 1u);
        EXPECT_EQ(user.messages[0].text,
                  L"The report C:\\gone\\sales.rpt could not be found.  Would you like to search for it?");
    }
    {
        ScriptedUser user;
        user.willPress(IDYES);
        std::wstring offered;
        user.willAnswer<ReportFilePrompt>([&](ReportFilePrompt& prompt) {
            offered = prompt.path;
            prompt.path = L"C:\\found\\sales.rpt";
            return Status::ok;
        });
        EXPECT_TRUE(source.relocate());
        EXPECT_EQ(offered, L"C:\\gone\\sales.rpt");
        EXPECT_EQ(source.getLocation(), L"C:\\found\\sales.rpt");
    }
    {
        // A chooser that the user closes chooses nothing.
        ScriptedUser user;
        user.willPress(IDYES);
        EXPECT_FALSE(source.relocate());
        EXPECT_EQ(user.prompts.size(), 1u);
        EXPECT_EQ(source.getLocation(), L"C:\\found\\sales.rpt");
    }
}

} // namespace
} // namespace zentyr::test
