// When a report's relational data moves, its OLAP grids whose cube lay at the old place are offered the new one: the
// user is asked once, and the cube found serves every such grid, each moved through its own change of cube, so that
// it reads the new cube's figures; declining both questions changes nothing.
#include "designer/commands/grids/RDPropagateOlapLocationCommand.h"
#include "interfaces/QueryEngineConnection.h"
#include "model/definition/GridObjects.h"
#include "model/olap/OlapAxisBinding.h"
#include "olap/OlapMessages.h"
#include "olap/RDOLAPCubeManager.h"
#include "olap/RDOlapCubeInfo.h"
#include "support/commands/CommandHistory.h"
#include "support/errors/ErrorChain.h"
#include "support/user/DialogRegistry.h"
#include "tests/harness/ScriptedUser.h"
#include "tests/olapgrid/OlapGridFixture.h"

#include <gtest/gtest.h>

namespace zentyr::test {
namespace {

/// The sales cube whose Amount is the smallest sale, so that its figures differ from the first cube's.
std::string smallestAmountCube()
{
    return salesCubeWith("\"Amount\" sum", "\"Amount\" minimum");
}

/// The same cube whose time dimension is called otherwise: the grid's columns find no dimension there.
std::string calendarCube()
{
    return salesCubeWith("dimension \"Time\"", "dimension \"Calendar\"", smallestAmountCube());
}

/// The texts of the boxes that the user was shown, one after the other, for a failure's message.
std::string shownTexts(const ScriptedUser& user)
{
    std::string all;
    for (const ScriptedUser::Message& message : user.messages)
        for (const wchar_t character : message.text + L"\n")
            all += character < 0x80 ? static_cast<char>(character) : '?';
    return all;
}

class PropagateOlapLocation : public testing::TestWithParam<SalesDatabase>
{
protected:
    void SetUp() override
    {
        if (GetParam() == SalesDatabase::postgres && PostgresFixture::dataSource().empty())
            GTEST_SKIP() << "PostgreSQL is not running; scripts/test starts it";
        m_sales = std::make_unique<SalesCube>(GetParam());
        m_report = std::make_unique<OlapGridReport>(*m_sales);
        // Both grids read the cube of the old place; a third reads another place's cube over the same sales.
        RDOlapCubeInfo* cube = report().grid->getCubeInfo();
        OlapCubeLocation location = cube->location();
        location.serverName = L"oldsrv";
        cube->setLocation(location, report().connection.get());
        m_second = &placeGridOn(*cube);
        RDOlapCubeInfo other;
        location.cubeName = L"Budget";
        other.setLocation(location);
        m_third = &placeGridOn(*report()->getOlapCubeManager()->findOrAdd(other));
    }

    RDOlapGridObject& placeGridOn(RDOlapCubeInfo& cube) const
    {
        RDSection& footer = report().section(AreaPairKind::report, false);
        auto& grid = report().place(std::make_unique<RDOlapGridObject>(footer), footer, {120, 0, 2000, 400});
        grid.olapDefinition().setCubeInfoFrom(cube);
        // An engine object of its own, opened on its cube, as a grid read from a file has it.
        ComPtr<IOlapObject> engineObject;
        EXPECT_EQ(engineObject.createInstance(olapViewpointClassId), S_OK);
        grid.olapDefinition().setViewpoint(engineObject.get());
        EXPECT_OK(openOlapGridViewpoint(grid)) << errorChainText();
        return grid;
    }

    /// The new place's table: the sales of another database, whose cube file is given.
    QEPropertyBagRef newPlace(const std::string& cubeFile)
    {
        m_moved = std::make_unique<SalesCube>(GetParam(), cubeFile);
        std::wstring text;
        appendConnectionItem(text, QEPropertyName::serverName, L"newsrv");
        appendConnectionItem(text, QEPropertyName::databaseName, L"Sales");
        QEPropertyBagRef bag;
        EXPECT_OK(QEPropertyBagRef::create(text, bag));
        EXPECT_OK(bag.setStringProperty(L"PreQEServerType", L"Zentyr OLAP"));
        EXPECT_OK(bag.setStringProperty(L"PreQEConnectionString", scrambleCubeString(m_moved->connectionText())));
        return bag;
    }

    Status propagate(QEPropertyBagRef bag) const
    {
        return report().document->history().doCommand(std::make_unique<RDPropagateOlapLocationCommand>(
            *report().document, L"oldsrv", L"Sales", std::move(bag), nullptr));
    }

    /// The grid's cells as its engine viewpoint now computes them.
    std::vector<double> gridCells() const
    {
        IOlapObject* viewpoint = report().grid->olapDefinition().viewpoint();
        EXPECT_TRUE(viewpoint);
        return viewpoint ? viewpointCells(*viewpoint) : std::vector<double>{};
    }

    OlapGridReport& report() const { return *m_report; }
    const SalesCube& moved() const { return *m_moved; }
    RDOlapGridObject& second() const { return *m_second; }
    RDOlapGridObject& third() const { return *m_third; }

private:
    std::unique_ptr<SalesCube> m_sales;
    std::unique_ptr<SalesCube> m_moved;
    std::unique_ptr<OlapGridReport> m_report;
    RDOlapGridObject* m_second = nullptr;
    RDOlapGridObject* m_third = nullptr;
};

TEST_P(PropagateOlapLocation, DoneByItselfEveryGridOfTheOldCubeReadsTheNewPlacesFiguresAfterOneQuestion)
{
    ScriptedUser user;
    user.willPress(IDYES);
    RDOlapCubeInfo* old = report().grid->getCubeInfo();
    RDOlapCubeInfo* budget = third().getCubeInfo();
    ASSERT_OK(propagate(newPlace(smallestAmountCube()))) << errorChainText();
    ASSERT_EQ(user.messages.size(), 1u) << "one question, and no grid failed: " << shownTexts(user);
    EXPECT_EQ(user.messages[0].caption, L"Propagate Set Location");
    RDOlapCubeInfo* cube = report().grid->getCubeInfo();
    ASSERT_NE(cube, old);
    EXPECT_EQ(second().getCubeInfo(), cube);
    EXPECT_EQ(third().getCubeInfo(), budget) << "a grid of another cube stays";
    EXPECT_EQ(cube->location().serverName, OptionalText(L"newsrv"));
    EXPECT_EQ(cube->location().cubeName, OptionalText(L"Sales"));
    EXPECT_EQ(cube->location().serverType, OptionalText(L"Zentyr OLAP"));
    EXPECT_EQ(cube->location().connectionUri, OptionalText(scrambleCubeString(moved().connectionText())));

    // The groups and the slice are bound to the new cube, whose figures the grid reads.
    for (const RDGridRow* row : report().grid->olapDefinition().rows())
        EXPECT_EQ(olapConditionOf(*row).getDimensionField()->getCubeInfo(), cube);
    for (const RDGridColumn* column : report().grid->olapDefinition().columns())
        EXPECT_TRUE(olapConditionOf(*column).engineDimension());
    expectCells(gridCells(), salesCellsBySql(moved(), "MIN(amount)"), "the new place's smallest amounts");
    EXPECT_TRUE(report().document->isModified());
    EXPECT_FALSE(report().document->history().canUndo()) << "the move of the cubes cannot be undone";
}

TEST_P(PropagateOlapLocation, ADimensionThatTheNewCubeLacksIsShownAndTheGridsStillMove)
{
    ScriptedUser user;
    user.willPress(IDYES);
    ASSERT_OK(propagate(newPlace(calendarCube()))) << errorChainText();
    ASSERT_GE(user.messages.size(), 3u) << "the question, then the warning and its cause";
    EXPECT_EQ(user.messages[1].text.find(L"OLAP dimension not found on cube"), 0u) << user.messages[1].text.size();
    EXPECT_EQ(user.messages[2].text.find(L"Dimension(s) used in OLAP grid is/are not found in new data source."), 0u);
    EXPECT_FALSE(getCurrentError()) << "the warning has been dealt with";
    RDOlapCubeInfo* cube = report().grid->getCubeInfo();
    EXPECT_EQ(cube->location().serverName, OptionalText(L"newsrv"));
    EXPECT_EQ(second().getCubeInfo(), cube);
    for (const RDGridColumn* column : report().grid->olapDefinition().columns())
        EXPECT_FALSE(olapConditionOf(*column).engineDimension());
    for (const RDGridRow* row : report().grid->olapDefinition().rows())
        EXPECT_TRUE(olapConditionOf(*row).engineDimension());
}

TEST_P(PropagateOlapLocation, DecliningBothQuestionsKeepsTheSavedBytesAndByHandTheDialogsCubeServesEveryGrid)
{
    RDOlapCubeInfo* old = report().grid->getCubeInfo();
    const std::vector<std::byte> before = report().records();
    QEPropertyBagRef place = newPlace(smallestAmountCube());
    {
        ScriptedUser user;
        user.willPress(IDNO);
        user.willPress(IDNO);
        EXPECT_EQ(propagate(place), Status::userCancelled);
        EXPECT_EQ(user.messages.size(), 2u);
        EXPECT_EQ(report().grid->getCubeInfo(), old);
        EXPECT_EQ(second().getCubeInfo(), old);
        EXPECT_EQ(report().records(), before);
    }
    // The dialog leaves the cube that the user chose in the report's list.
    RDOlapCubeInfo chosen;
    chosen.setLocation({.serverType = L"Zentyr OLAP",
                        .serverName = L"elsewhere",
                        .cubeName = L"Sales",
                        .connectionUri = scrambleCubeString(moved().connectionText())});
    RDOlapCubeInfo* picked = report()->getOlapCubeManager()->findOrAdd(chosen);
    std::size_t asked = 0;
    dialogRegistry().install<OlapCubeLocationRequest>(DialogId::olapCubeLocation,
                                                      [&](OlapCubeLocationRequest& request) {
                                                          ++asked;
                                                          EXPECT_EQ(request.current, old);
                                                          request.chosen = picked;
                                                          return Status::ok;
                                                      });
    ScriptedUser user;
    user.willPress(IDNO);
    user.willPress(IDYES);
    const Status status = propagate(place);
    dialogRegistry().remove(DialogId::olapCubeLocation);
    ASSERT_OK(status) << errorChainText();
    EXPECT_EQ(asked, 1u);
    EXPECT_EQ(user.messages.size(), 2u) << shownTexts(user);
    EXPECT_EQ(report().grid->getCubeInfo(), picked);
    EXPECT_EQ(second().getCubeInfo(), picked);
    expectCells(gridCells(), salesCellsBySql(moved(), "MIN(amount)"), "the chosen cube's smallest amounts");
}

INSTANTIATE_TEST_SUITE_P(Databases, PropagateOlapLocation,
                         testing::Values(SalesDatabase::sqlite, SalesDatabase::postgres),
                         [](const auto& info) { return PrintToString(info.param); });

} // namespace
} // namespace zentyr::test
