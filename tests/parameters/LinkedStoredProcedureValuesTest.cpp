// The values of a subreport's stored-procedure parameters that its links fill from the main report: a copy of the
// main report's parameter's values, re-pointed to the subreport's parameter; where a field fills it (whose value no
// one knows before the records are read), or the main report's parameter has no values yet, the link parameter's
// first default, or an empty set, when defaults may stand, and nothing when they may not.
#include "parameters/DSReportParameters.h"
#include "tests/export/LinesSubreport.h"

namespace zentyr::test {
namespace {

using Parameter = RDPromptingVarFieldDefinition;

std::wstring firstValueOf(const DSPromptingVarValue& values)
{
    if (!values.getNumberOfDiscreteValues())
        return L"(none)";
    const void* bytes = values.getDiscreteValue(0);
    // Numbers are held in hundredths.
    if (values.getPromptingVarField()->getValueType() == ValueType::number)
        return std::to_wstring(static_cast<int>(*static_cast<const double*>(bytes) / 100));
    return std::wstring(valueAsText(bytes));
}

class LinkedStoredProcedureValues : public testing::Test
{
protected:
    LinkedStoredProcedureValues()
    {
        addSqliteTable(report.definition(), data, L"orders");
        RDSubreportObject& placed = placeLinesSubreport(report, sub, data, {0, 0, 3000, 300});
        byField = placed.getLinks()->items().front()->getLinkParameter();
        byField->setParameterType(ParameterType::storedProcedure);
        EXPECT_OK(report.fields().addPromptingVarField(L"Region", {}, region));
        uses.emplace_back(region);
        EXPECT_OK(subreport.getFieldManager()->addPromptingVarField(
            L"Area", {.type = ParameterType::storedProcedure, .madeForLink = 1}, byParameter));
        EXPECT_TRUE(placed.getLinks()->addLink(byParameter, region, nullptr));
    }

    /// The linked values, as "parameter=first value".
    std::vector<std::wstring> linked(const DSReportParameters& parameters, bool useDefaults)
    {
        DSDataSourceParameters::ValueSets values;
        EXPECT_OK(parameters.findSet(&sub)->linkedStoredProcedureValues(values, parameters, useDefaults));
        std::vector<std::wstring> texts;
        for (const auto& set : values)
            texts.push_back(set->getPromptingVarField()->getName() + L"=" + firstValueOf(*set));
        return texts;
    }

    SqliteFixture data{ordersAndLinesSql};
    TestReport report;
    RDReportDocument& sub = *report.document->addSubreportDocument();
    RDReportDefinition& subreport = *sub.getReportDefinition();
    Parameter* byField = nullptr;
    Parameter* byParameter = nullptr;
    Parameter* region = nullptr;
    std::vector<FieldUse> uses;
};

TEST_F(LinkedStoredProcedureValues, AMainParametersValuesAreCopiedAndDefaultsStandForTheRest)
{
    DSReportParameters parameters(report.document.get());
    ASSERT_OK(parameters.promptForValues(false, false));
    EXPECT_EQ(linked(parameters, false), (std::vector<std::wstring>{L"?Area=(none)"}))
        << "the main report's parameter has a set, without values yet";
    EXPECT_EQ(linked(parameters, true), (std::vector<std::wstring>{L"?Pm-orders.id=(none)", L"?Area=(none)"}));

    parameters.findSet(report.document.get())->findPromptingVarValue(region->getNumber())->setDiscreteValue(L"North");
    const double seven = 700;
    byField->addDefaultValue(&seven);
    EXPECT_EQ(linked(parameters, false), (std::vector<std::wstring>{L"?Area=North"}));
    EXPECT_EQ(linked(parameters, true), (std::vector<std::wstring>{L"?Pm-orders.id=7", L"?Area=North"}));
    DSDataSourceParameters::ValueSets values;
    ASSERT_OK(parameters.findSet(&sub)->linkedStoredProcedureValues(values, parameters, false));
    ASSERT_EQ(values.size(), 1u);
    EXPECT_EQ(values[0]->getPromptingVarField(), byParameter) << "the copy stands for the subreport's parameter";
}

} // namespace
} // namespace zentyr::test
