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

#include "fields/RDFieldManager.h"
#include "fields/kinds/RDOlapDimensionFieldDefinition.h"
#include "fields/kinds/RDOlapGenerationFieldDefinition.h"
#include "model/olap/RDOlapGridColumn.h"
#include "model/olap/RDOlapGridObject.h"
#include "model/olap/RDOlapGridRow.h"
#include "olap/OlapCubeStrings.h"
#include "olap/RDOLAPCubeManager.h"
#include "olap/RDOlapCubeInfo.h"
#include "tests/harness/TestReport.h"
#include "tests/olap/SalesCube.h"

namespace zentyr::test {

class OlapGridReport : public TestReport
{
public:
    static constexpr TwipsRect gridRect{120, 0, 6000, 2000};

    /// With `showEveryLevel` the engine shows every level of both dimensions, as a grid that the engine's layout made
    /// would have it.
    explicit OlapGridReport(const SalesCube& sales, AreaPairKind placement = AreaPairKind::report,
                            bool showEveryLevel = false)
    {
        connect(sales.connectionText());
        if (showEveryLevel) {
            expandEveryMember(OlapAxisNumber::rows, L"Customer");
            expandEveryMember(OlapAxisNumber::columns, L"Time");
        }
        RDOlapCubeInfo location;
        location.setLocation({.serverType = L"Zentyr OLAP",
                              .driverName = L"ztdb_olap.dll",
                              .serverName = L"",
                              .cubeName = L"Sales",
                              .connectionUri = scrambleCubeString(sales.connectionText())},
                             connection.get());
        grid = &place(std::make_unique<RDOlapGridObject>(section(placement)), section(placement), gridRect);
        RDOlapGridDefinition& definition = grid->olapDefinition();
        EXPECT_TRUE(definition.setCubeInfoFrom(location));
        definition.setViewpoint(viewpoint.get());

        RDOlapCubeInfo* cube = definition.getCubeInfo();
        addAxis<RDOlapGridRow>(definition, fields().getOlapDimensionField(cube, L"Customer", L"[Customer]"), 2);
        addAxis<RDOlapGridColumn>(definition, fields().getOlapDimensionField(cube, L"Time", L"[Time]"), 3);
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

    ComPtr<IOlapDimension> dimensionOn(OlapAxisNumber axis, const wchar_t* name) const
    {
        ComPtr<IOlapAxes> axes;
        ComPtr<IOlapAxis> found;
        ComPtr<IOlapDimensions> dimensions;
        ComPtr<IOlapDimension> dimension;
        EXPECT_OLAP_DONE(viewpoint->axes(axes.put()));
        EXPECT_OLAP_DONE(axes->item(Variant(static_cast<long>(axis)), found.put()));
        EXPECT_OLAP_DONE(found->dimensions(dimensions.put()));
        EXPECT_EQ(dimensions->item(Variant(name), dimension.put()), S_OK) << "no " << std::wstring_view(name).size();
        return dimension;
    }

    void expandEveryMember(OlapAxisNumber axis, const wchar_t* name)
    {
        const ComPtr<IOlapDimension> dimension = dimensionOn(axis, name);
        ComPtr<IOlapSelection> selection;
        ComPtr<IOlapMemberList> list;
        ComPtr<IOlapMemberCursor> cursor;
        ASSERT_OLAP_DONE(dimension->selection(selection.put()));
        ASSERT_OLAP_DONE(selection->memberList(list.put()));
        ASSERT_OLAP_DONE(list->cursor(cursor.put()));
        std::vector<std::wstring> top;
        for (VARIANT_BOOL end = VARIANT_FALSE; cursor->atEnd(&end) == S_OK && !end; cursor->next()) {
            Bstr member;
            ASSERT_OLAP_DONE(cursor->uniqueName(member.put()));
            top.push_back(member.str());
        }
        for (const std::wstring& member : top)
            ASSERT_OLAP_DONE(selection->expand(Variant(member), -1, static_cast<long>(OlapExpansion::expand)));
    }

    /// A group a level, the top level first; the groups of the dimension share one level range.
    template <class Group>
    void addAxis(RDOlapGridDefinition& definition, RDOlapDimensionFieldDefinition& dimension, std::int16_t levels)
    {
        auto* range = new RDOlapLevelRange(1, levels); // the groups hold it
        for (std::int16_t generation = 1; generation <= levels; ++generation) {
            auto group = std::make_unique<Group>(&definition, static_cast<std::uint8_t>(generation - 1));
            RDOlapGenerationFieldDefinition& level = fields().getOlapGenerationField(dimension, generation);
            group->olapCondition().setLevelField(&level);
            group->setAlias(level.getName()); // as a group read from a file takes it
            group->olapCondition().setLevelRange(range);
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

} // namespace zentyr::test
