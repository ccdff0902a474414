// The rendering switches that a viewer sets on the report: how charts, maps, pictures and database pictures go into
// the pages and exports that the report's job writes.

#include "automation/report/CMReport.h"
#include "pages/pagefile/EpfOptions.h"
#include "export/job/PrintExportJob.h"
#include "tests/harness/TestReport.h"

#include <gmock/gmock.h>

namespace zentyr::test {
namespace {

std::vector<std::uint32_t> encapsulationOf(PrintExportJob& job)
{
    std::vector<std::uint32_t> values;
    for (const EpfOption option :
         {EpfOption::chartPictures, EpfOption::mapPictures, EpfOption::objectPictures, EpfOption::blobPictures})
        values.push_back(job.pageRenderOptions().valueOf(option));
    return values;
}

TEST(ViewerRenderOptions, MetafileEncapsulationSetsAndClearsTheFourPictureOptions)
{
    TestReport report;
    CMReport& automation = CMReport::attachTo(*report.document);
    const auto options = queryInterface<IZentyrRenderOptions>(static_cast<IReport*>(&automation));
    ASSERT_TRUE(options);
    PrintExportJob& job = PrintExportJob::of(*report.document);
    EXPECT_THAT(encapsulationOf(job), testing::ElementsAre(0, 0, 0, 0)) << "as the export engine chooses";

    // A BOOL is true by any bit, also one above the low 16.
    ASSERT_EQ(options->SetMetafileEncapsulation(0x10000), S_OK);
    EXPECT_THAT(encapsulationOf(job), testing::ElementsAre(2, 2, 3, 1));
    ASSERT_EQ(options->SetMetafileEncapsulation(FALSE), S_OK);
    EXPECT_THAT(encapsulationOf(job), testing::ElementsAre(0, 0, 0, 0));

    LONG image = 0;
    ASSERT_EQ(options->GetImageOptions(&image), S_OK);
    EXPECT_EQ(image, 0x0101) << "bitmaps, and the flag above the type";
    VARIANT_BOOL answer = VARIANT_FALSE;
    ASSERT_EQ(options->QueryOption6(&answer), S_OK);
    EXPECT_EQ(answer, VARIANT_TRUE);
    for (const auto set :
         {&IZentyrRenderOptions::SetOption3, &IZentyrRenderOptions::SetOption4, &IZentyrRenderOptions::SetOption5})
        EXPECT_EQ((options.get()->*set)(1), E_NOTIMPL);
    EXPECT_EQ(options->GetImageOptions(nullptr), E_POINTER);
}

} // namespace
} // namespace zentyr::test
