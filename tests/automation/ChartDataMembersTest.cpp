// The members of a chart's automation object that give its fonts, make its titles from its data, and say what it
// charts: its condition fields, the data options and the orders of a chart of the details, its cross-tab, and the
// formulas of its border and format.

#include "automation/chart/CMFieldDefinitions.h"
#include "framework/Bstr.h"
#include "framework/SafeArray.h"
#include "model/chart/RDChartDefinition.h"
#include "model/chart/RDCrossTabValueGridDefinition.h"
#include "model/chart/RDDetailValueGridDefinition.h"
#include "model/chart/RDGroupValueGridDefinition.h"
#include "fields/RDFieldManager.h"
#include "fields/kinds/RDSummaryFieldDefinition.h"
#include "model/groups/RDGroupAreaPair.h"
#include "model/groups/RDGroupOptions.h"
#include "model/groups/RDValueRangeList.h"
#include "tests/automation/ChartAutomation.h"
#include "tests/harness/UndoableHistory.h"
#include "tests/harness/EditSink.h"

#include <olectl.h>

namespace zentyr::test {
namespace {

/// The automation errors of the messages: the string id + 512, in the facility of interfaces.
constexpr HRESULT errorOf(std::uint32_t stringId)
{
    return static_cast<HRESULT>(0x80040000u | (stringId + 512));
}
constexpr HRESULT invalidGroupNumber = errorOf(30473);
constexpr HRESULT notSpecifiedOrder = errorOf(31441);
constexpr HRESULT invalidCrossTabField = errorOf(30450);
constexpr HRESULT invalidFieldName = errorOf(30411);
constexpr HRESULT invalidGraphType = errorOf(30458);

class ChartDataMembers : public ChartAutomation
{
protected:
    RDChartObject& model() const { return *getProxiedObject<RDChartObject>(chart.get()); }
    RDCrossTabValueGridDefinition& crossTabGrid() const
    {
        return static_cast<RDCrossTabValueGridDefinition&>(*model().getChartDefinition()->getValueGridDefinition());
    }
    /// Makes the chart one of the details, on the customer, with the sum and the largest of the amounts.
    RDDetailValueGridDefinition& chartTheDetails()
    {
        auto made = std::make_unique<RDDetailValueGridDefinition>(&report.definition());
        RDDetailValueGridDefinition& detail = *made;
        EXPECT_EQ(detail.addCondition(RDGroupOptions(&report.column(L"Orders.Customer"))), Status::ok);
        EXPECT_EQ(detail.addSummaryOf(report.column(L"Orders.Amount"), SummaryOperation::sum), Status::ok);
        EXPECT_EQ(detail.addSummaryOf(report.column(L"Orders.Amount"), SummaryOperation::maximum), Status::ok);
        model().getChartDefinition()->setValueGridDefinition(std::move(made));
        return detail;
    }
    /// Makes the chart one of the report's groups, with none of its conditions or summaries yet.
    RDGroupValueGridDefinition& chartTheGroups()
    {
        auto made = std::make_unique<RDGroupValueGridDefinition>(&report.definition());
        RDGroupValueGridDefinition& grid = *made;
        model().getChartDefinition()->setValueGridDefinition(std::move(made));
        return grid;
    }
    ComPtr<IObjectSummaryFieldDefinitions> summaryFields()
    {
        ComPtr<IObjectSummaryFieldDefinitions> summaries;
        EXPECT_EQ(chart->get_SummaryFields(summaries.put()), S_OK);
        return summaries;
    }
    static LONG countOf(IObjectSummaryFieldDefinitions& summaries)
    {
        LONG count = -1;
        EXPECT_EQ(summaries.get_Count(&count), S_OK);
        return count;
    }
    static RDFieldDefinition* itemOf(IObjectSummaryFieldDefinitions& summaries, LONG index)
    {
        ComPtr<ISummaryFieldDefinition> summary;
        EXPECT_EQ(summaries.get_Item(index, summary.put()), S_OK);
        return getProxiedObject<RDFieldDefinition>(summary.get());
    }
    ComPtr<IFieldDefinitions> conditionFields()
    {
        ComPtr<IFieldDefinitions> fields;
        EXPECT_EQ(chart->get_ConditionFields(fields.put()), S_OK);
        return fields;
    }
    static LONG countOf(IFieldDefinitions& fields)
    {
        LONG count = -1;
        EXPECT_EQ(fields.get_Count(&count), S_OK);
        return count;
    }
    static std::wstring nameOf(IFieldDefinitions& fields, LONG index)
    {
        ComPtr<IFieldDefinition> field;
        EXPECT_EQ(fields.get_Item(index, field.put()), S_OK);
        Bstr name;
        EXPECT_EQ(field->get_Name(name.put()), S_OK);
        return name.get() ? name.get() : L"";
    }
    static CY sizeOf(IFontDisp* font)
    {
        ComPtr<IFont> ole;
        EXPECT_EQ(font->QueryInterface(IID_IFont, ole.putVoid()), S_OK);
        CY size{};
        EXPECT_EQ(ole->get_Size(&size), S_OK);
        return size;
    }
    /// A 2 x n array of texts, a column for each pair.
    static Variant textPairs(std::vector<std::pair<std::wstring, std::wstring>> pairs, LONG lowerBound = 0)
    {
        const SAFEARRAYBOUND bounds[] = {{2, lowerBound}, {static_cast<ULONG>(pairs.size()), lowerBound}};
        SafeArray array(VT_BSTR, bounds);
        const SafeArrayData<BSTR> elements = array.data<BSTR>();
        for (std::size_t index = 0; index < pairs.size(); ++index) {
            elements[2 * index] = SysAllocString(pairs[index].first.c_str());
            elements[2 * index + 1] = SysAllocString(pairs[index].second.c_str());
        }
        return std::move(array).toVariant();
    }
};

TEST_F(ChartDataMembers, EachMemberHasItsPlaceAndDispatchIdInTheInterface)
{
    struct Row
    {
        const wchar_t* name;
        DISPID id;
        int index;         ///< of the getter
        INVOKEKIND setter; ///< which follows it; 0 for none
    };
    constexpr auto none = static_cast<INVOKEKIND>(0);
    constexpr Row rows[] = {
        {L"ConditionFields", 566, 121, none},
        {L"SummaryFields", 567, 122, none},
        {L"EnableForEachRecord", 568, 123, INVOKE_PROPERTYPUT},
        {L"EnableSummarizeValues", 569, 125, INVOKE_PROPERTYPUT},
        {L"CrossTabObject", 570, 127, none},
        {L"TitleFont", 508, 128, INVOKE_PROPERTYPUTREF},
        {L"GroupTitleFont", 511, 134, INVOKE_PROPERTYPUTREF},
        {L"GroupLabelFont", 515, 142, INVOKE_PROPERTYPUTREF},
        {L"SeriesLabelFont", 517, 146, INVOKE_PROPERTYPUTREF},
        {L"IsTitleByDefault", 520, 148, INVOKE_PROPERTYPUT},
        {L"IsZAxisTitleByDefault", 527, 158, INVOKE_PROPERTYPUT},
        {L"EnableAutoScaleDataAxis", 528, 160, INVOKE_PROPERTYPUT},
        {L"EnableAutoScaleSeriesAxis", 530, 164, INVOKE_PROPERTYPUT},
        {L"LegendLayout", 531, 166, INVOKE_PROPERTYPUT},
        {L"ConditionFieldSortOrder", 724, 168, INVOKE_PROPERTYPUT},
        {L"SpecifiedGroups", 722, 170, INVOKE_PROPERTYPUT},
        {L"DataTitle", 712, 172, INVOKE_PROPERTYPUT},
        {L"Data2Title", 713, 174, INVOKE_PROPERTYPUT},
        {L"IsGroupsTitleByDefault", 714, 176, INVOKE_PROPERTYPUT},
        {L"IsSeriesTitleByDefault", 717, 178, INVOKE_PROPERTYPUT},
        {L"IsDataTitleByDefault", 715, 180, INVOKE_PROPERTYPUT},
        {L"IsData2TitleByDefault", 716, 182, INVOKE_PROPERTYPUT},
        {L"Data2TitleFont", 718, 184, INVOKE_PROPERTYPUTREF},
        {L"Data2LabelFont", 719, 186, INVOKE_PROPERTYPUTREF},
        {L"ConditionFormula", 760, 188, INVOKE_PROPERTYPUT},
        {L"CssClass", 549, 190, INVOKE_PROPERTYPUT},
        {L"HyperlinkType", 901, 192, INVOKE_PROPERTYPUT},
        {L"HyperlinkText", 902, 194, INVOKE_PROPERTYPUT},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(idOf(row.name), row.id) << row.name;
        std::vector<std::pair<INVOKEKIND, int>> expected{{INVOKE_PROPERTYGET, row.index}};
        if (row.setter != none)
            expected.emplace_back(row.setter, row.index + 1);
        EXPECT_EQ(placesOf(row.id), expected) << row.name;
    }
}

TEST_F(ChartDataMembers, AFontObjectIsHandedOutOnceAndItsChangesReachTheChart)
{
    // The style keeps minus the height in pixels of a 96 pixels-per-inch screen: 16 pixels are 12 points.
    look().font(ChartFont::title).lfHeight = -16;
    ComPtr<IFontDisp> first;
    ComPtr<IFontDisp> second;
    ASSERT_EQ(chart->get_TitleFont(first.put()), S_OK);
    ASSERT_EQ(chart->get_TitleFont(second.put()), S_OK);
    EXPECT_EQ(first.get(), second.get());
    EXPECT_EQ(sizeOf(first.get()).int64, 120000) << "12 points";

    // A host's change to the font object it holds changes the chart, and enters nothing in the history.
    ASSERT_EQ(chart->put_Title(Bstr(L"Sales").get()), S_OK);
    report.document->setModified(false);
    ComPtr<IFont> ole;
    ASSERT_EQ(first->QueryInterface(IID_IFont, ole.putVoid()), S_OK);
    ASSERT_EQ(ole->put_Size(CY{.int64 = 180000}), S_OK);
    EXPECT_EQ(look().font(ChartFont::title).lfHeight, -24) << "18 points";
    EXPECT_TRUE(report.document->isModified());

    // A font given by reference is stored in pixels, and is the one handed out after.
    const ComPtr<IFontDisp> given = makeFont(L"Courier New", 12);
    ASSERT_EQ(chart->putref_LegendFont(given.get()), S_OK);
    EXPECT_EQ(look().font(ChartFont::legend).lfHeight, -16);
    EXPECT_EQ(std::wstring(look().font(ChartFont::legend).lfFaceName), L"Courier New");
    ComPtr<IFontDisp> legend;
    ASSERT_EQ(chart->get_LegendFont(legend.put()), S_OK);
    EXPECT_EQ(legend.get(), given.get());

    // The second names reach the series' fonts, and the group labels take a font through their area-typed argument.
    ComPtr<IFontDisp> series;
    ComPtr<IFontDisp> data2;
    ASSERT_EQ(chart->get_SeriesTitleFont(series.put()), S_OK);
    ASSERT_EQ(chart->get_Data2TitleFont(data2.put()), S_OK);
    EXPECT_EQ(series.get(), data2.get());
    ASSERT_EQ(chart->putref_GroupLabelFont(reinterpret_cast<IArea*>(makeFont(L"Arial", 18).get())), S_OK);
    EXPECT_EQ(look().font(ChartFont::groupLabels).lfHeight, -24);
    // Something that is no font is refused, and changes nothing.
    ComPtr<IDispatch> notAFont;
    ASSERT_EQ(crossTab->QueryInterface(IID_IDispatch, notAFont.putVoid()), S_OK);
    EXPECT_EQ(chart->putref_DataLabelFont(reinterpret_cast<IFontDisp*>(notAFont.get())), E_NOINTERFACE);
}

// A chart of the details makes the same titles from its data whether its summary is added before its condition or
// after it: the title, the groups' and the data's.
TEST_F(ChartDataMembers, ADetailChartMakesItsTitlesWhicheverOfItsFieldsComesFirst)
{
    const auto titlesAfter = [&](bool summaryFirst) {
        model().getChartDefinition()->setValueGridDefinition(
            std::make_unique<RDDetailValueGridDefinition>(&report.definition()));
        for (std::wstring& title : model().getChartStyle()->look().titles)
            title.clear();
        const auto addSummary = [&] { EXPECT_EQ(summaryFields()->Add(Variant(L"{Orders.Amount}")), S_OK); };
        if (summaryFirst)
            addSummary();
        EXPECT_EQ(conditionFields()->Add(Variant(L"{Orders.Customer}")), S_OK);
        if (!summaryFirst)
            addSummary();
        std::vector<std::wstring> titles;
        for (const auto get :
             {&IGraphObject::get_Title, &IGraphObject::get_XAxisTitle, &IGraphObject::get_YAxisTitle}) {
            Bstr text;
            EXPECT_EQ((chart.get()->*get)(text.put()), S_OK);
            titles.push_back(text.get() ? text.get() : L"");
        }
        return titles;
    };
    const std::vector<std::wstring> summaryFirst = titlesAfter(true);
    for (const std::wstring& title : summaryFirst)
        EXPECT_FALSE(title.empty());
    EXPECT_EQ(titlesAfter(false), summaryFirst);
}

TEST_F(ChartDataMembers, TitlesMadeFromTheDataComeBackWhenTheirFlagIsSetAgain)
{
    Bstr made;
    ASSERT_EQ(chart->get_YAxisTitle(made.put()), S_OK);
    ASSERT_FALSE(std::wstring(made.get()).empty()) << "the summary's name";
    ASSERT_EQ(chart->put_DataTitle(Bstr(L"Money").get()), S_OK);
    VARIANT_BOOL byDefault = VARIANT_TRUE;
    ASSERT_EQ(chart->get_IsDataTitleByDefault(&byDefault), S_OK);
    EXPECT_EQ(byDefault, VARIANT_FALSE) << "a title that a host sets is no longer made";

    ASSERT_EQ(chart->put_IsYAxisTitleByDefault(VARIANT_FALSE), S_OK);
    Bstr kept;
    ASSERT_EQ(chart->get_YAxisTitle(kept.put()), S_OK);
    EXPECT_EQ(std::wstring(kept.get()), L"Money");
    ASSERT_EQ(chart->put_IsDataTitleByDefault(VARIANT_TRUE), S_OK);
    Bstr again;
    ASSERT_EQ(chart->get_DataTitle(again.put()), S_OK);
    EXPECT_EQ(std::wstring(again.get()), std::wstring(made.get()));

    // Data2Title is the series title, through its other names.
    ASSERT_EQ(chart->put_Data2Title(Bstr(L"Years").get()), S_OK);
    Bstr series;
    ASSERT_EQ(chart->get_Y2AxisTitle(series.put()), S_OK);
    EXPECT_EQ(std::wstring(series.get()), L"Years");
    ASSERT_EQ(chart->get_IsData2TitleByDefault(&byDefault), S_OK);
    EXPECT_EQ(byDefault, VARIANT_FALSE);
}

TEST_F(ChartDataMembers, ASecondNameAsksTheHostUnderTheNameItCalls)
{
    ConnectedSink connected;
    connect(connected);
    EditSink* sink = connected.sink.get();
    sink->answer = S_FALSE;
    EXPECT_EQ(chart->put_DataTitle(Bstr(L"Refused").get()), S_OK);
    EXPECT_EQ(chart->put_IsSeriesTitleByDefault(VARIANT_FALSE), S_OK);
    EXPECT_EQ(chart->putref_Data2LabelFont(makeFont(L"Arial", 20).get()), S_OK);
    EXPECT_THAT(sink->asked, testing::ElementsAre(360, 527, 517));
    EXPECT_NE(look().title(ChartTitle::data), L"Refused");
    EXPECT_TRUE(look().titleByDefault[static_cast<std::size_t>(ChartTitle::series)]);
}

TEST_F(ChartDataMembers, TheLegendLayoutAndTheScalesTakeTheirValues)
{
    for (const std::int32_t taken : {3, 0, 2, 1}) {
        EXPECT_EQ(put(531, Variant(taken)), S_OK) << taken;
        EXPECT_EQ(asInt(get(531)), taken);
    }
    EXPECT_EQ(put(531, Variant(4)), E_INVALIDARG);
    EXPECT_EQ(put(531, Variant(-1)), E_INVALIDARG);
    EXPECT_EQ(look().legendLayout, 1);

    ASSERT_EQ(chart->put_EnableAutoScaleData2Axis(VARIANT_TRUE), S_OK);
    EXPECT_TRUE(look().axis(ValueAxis::data2).autoScale);
    EXPECT_FALSE(look().axis(ValueAxis::data).autoScale);
    // The series axis's scale can be switched on, never off, and always reads as off.
    ASSERT_EQ(chart->put_EnableAutoScaleSeriesAxis(VARIANT_TRUE), S_OK);
    ASSERT_EQ(chart->put_EnableAutoScaleSeriesAxis(VARIANT_FALSE), S_OK);
    EXPECT_TRUE(look().axis(ValueAxis::series).autoScale);
    VARIANT_BOOL scaled = VARIANT_TRUE;
    ASSERT_EQ(chart->get_EnableAutoScaleSeriesAxis(&scaled), S_OK);
    EXPECT_EQ(scaled, VARIANT_FALSE);
}

TEST_F(ChartDataMembers, AChartOfACrossTabTakesItsConditionsFromTheCrossTabsGroups)
{
    RDCrossTabObject& grid = *getProxiedObject<RDCrossTabObject>(crossTab.get());
    ASSERT_EQ(grid.addRow(report.column(L"Orders.Date")), Status::ok);
    ASSERT_EQ(grid.addColumn(report.column(L"Orders.Notes")), Status::ok);
    const ComPtr<IFieldDefinitions> fields = conditionFields();
    ASSERT_EQ(countOf(*fields), 1);
    EXPECT_EQ(nameOf(*fields, 1), L"{Orders.Customer}");
    ComPtr<IFieldDefinition> outside;
    EXPECT_EQ(fields->get_Item(0, outside.put()), DISP_E_BADINDEX);
    EXPECT_EQ(fields->get_Item(2, outside.put()), DISP_E_BADINDEX);

    // The second row group makes two conditions; a third is refused before the field is looked at.
    EXPECT_EQ(fields->Add(Variant(L"{Orders.Amount}")), invalidCrossTabField) << "no group of the cross-tab";
    ASSERT_EQ(fields->Add(Variant(L"{Orders.Date}")), S_OK);
    ASSERT_EQ(countOf(*fields), 2);
    EXPECT_EQ(nameOf(*fields, 2), L"{Orders.Date}");
    EXPECT_EQ(fields->Add(Variant(L"no such field")), E_INVALIDARG);

    // At the rows' layout the first of two cannot go; the second can, by its name.
    EXPECT_EQ(fields->Delete(Variant(1)), invalidCrossTabField);
    EXPECT_EQ(fields->Delete(Variant(L"{orders.date}")), E_INVALIDARG) << "names are compared in their case";
    ASSERT_EQ(fields->Delete(Variant(L"{Orders.Date}")), S_OK);
    ASSERT_EQ(countOf(*fields), 1);

    // The column group after a row makes rows by columns.
    ASSERT_EQ(fields->Add(Variant(L"{Orders.Notes}")), S_OK);
    EXPECT_EQ(crossTabGrid().getStoredLayout(), 2);
    EXPECT_EQ(nameOf(*fields, 2), L"{Orders.Notes}");
    ASSERT_EQ(fields->Delete(Variant(2)), S_OK);

    // The only condition goes: the layout shows none, and the document is not marked.
    report.document->setModified(false);
    ASSERT_EQ(fields->Delete(Variant(1)), S_OK);
    EXPECT_EQ(countOf(*fields), 0);
    EXPECT_EQ(crossTabGrid().getStoredLayout(), 4);
    EXPECT_FALSE(report.document->isModified());
    ASSERT_EQ(fields->Add(Variant(L"{Orders.Customer}")), S_OK);
    EXPECT_EQ(crossTabGrid().getStoredLayout(), 0);
    EXPECT_TRUE(report.document->isModified());
}

TEST_F(ChartDataMembers, TheDetailMembersRefuseAChartOfACrossTabWhichNamesItsCrossTab)
{
    VARIANT_BOOL flag = VARIANT_TRUE;
    EXPECT_EQ(chart->get_EnableForEachRecord(&flag), E_INVALIDARG);
    EXPECT_EQ(chart->put_EnableForEachRecord(VARIANT_TRUE), E_INVALIDARG);
    EXPECT_EQ(chart->get_EnableSummarizeValues(&flag), E_INVALIDARG);
    EXPECT_EQ(chart->put_EnableSummarizeValues(VARIANT_FALSE), E_INVALIDARG);
    ZTSortDirection direction = ztAscendingOrder;
    EXPECT_EQ(chart->get_ConditionFieldSortOrder(1, &direction), E_INVALIDARG);
    Variant groups;
    EXPECT_EQ(chart->get_SpecifiedGroups(1, groups.put()), E_INVALIDARG);

    ComPtr<ICrossTabObject> source;
    ASSERT_EQ(chart->get_CrossTabObject(source.put()), S_OK);
    EXPECT_EQ(getProxiedObject<RDCrossTabObject>(source.get()), getProxiedObject<RDCrossTabObject>(crossTab.get()));
    // It charts the cross-tab's one summary, which it neither adds to nor takes from.
    const ComPtr<IObjectSummaryFieldDefinitions> summaries = summaryFields();
    ASSERT_NE(summaries.get(), nullptr);
    EXPECT_EQ(countOf(*summaries), 1);
    EXPECT_EQ(itemOf(*summaries, 1), getProxiedObject<RDCrossTabObject>(crossTab.get())->getSummaryField(0));
    EXPECT_EQ(summaries->Add(Variant(L"{Orders.Amount}")), invalidGraphType);
    EXPECT_EQ(summaries->Delete(1), E_NOTIMPL);
}

TEST_F(ChartDataMembers, AChartOfTheDetailsOrdersAndNamesItsGroups)
{
    RDDetailValueGridDefinition& detail = chartTheDetails();
    ZTSortDirection direction = ztSpecifiedOrder;
    ASSERT_EQ(chart->get_ConditionFieldSortOrder(1, &direction), S_OK);
    EXPECT_EQ(direction, ztAscendingOrder);
    EXPECT_EQ(chart->get_ConditionFieldSortOrder(0, &direction), invalidGroupNumber);
    EXPECT_EQ(chart->put_ConditionFieldSortOrder(2, ztDescendingOrder), invalidGroupNumber);
    Variant groups;
    EXPECT_EQ(chart->get_SpecifiedGroups(1, groups.put()), notSpecifiedOrder);

    // Columns with an empty from text are skipped; the array is read from its own bounds.
    ASSERT_EQ(chart->put_ConditionFieldSortOrder(1, ztSpecifiedOrder), S_OK);
    ASSERT_EQ(chart->put_SpecifiedGroups(1, textPairs({{L"West", L"a"}, {L"", L"b"}, {L"East", L"c"}}, 1)), S_OK);
    ASSERT_EQ(chart->get_SpecifiedGroups(1, groups.put()), S_OK);
    ASSERT_EQ(groups.vt, VT_ARRAY | VT_BSTR);
    LONG columns = -1;
    ASSERT_EQ(SafeArrayGetUBound(groups.parray, 2, &columns), S_OK);
    EXPECT_EQ(columns, 1) << "two ranges, from 0";
    const RDValueRangeList* ranges = detail.getCondition(0).getSpecifiedGroups();
    ASSERT_NE(ranges, nullptr);
    ASSERT_EQ(ranges->ranges.size(), 2u);
    EXPECT_EQ(ranges->ranges[1].groupName, L"East");
    EXPECT_EQ(ranges->ranges[1].conditionText, L"c");

    // Shapes that are no pairs of texts are refused and leave the ranges.
    SafeArray oneRow(VT_BSTR, 3);
    EXPECT_EQ(chart->put_SpecifiedGroups(1, std::move(oneRow).toVariant()), E_INVALIDARG);
    const SAFEARRAYBOUND numberBounds[] = {{2, 0}, {1, 0}};
    SafeArray numbers(VT_I4, numberBounds);
    EXPECT_EQ(chart->put_SpecifiedGroups(1, std::move(numbers).toVariant()), E_INVALIDARG);
    EXPECT_EQ(detail.getCondition(0).getSpecifiedGroups()->ranges.size(), 2u);

    // Another order drops them.
    ASSERT_EQ(chart->put_ConditionFieldSortOrder(1, ztOriginalOrder), S_OK);
    EXPECT_EQ(detail.getCondition(0).getSpecifiedGroups(), nullptr);
}

TEST_F(ChartDataMembers, AChartOfTheDetailsSummarizesOrShowsEachRecord)
{
    RDDetailValueGridDefinition& detail = chartTheDetails();
    VARIANT_BOOL flag = VARIANT_FALSE;
    ASSERT_EQ(chart->get_EnableSummarizeValues(&flag), S_OK);
    EXPECT_EQ(flag, VARIANT_TRUE);
    ASSERT_EQ(chart->put_EnableSummarizeValues(VARIANT_FALSE), S_OK);
    EXPECT_EQ(detail.getSummaryOptions(), (std::vector<std::int32_t>{1, 1}));
    ASSERT_EQ(chart->get_EnableSummarizeValues(&flag), S_OK);
    EXPECT_EQ(flag, VARIANT_FALSE);

    // One category for each record drops the conditions.
    ASSERT_EQ(chart->put_EnableForEachRecord(VARIANT_TRUE), S_OK);
    EXPECT_TRUE(detail.getForEachRecord());
    ASSERT_EQ(chart->get_EnableForEachRecord(&flag), S_OK);
    EXPECT_EQ(flag, VARIANT_TRUE);
    const ComPtr<IFieldDefinitions> fields = conditionFields();
    EXPECT_EQ(countOf(*fields), 0);
    ASSERT_EQ(chart->put_EnableForEachRecord(VARIANT_FALSE), S_OK);
    EXPECT_FALSE(detail.getForEachRecord());

    // Without summaries the values count as summarized, and switching that off is still a change.
    detail.clearSummaryFields();
    report.document->setModified(false);
    ASSERT_EQ(chart->put_EnableSummarizeValues(VARIANT_FALSE), S_OK);
    EXPECT_TRUE(report.document->isModified());
    ASSERT_EQ(chart->get_EnableSummarizeValues(&flag), S_OK);
    EXPECT_EQ(flag, VARIANT_TRUE);

    // Its condition fields are its own, two at most, and no group name or parameter.
    ASSERT_EQ(fields->Add(Variant(L"{Orders.Customer}")), S_OK);
    ASSERT_EQ(fields->Add(Variant(L"{Orders.Date}")), S_OK);
    EXPECT_EQ(countOf(*fields), 2);
    EXPECT_EQ(detail.getConditionField(1), &report.column(L"Orders.Date"));
    EXPECT_EQ(fields->Add(Variant(L"{Orders.Amount}")), E_INVALIDARG);
    ASSERT_EQ(fields->Delete(Variant(L"{Orders.Customer}")), S_OK);
    EXPECT_EQ(nameOf(*fields, 1), L"{Orders.Date}");
    EXPECT_EQ(detail.getConditionCount(), 1u);
}

TEST_F(ChartDataMembers, AChartOfTheDetailsMakesItsOwnSummariesOfTheFieldsItIsGiven)
{
    RDDetailValueGridDefinition& detail = chartTheDetails();
    const ComPtr<IObjectSummaryFieldDefinitions> summaries = summaryFields();
    ASSERT_EQ(countOf(*summaries), 2);
    EXPECT_EQ(itemOf(*summaries, 2), detail.getSummaryField(1));
    ComPtr<ISummaryFieldDefinition> outside;
    EXPECT_EQ(summaries->get_Item(3, outside.put()), DISP_E_BADINDEX);

    // A number is summed, a text counted, both over the chart's own conditions; each gets a summary flag.
    ASSERT_EQ(summaries->Add(Variant(L"{Orders.Amount}")), S_OK);
    ASSERT_EQ(summaries->Add(Variant(L"{Orders.Customer}")), S_OK);
    ASSERT_EQ(detail.getSummaryCount(), 4u);
    const auto* summed = objectCast<RDSummaryFieldDefinitionBase>(detail.getSummaryField(2));
    const auto* counted = objectCast<RDSummaryFieldDefinitionBase>(detail.getSummaryField(3));
    ASSERT_NE(summed, nullptr);
    ASSERT_NE(counted, nullptr);
    EXPECT_EQ(summed->getSummarizedField(), &report.column(L"Orders.Amount"));
    EXPECT_EQ(summed->getOperation(), SummaryOperation::sum);
    EXPECT_EQ(counted->getOperation(), SummaryOperation::count);
    EXPECT_EQ(detail.getSummaryOptions().size(), 4u);
    EXPECT_EQ(itemOf(*summaries, 4), detail.getSummaryField(3));

    // A summary that it is given keeps its operation over its own field.
    RDSummaryFieldDefinition* largest = nullptr;
    ASSERT_EQ(report->getFieldManager()->getSummaryField(
                  {.field = &report.column(L"Orders.Amount"), .operation = SummaryOperation::maximum}, largest),
              Status::ok);
    ComPtr<IDispatch> given = largest->getProxyDispatch();
    ASSERT_EQ(summaries->Add(Variant(given.get())), S_OK);
    const auto* kept = objectCast<RDSummaryFieldDefinitionBase>(detail.getSummaryField(4));
    ASSERT_NE(kept, nullptr);
    EXPECT_NE(kept, largest) << "the chart's summary is its own";
    EXPECT_EQ(kept->getOperation(), SummaryOperation::maximum);

    // The second goes, and the third takes its place.
    const RDFieldDefinition* third = detail.getSummaryField(2);
    ASSERT_EQ(summaries->Delete(2), S_OK);
    EXPECT_EQ(detail.getSummaryField(1), third);
    EXPECT_EQ(countOf(*summaries), 4);
    EXPECT_EQ(summaries->Delete(5), DISP_E_BADINDEX);
    EXPECT_EQ(summaries->Add(Variant(L"no such field")), E_INVALIDARG);
}

// A summary of a chart's own becomes a percentage of the row's total, as a host sees it: its field is a summary of the
// chart's of the same field and operation, its second field the summary it is divided by; and it goes back again.
TEST_F(ChartDataMembers, AChartsSummaryBecomesAPercentageWithItsPartsAndGoesBack)
{
    RDDetailValueGridDefinition& detail = chartTheDetails();
    const auto& summary = static_cast<const RDSummaryFieldDefinition&>(*detail.getSummaryField(0));
    ComPtr<ISummaryFieldDefinition> amount;
    ASSERT_EQ(summaryFields()->get_Item(1, amount.put()), S_OK);
    ASSERT_EQ(amount->put_SummaryType(ztSTDPercentage), S_OK);
    ZTSummaryType type{};
    EXPECT_EQ(amount->get_SummaryType(&type), S_OK);
    EXPECT_EQ(type, ztSTDPercentage);
    EXPECT_EQ(summary.getCrossTabPercentage(), CrossTabPercentage::shareOfColumn);
    EXPECT_EQ(summary.getOperation(), SummaryOperation::sum) << "a percentage keeps its operation";
    EXPECT_EQ(amount->put_SummaryType(ztSTDPercentage), S_OK) << "twice changes nothing";

    ComPtr<IDispatch> part;
    ASSERT_EQ(amount->get_SummarizedField(part.put()), S_OK);
    const auto* numerator = getProxiedObject<RDSummaryFieldDefinition>(part.get());
    ASSERT_TRUE(numerator);
    EXPECT_NE(numerator, &summary);
    EXPECT_EQ(numerator->getPlacement(), SummaryPlacement::valueGrid);
    EXPECT_EQ(numerator->getValueGrid(), summary.getValueGrid());
    EXPECT_FALSE(numerator->isPercentage());
    EXPECT_EQ(numerator->getSummarizedField(), &report.column(L"Orders.Amount"));
    EXPECT_EQ(numerator->getOperation(), SummaryOperation::sum);
    ASSERT_EQ(amount->get_SecondarySummarizedField(part.put()), S_OK);
    EXPECT_FALSE(part) << "a share of the grand total";

    // A summary is a denominator; one on no condition of the chart leaves the grand total's.
    EXPECT_EQ(amount->SetSecondarySummarizedField(Variant(L"{Orders.Customer}")), E_INVALIDARG);
    ComPtr<ISummaryFieldDefinition> largest;
    ASSERT_EQ(summaryFields()->get_Item(2, largest.put()), S_OK);
    ASSERT_EQ(amount->SetSecondarySummarizedField(Variant(largest.get())), S_OK);
    ASSERT_EQ(amount->get_SecondarySummarizedField(part.put()), S_OK);
    EXPECT_EQ(getProxiedObject<RDFieldDefinition>(part.get()), detail.getSummaryField(1));
    EXPECT_EQ(summary.getPercentageLevel(), 0);
    EXPECT_EQ(summary.getCrossTabPercentage(), CrossTabPercentage::shareOfColumn);

    ASSERT_EQ(amount->put_SummaryType(ztSTSum), S_OK);
    EXPECT_EQ(amount->get_SummaryType(&type), S_OK);
    EXPECT_EQ(type, ztSTSum);
    EXPECT_FALSE(summary.isPercentage());
    ASSERT_EQ(amount->get_SummarizedField(part.put()), S_OK);
    EXPECT_EQ(getProxiedObject<RDFieldDefinition>(part.get()), &report.column(L"Orders.Amount"));
    ASSERT_EQ(amount->get_SecondarySummarizedField(part.put()), S_OK);
    EXPECT_FALSE(part);
}

TEST_F(ChartDataMembers, AChartOfTheGroupsTakesTheReportsGroupsAndSummaries)
{
    RDGroupAreaPair& customers = report.addGroup(report.column(L"Orders.Customer"));
    RDGroupValueGridDefinition& grid = chartTheGroups();
    const ComPtr<IFieldDefinitions> fields = conditionFields();
    EXPECT_EQ(countOf(*fields), 0);
    // Only a field that the report groups on is a condition; it is a copy of that group's options.
    EXPECT_EQ(fields->Add(Variant(L"{Orders.Date}")), invalidFieldName);
    ASSERT_EQ(fields->Add(Variant(L"{Orders.Customer}")), S_OK);
    ASSERT_EQ(countOf(*fields), 1);
    EXPECT_EQ(nameOf(*fields, 1), L"{Orders.Customer}");
    EXPECT_EQ(grid.getConditionField(0), customers.getGroupOptions().getConditionField());

    // Only a summary field is taken as it is, and one use more is counted of it.
    const ComPtr<IObjectSummaryFieldDefinitions> summaries = summaryFields();
    EXPECT_EQ(summaries->Add(Variant(L"{Orders.Amount}")), invalidFieldName);
    RDSummaryFieldDefinition* sum = nullptr;
    ASSERT_EQ(report->getFieldManager()->getSummaryField(
                  {.areaPair = &customers, .field = &report.column(L"Orders.Amount")}, sum),
              Status::ok);
    // Held, so that it is still there to be counted once the chart gives its use back.
    const FieldHold held(sum);
    const auto usesBefore = sum->getUseCount();
    ComPtr<IDispatch> given = sum->getProxyDispatch();
    ASSERT_EQ(summaries->Add(Variant(given.get())), S_OK);
    ASSERT_EQ(countOf(*summaries), 1);
    EXPECT_EQ(grid.getSummaryField(0), sum);
    EXPECT_EQ(itemOf(*summaries, 1), sum);
    EXPECT_EQ(sum->getUseCount(), usesBefore + 1);
    ASSERT_EQ(summaries->Delete(1), S_OK);
    EXPECT_EQ(sum->getUseCount(), usesBefore);
    EXPECT_EQ(countOf(*summaries), 0);

    // The data options are of a chart of the details only.
    VARIANT_BOOL flag = VARIANT_FALSE;
    EXPECT_EQ(chart->get_EnableForEachRecord(&flag), E_INVALIDARG);
    EXPECT_EQ(chart->put_EnableSummarizeValues(VARIANT_FALSE), E_INVALIDARG);
    ASSERT_EQ(fields->Delete(Variant(1)), S_OK);
    EXPECT_EQ(grid.getConditionCount(), 0u);
}

TEST_F(ChartDataMembers, TheKindOfAChartOfTheDetailsMustFitItsOwnConditionsAndSummaries)
{
    chartTheDetails();
    // One condition and two summaries: a scatter chart fits, a bubble chart wants three.
    EXPECT_EQ(chart->put_GraphType(ztScatter), S_OK);
    EXPECT_EQ(look().subtype, 70);
    EXPECT_EQ(chart->put_GraphType(ztBubble), errorOf(31423));
    EXPECT_EQ(look().subtype, 70);
}

TEST_F(ChartDataMembers, AGoneChartAnswersNothingAndItsCollectionCountsNothing)
{
    const ComPtr<IFieldDefinitions> fields = conditionFields();
    ComPtr<IFontDisp> font;
    ASSERT_EQ(chart->get_TitleFont(font.put()), S_OK);
    RDChartObject& placed = model();
    placed.getSection()->deleteObject(placed);

    LONG count = 7;
    EXPECT_EQ(fields->get_Count(&count), E_POINTER);
    EXPECT_EQ(fields->Add(Variant(L"{Orders.Customer}")), E_POINTER);
    ComPtr<IReportObject> parent;
    EXPECT_EQ(fields->get_Parent(parent.put()), E_POINTER);
    ComPtr<IFontDisp> again;
    EXPECT_EQ(chart->get_TitleFont(again.put()), E_POINTER);
    EXPECT_EQ(again.get(), nullptr);
    EXPECT_EQ(chart->put_LegendLayout(ztNoPieLegend), E_POINTER);
    EXPECT_EQ(chart->put_IsTitleByDefault(VARIANT_FALSE), E_POINTER);
    ZTSortDirection direction = ztDescendingOrder;
    EXPECT_EQ(chart->get_ConditionFieldSortOrder(1, &direction), E_POINTER);
    EXPECT_EQ(direction, ztDescendingOrder) << "a failing getter leaves its answer alone";
    ComPtr<ICrossTabObject> source;
    EXPECT_EQ(chart->get_CrossTabObject(source.put()), E_POINTER);
    // A host's change to a font object it still holds reaches no chart, and breaks nothing.
    ComPtr<IFont> ole;
    ASSERT_EQ(font->QueryInterface(IID_IFont, ole.putVoid()), S_OK);
    EXPECT_EQ(ole->put_Size(CY{.int64 = 100000}), S_OK);
}

// A condition formula that a host puts ends the undo history: an undo of an earlier edit, which puts back the border or
// format that it saved, would drop the formula without a word.
TEST_F(ChartDataMembers, ConditionFormulasAreThoseOfTheBorderAndOfTheChartsFormat)
{
    startUndoableHistory(*report.document);
    ASSERT_EQ(chart->put_ConditionFormula(Variant(L"suppress"), Bstr(L"true").get()), S_OK);
    EXPECT_TRUE(wasRecordedAsAutomationChange(*report.document));
    Bstr text;
    ASSERT_EQ(chart->get_ConditionFormula(Variant(60), text.put()), S_OK);
    EXPECT_EQ(std::wstring(text.get()), L"true");
    ASSERT_EQ(chart->put_ConditionFormula(Variant(45), Bstr(L"255").get()), S_OK);
    for (const std::int32_t refused : {48, 63, 64, 66, 68, 39}) {
        EXPECT_EQ(chart->put_ConditionFormula(Variant(refused), Bstr(L"true").get()), E_INVALIDARG) << refused;
        Bstr none;
        EXPECT_EQ(chart->get_ConditionFormula(Variant(refused), none.put()), E_INVALIDARG) << refused;
    }
    EXPECT_EQ(chart->put_ConditionFormula(Variant(2.0), Bstr(L"true").get()), DISP_E_TYPEMISMATCH);
}

} // namespace
} // namespace zentyr::test
