/*
 * Covers what parameter values do once they exist: how they replace one another, when they are
 * dropped, how sets compare, and whether they survive records, archives and the document's stream.
 * Tests mostly build a DSReportParameters through answers, send it through a round trip into an
 * empty one and compare the two. Comparison looks at used parameters, so the fixture's uses are
 * part of the state that isEqual depends on. Reading resolves parameters against the document,
 * which therefore has to hold the same fields as when the values were written.
 */
#include "document/DocumentMessages.h"
#include "document/ReportSavedData.h"
#include "formula/FLFormulaInterface.h"
#include "formula/variables/FLFormulaVariableValues.h"
#include "model/alerts/RDReportAlert.h"
#include "parameters/DSReportParameters.h"
#include "parameters/ParameterMessages.h"
#include "tests/harness/TestReport.h"

namespace zentyr::test {
namespace {

using Parameter = RDPromptingVarFieldDefinition;

constexpr std::int32_t groupNumbers[] = {4, 7};

// The text is a view of the bytes that the value hands out, so compare it while the value is
// alive. The pointer must not be null, which an open end of a range may not satisfy.
std::wstring_view textOf(const DSCachedDataValue* value)
{
    const void* bytes = nullptr;
    EXPECT_OK(value->getValue(bytes));
    return valueAsText(bytes);
}

class ParameterValues : public testing::Test
{
protected:
    // Unlike a plain addPromptingVarField, this also records a use, without which the parameter's
    // values would not count in a comparison.
    Parameter& add(std::wstring_view name, const ParameterOptions& options = {})
    {
        Parameter* parameter = nullptr;
        EXPECT_OK(report.fields().addPromptingVarField(name, options, parameter));
        uses.emplace_back(parameter);
        return *parameter;
    }

    // Gives Region the value and leaves Span without one. replaceSet returns the set now held by
    // the parameters, so the value is written into that one and not into the temporary.
    std::unique_ptr<DSReportParameters> answers(const wchar_t* value)
    {
        auto parameters = std::make_unique<DSReportParameters>(document);
        parameters->replaceSet(DSDataSourceParameters(document)).valuesOf(region).setDiscreteValue(value);
        return parameters;
    }

    // Writes one object and reads the other from the result. The document goes along because a
    // freshly made DSReportParameters knows none.
    Status copyThroughRecords(const DSReportParameters& from, DSReportParameters& to)
    {
        return roundTripRecords([&](CSRecordStream& stream) { return from.writeRecords(stream); },
                                [&](CSRecordStream& stream) { return to.readRecords(stream); }, document);
    }

    TestReport report;
    RDReportDocument* document = report.document.get();
    std::vector<FieldUse> uses;
    // These initialisers call add, so the report and the uses have to be declared before them.
    Parameter& region = add(L"Region");
    Parameter& span = add(L"Span", {.allowsMultipleValues = true, .kind = DiscreteOrRangeKind::discreteAndRange});
};

TEST_F(ParameterValues, OneValueReplacesAnotherUnlessSeveralAreAllowed)
{
    DSPromptingVarValue values(&region, L"CA");
    // Region takes a single value, so adding "WA" replaces "CA" rather than making a second one.
    values.addDiscreteValue(L"WA");
    // The new value is the set's own present value. Dropping the old value before reading the new
    // one would lose the text.
    values.setDiscreteValue(values.getDiscreteValue(0));
    ASSERT_EQ(values.getNumberOfDiscreteValues(), 1u);
    EXPECT_EQ(valueAsText(values.getDiscreteValue(0)), L"WA");
    EXPECT_EQ(values.addRange(L"A", L"B", 0), Status::notSupported);
    values.setDiscreteValue(nullptr);
    EXPECT_TRUE(values.isNullValue());

    DSPromptingVarValue ranges(&span);
    ASSERT_OK(ranges.addRange(nullptr, L"F", RangeFlag::noLowerBound));
    // A parameter that takes ranges holds a single value as a range too: "X" becomes the second
    // range, with both its bounds included.
    ranges.addDiscreteValue(L"X");
    ASSERT_EQ(ranges.getNumberOfRanges(), 2u);
    EXPECT_EQ(textOf(ranges.getRange(0).end), L"F");
    EXPECT_EQ(textOf(ranges.getRange(1).start), L"X");
    EXPECT_EQ(ranges.getRange(1).flags, RangeFlag::includesBothBounds);
}

TEST_F(ParameterValues, GoWhenTheParameterChangesItsKindOrIsDeleted)
{
    const DSPromptingVarValue discrete(&region, L"CA");
    const DSPromptingVarValue ranges(&span, L"CA");
    // A change that leaves the kind alone must not cost the values; the two changes below must.
    region.setPrompt(L"Where?");
    EXPECT_TRUE(discrete.areValuesSet());

    region.setDiscreteOrRangeKind(DiscreteOrRangeKind::range);
    report.fields().removeField(span);
    // The value objects are const and are not touched here: they lose parameter, mark and value
    // because their parameter changed or went.
    for (const DSPromptingVarValue* values : {&discrete, &ranges})
        EXPECT_FALSE(values->getPromptingVarField() || values->areValuesSet() || values->getDiscreteValue(0));
}

TEST_F(ParameterValues, SetsDifferByUsedValuesAndDrillDown)
{
    DSDataSourceParameters set(document);
    set.valuesOf(region).setDiscreteValue(L"CA");
    DSDataSourceParameters other(set);
    other.valuesOf(region).setDiscreteValue(L"WA");
    EXPECT_FALSE(set.isEqual(other));
    // With no uses left, "CA" against "WA" no longer matters and the sets count as equal.
    uses.clear();
    EXPECT_TRUE(set.isEqual(other));

    set.setDrillDown(std::make_unique<DSDrillDownParameters>(DrillDownTarget{.groupPath = GroupPath(groupNumbers)}));
    EXPECT_FALSE(set.isEqual(other));
    // The option forgives a drill-down that this set has and the other lacks, but not the reverse,
    // so the order of the two operands matters.
    EXPECT_TRUE(set.isEqual(other, {.drillDown = true}));
    EXPECT_FALSE(other.isEqual(set, {.drillDown = true}));
}

TEST_F(ParameterValues, ComeBackFromTheirRecords)
{
    const auto original = answers(L"CA");
    DSDataSourceParameters& set = *original->findSet(document);
    // Null stands for the open upper end, which the flag has to state as well.
    ASSERT_OK(set.valuesOf(span).addRange(L"A", nullptr, RangeFlag::noUpperBound));
    auto drillDown = std::make_unique<DSDrillDownParameters>(DrillDownTarget{1, 2, 3, 4, GroupPath(groupNumbers)});
    drillDown->setFieldTwo(&report.column(L"Orders.Customer"), L"Ada");
    set.setDrillDown(std::move(drillDown));
    set.markForAlerts();

    // Made without a document, so everything compared below has to come from the records.
    DSReportParameters loaded;
    ASSERT_OK(copyThroughRecords(*original, loaded));
    ASSERT_TRUE(loaded.isEqual(*original));
    EXPECT_EQ(loaded.getId(), original->getId());
    EXPECT_TRUE(loaded.findSet(document)->getDrillDown()->isSame(*set.getDrillDown()));
    EXPECT_EQ(valueAsText(loaded.findSet(document)->getDrillDown()->getValueTwo()), L"Ada");

    // The same content is now refused because of its identity alone.
    original->setId(65530);
    DSReportParameters refused;
    EXPECT_EQ(copyThroughRecords(*original, refused), ParameterError::storedIdentity);
}

TEST_F(ParameterValues, ASubreportsSetComesBackWithItsAlertsAndSharedVariables)
{
    RDReportDocument* subreport = document->addSubreportDocument();
    ASSERT_OK(subreport->getReportDefinition()->initialise());
    Parameter* inner = nullptr;
    ASSERT_OK(subreport->getFieldManager()->addPromptingVarField(L"Inner", {}, inner));
    uses.emplace_back(inner);
    const auto alert = makeRef<RDReportAlert>(subreport->getReportDefinition());
    alert->setName(L"Late");
    ASSERT_TRUE(subreport->getReportDefinition()->addAlert(*alert));

    RDFormulaFieldDefinition& sharing = report.addFormula(L"Sharing", L"Shared NumberVar carried := 1");
    uses.emplace_back(&sharing);
    // Makes sure that front() below has a variable to give.
    ASSERT_EQ(sharing.variables().size(), 1u);
    const auto variables = makeRef<FLFormulaVariableValues>();
    variables->getValueForWriting(*sharing.variables().front()).setNumber(42);

    const auto original = answers(L"CA");
    // The subreport's set joins the main report's set, which answers made; both travel in the same
    // records.
    DSDataSourceParameters& set = original->replaceSet(DSDataSourceParameters(subreport));
    set.valuesOf(*inner).setDiscreteValue(L"x");
    set.setFormulaVariables(variables.get());
    set.addAlert(*alert);

    DSReportParameters loaded;
    ASSERT_OK(copyThroughRecords(*original, loaded));
    ASSERT_TRUE(loaded.findSet(subreport));
    EXPECT_EQ(loaded.findSet(subreport)->getFormulaVariables()->size(), 1u);
    EXPECT_TRUE(loaded.findSet(subreport)->isEqual(set));
    EXPECT_TRUE(loaded.findSet(document)->hasAlerts()) << "The main report is marked for its subreport's alerts.";
}

TEST_F(ParameterValues, AreNotTakenForAParameterOfAnotherType)
{
    // The value is written by itself, without the set around it.
    const auto write = [&](CSRecordStream& stream) { return DSPromptingVarValue(&region, L"A").writeRecords(stream); };
    DSPromptingVarValue deferred;
    ASSERT_OK(roundTripRecords(write, [&](CSRecordStream& stream) { return deferred.readDeferred(stream); }));
    // Copied before the original is resolved, so the copy still waits for its parameter and can
    // meet it after the type has changed.
    DSPromptingVarValue stale(deferred);
    ASSERT_OK(deferred.resolveDeferred(report.fields()));
    EXPECT_EQ(valueAsText(deferred.getDiscreteValue(0)), L"A");

    ASSERT_OK(region.setValueType(ValueType::number));
    // The stored value is a string and Region is now a number, so resolving fails instead of
    // reading the text's bytes as a number.
    EXPECT_EQ(stale.resolveDeferred(report.fields()), StreamError::invalidData);
}

TEST_F(ParameterValues, AreLoadedFromOlderArchives)
{
    // Writes the archive by hand from the outside in, each level ending where the next one begins:
    // first the parameters, then the set, then the value with its parameter's number, its type and
    // its text. The fields must keep this order, since the reader has nothing else to find them
    // by.
    const auto store = [&](CSArchive& archive) {
        const auto slot = [&] { return archive.write(asWord(0), asWord(1)); };
        RETURN_IF_ERROR(archive.write(asWord(0x0500), asWord(9), asWord(true), asWord(2), asWord(1), slot));
        RETURN_IF_ERROR(archive.write(asWord(0x0500), asWord(true), asWord(1), asWord(1), slot));
        RETURN_IF_ERROR(archive.write(asWord(0x0500), region.getNumber(), asWord(ValueType::string)));
        return writeTypedValueToArchive(ValueType::string, L"CA", archive);
    };
    DSReportParameters loaded;
    ASSERT_OK(roundTripArchive(store, [&](CSArchive& archive) { return loaded.serialize(archive); }, document));
    EXPECT_TRUE(loaded.isEqual(*answers(L"CA")));
}

TEST_F(ParameterValues, TheDocumentSavesThemInAStreamThatIsReadOnce)
{
    constexpr std::uint16_t format = SavedDataLocation::currentFormat;
    RDReportParametersRegistry& registry = document->getReportParametersRegistry();
    registry.findOrCreate(answers(L"CA"));
    registry.findOrCreate(answers(L"WA"));
    ASSERT_OK(document->storeReportParameters(format));

    // Emptied first, so that the two entries found after loading can come from the stream alone.
    registry.clear();
    ASSERT_OK(document->loadReportParameters(format));
    ASSERT_EQ(registry.entries().size(), 2u);
    EXPECT_TRUE(registry.findByParameters(*answers(L"WA")));

    registry.clear();
    // The second load succeeds but brings nothing, because the first one used up the stream.
    ASSERT_OK(document->loadReportParameters(format));
    EXPECT_TRUE(registry.entries().empty());

    registry.findOrCreate(answers(L"CA"));
    ASSERT_OK(document->storeReportParameters(format));
    registry.clear();
    // Removed after storing, so the stream names a parameter that the report no longer has. The
    // load fails as a whole and leaves no entry behind.
    report.fields().removeField(region);
    EXPECT_EQ(document->loadReportParameters(format), DocumentError::loadingParameters);
    EXPECT_TRUE(registry.entries().empty());
}

TEST(GroupPath, DropsTheLevelsBeyondTheGreatestFromAFile)
{
    GroupPath path;
    std::int32_t next = 0;
    // The path announces 30 levels, and 31 numbers follow: a leading one that the path does not
    // keep, then 5 and 29 zeros. Of the 30 levels 25 are kept.
    const std::array<std::int32_t, 31> numbers{0, 5};
    ASSERT_OK(
        roundTripArchive([&](CSArchive& archive) { return archive.write(asWord(30), numbers, 77); },
                         [&](CSArchive& archive) { return archive.read([&] { return path.read(archive); }, next); }));
    EXPECT_EQ(path, GroupPath(std::span(numbers).subspan(1)));
    EXPECT_EQ(path.size(), 25u);
    // Reading 77 here shows that the dropped levels were still consumed; otherwise the next field
    // would start in the middle of the path.
    EXPECT_EQ(next, 77);
}

} // namespace
} // namespace zentyr::test
