// A viewpoint on the sales cube read as a grid reads it: positions of both axes and cells in pages. Every cell,
// subtotal and total is judged by SQL that the test writes from the members of the cell's positions.
#include "tests/harness/RandomSeed.h"
#include "tests/olap/SalesCube.h"

#include <map>
#include <random>

namespace zentyr::test {
namespace {

/// The SQL of the levels of each dimension, and of each measure.
const std::map<std::string, std::vector<std::string>> levelColumns = {{"Customer", {"c.region", "c.name"}},
                                                                      {"Time", {"s.year", "s.quarter", "s.month"}}};
// The keys are the measure names that follow "[Measures]@" in a unique name. The aliases s and c
// are those of the FROM clause that judge writes, so the two must change together.
const std::map<std::string, std::string> measureSql = {
    {"Amount", "sum(s.amount)"}, {"Sales", "count(s.id)"},  {"Average", "avg(s.amount)"},
    {"Least", "min(s.amount)"},  {"Most", "max(s.amount)"}, {"Buyers", "count(DISTINCT s.customer_id)"}};

/// The sales cube with a measure of every aggregation.
std::string everyAggregationCube()
{
    std::string file = salesCubeFile;
    // The first "dimension" in the file is the line of Customer, so the new measures land after
    // Amount and Sales. Amount stays the first measure, which is the one a fresh viewpoint shows.
    file.insert(file.find("dimension"), "measure \"Average\" average amount\nmeasure \"Least\" minimum amount\n"
                                        "measure \"Most\" maximum amount\nmeasure \"Buyers\" distinct-count "
                                        "customer_id\n");
    return file;
}

/// A member's dimension and keys, from its unique name "[Customer]@North@Alder".
std::pair<std::string, std::vector<std::string>> splitUniqueName(const std::wstring& uniqueName)
{
    // In "[Customer]@North@Alder" the bracket closes at 9 and the separators stand at 10 and 16,
    // so the first key is the 5 characters from 11, "North", and the last runs to the end. A name
    // without a separator, such as "[Customer]", gives no keys. A key that held an @ would be
    // split in two.
    const std::string name = toUtf8(uniqueName);
    const std::size_t close = name.find(']');
    std::vector<std::string> keys;
    for (std::size_t at = name.find('@', close); at != std::string::npos;) {
        const std::size_t next = name.find('@', at + 1);
        keys.push_back(name.substr(at + 1, next == std::string::npos ? std::string::npos : next - at - 1));
        at = next;
    }
    return {name.substr(1, close - 1), keys};
}

// What a viewpoint showed, copied out of the engine so that it can be compared after later
// changes. The cells run row by row: the cell of row r and column c, both from 0, is at r times
// the number of columns plus c.
struct Grid
{
    std::vector<std::vector<std::wstring>> rows; ///< the unique names of each row position, outermost first
    std::vector<std::vector<std::wstring>> columns;
    std::vector<std::string> cells; ///< as text, "NULL" for an empty cell
};

// T cannot be deduced and is named by the caller; the index is a number counted from 1 or a name,
// as the collection takes it. A failed lookup is an expectation and not an assertion, since a
// function that returns a value cannot use the latter.
template <class T>
ComPtr<T> item(auto& collection, const VARIANT& index)
{
    ComPtr<T> found;
    EXPECT_OLAP_DONE(collection.item(index, found.put()));
    return found;
}

// Runs each test against both databases. The helpers drive the engine through m_viewpoint, and
// judge computes the same figures from m_sales with SQL that owes nothing to the engine.
class ViewpointTest : public testing::TestWithParam<SalesDatabase>
{
protected:
    void SetUp() override
    {
        // The skip returns from here before a fixture is made, so no test body runs without its
        // server.
        if (GetParam() == SalesDatabase::postgres && PostgresFixture::dataSource().empty())
            GTEST_SKIP() << "PostgreSQL is not running; scripts/test starts it";
        // The cube comes first, since connect takes its connection text from it.
        m_sales = std::make_unique<SalesCube>(GetParam());
        connect();
    }

    // Starts over with a new connection and a new viewpoint on whatever m_sales now is. A test
    // that puts another cube there, or empties the tables before anything is read, calls this
    // again.
    void connect()
    {
        m_connection = {};
        m_viewpoint = {};
        ASSERT_EQ(m_connection.createInstance(olapConnectionClassId), S_OK);
        ASSERT_OLAP_DONE(m_connection->connect(Variant(m_sales->connectionText()), 1));
        ASSERT_EQ(m_viewpoint.createInstance(olapViewpointClassId), S_OK);
        // The viewpoint is opened on the connection itself, so the connect before it must have
        // succeeded.
        ASSERT_OLAP_DONE(m_viewpoint->open(Variant(static_cast<IDispatch*>(m_connection.get())), 2, 2, Variant(), 0));
    }

    // Axis 1 is the columns, 2 the rows and 3 the slicer. The name is looked up on that axis
    // alone, so after a move or an exchange a dimension has to be asked for where it now stands.
    ComPtr<IOlapDimension> dimension(long axis, const wchar_t* name)
    {
        ComPtr<IOlapAxes> axes;
        EXPECT_OLAP_DONE(m_viewpoint->axes(axes.put()));
        ComPtr<IOlapDimensions> dimensions;
        EXPECT_OLAP_DONE(item<IOlapAxis>(*axes, Variant(axis))->dimensions(dimensions.put()));
        return item<IOlapDimension>(*dimensions, Variant(name));
    }

    // A depth of 1 shows the children of the member and -1 every level below it. For a region the
    // two come to the same, as customers are the last level. A failed assertion ends this helper
    // but not the test that called it.
    void expand(long axis, const wchar_t* dimensionName, const wchar_t* member, long depth)
    {
        ComPtr<IOlapSelection> selection;
        ASSERT_OLAP_DONE(dimension(axis, dimensionName)->selection(selection.put()));
        ASSERT_OLAP_DONE(selection->expand(Variant(member), depth, static_cast<long>(OlapExpansion::expand)));
    }

    std::vector<std::vector<std::wstring>> readPositions(IOlapResultAxes& axes, long axis)
    {
        ComPtr<IOlapPositions> positions = item<IOlapPositions>(axes, Variant(axis));
        // The number of dimensions nested on the axis, not the depth of a member: with Customer
        // and Time both on the rows it is 2, and each position has two names.
        long levels = 0;
        EXPECT_OLAP_DONE(positions->levelCount(&levels));
        std::vector<std::vector<std::wstring>> read;
        // At least one page is asked for, even when the axis has no positions; the page itself
        // then says that it is at its end.
        for (VARIANT_BOOL last = VARIANT_FALSE; !last;) {
            ComPtr<IOlapPositionPage> page;
            EXPECT_OLAP_DONE(positions->nextPage(page.put()));
            // A call that fails ends the loop as the end does, so an error cannot keep it turning.
            for (VARIANT_BOOL end = VARIANT_FALSE; page->atEnd(&end) == S_OK && !end; page->next()) {
                std::vector<std::wstring>& position = read.emplace_back();
                for (long level = 1; level <= levels; ++level) {
                    BSTR name = nullptr;
                    long type = 0;
                    // Chooses the dimension, counted from 1, that the unique name, type and
                    // caption below are read for, so it has to come before them.
                    EXPECT_OLAP_DONE(page->selectLevel(level));
                    EXPECT_OLAP_DONE(page->uniqueName(&name));
                    position.push_back(takeText(name));
                    // A total shows as its dimension's unique name and its caption: "[Customer]#Total".
                    EXPECT_OLAP_DONE(page->type(&type));
                    if (type == static_cast<long>(OlapMemberType::total)) {
                        // The same variable can be filled again, since takeText has freed the text
                        // that it held.
                        EXPECT_OLAP_DONE(page->caption(&name));
                        position.back() += L"#" + takeText(name);
                    }
                }
            }
            EXPECT_OLAP_DONE(page->isLastPage(&last));
        }
        return read;
    }

    // Each reading asks the viewpoint for its result anew and pages through it from the first
    // page, so a test may call this after every change. Positions are read before cells, and both
    // axes to their last page.
    Grid read()
    {
        Grid grid;
        ComPtr<IOlapResult> result;
        EXPECT_OLAP_DONE(m_viewpoint->result(result.put()));
        ComPtr<IOlapResultAxes> axes;
        EXPECT_OLAP_DONE(result->axes(axes.put()));
        grid.rows = readPositions(*axes, 2);
        grid.columns = readPositions(*axes, 1);
        for (VARIANT_BOOL last = VARIANT_FALSE; !last;) {
            ComPtr<IOlapCellPage> page;
            EXPECT_OLAP_DONE(result->nextCellPage(page.put()));
            for (VARIANT_BOOL end = VARIANT_FALSE; page->atEnd(&end) == S_OK && !end; page->next()) {
                Variant value;
                EXPECT_OLAP_DONE(page->value(value.put()));
                // Null is tested before the conversion, because an empty cell is a result of its
                // own and must not turn into 0.
                if (value.isNull()) {
                    grid.cells.push_back("NULL");
                } else {
                    // Counts, sums and averages may arrive as different types. Made doubles and
                    // written by numberText, they can be compared as text with the rows of the
                    // SQL.
                    EXPECT_EQ(value.changeType(VT_R8), S_OK);
                    grid.cells.push_back(numberText(value.dblVal));
                }
            }
            EXPECT_OLAP_DONE(page->isLastPage(&last));
        }
        return grid;
    }

    /// The figure of one cell by SQL: the members of its positions and of the slice as conditions, its measure (or
    /// the slice's) as the aggregate.
    std::string judge(const std::vector<std::wstring>& row, const std::vector<std::wstring>& column,
                      const std::vector<std::wstring>& slice)
    {
        // The measure when no member names one, which matches the first measure of the cube that
        // the viewpoint shows by default.
        std::string measure = measureSql.at("Amount");
        // A condition that holds for every row, so that each one added can begin with AND. The row
        // "[Customer]@North" and the column "[Time]@2021" make it 1 = 1 AND c.region = 'North' AND
        // s.year = 2021.
        std::string where = "1 = 1";
        // The order decides nothing for the conditions, but a measure in the slice would replace
        // one named by a position.
        for (const auto* members : {&row, &column, &slice})
            for (const std::wstring& member : *members) {
                // The caption of a total is cut off first. "[Customer]#Total" leaves "[Customer]",
                // which has no keys, so a total adds no condition but the one that totalCondition
                // gives.
                const auto [dimension, keys] = splitUniqueName(member.substr(0, member.find(L'#')));
                if (const std::size_t total = member.find(L'#'); total != std::wstring::npos)
                    where += totalCondition(dimension, toUtf8(member.substr(total + 1)));
                // A measure picks the aggregate and limits no rows, so it must not reach the
                // conditions below.
                if (dimension == "Measures") {
                    measure = measureSql.at(keys.at(0));
                    continue;
                }
                // The key at each place belongs to the level at the same place, so "[Time]@2021@2"
                // limits the year and the quarter and leaves the month open. A dimension that
                // levelColumns does not list throws here.
                for (std::size_t level = 0; level < keys.size(); ++level) {
                    // Regions and names are texts and are quoted; years, quarters and months are
                    // numbers and are not.
                    const bool isText = dimension == "Customer";
                    where += " AND " + levelColumns.at(dimension).at(level) + " = " +
                             (isText ? "'" + keys[level] + "'" : keys[level]);
                }
            }
        // The CASE is for the counts: over no sales at all, count gives 0 where the grid shows an
        // empty cell. When there are sales but no amounts, the sum is null by itself while the
        // count is not.
        const std::string sql = "SELECT CASE WHEN count(*) = 0 THEN NULL ELSE " + measure +
                                " END FROM sales s JOIN customers c ON c.id = s.customer_id WHERE " + where;
        // An aggregate without GROUP BY gives exactly one row, so there is a first one even when
        // no sale matches.
        return m_sales->rows(sql).at(0);
    }

    /// The condition of a total of the test's: over the regions that the test chose, or over the others.
    std::string totalCondition(const std::string& dimension, const std::string& caption)
    {
        // This total covers every member, shown or not, so it adds nothing to the conditions.
        if (caption == "Total")
            return "";
        // The two other captions stand for fixed regions, North and West, so they fit just a test
        // that has chosen those two on Customer.
        EXPECT_EQ(dimension, "Customer");
        return caption == "Total Displayed" ? " AND c.region IN ('North', 'West')"
                                            : " AND c.region NOT IN ('North', 'West')";
    }

    // Compares the whole grid with SQL, cell by cell. The slice does not change the viewpoint: it
    // tells judge what the caller has set on the slicer, and a slice left out means all sales and
    // the measure Amount, unless a position names another.
    void expectCellsOfSql(const std::vector<std::wstring>& slice = {})
    {
        const Grid grid = read();
        // Stops here on a mismatch, since the places below are worked out from the number of
        // columns.
        ASSERT_EQ(grid.cells.size(), grid.rows.size() * grid.columns.size());
        // An empty grid would pass the loop without one comparison. It also means that there is at
        // least one column to divide by.
        ASSERT_FALSE(grid.cells.empty());
        for (std::size_t cell = 0; cell < grid.cells.size(); ++cell) {
            // With 3 columns, cell 7 belongs to row 2 and column 1, both counted from 0.
            const auto& row = grid.rows[cell / grid.columns.size()];
            const auto& column = grid.columns[cell % grid.columns.size()];
            EXPECT_EQ(grid.cells[cell], judge(row, column, slice))
                << toUtf8(row.back()) << " by " << toUtf8(column.back());
        }
    }

    // Declared first and so destroyed last: the viewpoint and the connection are released before
    // the database that they read.
    std::unique_ptr<SalesCube> m_sales;
    ComPtr<IOlapConnection> m_connection;
    // The viewpoint that read and the other helpers work on. A test that wants another one read
    // puts it here, by assignment or by a swap.
    ComPtr<IOlapObject> m_viewpoint;
};

TEST_P(ViewpointTest, AFreshViewpointShowsRegionsByYearOfTheFirstMeasure)
{
    // Nothing was chosen before this, so the grid shows the defaults: Customer down and Time
    // across, each at its top level, with the first measure on the slicer.
    const Grid grid = read();
    EXPECT_EQ(grid.rows, (std::vector<std::vector<std::wstring>>{
                             {L"[Customer]@North"}, {L"[Customer]@South"}, {L"[Customer]@West"}}));
    EXPECT_EQ(grid.columns,
              (std::vector<std::vector<std::wstring>>{{L"[Time]@2020"}, {L"[Time]@2021"}, {L"[Time]@2022"}}));
    expectCellsOfSql({L"[Measures]@Amount"});
}

TEST_P(ViewpointTest, ExpandedMembersShowTheirChildrenBesideTheirSubtotals)
{
    expand(2, L"Customer", L"[Customer]@North", -1);
    expand(2, L"Customer", L"[Customer]@West", -1);
    expand(1, L"Time", L"[Time]@2021", 1);
    // The quarter can be seen because the line before expanded its year.
    expand(1, L"Time", L"[Time]@2021@2", 1);
    const Grid grid = read();
    // Three regions, the two customers of North and the two of West.
    EXPECT_EQ(grid.rows.size(), 3u + 2u + 2u);
    EXPECT_EQ(grid.rows[1], std::vector<std::wstring>{L"[Customer]@North@Alder"});
    // Each expanded member is followed by its children, as SQL lists the ones that have sales.
    std::vector<std::vector<std::wstring>> columns{{L"[Time]@2020"}, {L"[Time]@2021"}};
    // The expected members come from the sales themselves. Those of 2021 are the ids that leave 1
    // when divided by 3, which fall in months 3, 6, 9 and 12, so each quarter has one month and
    // quarter 2 is followed by month 6.
    for (const std::string& quarter :
         m_sales->rows("SELECT DISTINCT quarter FROM sales WHERE year = 2021 ORDER BY 1")) {
        columns.push_back({L"[Time]@2021@" + fromUtf8(quarter)});
        if (quarter == "2")
            for (const std::string& month :
                 m_sales->rows("SELECT DISTINCT month FROM sales WHERE year = 2021 AND quarter = 2 ORDER BY 1"))
                columns.push_back({L"[Time]@2021@2@" + fromUtf8(month)});
    }
    columns.push_back({L"[Time]@2022"});
    EXPECT_EQ(grid.columns, columns);
    expectCellsOfSql();

    ComPtr<IOlapSelection> selection;
    ASSERT_OLAP_DONE(dimension(2, L"Customer")->selection(selection.put()));
    ASSERT_OLAP_DONE(selection->expand(Variant(L"[Customer]@North"), -1, static_cast<long>(OlapExpansion::collapse)));
    // West stays expanded: collapsing one member leaves the others as they were.
    EXPECT_EQ(read().rows.size(), 3u + 2u);
}

// The facts changed after the grid was read: a member expanded then shows its children under figures of the same
// reading, its own among them, so that a parent's figure is that of its children; every cell is SQL's new one. A
// layout whose cells were all read before shows them as they were read.
TEST_P(ViewpointTest, AStateThatReadsTheFactsAgainReadsAllItsCellsAgain)
{
    const Grid before = read();
    // One statement changes figures already read and the next adds a sale to a year that was not
    // touched, so an old cell would show in 2020 as well as in 2021.
    m_sales->execute("UPDATE sales SET amount = amount + 1000 WHERE year = 2021");
    m_sales->execute("INSERT INTO sales VALUES (241, 1, 2020, 1, 1, 12.5)");
    EXPECT_EQ(read().cells, before.cells) << "nothing asks for a new reading";

    // The customers of North have not been read, which forces a new reading. South and West were
    // read before, and the check of the whole grid shows that their old figures are gone too.
    expand(2, L"Customer", L"[Customer]@North", -1);
    expectCellsOfSql({L"[Measures]@Amount"});
    const Grid expanded = read();
    // Both the parent and its first child must be in the grid, or the comparison with SQL would
    // say nothing of how they agree.
    ASSERT_EQ(expanded.rows[0], std::vector<std::wstring>{L"[Customer]@North"});
    ASSERT_EQ(expanded.rows[1], std::vector<std::wstring>{L"[Customer]@North@Alder"});

    ComPtr<IOlapSelection> selection;
    ASSERT_OLAP_DONE(dimension(2, L"Customer")->selection(selection.put()));
    ASSERT_OLAP_DONE(selection->expand(Variant(L"[Customer]@North"), -1, static_cast<long>(OlapExpansion::collapse)));
    // The regions alone are shown again, and their figures must be those of the later reading.
    expectCellsOfSql({L"[Measures]@Amount"});
}

// A layout read before the facts changed, shown again after another layout read them anew: its quarters, which the
// later reading did not show, are not kept beside the years that it did, so that the quarters still add up to them.
TEST_P(ViewpointTest, ALayoutShownAgainAfterANewReadingShowsNoCellOfTheOlderOne)
{
    expand(1, L"Time", L"[Time]@2020", 1);
    // The grid is not compared; it is read so that the engine holds the quarters of 2020 with
    // their old amounts.
    read();
    m_sales->execute("UPDATE sales SET amount = amount + 1000 WHERE year = 2020");
    ComPtr<IOlapSelection> time;
    ASSERT_OLAP_DONE(dimension(1, L"Time")->selection(time.put()));
    ASSERT_OLAP_DONE(time->expand(Variant(L"[Time]@2020"), 1, static_cast<long>(OlapExpansion::collapse)));
    // The customers of North need cells that were not read, and 2020 is collapsed by now, so the
    // new reading has the years without the quarters.
    expand(2, L"Customer", L"[Customer]@North", -1);
    expectCellsOfSql({L"[Measures]@Amount"});

    ComPtr<IOlapSelection> customers;
    ASSERT_OLAP_DONE(dimension(2, L"Customer")->selection(customers.put()));
    ASSERT_OLAP_DONE(customers->expand(Variant(L"[Customer]@North"), -1, static_cast<long>(OlapExpansion::collapse)));
    // The quarters of 2020 are back in the layout. Kept from the first reading, each would lack
    // 1000 for every sale in it and fall short of its year.
    expand(1, L"Time", L"[Time]@2020", 1);
    expectCellsOfSql({L"[Measures]@Amount"});
}

TEST_P(ViewpointTest, MeasuresOnAnAxisAndAMemberOnTheSlicerGiveTheFiguresOfSql)
{
    // Time goes to the slicer and Measures to the columns, so each is looked up on its new axis
    // from here on.
    ASSERT_OLAP_DONE(m_viewpoint->exchangeDimensions(dimension(1, L"Time").get(), dimension(3, L"Measures").get()));
    ComPtr<IOlapDimension> time = dimension(3, L"Time");
    ASSERT_TRUE(time);
    ComPtr<IOlapHierarchy> hierarchy;
    ASSERT_OLAP_DONE(time->hierarchy(hierarchy.put()));
    ComPtr<IOlapMember> quarter;
    ASSERT_OLAP_DONE(hierarchy->member(Bstr(L"[Time]@2022@3").get(), quarter.put()));
    // From here each cell counts just the sales of the third quarter of 2022, whichever measure
    // heads its column.
    ASSERT_OLAP_DONE(time->setCurrentMember(quarter.get()));
    expand(2, L"Customer", L"[Customer]@South", 1);
    const Grid grid = read();
    EXPECT_EQ(grid.columns, (std::vector<std::vector<std::wstring>>{{L"[Measures]@Amount"}, {L"[Measures]@Sales"}}));
    expectCellsOfSql({L"[Time]@2022@3"});

    // Both dimensions on the rows: each customer of each region within each measure's column.
    ASSERT_OLAP_DONE(m_viewpoint->moveDimension(time.get(), 2, olapPositionEnd));
    // Time shows its years on the rows now and no longer slices, so the check below is given no
    // slice. Customer is the outer dimension and Time the inner one.
    const Grid nested = read();
    EXPECT_EQ(nested.rows.front(), (std::vector<std::wstring>{L"[Customer]@North", L"[Time]@2020"}));
    expectCellsOfSql();
}

TEST_P(ViewpointTest, AFlagsMembersAreNamedAsTheReportShowsAFlagAndHoldTheirFiguresOfSql)
{
    // The customers down and a flag of the sales across, whose members are named "False" and "True", as the report
    // shows a flag, and not by the flag's number.
    m_sales = std::make_unique<SalesCube>(
        GetParam(), salesCubeWith("dimension \"Time\"", "dimension \"Paid\"\nlevel \"Paid\" paid\ndimension \"Time\""));
    // The cube file already names the column paid, so it must exist before connect, which refuses
    // a file that names a column its table lacks. Every third sale is paid.
    m_sales->execute("ALTER TABLE sales ADD COLUMN paid BOOLEAN; UPDATE sales SET paid = (id % 3 = 0);");
    connect();
    const Grid grid = read();
    ASSERT_EQ(grid.columns, (std::vector<std::vector<std::wstring>>{{L"[Paid]@False"}, {L"[Paid]@True"}}));
    ASSERT_EQ(grid.cells.size(), grid.rows.size() * 2);
    // There are two columns, so cell 5 is that of row 2 and of True. The SQL is written here
    // because judge knows no dimension Paid.
    for (std::size_t cell = 0; cell < grid.cells.size(); ++cell) {
        const std::string region = splitUniqueName(grid.rows[cell / 2].back()).second.at(0);
        EXPECT_EQ(grid.cells[cell], m_sales
                                        ->rows("SELECT sum(s.amount) FROM sales s JOIN customers c ON c.id = "
                                               "s.customer_id WHERE c.region = '" +
                                               region + "' AND s.paid = " + (cell % 2 ? "TRUE" : "FALSE"))
                                        .at(0))
            << region << (cell % 2 ? ", paid" : ", not paid");
    }
    // The member is found by that name.
    ComPtr<IOlapHierarchy> hierarchy;
    ComPtr<IOlapMember> paid;
    ASSERT_OLAP_DONE(dimension(1, L"Paid")->hierarchy(hierarchy.put()));
    ASSERT_OLAP_DONE(hierarchy->member(Bstr(L"[Paid]@True").get(), paid.put()));
    BSTR name = nullptr;
    ASSERT_OLAP_DONE(paid->name(&name));
    EXPECT_EQ(takeText(name), L"True");
}

TEST_P(ViewpointTest, EveryMeasureOfMembersAtSeveralLevelsIsThatOfSql)
{
    // A customer whose only sale has no amount: its sum, least and most are empty, and leave its region's alone.
    m_sales = std::make_unique<SalesCube>(GetParam(), everyAggregationCube());
    // Hazel's sale counts as 1 sale and 1 buyer though its sum, average, least and most are null.
    // It also gives the second quarter of 2021 a second month, April beside June.
    m_sales->execute("INSERT INTO customers VALUES (8, 'North', 'Hazel'); "
                     "INSERT INTO sales VALUES (241, 8, 2021, 2, 4, NULL);");
    connect();
    // Regions collapsed beside regions expanded, and quarters beside the months of one of them.
    expand(2, L"Customer", L"[Customer]@North", -1);
    expand(2, L"Customer", L"[Customer]@West", -1);
    expand(1, L"Time", L"[Time]@2021", 1);
    expand(1, L"Time", L"[Time]@2021@2", 1);
    const ComPtr<IOlapDimension> measures = dimension(3, L"Measures");
    ComPtr<IOlapHierarchy> hierarchy;
    ASSERT_OLAP_DONE(measures->hierarchy(hierarchy.put()));
    // The layout stays as it is while the slicer goes through the measures, so each aggregation is
    // judged on the same subtotals. Averages and distinct counts matter most here, since a
    // region's figure cannot be added up from those of its customers.
    for (const wchar_t* measure : {L"[Measures]@Amount", L"[Measures]@Sales", L"[Measures]@Average",
                                   L"[Measures]@Least", L"[Measures]@Most", L"[Measures]@Buyers"}) {
        SCOPED_TRACE(toUtf8(measure));
        ComPtr<IOlapMember> member;
        ASSERT_OLAP_DONE(hierarchy->member(Bstr(measure).get(), member.put()));
        ASSERT_OLAP_DONE(measures->setCurrentMember(member.get()));
        expectCellsOfSql({measure});
    }
    // The measures across, the customers' figures beside their regions' in every cell of a row.
    ASSERT_OLAP_DONE(m_viewpoint->exchangeDimensions(dimension(1, L"Time").get(), measures.get()));
    expectCellsOfSql();
}

TEST_P(ViewpointTest, EveryCellOfRandomLayoutsOneAfterAnotherIsThatOfSql)
{
    // Members expanded, collapsed and chosen, and measures sliced, in random turns: each grid is judged whole, so
    // that a cell kept from an earlier layout or made of finer rows shows what SQL computes.
    std::mt19937 random(printedSeed(L"ZENTYR_OLAP_LAYOUT_SEED", "OLAP layout"));
    // The same cube and the same sale without an amount as in the test before, so that the random
    // turns meet empty sums beside counts that are not empty.
    m_sales = std::make_unique<SalesCube>(GetParam(), everyAggregationCube());
    m_sales->execute("INSERT INTO customers VALUES (8, 'North', 'Hazel'); "
                     "INSERT INTO sales VALUES (241, 8, 2021, 2, 4, NULL);");
    connect();
    const ComPtr<IOlapDimension> measures = dimension(3, L"Measures");
    ComPtr<IOlapHierarchy> hierarchy;
    ASSERT_OLAP_DONE(measures->hierarchy(hierarchy.put()));
    const std::vector<std::wstring> measureNames{L"[Measures]@Amount", L"[Measures]@Sales", L"[Measures]@Average",
                                                 L"[Measures]@Least",  L"[Measures]@Most",  L"[Measures]@Buyers"};
    // Follows the measure on the slicer. It must change whenever setCurrentMember does, or judge
    // would compute another measure than the grid shows.
    std::wstring measure = measureNames.front();
    // The list must not be empty, as the upper bound is its size less one. The grids picked from
    // below are not, since the check at the end of each turn stops the test on an empty one.
    const auto pick = [&](const auto& list) {
        return list[std::uniform_int_distribution<std::size_t>(0, list.size() - 1)(random)];
    };
    for (int step = 0; step < 24; ++step) {
        // Read at the start of each turn, so that the member picked is one that the present layout
        // shows.
        const Grid grid = read();
        const long axis = std::bernoulli_distribution(0.5)(random) ? 2 : 1;
        const wchar_t* name = axis == 2 ? L"Customer" : L"Time";
        // Each axis holds one dimension throughout, so the last name of a position is its only
        // one.
        const std::wstring member = pick(axis == 2 ? grid.rows : grid.columns).back();
        ComPtr<IOlapSelection> selection;
        ASSERT_OLAP_DONE(dimension(axis, name)->selection(selection.put()));
        std::string done;
        // Two of the five numbers expand, which keeps the layouts growing against the turns that
        // collapse or drop members.
        switch (std::uniform_int_distribution<int>(0, 4)(random)) {
        case 0:
        case 1:
            done = "expand " + toUtf8(member);
            ASSERT_OLAP_DONE(selection->expand(Variant(member), std::bernoulli_distribution(0.5)(random) ? 1 : -1,
                                               static_cast<long>(OlapExpansion::expand)));
            break;
        case 2:
            done = "collapse " + toUtf8(member);
            ASSERT_OLAP_DONE(selection->expand(Variant(member), -1, static_cast<long>(OlapExpansion::collapse)));
            break;
        case 3: {
            // The members shown, one of them left out, or the top level again.
            if (std::bernoulli_distribution(0.3)(random)) {
                done = "default selection";
                ASSERT_OLAP_DONE(selection->selectDefault());
                break;
            }
            done = "choose all but " + toUtf8(member);
            std::vector<std::wstring> kept;
            for (const auto& position : axis == 2 ? grid.rows : grid.columns)
                if (position.back() != member)
                    kept.push_back(position.back());
            // The only member shown cannot be left out, since nothing would remain to judge. The
            // break leaves the switch with the selection as it was.
            if (kept.empty())
                break;
            // The selection is emptied and filled again in the order shown, so members of
            // different levels can stand side by side without their parents.
            ASSERT_OLAP_DONE(selection->clear());
            for (const std::wstring& each : kept) {
                Variant answer;
                ASSERT_OLAP_DONE(selection->add(Variant(each), answer.put()));
            }
            break;
        }
        default: {
            measure = pick(measureNames);
            done = "slice " + toUtf8(measure);
            ComPtr<IOlapMember> chosen;
            ASSERT_OLAP_DONE(hierarchy->member(Bstr(measure).get(), chosen.put()));
            ASSERT_OLAP_DONE(measures->setCurrentMember(chosen.get()));
        }
        }
        // The number of the turn and what it did go with each failure; with the printed seed they
        // lead back to the layout.
        SCOPED_TRACE("step " + std::to_string(step) + ": " + done);
        expectCellsOfSql({measure});
        // Later turns build on this one, so the first wrong layout ends the test and is the one
        // reported.
        if (HasFailure())
            return;
    }
}

TEST_P(ViewpointTest, ChosenMembersShowInTheirOrderAndANestedViewpointChangesApart)
{
    ComPtr<IOlapSelection> selection;
    ASSERT_OLAP_DONE(dimension(2, L"Customer")->selection(selection.put()));
    // Without this the members added would join the top level that the selection shows by default.
    ASSERT_OLAP_DONE(selection->clear());
    Variant answer;
    ASSERT_OLAP_DONE(selection->add(Variant(L"[Customer]@West@Gum"), answer.put()));
    // An accepted member leaves the answer empty. A refused one puts a text there while the call
    // still returns S_OK, so the answer and not the result tells them apart.
    EXPECT_TRUE(answer.isEmpty());
    ASSERT_OLAP_DONE(selection->add(Variant(L"[Customer]@North"), answer.put()));
    // A member path without its leading separator names the same member.
    ASSERT_OLAP_DONE(selection->add(Variant(L"[Customer]South@Elm"), answer.put()));
    EXPECT_TRUE(answer.isEmpty());
    // A region that does not exist, a member of another dimension and a path one level deeper than
    // Customer goes.
    for (const wchar_t* absent : {L"[Customer]@East", L"[Time]@2021", L"[Customer]@North@Alder@x"}) {
        ASSERT_OLAP_DONE(selection->add(Variant(absent), answer.put()));
        EXPECT_EQ(answer.type(), VT_BSTR) << toUtf8(absent);
    }
    // The rows stand in the order of the adds and not in that of the cube, and the refused members
    // have left no trace.
    EXPECT_EQ(read().rows, (std::vector<std::vector<std::wstring>>{
                               {L"[Customer]@West@Gum"}, {L"[Customer]@North"}, {L"[Customer]@South@Elm"}}));
    expectCellsOfSql();

    ComPtr<IOlapObject> nested;
    ASSERT_EQ(nested.createInstance(olapViewpointClassId), S_OK);
    // The parent given is a viewpoint and not a connection, which is what makes the new one
    // nested.
    ASSERT_OLAP_DONE(nested->open(Variant(static_cast<IDispatch*>(m_viewpoint.get())), 2, 2, Variant(), 0));
    long kind = 0;
    ASSERT_OLAP_DONE(nested->kind(&kind));
    EXPECT_EQ(kind, static_cast<long>(OlapObjectKind::nested));
    ASSERT_OLAP_DONE(m_viewpoint->kind(&kind));
    EXPECT_EQ(kind, static_cast<long>(OlapObjectKind::root));
    Variant parent;
    ASSERT_OLAP_DONE(nested->parent(parent.put()));
    EXPECT_EQ(variantObject(parent), static_cast<IUnknown*>(static_cast<IDispatch*>(m_viewpoint.get())));

    ASSERT_OLAP_DONE(selection->selectDefault());
    EXPECT_EQ(read().rows.size(), 3u);
    // The nested viewpoint takes the place that read looks at.
    std::swap(nested, m_viewpoint);
    EXPECT_EQ(read().rows.size(), 3u);
}

TEST_P(ViewpointTest, AnAxisThatSuppressesEmptyMembersShowsThoseThatSqlFindsSales)
{
    // A region of one customer whose only sale falls outside the slice.
    m_sales->execute(
        "INSERT INTO customers VALUES (8, 'East', 'Hazel'); INSERT INTO sales VALUES (1000, 8, 2020, 1, 1, 5)");
    ComPtr<IOlapDimension> time = dimension(1, L"Time");
    // With Time on the slicer the columns hold no dimension, and the rows alone decide which
    // positions are empty.
    ASSERT_OLAP_DONE(m_viewpoint->moveDimension(time.get(), 3, olapPositionEnd));
    ComPtr<IOlapHierarchy> hierarchy;
    ASSERT_OLAP_DONE(time->hierarchy(hierarchy.put()));
    ComPtr<IOlapMember> month;
    ASSERT_OLAP_DONE(hierarchy->member(Bstr(L"[Time]@2022").get(), month.put()));
    ASSERT_OLAP_DONE(time->setCurrentMember(month.get()));
    for (const wchar_t* region : {L"[Customer]@East", L"[Customer]@North", L"[Customer]@South", L"[Customer]@West"})
        expand(2, L"Customer", region, -1);
    // Four regions and eight customers: members without sales in 2022 are still shown until the
    // axis suppresses them.
    EXPECT_EQ(read().rows.size(), 4u + 8u);

    ComPtr<IOlapAxes> axes;
    ASSERT_OLAP_DONE(m_viewpoint->axes(axes.put()));
    // East and Hazel must go, as their one sale is of 2020. The other three regions and seven
    // customers stay.
    ASSERT_OLAP_DONE(item<IOlapAxis>(*axes, Variant(2))->setSuppressEmpty(VARIANT_TRUE));
    std::vector<std::vector<std::wstring>> expected;
    std::string region;
    for (const std::string& row : m_sales->rows("SELECT DISTINCT c.region, c.name FROM sales s JOIN customers c ON "
                                                "c.id = s.customer_id WHERE s.year = 2022 ORDER BY 1, 2")) {
        const std::string rowRegion = row.substr(0, row.find('|'));
        // The query is sorted by region, so a change of region marks its first customer, and the
        // region's own row goes before it. The first row always differs from the empty text that
        // it is compared with.
        if (rowRegion != region)
            expected.push_back({L"[Customer]@" + fromUtf8(rowRegion)});
        region = rowRegion;
        expected.push_back({L"[Customer]@" + fromUtf8(rowRegion) + L"@" + fromUtf8(row.substr(row.find('|') + 1))});
    }
    // Checks the expectation itself, so that a query that found too little cannot agree with a
    // grid that shows too little.
    ASSERT_EQ(expected.size(), 3u + 7u);
    EXPECT_EQ(read().rows, expected);
    expectCellsOfSql({L"[Time]@2022", L"[Measures]@Amount"});
}

// With no facts the regions, rows of the customers' table, are members still and the years of the facts none: an axis
// that crosses the two, in either order, has no position, since no region heads a year.
TEST_P(ViewpointTest, AnAxisThatCrossesADimensionOfNoMembersHasNoPosition)
{
    m_sales->execute("DELETE FROM sales");
    connect();
    const Grid alone = read();
    EXPECT_EQ(alone.rows.size(), 3u) << "the regions";
    EXPECT_TRUE(alone.columns.empty()) << "the years";
    // Three rows by no columns make no cells.
    EXPECT_TRUE(alone.cells.empty());

    ComPtr<IOlapDimension> time = dimension(1, L"Time");
    ASSERT_OLAP_DONE(m_viewpoint->moveDimension(time.get(), 2, olapPositionEnd));
    EXPECT_TRUE(read().rows.empty()) << "the years outside the regions";
    ASSERT_OLAP_DONE(m_viewpoint->moveDimension(time.get(), 2, 1));
    EXPECT_TRUE(read().rows.empty()) << "the years inside the regions";
}

// Totals are compared by their captions: read adds the caption to the dimension's name, and
// totalCondition turns it into SQL.
TEST_P(ViewpointTest, TotalsOfAnAxisAreThoseOfAllTheShownOrTheLeftOutMembers)
{
    ComPtr<IOlapSelection> selection;
    ASSERT_OLAP_DONE(dimension(2, L"Customer")->selection(selection.put()));
    ASSERT_OLAP_DONE(selection->clear());
    Variant answer;
    ASSERT_OLAP_DONE(selection->add(Variant(L"[Customer]@North"), answer.put()));
    ASSERT_OLAP_DONE(selection->add(Variant(L"[Customer]@West"), answer.put()));
    // West is shown beside its two customers. The total of the shown members must not count their
    // sales twice, which the SQL of the check brings out.
    expand(2, L"Customer", L"[Customer]@West", 1);

    ComPtr<IOlapAxes> axes;
    ASSERT_OLAP_DONE(m_viewpoint->axes(axes.put()));
    for (const long axis : {1L, 2L}) {
        ComPtr<IOlapTotals> totals;
        ASSERT_OLAP_DONE(item<IOlapAxis>(*axes, Variant(axis))->totals(totals.put()));
        // The totals of the shown and of the left-out members go on the rows alone, because
        // totalCondition knows them for Customer.
        if (axis == 2) {
            ASSERT_OLAP_DONE(totals->add(Bstr(L"Total Displayed").get(), 2, 2, nullptr, 0, nullptr));
            ASSERT_OLAP_DONE(totals->add(Bstr(L"Total Excluded").get(), 3, 2, nullptr, 0, nullptr));
        }
        // Added last on both axes, so that it is the last position of each.
        ASSERT_OLAP_DONE(totals->add(Bstr(L"Total").get(), 1, 2, nullptr, 0, nullptr));
        // Of the kinds tried, 1 to 3 are accepted and 4 is refused. The refused call must add no
        // position, which the number of rows below confirms.
        EXPECT_EQ(totals->add(Bstr(L"Total").get(), 4, 2, nullptr, 0, nullptr), E_INVALIDARG);
    }
    const Grid grid = read();
    // Two chosen regions, the two customers of West and three totals.
    EXPECT_EQ(grid.rows.size(), 2u + 2u + 3u);
    EXPECT_EQ(grid.rows.back(), std::vector<std::wstring>{L"[Customer]#Total"});
    EXPECT_EQ(grid.columns.back(), std::vector<std::wstring>{L"[Time]#Total"});
    expectCellsOfSql();

    ComPtr<IOlapTotals> totals;
    ASSERT_OLAP_DONE(item<IOlapAxis>(*axes, Variant(2))->totals(totals.put()));
    // The first total is removed three times, as the next one moves into its place each time.
    for (long count = 3; count > 0; --count)
        ASSERT_OLAP_DONE(totals->remove(Variant(1)));
    EXPECT_EQ(read().rows.size(), 2u + 2u);
}

TEST_P(ViewpointTest, ADimensionsDescriptorLeadsToTheDescriptorsOfTheCube)
{
    ComPtr<IOlapDescriptor> descriptor;
    ASSERT_OLAP_DONE(dimension(2, L"Customer")->descriptor(descriptor.put()));
    BSTR text = nullptr;
    ASSERT_OLAP_DONE(descriptor->uniqueName(&text));
    EXPECT_EQ(takeText(text), L"[Customer]");
    ComPtr<IOlapCube> cube;
    ASSERT_OLAP_DONE(descriptor->cube(cube.put()));
    std::vector<std::wstring> captions;
    // The dimensions are listed first and the measures after them. Measures is itself one of the
    // dimensions, which is why it stands between Time and Amount.
    for (const bool measures : {false, true}) {
        ComPtr<IOlapDescriptors> all;
        ASSERT_OLAP_DONE(measures ? cube->measures(all.put()) : cube->dimensions(all.put()));
        long count = 0;
        ASSERT_OLAP_DONE(all->count(&count));
        for (long index = 1; index <= count; ++index) {
            ASSERT_OLAP_DONE(item<IOlapDescriptor>(*all, Variant(index))->caption(&text));
            captions.push_back(takeText(text));
        }
    }
    EXPECT_EQ(captions, (std::vector<std::wstring>{L"Customer", L"Time", L"Measures", L"Amount", L"Sales"}));
}

TEST_P(ViewpointTest, ANameIsHeldByOneViewpointAtATime)
{
    ComPtr<IOlapObject> other;
    ASSERT_EQ(other.createInstance(olapViewpointClassId), S_OK);
    ASSERT_OLAP_DONE(m_viewpoint->reserveName(Bstr(L"ztwViewpointTest").get()));
    // The name is taken while the first viewpoint lives, and the second is told so by
    // E_INVALIDARG.
    EXPECT_EQ(other->reserveName(Bstr(L"ztwViewpointTest").get()), E_INVALIDARG);
    // Releasing the viewpoint gives its name back, so the same call succeeds on the next line.
    m_viewpoint = nullptr;
    EXPECT_OLAP_DONE(other->reserveName(Bstr(L"ztwViewpointTest").get()));
}

TEST_P(ViewpointTest, ChangesUndoAndRedoAndThoseOfAScopeClosedWithoutCommitAreForgotten)
{
    ComPtr<IOleUndoManager> undo;
    ASSERT_EQ(undo.createInstance(olapUndoManagerClassId), S_OK);
    // Attached to the connection before the first change, so that the changes of its viewpoints go
    // into this history.
    ASSERT_OLAP_DONE(m_connection->attachUndoManager(undo.get()));

    const Grid before = read();
    ASSERT_OLAP_DONE(m_viewpoint->exchangeDimensions(dimension(2, L"Customer").get(), dimension(1, L"Time").get()));
    const Grid pivoted = read();
    EXPECT_EQ(pivoted.rows, before.columns);

    // Changes made inside a scope that closes without commit stay made, but out of the history.
    ComPtr<IOleParentUndoUnit> scope;
    ASSERT_EQ(scope.createInstance(olapParentUndoUnitClassId), S_OK);
    ASSERT_OLAP_DONE(undo->Open(scope.get()));
    expand(1, L"Customer", L"[Customer]@South", 1);
    ASSERT_OLAP_DONE(undo->Close(scope.get(), FALSE));
    // Customer is on the columns since the exchange, so the three customers of South add three
    // columns to the three regions.
    EXPECT_EQ(read().columns.size(), before.rows.size() + 3);

    // Undoes the latest unit of the history. The expansion of South is not in it, so this takes
    // back the exchange that came before.
    ASSERT_OLAP_DONE(undo->UndoTo(nullptr));
    EXPECT_EQ(read().rows, before.rows);
    EXPECT_EQ(read().columns, before.columns);
    ASSERT_OLAP_DONE(undo->RedoTo(nullptr));
    // The exchange is made again, and the years are back on the rows.
    EXPECT_EQ(read().rows, pivoted.rows);
    expectCellsOfSql();

    // A scope closed with commit undoes as one.
    ASSERT_EQ(scope.createInstance(olapParentUndoUnitClassId), S_OK);
    ASSERT_OLAP_DONE(undo->Open(scope.get()));
    expand(2, L"Time", L"[Time]@2020", 1);
    expand(2, L"Time", L"[Time]@2022", 1);
    ASSERT_OLAP_DONE(undo->Close(scope.get(), TRUE));
    EXPECT_GT(read().rows.size(), pivoted.rows.size());
    // One step takes back both expansions, since the scope that held them is a single unit.
    ASSERT_OLAP_DONE(undo->UndoTo(nullptr));
    EXPECT_EQ(read().rows, pivoted.rows);
}

ComPtr<IXMLDOMDocument> newDocument()
{
    CLSID documentClass{};
    EXPECT_EQ(CLSIDFromProgID(L"Msxml2.DOMDocument.3.0", &documentClass), S_OK);
    ComPtr<IXMLDOMDocument> document;
    EXPECT_EQ(CoCreateInstance(documentClass, nullptr, CLSCTX_INPROC_SERVER, IID_IXMLDOMDocument, document.putVoid()),
              S_OK);
    return document;
}

/// The state text of an engine object, made as the report makes it.
std::wstring saveState(IOlapObject& object)
{
    // The object names its own element and fills it. The element is made by the document but joins
    // it after the save, so that the text of the document then holds the whole state.
    ComPtr<IOlapXmlPersist> persist;
    EXPECT_EQ(object.QueryInterface(__uuidof(IOlapXmlPersist), persist.putVoid()), S_OK);
    ComPtr<IXMLDOMDocument> document = newDocument();
    BSTR name = nullptr;
    EXPECT_OLAP_DONE(persist->elementName(&name));
    ComPtr<IXMLDOMElement> element;
    EXPECT_EQ(document->createElement(name, element.put()), S_OK);
    SysFreeString(name);
    EXPECT_OLAP_DONE(persist->save(element.get(), static_cast<long>(OlapSaveScope::whole), 0));
    ComPtr<IXMLDOMNode> appended;
    EXPECT_EQ(document->appendChild(element.get(), appended.put()), S_OK);
    BSTR xml = nullptr;
    EXPECT_EQ(document->get_xml(&xml), S_OK);
    return takeText(xml);
}

// Hands the result of load to the caller, so that a test can expect a refusal as well as a
// success. The other steps must succeed, so the text has to be XML whose first node is an element.
HRESULT restoreState(IOlapObject& object, const std::wstring& text)
{
    ComPtr<IXMLDOMDocument> document = newDocument();
    VARIANT_BOOL loaded = VARIANT_FALSE;
    EXPECT_EQ(document->loadXML(Bstr(text).get(), &loaded), S_OK);
    ComPtr<IXMLDOMNode> first;
    EXPECT_EQ(document->get_firstChild(first.put()), S_OK);
    ComPtr<IXMLDOMElement> element;
    EXPECT_EQ(first->QueryInterface(IID_IXMLDOMElement, element.putVoid()), S_OK);
    ComPtr<IOlapXmlPersist> persist;
    EXPECT_EQ(object.QueryInterface(__uuidof(IOlapXmlPersist), persist.putVoid()), S_OK);
    return persist->load(element.get(), 0);
}

TEST_P(ViewpointTest, AStateTextRestoredIntoAViewpointOfAnotherConnectionShowsTheSameGrid)
{
    ASSERT_OLAP_DONE(m_viewpoint->exchangeDimensions(dimension(1, L"Time").get(), dimension(3, L"Measures").get()));
    ComPtr<IOlapDimension> time = dimension(3, L"Time");
    ComPtr<IOlapHierarchy> hierarchy;
    ASSERT_OLAP_DONE(time->hierarchy(hierarchy.put()));
    ComPtr<IOlapMember> year;
    ASSERT_OLAP_DONE(hierarchy->member(Bstr(L"[Time]@2021").get(), year.put()));
    ASSERT_OLAP_DONE(time->setCurrentMember(year.get()));
    expand(2, L"Customer", L"[Customer]@West", -1);
    // The state covers a slice by year, measures on the columns and an expanded region, so each
    // kind of setting has to survive the text.
    const Grid saved = read();
    const std::wstring state = saveState(*m_viewpoint);

    // Restored before it is opened, as a report's chain is read.
    ComPtr<IOlapConnection> connection;
    ASSERT_EQ(connection.createInstance(olapConnectionClassId), S_OK);
    ASSERT_OLAP_DONE(connection->connect(Variant(m_sales->connectionText()), 1));
    ComPtr<IOlapObject> restored;
    ASSERT_EQ(restored.createInstance(olapViewpointClassId), S_OK);
    ASSERT_OLAP_DONE(restoreState(*restored, state));
    ASSERT_OLAP_DONE(restored->open(Variant(static_cast<IDispatch*>(connection.get())), 2, 2, Variant(), 0));
    m_viewpoint = restored;
    const Grid again = read();
    EXPECT_EQ(again.rows, saved.rows);
    EXPECT_EQ(again.columns, saved.columns);
    // The grid must equal the saved one, and the check after it must still find each cell right by
    // SQL, so two equal but wrong grids would not pass.
    EXPECT_EQ(again.cells, saved.cells);
    expectCellsOfSql({L"[Time]@2021"});

    // A chain is read from the top down, each object opened on the one before it, and the top opened last.
    ComPtr<IOlapObject> nested;
    ASSERT_EQ(nested.createInstance(olapViewpointClassId), S_OK);
    ASSERT_OLAP_DONE(nested->open(Variant(static_cast<IDispatch*>(m_viewpoint.get())), 2, 2, Variant(), 0));
    {
        // The helper expand works on m_viewpoint, so the nested viewpoint stands there for one
        // call and the swap after it puts the two back.
        std::swap(nested, m_viewpoint);
        expand(2, L"Customer", L"[Customer]@North", 1);
        std::swap(nested, m_viewpoint);
    }
    const std::wstring nestedState = saveState(*nested);
    ComPtr<IOlapObject> top;
    ComPtr<IOlapObject> below;
    ASSERT_EQ(top.createInstance(olapViewpointClassId), S_OK);
    ASSERT_EQ(below.createInstance(olapViewpointClassId), S_OK);
    ASSERT_OLAP_DONE(restoreState(*top, state));
    ASSERT_OLAP_DONE(restoreState(*below, nestedState));
    // The lower viewpoint is opened on one that is not yet connected, so it must do without the
    // cube until the next line opens the top.
    ASSERT_OLAP_DONE(below->open(Variant(static_cast<IDispatch*>(top.get())), 2, 2, Variant(), 0));
    ASSERT_OLAP_DONE(top->open(Variant(static_cast<IDispatch*>(connection.get())), 2, 2, Variant(), 0));
    // From here m_viewpoint is the nested one that the state was saved from, and its grid is what
    // the restored chain must show.
    std::swap(nested, m_viewpoint);
    const Grid nestedGrid = read();
    m_viewpoint = below;
    EXPECT_EQ(read().rows, nestedGrid.rows);
    EXPECT_EQ(read().cells, nestedGrid.cells);
    m_viewpoint = restored;

    // A damaged state changes nothing.
    std::wstring damaged = state;
    // The text replaced is 9 characters long, level="0", and the new one names a level that no
    // dimension of this cube has.
    damaged.replace(damaged.find(L"level=\"0\""), 9, L"level=\"9\"");
    EXPECT_EQ(restoreState(*m_viewpoint, damaged), E_INVALIDARG);
    // The viewpoint was in use when the load was refused, and it still shows the rows that it had.
    EXPECT_EQ(read().rows, saved.rows);
    // Well-formed XML is not enough: an element that is not a viewpoint's state is refused with
    // the same code.
    EXPECT_EQ(restoreState(*m_viewpoint, L"<grid version=\"1\"/>"), E_INVALIDARG);
}

// Runs every test above once for each database, with SQLite or PostgreSQL at the end of its name.
INSTANTIATE_TEST_SUITE_P(Databases, ViewpointTest, testing::Values(SalesDatabase::sqlite, SalesDatabase::postgres),
                         [](const auto& info) { return PrintToString(info.param); });

} // namespace
} // namespace zentyr::test
