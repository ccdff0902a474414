// A cube's table item reads its fields through the query engine's table object of the cube, which the engine's OLAP
// driver describes afresh on the text that the cube was connected with: a cube file that changes after the logon
// shows in the next expansion, and one that is gone fails it.
#include "fields/OlapCubeTable.h"
#include "olap/OlapMessages.h"
#include "support/errors/ErrorChain.h"
#include "tests/olapgrid/OlapGridFixture.h"

#include <gtest/gtest.h>

namespace zentyr::test {
namespace {

std::vector<std::wstring> textsAfter(const FieldList& list, std::size_t index)
{
    std::vector<std::wstring> texts;
    for (std::size_t at = index + 1; at < list.size(); ++at)
        texts.push_back(list[at].text);
    return texts;
}

TEST(CubeTableDriver, TheItemExpandsIntoTheFieldsOfTheCubesQueryEngineTable)
{
    SalesCube sales(SalesDatabase::sqlite);
    OlapGridReport report(sales);
    const auto table = std::make_shared<OlapCubeTable>(*report.grid->getCubeInfo());
    FieldList list{{.kind = FieldListItem::Kind::olapTable, .text = L"Sales"}};
    VDBOlapTableItem item(table);
    item.hideLongLevelFields = true;
    std::ptrdiff_t count = 0;

    // Renamed after the logon: the next reading of the fields sees it.
    writeTextFile(sales.cubeFile(), salesCubeWith("dimension \"Time\"", "dimension \"Period\""));
    ASSERT_OK(item.expand(list, count, 0));
    EXPECT_EQ(textsAfter(list, 0),
              (std::vector<std::wstring>{L"Customer, Level 0 (Region)", L"Customer, Level 1 (Customer)",
                                         L"Period, Level 0 (Year)", L"Period, Level 1 (Quarter)",
                                         L"Period, Level 2 (Month)", L"Measures, Level 0 (Measures)"}));
    ASSERT_OK(item.collapse(list, count, 0));
    EXPECT_EQ(count, -6);

    // Gone: the driver cannot connect, which the item answers, leaving the list as it was.
    ASSERT_EQ(_wremove(sales.cubeFile().c_str()), 0);
    EXPECT_EQ(item.expand(list, count, 0), OlapError::readingMetaDataFailed);
    EXPECT_FALSE(item.isExpanded());
    EXPECT_EQ(list.size(), 1u);
}

} // namespace
} // namespace zentyr::test
