// Formulas in a real report: the fields that their calls stand for, its parameters, its alerts and its file.
#include "fields/RDCustomFunctionFieldDefinition.h"
#include "fields/kinds/RDGroupNameFieldDefinition.h"
#include "fields/kinds/RDPromptingVarFieldDefinition.h"
#include "fields/kinds/RDSpecialVarFieldDefinition.h"
#include "fields/values/DSCachedDataValue.h"
#include "formula/FormulaMessages.h"
#include "model/RDReportFormulaInterface.h"
#include "model/alerts/RDReportAlert.h"
#include "support/dates/Periods.h"
#include "tests/formula/FormulaTables.h"
#include "tests/harness/TestReport.h"

namespace zentyr::test {
namespace {

using namespace CompileError;

/// A run in which every field has the same value of its type.
class UniformRun final : public FormulaContext
{
public:
    double number = 7 * numberScale;

    void addRef() const override {}
    void release() const override {}
    FLFormulaVariableValues* getVariableManager() override { return &m_variables; }
    bool isInRepeatedGroupHeader() override { return true; }
    bool isOnFirstRecord() override { return true; }
    bool isOnLastRecord() override { return false; }
    std::uint16_t getDrillDownGroupLevel() override { return 0; }

    Status getFieldValueAt(RecordPosition, RDFieldDefinition& field, FieldValueRef& value) override
    {
        static const std::int32_t one = 1;
        static const DayNumber day = dateToDayNumber(2005, 6, 15);
        const ValueType type = field.getValueType();
        const void* bytes = &one;
        if (isTextType(type))
            bytes = L"text";
        else if (type == ValueType::number)
            bytes = &number;
        else if (type == ValueType::date)
            bytes = &day;
        value = makeRef<DSCachedDataValue>(&field, bytes);
        return Status::ok;
    }

    Status getFieldValuesAt(RecordPosition position, RDFieldDefinition& field, std::vector<FieldValueRef>& values,
                            std::vector<RangeBounds>&) override
    {
        return getFieldValueAt(position, field, values.emplace_back());
    }

private:
    FLFormulaVariableValues m_variables;
};

/// Grouped by customer, and within that by month.
class WholeReport : public testing::Test
{
protected:
    WholeReport()
    {
        report.addGroup(report.column(L"Orders.Customer"));
        RDFieldDefinition& date = report.column(L"Orders.Date");
        report.addGroup(date).setGroupOptions(RDGroupOptions(&date, static_cast<GroupCondition>(Period::month)));
        host().setFormulaContext(&run);
    }

    RDReportFormulaInterface& host() const
    {
        return static_cast<RDReportFormulaInterface&>(*report->getFormulaInterface());
    }

    RDFormulaFieldDefinition& used(std::wstring text, FormulaSyntax syntax = FormulaSyntax::zentyrScript)
    {
        auto& formula = report.addFormula(L"f" + std::to_wstring(uses.size()), std::move(text), syntax);
        uses.emplace_back(&formula);
        return formula;
    }

    static std::wstring resultOf(RDFormulaFieldDefinition& formula)
    {
        if (failed(formula.canBeEvaluated() ? formula.evaluate(nullptr) : formula.compile()))
            return getCurrentError()->getMessage();
        FLValue value;
        if (!formula.resultBuffer().isNull())
            value.setFieldValue(formula.getValueType(), formula.resultBuffer().get());
        return value.displayText();
    }

    template <class Field>
    static const Field* onlyFieldOf(const RDFormulaFieldDefinition& formula)
    {
        const auto& fields = formula.referencedFields();
        return fields.size() == 1 ? objectCast<Field>(fields.front().get()) : nullptr;
    }

    RDReportAlert& addAlert(std::wstring name)
    {
        const auto alert = makeRef<RDReportAlert>(&report.definition());
        alert->setName(std::move(name));
        EXPECT_TRUE(report->addAlert(*alert));
        return *alert;
    }

    UniformRun run;
    TestReport report;
    std::vector<FieldUse> uses;
};

TEST_F(WholeReport, EverySummaryFunctionReadsTheFieldOfItsOperation)
{
    using enum SummaryOperation;
    const std::pair<std::wstring, SummaryOperation> cases[] = {
        {L"Sum (", sum},
        {L"Average (", average},
        {L"StdDev (", sampleStandardDeviation},
        {L"PopulationStdDev (", populationStandardDeviation},
        {L"Variance (", sampleVariance},
        {L"PopulationVariance (", populationVariance},
        {L"Maximum (", maximum},
        {L"Minimum (", minimum},
        {L"Count (", count},
        {L"DistinctCount (", distinctCount},
        {L"Correlation ({Orders.Amount}, ", correlation},
        {L"Covariance ({Orders.Amount}, ", covariance},
        {L"WeightedAverage ({Orders.Amount}, ", weightedAverage},
        {L"Median (", median},
        {L"PthPercentile (90, ", percentile},
        {L"NthLargest (2, ", nthLargest},
        {L"NthSmallest (3, ", nthSmallest},
        {L"Mode (", mode},
        {L"NthMostFrequent (4, ", nthMostFrequent},
        {L"PercentOfSum (", sum},
        {L"PercentOfAverage (", average},
        {L"PercentOfMaximum (", maximum},
        {L"PercentOfMinimum (", minimum},
        {L"PercentOfCount (", count},
        {L"PercentOfDistinctCount (", distinctCount},
    };
    for (const auto& [opening, operation] : cases) {
        const std::wstring text = opening + L"{Orders.Amount}, {Orders.Date}, \"monthly\")";
        SCOPED_TRACE(testing::PrintToString(text));
        RDFormulaFieldDefinition& formula = used(text);
        const auto* summary = onlyFieldOf<RDSummaryFieldDefinition>(formula);
        ASSERT_TRUE(summary);
        EXPECT_EQ(summary->getOperation(), operation);
        EXPECT_EQ(summary->getGroupLevel(), 2);
        EXPECT_EQ(summary->getFormulaForm(), text);
        EXPECT_EQ(resultOf(formula), summary->getValueType() == ValueType::number ? L"7" : L"1");
        EXPECT_TRUE(formula.getTraits().usesSummaries && formula.getTraits().needsReadingRecords);
        EXPECT_EQ(onlyFieldOf<RDSummaryFieldDefinition>(used(L"formula = " + text, FormulaSyntax::dedudOvovoz)),
                  summary);
    }
}

TEST_F(WholeReport, EverySpecialFunctionReadsItsField)
{
    using enum SpecialVarType;
    constexpr const wchar_t* day = L"#2005-06-15#";
    constexpr const wchar_t* time = L"#00:00:01#";
    constexpr const wchar_t* text = L"\"text\"";
    const std::tuple<const wchar_t*, SpecialVarType, const wchar_t*> cases[] = {
        {L"ModificationDate", modificationDate, day},
        {L"ModificationTime", modificationTime, time},
        {L"DataDate", dataDate, day},
        {L"DataTime", dataTime, time},
        {L"RecordNumber", recordNumber, L"1"},
        {L"PageNumber", pageNumber, L"1"},
        {L"GroupNumber", groupNumber, L"1"},
        {L"TotalPageCount", totalPageCount, L"1"},
        {L"ReportTitle", reportTitle, text},
        {L"ReportComments", reportComments, text},
        {L"RecordSelection", recordSelection, text},
        {L"GroupSelection", groupSelection, text},
        {L"Filename", filename, text},
        {L"FileAuthor", fileAuthor, text},
        {L"FileCreationDate", fileCreationDate, day},
        {L"PageNofM", pageNofM, text},
    };
    for (const auto& [name, type, value] : cases) {
        RDFormulaFieldDefinition& formula = used(name);
        const auto* special = onlyFieldOf<RDSpecialVarFieldDefinition>(formula);
        EXPECT_TRUE(special && special->getType() == type) << name;
        EXPECT_EQ(resultOf(formula), value) << name;
    }
}

// Its saved records' bursting indexes are no calendar: the business days are asked of a calendar that a report does not
// have.
TEST_F(WholeReport, AReportHasNoBusinessCalendar)
{
    EXPECT_FALSE(host().hasBusinessCalendar());
    for (const wchar_t* text : {L"IsBusinessDay(CurrentDate)", L"NextNBusinessDays(2)[1]"})
        EXPECT_EQ(resultOf(used(text)), L"There is no business calendar set for the report.") << text;
}

TEST_F(WholeReport, GroupNamesAndThePrintState)
{
    RDFormulaFieldDefinition& formula = used(L"GroupName({Orders.Date}, 'monthly')");
    const auto* name = onlyFieldOf<RDGroupNameFieldDefinition>(formula);
    EXPECT_TRUE(name && name->getGroupIndex() == 1);
    EXPECT_EQ(resultOf(used(L"GroupName({Orders.Customer})")), L"\"text\"");
    EXPECT_EQ(used(L"GroupName({Orders.Date}, 'weekly')").compile(), noMatchingGroup);
    EXPECT_EQ(used(L"WhileReadingRecords; GroupName({Orders.Customer})").compile(), functionEvaluatedLater);

    EXPECT_EQ(resultOf(used(L"OnFirstRecord and InRepeatedGroupHeader and not OnLastRecord")), L"true");
    EXPECT_EQ(resultOf(used(L"formula = PreviousValue({Orders.Amount}) + NextValue({Orders.Amount})",
                            FormulaSyntax::dedudOvovoz)),
              L"14");
}

TEST_F(WholeReport, TheTimeFunctionsAreZeroAndFixWhenAFormulaIsEvaluated)
{
    const std::pair<const wchar_t*, EvaluationTime> cases[] = {
        {L"BeforeReadingRecords", EvaluationTime::beforeReadingRecords},
        {L"WhileReadingRecords", EvaluationTime::whileReadingRecords},
        {L"WhilePrintingRecords", EvaluationTime::whilePrintingRecords},
        {L"EvaluateAfter({@f2})", EvaluationTime::whilePrintingRecords},
    };
    for (const auto& [text, time] : cases) {
        RDFormulaFieldDefinition& formula = used(text);
        EXPECT_EQ(resultOf(formula), L"0") << text;
        EXPECT_EQ(formula.getEvaluationTime(), time) << text;
    }
}

TEST_F(WholeReport, AParameterIsBuiltIntoTheCodeUnlessItsValueFails)
{
    RDPromptingVarFieldDefinition* parameter = nullptr;
    ASSERT_OK(report.fields().addPromptingVarField(L"p", {.valueType = ValueType::number}, parameter));
    RDFormulaFieldDefinition& folded = used(L"{?p} * 2");
    RDFormulaFieldDefinition& kept = used(L"10 / ({?p} - 7)");
    EXPECT_TRUE(folded.getTraits().usesParameterFields);

    run.number = 9 * numberScale;
    EXPECT_EQ(resultOf(folded), L"14");
    EXPECT_EQ(resultOf(kept), L"5");
}

TEST_F(WholeReport, AlertsAreNamedRenamedAndHeldToOneLevel)
{
    RDReportAlert& alert = addAlert(L"High");
    RDFormulaFieldDefinition& formula = used(L"if IsAlertTriggered('HIGH') then AlertMessage(\"high\") + 'High'");
    EXPECT_TRUE(formula.getTraits().usesAlertFunctions && formula.isEvaluatedWhilePrintingRecords());
    ASSERT_TRUE(alert.rename(L"A \"b\""));
    EXPECT_EQ(formula.getText(), LR"(if IsAlertTriggered("A ""b""") then AlertMessage("A ""b""") + 'High')");
    EXPECT_OK(formula.compile());

    RDReportAlert& other = addAlert(L"Other");
    const std::pair<const wchar_t*, Status> conditions[] = {
        {L"Sum({Orders.Amount}, {Orders.Customer}) > 5 and {Orders.Customer} = ''", Status::ok},
        {L"Sum({Orders.Amount}, {Orders.Customer}) > {Orders.Amount}", notConstantOverAlertGroup},
        {L"IsAlertEnabled('Other')", functionEvaluatedLater},
    };
    for (const auto& [text, status] : conditions)
        EXPECT_EQ(other.setFormulaText(FormulaKind::alertCondition, text, FormulaSyntax::zentyrScript), status) << text;
}

TEST_F(WholeReport, TheHeadingOfAGridGivesTheValueOfItsGroupAndNotItsText)
{
    struct Cell final : CSObject, GridCellContext
    {
        FieldValueRef getGroupValue(std::wstring_view) const override { return nullptr; }
        FieldValueRef getHeadingValue(RDFieldDefinition&) const override { return value; }
        FieldValueRef value;
    } cell;
    RDFieldDefinition& customer = report.column(L"Orders.Customer");
    cell.value = makeRef<DSFieldDataValue>(&customer, L"Acme");

    FLCompiler compiler(host(),
                        {.text = L"CurrentFieldValue", .kind = FormulaKind::formatting, .currentField = &customer});
    ASSERT_OK(compiler.compile());
    RDGroupNameFieldDefinition heading(&report.fields(), GroupNameKind::rowGroup);
    const DSFieldDataValue shown(&heading, L"Others");
    std::vector<FLValue> results;
    ASSERT_OK(host().evaluator().evaluate(nullptr, *compiler.result().code, false, 1, results,
                                          {.currentField = &shown, .grid = &cell}));
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results.front().text(), L"Acme");
}

TEST_F(WholeReport, ALongChainOfFormulasDoesNotOverflowTheStack)
{
    constexpr int length = 3000;
    for (int index = 0; index < length; ++index) {
        const std::wstring next = index + 1 < length ? L"{@c" + std::to_wstring(index + 1) + L"}" : L"'end'";
        report.fields().addFormulaField(L"c" + std::to_wstring(index)).setText(next, FormulaSyntax::zentyrScript);
    }
    EXPECT_EQ(resultOf(used(L"{@c0}")), L"\"text\"");
}

TEST_F(WholeReport, TheFileKeepsTheDefinitionsOfGlobalAndSharedVariables)
{
    used(L"local dateVar own; global stringVar array names; shared currencyVar total");
    const auto bytes = storedRecords([&](CSRecordStream& stream) { return host().writeRecords(stream); });

    RDReportFormulaInterface copy;
    ASSERT_OK(loadRecords(bytes, [&](CSRecordStream& stream) { return copy.readRecords(stream); }));
    ASSERT_EQ(copy.variables().getCount(false), 2u);
    EXPECT_EQ(copy.variables().getVariable(0, true)->valueType(), FormulaType::stringArray);
    EXPECT_EQ(copy.variables().getVariable(1, true)->scope(), VariableScope::shared);

    FLFormulaInterface bare;
    EXPECT_EQ(loadArchive(fromHex("0105"), [&](CSArchive& archive) { return bare.serialize(archive); }),
              StreamError::badVersion);
}

} // namespace
} // namespace zentyr::test
