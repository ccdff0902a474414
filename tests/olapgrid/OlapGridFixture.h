// A report with an OLAP grid over the sales cube (customers in regions; sales by year, quarter and month; an amount
// to sum and sales to count), made through the model as the designer's insertion will make it: the cube in the
// report's list, a viewpoint of the engine with Customer on the rows and Time on the columns, a row a level of
// Customer and a column a level of Time, each dimension's groups sharing one level range, a slice of the measures on
// the first measure, and the grid's value in every cell.
//
//     SalesCube sales(SalesDatabase::sqlite);
//     OlapGridReport report(sales);
//     const auto reopened = report.roundTrip();
#pragma once

#include "document/ReportSavedData.h"
#include "fields/RDFieldManager.h"
#include "fields/kinds/RDOlapDimensionFieldDefinition.h"
#include "fields/kinds/RDOlapGenerationFieldDefinition.h"
#include "grids/DSOlapGridInstance.h"
#include "model/olap/RDOlapGridColumn.h"
#include "model/olap/RDOlapGridObject.h"
#include "model/olap/RDOlapGridRow.h"
#include "model/objects/text/RDTextObject.h"
#include "olap/OlapCubeStrings.h"
#include "olap/RDOLAPCubeManager.h"
#include "olap/RDOlapCubeInfo.h"
#include "parameters/DSDataSourceParameters.h"
#include "records/manager/DataSourceManager.h"
#include "records/source/DSDataSource.h"
#include "records/window/DSRecordWindow.h"
#include "tests/harness/SqliteTables.h"
#include "tests/harness/TestReport.h"
#include "tests/olap/SalesCube.h"

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zentyr::test {

/// The unique names of the members that the dimension's selection lists, in its order.
inline std::vector<std::wstring> selectedMembers(IOlapDimension& dimension)
{
    ComPtr<IOlapSelection> selection;
    ComPtr<IOlapMemberList> list;
    ComPtr<IOlapMemberCursor> cursor;
    EXPECT_OLAP_DONE(dimension.selection(selection.put()));
    EXPECT_OLAP_DONE(selection->memberList(list.put()));
    EXPECT_OLAP_DONE(list->cursor(cursor.put()));
    std::vector<std::wstring> members;
    for (VARIANT_BOOL end = VARIANT_FALSE; cursor && cursor->atEnd(&end) == S_OK && !end; cursor->next()) {
        Bstr member;
        EXPECT_OLAP_DONE(cursor->uniqueName(member.put()));
        members.push_back(member.str());
    }
    return members;
}

/// The cells of a result, a row of the column positions at a time; NaN for an empty one.
inline std::vector<double> resultCells(IOlapResult& result)
{
    std::vector<double> values;
    for (VARIANT_BOOL last = VARIANT_FALSE; !last;) {
        ComPtr<IOlapCellPage> page;
        EXPECT_OLAP_DONE(result.nextCellPage(page.put()));
        if (!page)
            break;
        for (VARIANT_BOOL end = VARIANT_FALSE; page->atEnd(&end) == S_OK && !end; page->next()) {
            Variant value;
            EXPECT_OLAP_DONE(page->value(value.put()));
            values.push_back(value.isNull() || value.changeType(VT_R8) != S_OK ? NAN : value.dblVal);
        }
        EXPECT_OLAP_DONE(page->isLastPage(&last));
    }
    return values;
}

/// The cells of the viewpoint's layout.
inline std::vector<double> viewpointCells(IOlapObject& viewpoint)
{
    ComPtr<IOlapResult> result;
    EXPECT_OLAP_DONE(viewpoint.result(result.put()));
    return result ? resultCells(*result) : std::vector<double>{};
}

/// The sales cube with the quarters a dimension of their own: its Time dimension ends at the years.
inline std::string seasonCubeFile()
{
    return salesCubeFile.substr(0, salesCubeFile.find("level \"Quarter\"")) +
           "dimension \"Season\"\nlevel \"Quarter\" quarter\n";
}

/// The cells of a grid of the regions down and the years across, as SQL computes them with the aggregate over the
/// sales that `where` keeps.
inline std::vector<double> salesCellsBySql(const SalesCube& sales, const std::string& aggregate,
                                           const std::string& where = "1 = 1")
{
    std::vector<double> values;
    for (const std::string& row :
         sales.rows("SELECT " + aggregate + " FROM sales JOIN customers ON customers.id = sales.customer_id WHERE " +
                    where + " GROUP BY region, year ORDER BY region, year"))
        values.push_back(std::stod(row));
    return values;
}

/// Cells equal to a hundredth.
inline void expectCells(const std::vector<double>& actual, const std::vector<double>& expected, const char* what)
{
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (std::size_t i = 0; i < actual.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], 0.005) << what << ", cell " << i;
}

/// The dimensions of a grid's rows and columns, in their order on the axis, each with the number of its levels that
/// the grid shows.
struct OlapGridLayout
{
    struct Dimension
    {
        const wchar_t* name;
        std::int16_t levels;
    };
    std::vector<Dimension> rows{{L"Customer", 2}};
    std::vector<Dimension> columns{{L"Time", 3}};
};

/// The place of the sales cube, as the cube location dialog gives it.
inline OlapCubeLocation salesCubeLocation(const SalesCube& sales)
{
    return {.serverType = L"Zentyr OLAP",
            .driverName = L"ztdb_olap.dll",
            .serverName = L"",
            .cubeName = L"Sales",
            .connectionUri = scrambleCubeString(sales.connectionText())};
}

class OlapGridReport : public TestReport
{
public:
    static constexpr TwipsRect gridRect{120, 0, 6000, 2000};

    /// With `showEveryLevel` the engine shows every level of both dimensions, as a grid that the engine's layout made
    /// would have it.
    /// `prepare` is given the report before the grid is placed: a grid in a group section needs its group first.
    explicit OlapGridReport(const SalesCube& sales, AreaPairKind placement = AreaPairKind::report,
                            bool showEveryLevel = false, const std::function<void(TestReport&)>& prepare = {},
                            const OlapGridLayout& layout = {})
    {
        if (prepare)
            prepare(*this);
        connect(sales.connectionText());
        arrange(OlapAxisNumber::rows, layout.rows);
        arrange(OlapAxisNumber::columns, layout.columns);
        if (showEveryLevel) {
            for (const OlapGridLayout::Dimension& dimension : layout.rows)
                expandEveryMember(OlapAxisNumber::rows, dimension.name);
            for (const OlapGridLayout::Dimension& dimension : layout.columns)
                expandEveryMember(OlapAxisNumber::columns, dimension.name);
        }
        RDOlapCubeInfo location;
        location.setLocation(salesCubeLocation(sales), connection.get());
        grid = &place(std::make_unique<RDOlapGridObject>(section(placement)), section(placement), gridRect);
        RDOlapGridDefinition& definition = grid->olapDefinition();
        EXPECT_TRUE(definition.setCubeInfoFrom(location));
        definition.setViewpoint(viewpoint.get());

        RDOlapCubeInfo* cube = definition.getCubeInfo();
        for (const OlapGridLayout::Dimension& dimension : layout.rows)
            addAxis<RDOlapGridRow>(definition, cube, dimension);
        for (const OlapGridLayout::Dimension& dimension : layout.columns)
            addAxis<RDOlapGridColumn>(definition, cube, dimension);
        sliceTheMeasures(definition);
        EXPECT_OK(definition.ensureSummaryField());
        grid->recalcLayout();
    }

    ComPtr<IOlapConnection> connection;
    ComPtr<IOlapObject> viewpoint;
    RDOlapGridObject* grid = nullptr;

private:
    void connect(const std::wstring& text)
    {
        EXPECT_EQ(connection.createInstance(olapConnectionClassId), S_OK);
        EXPECT_OLAP_DONE(connection->connect(Variant(text), static_cast<long>(OlapConnectFlag::noPrompt)));
        EXPECT_EQ(viewpoint.createInstance(olapViewpointClassId), S_OK);
        EXPECT_OLAP_DONE(viewpoint->open(Variant(static_cast<IDispatch*>(connection.get())),
                                         static_cast<long>(OlapOpenMode::nested),
                                         static_cast<long>(OlapOpenLayout::keepOwn), Variant(), 0));
        // A new viewpoint has the cube's first dimension on the rows and its second on the columns.
        EXPECT_TRUE(dimensionOn(OlapAxisNumber::rows, L"Customer"));
        EXPECT_TRUE(dimensionOn(OlapAxisNumber::columns, L"Time"));
    }

    /// Puts the dimensions of the layout, outermost first, on the axis: the engine counts an axis's dimensions from the
    /// innermost, so each goes to the axis's front.
    void arrange(OlapAxisNumber axis, const std::vector<OlapGridLayout::Dimension>& dimensions)
    {
        for (const OlapGridLayout::Dimension& dimension : dimensions) {
            const ComPtr<IOlapDimension> found = dimensionAnywhere(dimension.name);
            ASSERT_TRUE(found) << "no dimension " << std::wstring_view(dimension.name).size();
            ASSERT_OLAP_DONE(viewpoint->moveDimension(found.get(), static_cast<long>(axis), 1));
        }
    }

    ComPtr<IOlapDimension> dimensionAnywhere(const wchar_t* name) const
    {
        for (const OlapAxisNumber axis : {OlapAxisNumber::rows, OlapAxisNumber::columns, OlapAxisNumber::slicer})
            if (ComPtr<IOlapDimension> found = dimensionOn(axis, name, false))
                return found;
        return {};
    }

    ComPtr<IOlapDimension> dimensionOn(OlapAxisNumber axis, const wchar_t* name, bool expected = true) const
    {
        ComPtr<IOlapAxes> axes;
        ComPtr<IOlapAxis> onAxis;
        ComPtr<IOlapDimensions> dimensions;
        ComPtr<IOlapDimension> dimension;
        EXPECT_OLAP_DONE(viewpoint->axes(axes.put()));
        EXPECT_OLAP_DONE(axes->item(Variant(static_cast<long>(axis)), onAxis.put()));
        EXPECT_OLAP_DONE(onAxis->dimensions(dimensions.put()));
        const HRESULT found = dimensions->item(Variant(name), dimension.put());
        if (expected)
            EXPECT_EQ(found, S_OK) << "no " << std::wstring_view(name).size();
        return found == S_OK ? dimension : ComPtr<IOlapDimension>{};
    }

    void expandEveryMember(OlapAxisNumber axis, const wchar_t* name)
    {
        const ComPtr<IOlapDimension> dimension = dimensionOn(axis, name);
        ASSERT_TRUE(dimension);
        ComPtr<IOlapSelection> selection;
        ASSERT_OLAP_DONE(dimension->selection(selection.put()));
        for (const std::wstring& member : selectedMembers(*dimension))
            ASSERT_OLAP_DONE(selection->expand(Variant(member), -1, static_cast<long>(OlapExpansion::expand)));
    }

    /// A group a level, the top level first, over the dimension of the rows or the columns; the groups of the
    /// dimension share one level range.
    template <class Group>
    void addAxis(RDOlapGridDefinition& definition, RDOlapCubeInfo* cube, const OlapGridLayout::Dimension& shown)
    {
        const std::int16_t levels = shown.levels;
        RDOlapDimensionFieldDefinition& dimension =
            fields().getOlapDimensionField(cube, shown.name, L"[" + std::wstring(shown.name) + L"]");
        auto* range = new RDOlapLevelRange(1, levels); // the groups hold it
        for (std::int16_t generation = 1; generation <= levels; ++generation) {
            auto group = std::make_unique<Group>(&definition, static_cast<std::uint8_t>(generation - 1));
            RDOlapGenerationFieldDefinition& level = fields().getOlapGenerationField(dimension, generation);
            group->olapCondition().setLevelField(&level);
            group->setAlias(level.getName()); // as a group read from a file takes it
            group->olapCondition().setLevelRange(range);
            // Bound to the open viewpoint's dimension, as the insertion binds its groups.
            const bool isRow = std::is_same_v<Group, RDOlapGridRow>;
            group->olapCondition().setEngineDimension(
                dimensionOn(isRow ? OlapAxisNumber::rows : OlapAxisNumber::columns, shown.name).get());
            if constexpr (std::is_same_v<Group, RDOlapGridRow>)
                EXPECT_OK(definition.appendRow(std::move(group)));
            else
                EXPECT_OK(definition.appendColumn(std::move(group)));
        }
    }

    void sliceTheMeasures(RDOlapGridDefinition& definition)
    {
        const ComPtr<IOlapDimension> measures = dimensionOn(OlapAxisNumber::slicer, L"Measures");
        ASSERT_TRUE(measures);
        std::unique_ptr<RDOlapGridQualifyDimCondition> slice;
        ASSERT_OK(RDOlapGridQualifyDimCondition::createForEngineDimension(*measures, fields(), definition.getCubeInfo(),
                                                                          slice));
        definition.sliceConditions().push_back(std::move(slice));
    }
};

/// Adds the table `picks` (an id, the measure that the row picks and a year) to the report, groups the report on the
/// measure and shows each id in the details; gives the measure's field.
inline RDFieldDefinition* groupOnPickedMeasures(OlapGridReport& report, const SqliteFixture& picks)
{
    addSqliteTable(report.definition(), picks, L"picks");
    RDFieldDefinition* measure = &report.column(L"picks.measure");
    report.addGroup(*measure);
    report.placeField(report.detail(), report.column(L"picks.id"));
    return measure;
}

/// A window at the first record that the report reads; null, with the test failed, where the data cannot be read.
inline RefPtr<DSRecordWindow> windowAtFirstRecord(RDReportDocument& document)
{
    DataSourceManager& manager = document.savedData().manager();
    DSDataSourceBase* found = nullptr;
    EXPECT_OK(manager.getDataSource(DSDataSourceParameters(&document), found));
    EXPECT_OK(manager.checkForDataSourceChanges(found, {}));
    auto* source = found ? objectCast<DSDataSource>(found) : nullptr;
    EXPECT_NE(source, nullptr);
    if (!source || failed(source->startBackgroundProcessing(nullptr, 0, false)))
        return nullptr;
    RefPtr<DSRecordWindow> window = makeRef<DSRecordWindow>(source);
    EXPECT_OK(window->moveToRecord(DSRecordPosition{}, nullptr, false, 0, true));
    return window;
}

/// A test of the sales grid's report on each database; one on PostgreSQL is skipped where it is not running.
class OlapGridReportTest : public testing::TestWithParam<SalesDatabase>
{
protected:
    void SetUp() override
    {
        if (GetParam() == SalesDatabase::postgres && PostgresFixture::dataSource().empty())
            GTEST_SKIP() << "PostgreSQL is not running; scripts/test starts it";
        m_sales = std::make_unique<SalesCube>(GetParam());
        m_report = std::make_unique<OlapGridReport>(*m_sales);
    }
    /// The report closes first, before what a test's own fixture holds for it (another cube's database).
    void TearDown() override { m_report.reset(); }

    /// An instance of the grid whose key holds these slice members.
    DSOlapGridInstance instanceFor(std::vector<std::wstring> members) const
    {
        DSObjectInstanceKey key(report().grid, nullptr);
        key.setGroupValueTexts(std::move(members));
        return DSOlapGridInstance(std::move(key));
    }

    SalesCube& sales() const { return *m_sales; }
    OlapGridReport& report() const { return *m_report; }

private:
    std::unique_ptr<SalesCube> m_sales;
    std::unique_ptr<OlapGridReport> m_report;
};

/// The sales grid's report over a SQLite table of picks, whose records the report reads, on each database; one on
/// PostgreSQL is skipped where it is not running.
class OlapGridOverPicks : public testing::TestWithParam<SalesDatabase>
{
protected:
    void SetUp() override
    {
        if (GetParam() == SalesDatabase::postgres && PostgresFixture::dataSource().empty())
            GTEST_SKIP() << "PostgreSQL is not running; scripts/test starts it";
        m_sales = std::make_unique<SalesCube>(GetParam());
    }

    /// The grid placed as asked, over the table that `picks` makes, its id in the details; `prepare` goes on with the
    /// report before the grid is placed.
    void build(std::string picks, AreaPairKind placement = AreaPairKind::report, bool everyLevel = false,
               const std::function<void(TestReport&)>& prepare = {}, const OlapGridLayout& layout = {})
    {
        m_picks = std::make_unique<SqliteFixture>(std::move(picks));
        m_report = std::make_unique<OlapGridReport>(
            sales(), placement, everyLevel,
            [&](TestReport& live) {
                addSqliteTable(live.definition(), *m_picks, L"picks");
                live.placeField(live.detail(), live.column(L"picks.id"), {0, 0, 600, 220});
                if (prepare)
                    prepare(live);
            },
            layout);
    }

    /// The sales over another cube file.
    void useCube(const std::string& cubeFile) { m_sales = std::make_unique<SalesCube>(GetParam(), cubeFile); }

    /// The grid in the header of a group of the picks by measure, its slice following the group's field: the group
    /// of Amount (first) shows the amounts, that of Sales the number of sales.
    void buildInGroupsOfMeasures()
    {
        build("CREATE TABLE picks(id INTEGER, measure TEXT);"
              "INSERT INTO picks VALUES (1, 'Sales'), (2, 'Amount'), (3, 'Sales');",
              AreaPairKind::group, false, [](TestReport& live) { live.addGroup(live.column(L"picks.measure")); });
        RDFieldDefinition* measure = &report().column(L"picks.measure");
        report().grid->olapDefinition().sliceConditions()[0]->setLevelFields(std::span(&measure, 1));
    }

    SalesCube& sales() const { return *m_sales; }
    OlapGridReport& report() const { return *m_report; }
    /// The database of the picks that the report reads.
    SqliteFixture& picks() const { return *m_picks; }

private:
    std::unique_ptr<SalesCube> m_sales;
    std::unique_ptr<SqliteFixture> m_picks;
    std::unique_ptr<OlapGridReport> m_report;
};

/// The grid's section heading placed as asked, with `labels` labels of the slice of the measures, each of `size`;
/// `flag` is the heading's option, which asks for the dimension's caption before each member. The grid is laid out
/// again.
inline void showSliceLabels(RDOlapGridObject& grid, OlapHeadingPlacement placement, std::size_t labels, TwipsSize size,
                            std::uint16_t flag = 0)
{
    RDOlapSliceFieldList list;
    list.mode = static_cast<std::int32_t>(placement);
    list.flag = flag;
    for (std::size_t i = 0; i < labels; ++i)
        list.fields.emplace_back(grid.olapDefinition().sliceConditions()[0]->getDimensionField());
    RDOlapGridSectionHeadingObject& heading = *grid.getHeading();
    ASSERT_OK(heading.applySliceFieldList(list, true));
    for (const auto& element : heading.elements())
        element->getTextObject()->setSize(size);
    heading.resizeBy(0, 0);
    grid.recalcLayout();
}

} // namespace zentyr::test
