// An OLAP grid of a report of version 5, read from its archive form as the file holds it: the report object's part and
// the grid's, then the version word, the cube, the slices and the member label kind. The grid gets a heading that is
// not placed and takes no room, its own size as the size of its grid, and a fresh engine object.
#include "model/RDReportDefinition.h"
#include "model/olap/RDOlapGridObject.h"
#include "olap/OlapCubeStrings.h"
#include "olap/RDOLAPCubeManager.h"
#include "olap/RDOlapCubeInfo.h"
#include "support/streams/StreamMessages.h"
#include "tests/harness/StreamFixtures.h"
#include "tests/harness/TestReport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace zentyr::test {
namespace {

/// The report object's part (no container, no connections, 1440 x 720 twips, no margins, no formats), then the grid's
/// (its version, the grid and its lines shown, nothing reserved, no label area, placed at its origin, and no cells,
/// rows or columns).
constexpr const char* gridPart = "0005 0000 00000000 00000000 A0050000 D0020000 00000000 00000000 00000000 00000000"
                                 " 0000 0000"
                                 " 0005 0100 0100 00000000 00000000 00000000 00000000 00000000"
                                 " 00000000 00000000 00000000";

const wchar_t* const cubeTexts[] = {L"OLE DB for OLAP",           L"", L"ztdb_olap.dll", L"srv", L"Sales", L"ann",
                                    L"olap:sqlite:CUBE=\"Sales\""};

enum class OlapPart { none, cube, laterVersion };

/// The grid as version 5 stored it, with or without its OLAP part: a version word, the cube as an object of a class
/// that the archive meets for the first time (its version, no owner, then its seven texts), no slices, and the member
/// label kind 2.
Status storeGrid(CSArchive& archive, OlapPart part)
{
    const std::vector<std::byte> grid = fromHex(gridPart);
    RETURN_IF_ERROR(archive.writeBytes(grid.data(), grid.size()));
    if (part == OlapPart::none)
        return Status::ok;
    RETURN_IF_ERROR(archive.write(asWord(part == OlapPart::laterVersion ? 0x501 : 0x500), asWord(0xFFFF)));
    RETURN_IF_ERROR(archive.writeClass(RDOlapCubeInfo::classRecord));
    RETURN_IF_ERROR(archive.write(asWord(0x500), asWord(0)));
    for (const wchar_t* text : cubeTexts) {
        RETURN_IF_ERROR(archive.write(asWord(0)));
        RETURN_IF_ERROR(archive.writeString(text));
    }
    return archive.write(std::int32_t{0}, std::int16_t{2});
}

class OlderOlapGridForm : public testing::Test
{
protected:
    Status load(RDOlapGridObject& grid, OlapPart part)
    {
        return roundTripArchive([&](CSArchive& archive) { return storeGrid(archive, part); },
                                [&](CSArchive& archive) { return grid.serialize(archive); }, report.document.get());
    }

    /// A heading that is not placed and takes no room, the object's size as the grid's, and an engine object.
    static void expectTheFormsDefaults(const RDOlapGridObject& grid)
    {
        const RDOlapGridSectionHeadingObject* heading = grid.getHeading();
        ASSERT_NE(heading, nullptr);
        EXPECT_EQ(heading->getPlacement(), OlapHeadingPlacement::none);
        EXPECT_EQ(heading->getSize(), (TwipsSize{0, 0}));
        EXPECT_EQ(grid.getGridSize(), (TwipsSize{1440, 720}));
        EXPECT_NE(grid.olapDefinition().viewpoint(), nullptr) << "a fresh engine object";
    }

    TestReport report;
};

TEST_F(OlderOlapGridForm, AWholeGridTakesItsCubeIntoTheReportsListAndItsMemberLabelKind)
{
    RDOlapGridObject grid;
    ASSERT_OK(load(grid, OlapPart::cube));
    expectTheFormsDefaults(grid);
    EXPECT_EQ(grid.olapDefinition().getMemberLabelKind(), 2);
    EXPECT_TRUE(grid.olapDefinition().sliceConditions().empty());

    // The archive that made the cube is gone: the grid holds the report's entry for it.
    const RDOlapCubeInfo* cube = grid.olapDefinition().getCubeInfo();
    ASSERT_NE(cube, nullptr);
    const std::vector<RDOlapCubeInfo*> entries = report->getOlapCubeManager()->getCubes();
    EXPECT_NE(std::ranges::find(entries, cube), entries.end()) << "the cube is one of the report's";
    const OlapCubeLocation& location = cube->location();
    EXPECT_EQ(location.serverType, std::wstring(cubeTexts[0]));
    EXPECT_EQ(location.driverName, std::wstring(cubeTexts[2]));
    EXPECT_EQ(location.serverName, std::wstring(cubeTexts[3]));
    EXPECT_EQ(location.cubeName, std::wstring(cubeTexts[4]));
    ASSERT_TRUE(location.connectionUri);
    EXPECT_EQ(location.connectionUri->front(), L'z') << "kept scrambled";
    EXPECT_EQ(unscrambleCubeString(*location.connectionUri), cubeTexts[6]);
}

TEST_F(OlderOlapGridForm, AGridWithoutItsOlapPartHasNoCubeAndTheSameDefaults)
{
    RDOlapGridObject grid;
    ASSERT_OK(load(grid, OlapPart::none));
    expectTheFormsDefaults(grid);
    EXPECT_EQ(grid.olapDefinition().getCubeInfo(), nullptr);
    EXPECT_EQ(grid.olapDefinition().getMemberLabelKind(), RDOlapGridDefinition::defaultMemberLabelKind);
}

TEST_F(OlderOlapGridForm, AnotherVersionAndStoringAreRefused)
{
    RDOlapGridObject later;
    EXPECT_EQ(load(later, OlapPart::laterVersion), StreamError::badVersion);
    RDOlapGridObject stored;
    CSMemFile file;
    CSArchive archive(file, ArchiveMode::store);
    EXPECT_EQ(stored.serialize(archive), Status::notSupported);
}

} // namespace
} // namespace zentyr::test
