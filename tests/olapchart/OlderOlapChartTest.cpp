// The chart of an OLAP grid as reports of version 5 stored it: the chart's common part, then its grid, its slice
// conditions with their member texts and its layout detail.
#include "model/chart/OlderChartDefinitions.h"
#include "model/chart/RDChartDefinition.h"
#include "model/chart/RDOlapValueGridDefinition.h"
#include "support/streams/StreamMessages.h"
#include "tests/harness/StreamFixtures.h"
#include "tests/olapgrid/OlapGridFixture.h"

#include <gtest/gtest.h>

namespace zentyr::test {
namespace {

class OlderOlapChartTest : public testing::Test
{
protected:
    SalesCube sales{SalesDatabase::sqlite};
    OlapGridReport report{sales};

    /// From the version word to the tail: the grid (none), no slice conditions, a layout detail and its texts.
    static Status store(CSArchive& archive, std::uint16_t option, std::uint16_t tailVersion)
    {
        const auto none = [&] { return archive.writeObject(nullptr); };
        return archive.write(asWord(0x500), std::uint32_t{42}, asWord(9), asWord(option), asShort(40), asShort(3), 0.0,
                             250.0, none, L"Sales", L"By region", L"Note", L"Years", L"Regions", L"dropped", L"Amount",
                             L"dropped too", asWord(0x500), none, asWord(tailVersion), std::int32_t{0}, asShort(7),
                             std::int32_t{1}, L"[Customer]@North");
    }

    Status load(RDOlapGridChartDefinition& definition, std::uint16_t option = 1, std::uint16_t tailVersion = 0x501)
    {
        return roundTripArchive([&](CSArchive& archive) { return store(archive, option, tailVersion); },
                                [&](CSArchive& archive) { return definition.serialize(archive); },
                                report.document.get());
    }
};

TEST_F(OlderOlapChartTest, TheOldFormGivesAnOlapValueGridWithItsSeriesDetailAndTexts)
{
    RDOlapGridChartDefinition definition;
    ASSERT_OK(load(definition));
    const auto* values = dynamic_cast<const RDOlapValueGridDefinition*>(definition.getValueGridDefinition());
    ASSERT_NE(values, nullptr);
    EXPECT_EQ(values->getKind(), ValueGridKind::olap);
    EXPECT_TRUE(values->getMultiGroup()) << "an option other than 0xFFFF: a second dimension";
    EXPECT_EQ(values->getLayoutDetail(), 7);
    EXPECT_EQ(values->getSliceMemberTexts(), std::vector<std::wstring>{L"[Customer]@North"});
    EXPECT_EQ(values->getChartLevels(), (std::array<std::int32_t, 2>{0, 0}));
    EXPECT_EQ(values->getGridObject(), nullptr);

    RDOlapGridChartDefinition oneSeries;
    ASSERT_OK(load(oneSeries, 0xFFFF));
    EXPECT_TRUE(oneSeries.getValueGridDefinition()->isSingleSeries());

    RDOlapGridChartDefinition otherTail;
    EXPECT_EQ(load(otherTail, 1, 0x502), StreamError::badVersion);
}

} // namespace
} // namespace zentyr::test
