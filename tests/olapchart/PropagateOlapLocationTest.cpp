// When a report's relational data moves, its OLAP grids whose cube lay at the old place are offered the new one: the
// user is asked once, and the cube found serves every such grid; declining both questions changes nothing.
#include "designer/commands/grids/RDPropagateOlapLocationCommand.h"
#include "interfaces/QueryEngineConnection.h"
#include "model/definition/GridObjects.h"
#include "olap/OlapMessages.h"
#include "olap/RDOLAPCubeManager.h"
#include "olap/RDOlapCubeInfo.h"
#include "support/commands/CommandHistory.h"
#include "support/user/DialogRegistry.h"
#include "tests/harness/ScriptedUser.h"
#include "tests/olapgrid/OlapGridFixture.h"

#include <gtest/gtest.h>

namespace zentyr::test {
namespace {

class PropagateOlapLocationTest : public testing::Test
{
protected:
    PropagateOlapLocationTest()
    {
        // Both grids read the cube of the old place; a third reads another.
        RDOlapCubeInfo* cube = report.grid->getCubeInfo();
        OlapCubeLocation location = cube->location();
        location.serverName = L"oldsrv";
        cube->setLocation(location, report.connection.get());
        second = &placeGridOn(*cube);
        RDOlapCubeInfo other;
        location.cubeName = L"Budget";
        other.setLocation(location);
        third = &placeGridOn(*report->getOlapCubeManager()->findOrAdd(other));

        std::wstring text;
        appendConnectionItem(text, QEPropertyName::serverName, L"newsrv");
        appendConnectionItem(text, QEPropertyName::databaseName, L"Sales");
        EXPECT_OK(QEPropertyBagRef::create(text, newConnection));
        EXPECT_OK(newConnection.setStringProperty(L"PreQEServerType", L"Zentyr OLAP"));
        EXPECT_OK(newConnection.setStringProperty(L"PreQEConnectionString", L"olap:sqlite:CUBEFILE=\"new.cube\""));
    }

    RDOlapGridObject& placeGridOn(RDOlapCubeInfo& cube)
    {
        RDSection& footer = report.section(AreaPairKind::report, false);
        auto& grid = report.place(std::make_unique<RDOlapGridObject>(footer), footer, {120, 0, 2000, 400});
        grid.olapDefinition().setCubeInfoFrom(cube);
        return grid;
    }

    Status propagate()
    {
        return report.document->history().doCommand(std::make_unique<RDPropagateOlapLocationCommand>(
            *report.document, L"oldsrv", L"Sales", newConnection, nullptr));
    }

    SalesCube sales{SalesDatabase::sqlite};
    OlapGridReport report{sales};
    RDOlapGridObject* second = nullptr;
    RDOlapGridObject* third = nullptr;
    QEPropertyBagRef newConnection;
};

TEST_F(PropagateOlapLocationTest, DoneByItselfTheNewPlacesCubeServesEveryGridOfTheOldOneAfterOneQuestion)
{
    ScriptedUser user;
    user.willPress(IDYES);
    RDOlapCubeInfo* old = report.grid->getCubeInfo();
    RDOlapCubeInfo* budget = third->getCubeInfo();
    ASSERT_OK(propagate());
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(user.messages[0].caption, L"Propagate Set Location");
    RDOlapCubeInfo* moved = report.grid->getCubeInfo();
    ASSERT_NE(moved, old);
    EXPECT_EQ(second->getCubeInfo(), moved);
    EXPECT_EQ(third->getCubeInfo(), budget) << "a grid of another cube stays";
    EXPECT_EQ(moved->location().serverName, OptionalText(L"newsrv"));
    EXPECT_EQ(moved->location().cubeName, OptionalText(L"Sales"));
    EXPECT_EQ(moved->location().serverType, OptionalText(L"Zentyr OLAP"));
    EXPECT_EQ(moved->location().connectionUri, OptionalText(L"olap:sqlite:CUBEFILE=\"new.cube\""));
    EXPECT_TRUE(report.document->isModified());
}

TEST_F(PropagateOlapLocationTest, DecliningBothQuestionsChangesNoGridAndByHandTheDialogsCubeServesThemAll)
{
    RDOlapCubeInfo* old = report.grid->getCubeInfo();
    {
        ScriptedUser user;
        user.willPress(IDNO);
        user.willPress(IDNO);
        EXPECT_EQ(propagate(), Status::userCancelled);
        EXPECT_EQ(user.messages.size(), 2u);
        EXPECT_EQ(report.grid->getCubeInfo(), old);
        EXPECT_EQ(second->getCubeInfo(), old);
    }
    RDOlapCubeInfo* budget = third->getCubeInfo();
    std::size_t asked = 0;
    dialogRegistry().install<OlapCubeLocationRequest>(DialogId::olapCubeLocation,
                                                      [&](OlapCubeLocationRequest& request) {
                                                          ++asked;
                                                          EXPECT_EQ(request.current, old);
                                                          request.chosen = budget;
                                                          return Status::ok;
                                                      });
    ScriptedUser user;
    user.willPress(IDNO);
    user.willPress(IDYES);
    ASSERT_OK(propagate());
    dialogRegistry().remove(DialogId::olapCubeLocation);
    EXPECT_EQ(asked, 1u);
    EXPECT_EQ(report.grid->getCubeInfo(), budget);
    EXPECT_EQ(second->getCubeInfo(), budget);
}

} // namespace
} // namespace zentyr::test
