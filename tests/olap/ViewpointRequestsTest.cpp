// What a grid costs the database: the statements that filling a viewpoint's layout sends, counted as the engine sends
// them, for the member lists and for the cells. A layout's cells come from one reading whatever pages ask for them,
// and a layout whose cells that reading holds sends nothing.
#include "companions/olap/CubeQuery.h"
#include "companions/olap/ViewpointState.h"
#include "tests/olap/SalesCubeSource.h"

namespace zentyr::test {
namespace {

using olap::CubeMember;
using olap::Position;

class ViewpointRequestsTest : public SalesCubeSourceTest
{
protected:
    void SetUp() override
    {
        SalesCubeSourceTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_members = std::make_unique<olap::CubeMembers>(*m_cube);
        m_state = std::make_unique<olap::ViewpointState>(*m_members);
    }

    /// Expands every member of the top level of a dimension to the levels asked.
    void expandTop(std::size_t dimension, long depth)
    {
        const std::vector<CubeMember>* top = nullptr;
        ASSERT_OLAP_DONE(m_members->children(m_members->whole(dimension), top));
        for (const CubeMember& member : *top)
            m_state->selection(dimension).expanded[member.uniqueName] = depth;
        m_state->changed();
    }

    /// The statements that reading the layout's positions and its cells, `page` cells at a time, sends; the cells
    /// read are added to `cells`.
    std::size_t statementsOfReading(long page, std::vector<Variant>* cells = nullptr)
    {
        const std::size_t before = olap::cubeRequestsSent();
        const std::vector<Position>* rows = nullptr;
        const std::vector<Position>* columns = nullptr;
        EXPECT_OLAP_DONE(m_state->positions(2, rows));
        EXPECT_OLAP_DONE(m_state->positions(1, columns));
        const auto total = static_cast<long>(rows->size() * columns->size());
        for (long first = 1; first <= total; first += page) {
            std::vector<Variant> values;
            EXPECT_OLAP_DONE(m_state->cells(first, std::min(first + page - 1, total), values));
            if (cells)
                cells->insert(cells->end(), values.begin(), values.end());
        }
        return olap::cubeRequestsSent() - before;
    }

    std::unique_ptr<olap::CubeMembers> m_members;
    std::unique_ptr<olap::ViewpointState> m_state;
};

// Regions and customers by years and quarters: the regions, the years, the customers of every region and the quarters
// of every year are a statement each, and every cell of both levels of both axes comes from one more, in one page or
// in many; read again, or shown again after another layout that the reading holds, the layout sends none.
TEST_P(ViewpointRequestsTest, AGridOfTwoLevelsOnEachAxisSendsOneStatementForItsCells)
{
    const std::size_t before = olap::cubeRequestsSent();
    expandTop(0, 1);
    expandTop(1, 1);
    EXPECT_EQ(olap::cubeRequestsSent() - before, 2u) << "the regions and the years";
    std::vector<Variant> cells;
    EXPECT_EQ(statementsOfReading(1000, &cells), 3u) << "the customers, the quarters and the cells";
    EXPECT_EQ(cells.size(), (3u + 7u) * (3u + 12u));
    // The cells of the regions by the years add up to every sale.
    const std::vector<Position>* rows = nullptr;
    const std::vector<Position>* columns = nullptr;
    ASSERT_OLAP_DONE(m_state->positions(2, rows));
    ASSERT_OLAP_DONE(m_state->positions(1, columns));
    double whole = 0;
    for (std::size_t row = 0; row < rows->size(); ++row)
        for (std::size_t column = 0; column < columns->size(); ++column)
            if ((*rows)[row][0].depth() == 1 && (*columns)[column][0].depth() == 1) {
                Variant value = cells[row * columns->size() + column];
                ASSERT_EQ(value.changeType(VT_R8), S_OK);
                whole += value.dblVal;
            }
    EXPECT_EQ(numberText(whole), m_sales->rows("SELECT sum(amount) FROM sales").at(0));

    m_state->changed();
    EXPECT_EQ(statementsOfReading(7), 0u) << "the same layout again, in pages of 7 cells";
    m_state->selection(0).expanded.erase(L"[Customer]@North");
    m_state->changed();
    EXPECT_EQ(statementsOfReading(1000), 0u) << "a layout of cells that the reading holds";
}

// A layout that needs cells not read before reads all of its cells at its first page, once, and not again for the
// pages after it.
TEST_P(ViewpointRequestsTest, ALayoutOfManyPagesReadsItsCellsOnce)
{
    expandTop(0, 1);
    expandTop(1, -1);
    ASSERT_OLAP_DONE(m_state->moveDimension(m_members->measuresDimension(), 1, 1));
    const std::size_t members = 3; // the customers, the quarters and the months
    std::vector<Variant> cells;
    EXPECT_EQ(statementsOfReading(100, &cells), members + 1) << "every cell of pages of 100 from one statement";
    EXPECT_GT(cells.size(), 500u);
    m_state->selection(0).expanded.erase(L"[Customer]@West");
    m_state->setCurrentMember(m_members->whole(0));
    ASSERT_OLAP_DONE(m_state->moveDimension(0, 3, 1));
    cells.clear();
    EXPECT_EQ(statementsOfReading(10, &cells), 1u) << "a layout of cells not read, over pages of 10 cells";
    EXPECT_GT(cells.size(), 50u);
}

// A layout that leaves out its empty positions finds them from its cells: those are its reading, not read again.
TEST_P(ViewpointRequestsTest, ALayoutWithoutEmptyPositionsReadsItsCellsOnce)
{
    expandTop(0, 1);
    m_sales->execute("DELETE FROM sales WHERE customer_id = 1 AND year = 2021");
    m_state->setSuppressEmpty(1, true);
    m_state->setSuppressEmpty(2, true);
    std::vector<Variant> cells;
    EXPECT_EQ(statementsOfReading(1000, &cells), 3u) << "the customers, the years and the cells";
    EXPECT_EQ(cells.size(), (3u + 7u) * 3u);
    EXPECT_EQ(std::ranges::count_if(cells, [](const Variant& cell) { return cell.isNull(); }), 1)
        << "Alder's 2021 shows empty beside the cells of the others";
}

INSTANTIATE_TEST_SUITE_P(Databases, ViewpointRequestsTest,
                         testing::Values(SalesDatabase::sqlite, SalesDatabase::postgres),
                         testing::PrintToStringParamName());

} // namespace
} // namespace zentyr::test
