#include "tests/records/state/ReportStateFixture.h"

#include "fields/RDCustomFunctionFieldDefinition.h"
#include "fields/RDFieldManager.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "fields/kinds/RDRunningTotalFieldDefinition.h"
#include "fields/kinds/RDSummaryFieldDefinition.h"
#include "formats/GeneratedFormulaText.h"
#include "model/chart/RDCrossTabValueGridDefinition.h"
#include "model/crosstab/RDCrossTabObject.h"
#include "model/map/RDMapDefinition.h"
#include "model/map/RDMapObject.h"
#include "model/crosstab/RDCrossTabRow.h"
#include "model/groups/RDGroupAreaPair.h"
#include "model/groups/RDSortField.h"
#include "model/groups/RDValueRangeList.h"
#include "records/selection/DSSelectionFilter.h"
#include "records/state/ReportStateParts.h"
#include "records/state/StateMessages.h"
#include "records/state/DSSavedRecordConverter.h"
#include "fields/values/TypedValue.h"
#include "model/ObjectRoles.h"
#include "model/objects/ObjectKinds.h"
#include "support/errors/CSErrorInfo.h"
#include "support/errors/ErrorChain.h"
#include "support/system/Utf8.h"
#include "tests/harness/GuardPages.h"

#include <cstring>

namespace zentyr::test {
namespace {

class StateAnalysisTest : public ReportStateTest
{
protected:
    StateAnalysisTest()
    {
        amount = &report.column(L"Orders.Amount");
        customer = &report.column(L"Orders.Customer");
        report.placeField(report.detail(), *amount);
        report.placeField(report.detail(), *customer);
    }

    /// A group on the customer whose footer shows the sum of the amounts.
    struct GroupTotal
    {
        RDGroupAreaPair& group;
        RDSummaryFieldDefinition& sum;
    };
    GroupTotal addGroupTotal()
    {
        RDGroupAreaPair& group = report.addGroup(*customer);
        RDSummaryFieldDefinition& sum = report.addSum(*amount, &group);
        report.placeField(*group.getFooterArea()->getSection(0), sum);
        return {group, sum};
    }

    RDFieldDefinition* amount;
    RDFieldDefinition* customer;
};

TEST_F(StateAnalysisTest, TheFirstAnalysisFindsEverythingNewAndTheNextFindsNothing)
{
    makeState();
    const DSReportChangeSet first = analyse();
    EXPECT_TRUE(first.has(ReportChange::databaseFields));
    EXPECT_TRUE(first.has(ReportChange::linking));
    EXPECT_TRUE(first.anythingChanged());
    EXPECT_TRUE(state->isAnalysed());
    EXPECT_FALSE(state->needsTwoPasses());
    EXPECT_EQ(state->getLookAheadLevel(false), DSReportState::noLookAhead);

    EXPECT_FALSE(analyse().anythingChanged());
}

TEST_F(StateAnalysisTest, AGroupWithoutItsFieldStopsTheAnalysisBeforeAnyChange)
{
    RDGroupAreaPair& group = report.addGroup(*customer);
    makeState();
    group.getGroupOptions().setConditionField(nullptr);
    DSReportChangeSet changes;
    changes.raise(ReportChange::topN);
    EXPECT_EQ(state->buildFirstPassAnalysis(nullptr, changes, 0, false), StateError::missingGroupField);
    EXPECT_TRUE(changes.has(ReportChange::topN));
    EXPECT_FALSE(state->getChanges().any());
}

TEST_F(StateAnalysisTest, ATopNIsNoChangeOfGroupingButTheSortIsOne)
{
    RDGroupAreaPair& group = report.addGroup(*customer);
    makeState();
    analyse();
    const int drops = host.recordOrderDrops;
    group.getGroupOptions().setGroupSortOptions(3, false, false);
    DSReportChangeSet changes = analyse();
    EXPECT_TRUE(changes.has(ReportChange::topN));
    EXPECT_FALSE(changes.has(ReportChange::grouping));
    EXPECT_EQ(host.recordOrderDrops, drops) << "the records keep their order";

    group.getGroupOptions().setSortDirection(SortDirection::descending);
    changes = analyse();
    EXPECT_TRUE(changes.has(ReportChange::grouping));
    EXPECT_TRUE(changes.has(ReportChange::sorting));
    // The charts that draw each record in its order draw them afresh.
    EXPECT_EQ(host.recordOrderDrops, drops + 1);
}

TEST(ReportChangeSet, RefilteringOrRefreshingAloneIsNoChange)
{
    DSReportChangeSet changes;
    changes.raise(ReportChange::groupingRequiresRefilter);
    changes.raise(ReportChange::groupingRequiresRefresh);
    EXPECT_FALSE(changes.anythingChanged());
    EXPECT_FALSE(changes.gridsAffected());
    changes.raise(ReportChange::topN);
    EXPECT_TRUE(changes.anythingChanged());
    EXPECT_TRUE(changes.gridsAffected());
}

TEST_F(StateAnalysisTest, TheDatabaseRecordHoldsEachUsedColumnAtItsOffset)
{
    makeState();
    analyse();
    const auto& view = state->recordDatabaseView();
    ASSERT_EQ(view.size(), 2u);
    // A bitmap of one byte, then each value packed with one byte more than its length, then the trailer.
    EXPECT_EQ(view[0]->getByteOffset(), 1u);
    EXPECT_EQ(view[1]->getByteOffset(), 1u + 8 + 1);
    EXPECT_EQ(state->getCounts().databaseLength, 10u + (82 + 1) + 4);
    FieldSlotPlace place;
    ASSERT_OK(state->getFieldSlot(*customer, place));
    EXPECT_EQ(place.byteOffset, 10u);
    EXPECT_EQ(place.index, 1);
    EXPECT_EQ(state->getFieldSlot(report.column(L"Orders.Date"), place), StateError::fieldHasNoSlot);
    EXPECT_EQ(state->specialFieldSlots().size(), 14u);
    // Every special slot lies within the constant database record.
    for (const auto& special : state->specialFieldSlots())
        EXPECT_LE(special->getByteOffset() + special->getField()->getLength(),
                  state->getCounts().constantDatabaseRecordSize());
}

TEST_F(StateAnalysisTest, ARecurringFormulaThatOnlyObjectsShowIsComputedWhilePrinting)
{
    RDFormulaFieldDefinition& shown = report.addFormula(L"Shown", L"{Orders.Amount} * 2");
    RDFormulaFieldDefinition& sorted = report.addFormula(L"Sorted", L"{Orders.Amount} * 3");
    report.placeField(report.detail(), shown);
    ASSERT_TRUE(report->setRecordSortField(0, std::make_unique<RDSortField>(&sorted)));
    makeState();
    analyse();
    ASSERT_EQ(state->recurringFormulaSlots().size(), 1u);
    EXPECT_EQ(state->recurringFormulaSlots()[0]->getField(), &sorted);
    ASSERT_EQ(state->printTimeFormulaSlots().size(), 1u);
    EXPECT_EQ(state->printTimeFormulaSlots()[0]->getField(), &shown);

    // The sort key lies where the formula's value does.
    const SRSortKeys& keys = state->getRecordSortKeys();
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0].field, &sorted);
    EXPECT_EQ(keys[0].byteOffset, state->recurringFormulaSlots()[0]->getByteOffset());
    EXPECT_TRUE(state->sortsOnFormulaRecord());

    // Only the formula whose text changed is checked anew.
    report->setFormulaText(sorted, L"{Orders.Amount} * 4", FormulaSyntax::zentyrScript);
    const DSReportChangeSet changes = analyse();
    EXPECT_TRUE(changes.has(ReportChange::recurringFormulaFields));
    EXPECT_TRUE(changes.has(ReportChange::sorting));
    EXPECT_FALSE(changes.has(ReportChange::printTimeFormulaFields));
}

TEST_F(StateAnalysisTest, GroupSortsNeedTwoPassesAndPercentagesOfTheWholeReadAhead)
{
    auto [group, sum] = addGroupTotal();
    ASSERT_TRUE(report->setGroupSortField(0, std::make_unique<RDSortField>(&sum)));
    RDSummaryFieldDefinition* share = nullptr;
    ASSERT_OK(report.fields().getSummaryField(
        {.areaPair = &group, .field = amount, .isPercentage = true, .percentageLevel = 0}, share));
    report.placeField(*group.getFooterArea()->getSection(0), *share);
    makeState();
    analyse();
    EXPECT_TRUE(state->needsTwoPasses());
    EXPECT_EQ(state->getLookAheadLevel(false), 0);
}

TEST_F(StateAnalysisTest, TheStoredStateComesBackAndAGarbledOneIsRefused)
{
    report.addGroup(*customer);
    makeState();
    analyse();
    const auto bytes = storedState();

    Status status = Status::ok;
    DSReportState* copy = &readState(bytes, status);
    ASSERT_OK(status);
    EXPECT_EQ(copy->getCounts().databaseLength, state->getCounts().databaseLength);
    ASSERT_EQ(copy->recordDatabaseView().size(), 2u);
    EXPECT_EQ(copy->recordDatabaseView()[1]->getByteOffset(), state->recordDatabaseView()[1]->getByteOffset());
    EXPECT_EQ(copy->getRecordSortKeys(), state->getRecordSortKeys());
    EXPECT_EQ(copy->specialFieldSlots().size(), 14u);

    // The database record claims to be shorter than its last value needs.
    auto garbled = bytes;
    // The header's tag, version and length, its eight counts and the constant database length; then its own.
    const std::size_t lengthAt = 2 + 2 + 2 + 8 * 2 + 2;
    garbled[lengthAt] = std::byte{0};
    garbled[lengthAt + 1] = std::byte{20};
    EXPECT_EQ(loadRecords(
                  garbled, [&](CSRecordStream& stream) { return copy->readRecords(stream); }, report.document.get()),
              StreamError::invalidData);
    EXPECT_TRUE(copy->recordDatabaseView().empty());
}

/// A state whose records a selection on the server chose says so, also when it is read back.
TEST_F(StateAnalysisTest, ItRemembersThatTheServerSelectedItsRecords)
{
    report->setFormulaText(*report->getRecordSelection(), L"{Orders.Amount} > 10", FormulaSyntax::zentyrScript);
    makeState();
    analyse();
    EXPECT_FALSE(state->wereRecordsSelected());
    DSSelectionFilter filter;
    ASSERT_OK(state->buildPushedSelection(filter));
    ASSERT_FALSE(filter.isEmpty());
    EXPECT_TRUE(state->wereRecordsSelected());
    reopenState(storedState());
    EXPECT_TRUE(state->wereRecordsSelected());
}

// An empty selection has no code: emptied, a selection is a change once, and its snapshot is unchanged by every later
// check, also once the state is stored and read back.
TEST_F(StateAnalysisTest, AnEmptiedSelectionIsAChangeOnceAndThenNoMore)
{
    addGroupTotal();
    RDFormulaFieldDefinition& selection = *report->getGroupSelection();
    report->setFormulaText(selection, L"Sum ({Orders.Amount}, {Orders.Customer}) > 10", FormulaSyntax::zentyrScript);
    ASSERT_OK(selection.compile()) << errorChainText();
    makeState();
    EXPECT_TRUE(analyse().has(ReportChange::groupSelection));
    EXPECT_FALSE(analyse().has(ReportChange::groupSelection));
    report->setFormulaText(selection, L"", FormulaSyntax::zentyrScript);
    ASSERT_OK(selection.compile()) << errorChainText();
    ASSERT_EQ(selection.getCode(), nullptr);
    EXPECT_TRUE(analyse().has(ReportChange::groupSelection));
    EXPECT_FALSE(analyse().anythingChanged());
    reopenState(storedState());
    EXPECT_FALSE(analyse().anythingChanged());
}

// The record selection is checked for the data source before each run, as its saved records may no longer be those
// that it selects: emptied, it is a change once.
TEST_F(StateAnalysisTest, AnEmptiedRecordSelectionIsAChangeOnceAndThenNoMore)
{
    RDFormulaFieldDefinition& selection = *report->getRecordSelection();
    report->setFormulaText(selection, L"{Orders.Amount} > 10", FormulaSyntax::zentyrScript);
    ASSERT_OK(selection.compile()) << errorChainText();
    makeState();
    analyse();
    report->setFormulaText(selection, L"", FormulaSyntax::zentyrScript);
    ASSERT_OK(selection.compile()) << errorChainText();
    for (const bool expected : {true, false, false}) {
        bool changed = !expected;
        ASSERT_OK(state->checkRecordSelection(changed));
        EXPECT_EQ(changed, expected);
    }
    reopenState(storedState());
    bool changed = true;
    ASSERT_OK(state->checkRecordSelection(changed));
    EXPECT_FALSE(changed);
}

TEST_F(StateAnalysisTest, RecordBuffersFindEachFieldInItsBlockOrInTheRunOfItsLevel)
{
    auto [group, sum] = addGroupTotal();
    makeState();
    analyse();

    const DSFieldSlot* stored = state->findFieldSlot(*customer);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->kind, FieldSlotKind::stored);
    FieldSlotPlace place;
    ASSERT_OK(state->getFieldSlot(*customer, place));
    EXPECT_EQ(stored->recordOffset, place.byteOffset);
    EXPECT_EQ(stored->nullBit, place.index);

    const DSRecordSlotCounts& counts = state->getRecordSlotCounts();
    const DSFieldSlot* total = state->findFieldSlot(sum);
    ASSERT_NE(total, nullptr);
    EXPECT_EQ(total->kind, FieldSlotKind::computed);
    ASSERT_EQ(counts.levels.size(), 2u);
    EXPECT_EQ(counts.levels[1].firstSlot, total->index);
    EXPECT_GE(total->index, counts.formulaComputedCount);
    EXPECT_EQ(state->findFieldSlot(report.column(L"Orders.Date")), nullptr);
}

/// Whatever byte is damaged, a state read back lays out no value beyond its record.
TEST_F(StateAnalysisTest, NoDamagedByteLetsASlotLieOutsideItsRecord)
{
    GuardPages guard;
    RDFormulaFieldDefinition& sorted = report.addFormula(L"Sorted", L"{Orders.Amount} * 3");
    ASSERT_TRUE(report->setRecordSortField(0, std::make_unique<RDSortField>(&sorted)));
    makeState();
    analyse();
    const auto bytes = storedState();
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        auto garbled = bytes;
        garbled[at] ^= std::byte{0xA5};
        Status status = Status::ok;
        const DSReportState* copy = &readState(garbled, status);
        if (failed(status)) {
            EXPECT_TRUE(copy->recordDatabaseView().empty()) << at;
            EXPECT_TRUE(copy->getRecordSortKeys().empty()) << at;
        } else {
            const StateCounts& counts = copy->getCounts();
            for (const DSFieldSlotItem* item : copy->recordDatabaseView())
                EXPECT_LE(item->getByteOffset() + std::min(item->getField()->getLength(), 512), counts.databaseLength)
                    << at;
            for (const auto& item : copy->recurringFormulaSlots())
                EXPECT_LE(item->getByteOffset(), counts.recurringFormulaLength) << at;
            for (const SRSortKey& key : copy->getRecordSortKeys().keys())
                EXPECT_TRUE(key.valueType <= ValueType::chart) << at;
        }
    }
}

/// A report reopened with its saved data finds the changes made after its records were read, and no others.
TEST_F(StateAnalysisTest, AReadStateComparesTheReportWithWhatWasSaved)
{
    auto [group, sum] = addGroupTotal();
    makeState();
    analyse();
    const auto bytes = storedState();

    const auto reopen = [&] {
        reopenState(bytes);
        return analyse();
    };
    EXPECT_FALSE(reopen().anythingChanged());

    group.getGroupOptions().setGroupSortOptions(2, true, false);
    const DSReportChangeSet changes = reopen();
    EXPECT_TRUE(changes.has(ReportChange::topN));
    EXPECT_FALSE(changes.has(ReportChange::grouping));
    EXPECT_FALSE(changes.has(ReportChange::summaryFields));
}

TEST_F(StateAnalysisTest, ANewTextOfACustomFunctionChangesTheFormulasThatCallIt)
{
    RDCustomFunctionFieldDefinition& function = report.fields().addCustomFunction(L"Doubled");
    report->setCustomFunctionText(function, L"Function (NumberVar n) n * 2", FormulaSyntax::zentyrScript);
    RDFormulaFieldDefinition& sorted = report.addFormula(L"Sorted", L"Doubled ({Orders.Amount})");
    ASSERT_TRUE(report->setRecordSortField(0, std::make_unique<RDSortField>(&sorted)));
    makeState();
    analyse();
    ASSERT_EQ(state->recurringFormulaSlots().size(), 1u) << sorted.getText();
    EXPECT_FALSE(analyse().anythingChanged());
    // The stored state remembers the functions, so that a reopened report keeps what its formulas computed.
    reopenState(storedState());
    EXPECT_FALSE(analyse().anythingChanged());

    report->setCustomFunctionText(function, L"Function (NumberVar n) n * 3", FormulaSyntax::zentyrScript);
    const DSReportChangeSet changes = analyse();
    EXPECT_TRUE(changes.has(ReportChange::recurringFormulaFields));
    EXPECT_TRUE(changes.has(ReportChange::sorting));
}

/// A node that reads the rows of a server's grouping finds each group's summary in the row.
TEST_F(StateAnalysisTest, ARowGroupedByTheServerCarriesTheSummariesOfItsLevel)
{
    auto [group, sum] = addGroupTotal();
    report->getDetailArea()->getHeaderArea()->getOptions().showArea = false;
    makeState(LevelRange{0, 1, false});
    DSReportChangeSet changes;
    ASSERT_OK(state->buildFirstPassAnalysis(nullptr, changes, 0, false));

    const DSFieldSlot* slot = state->findFieldSlot(sum);
    ASSERT_NE(slot, nullptr);
    EXPECT_TRUE(slot->isServerSummary);
    EXPECT_EQ(slot->kind, FieldSlotKind::computed);
    EXPECT_LT(slot->recordOffset + 8, state->getCounts().databaseLength);
    EXPECT_NE(std::ranges::find(state->resultFields(), &sum), state->resultFields().end());
    EXPECT_NE(std::ranges::find(state->resultFields(), customer), state->resultFields().end());

    // And finds it there again after the state is stored and read.
    const auto bytes = storedState();
    Status status = Status::ok;
    const DSFieldSlot* read = readState(bytes, status, LevelRange{0, 1, false}).findFieldSlot(sum);
    ASSERT_OK(status);
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(read->isServerSummary);
    EXPECT_EQ(read->recordOffset, slot->recordOffset);
}

/// A constant formula that sets a variable of the report changes what the formulas that read it compute.
TEST_F(StateAnalysisTest, AChangedFormulaChangesThoseThatShareItsVariables)
{
    RDFormulaFieldDefinition& setter = report.addFormula(L"Setter", L"Global NumberVar rate := 2; rate");
    RDFormulaFieldDefinition& reader = report.addFormula(L"Reader", L"Global NumberVar rate; {Orders.Amount} * rate");
    report.placeField(report.detail(), setter);
    ASSERT_TRUE(report->setRecordSortField(0, std::make_unique<RDSortField>(&reader)));
    makeState();
    analyse();
    ASSERT_EQ(state->recurringFormulaSlots().size(), 1u);

    report->setFormulaText(setter, L"Global NumberVar rate := 3; rate", FormulaSyntax::zentyrScript);
    EXPECT_TRUE(analyse().has(ReportChange::recurringFormulaFields));
}

/// A new constant formula lays the constant record out anew, and the recurring one too when there was none before.
TEST_F(StateAnalysisTest, TheFirstConstantFormulaAlsoLaysOutTheRecurringRecord)
{
    RDFormulaFieldDefinition& sorted = report.addFormula(L"Sorted", L"{Orders.Amount} * 3");
    ASSERT_TRUE(report->setRecordSortField(0, std::make_unique<RDSortField>(&sorted)));
    makeState();
    analyse();
    for (const bool first : {true, false}) {
        SCOPED_TRACE(first ? "first" : "second");
        report.placeField(report.detail(), report.addFormula(first ? L"First" : L"Second", L"1 + 1"));
        const DSReportChangeSet changes = analyse();
        EXPECT_TRUE(changes.has(ReportChange::constantFormulaFields));
        EXPECT_EQ(changes.has(ReportChange::recurringFormulaFields), first);
    }
    EXPECT_EQ(state->constantFormulaSlots().size(), 2u);
}

/// A text computed while reading takes at most 512 bytes of its record, one computed before all of its length, also in
/// the conversion of saved records.
TEST_F(StateAnalysisTest, ALongRecurringTextTakesAtMost512BytesAndAConstantOneItsWholeLength)
{
    RDFormulaFieldDefinition& recurring = report.addFormula(L"Recurring", L"{Orders.Customer}");
    RDFormulaFieldDefinition& constant = report.addFormula(L"Constant", L"'abc'");
    ASSERT_TRUE(report->setRecordSortField(0, std::make_unique<RDSortField>(&recurring)));
    report.placeField(report.detail(), constant);
    recurring.setLength(1200);
    constant.setLength(1200);
    makeState();
    analyse();
    ASSERT_EQ(state->recurringFormulaSlots().size(), 1u);
    ASSERT_EQ(state->constantFormulaSlots().size(), 1u);
    EXPECT_EQ(state->getCounts().recurringFormulaLength - state->recurringFormulaSlots()[0]->getByteOffset(), 512u);
    EXPECT_EQ(state->getCounts().constantFormulaLength - state->constantFormulaSlots()[0]->getByteOffset(), 1200u);

    // Saved records of 8-bit texts keep those lengths when they are converted.
    const std::uint32_t constantAt = state->constantFormulaSlots()[0]->getByteOffset();
    const std::uint32_t recurringAt = state->recurringFormulaSlots()[0]->getByteOffset();
    const std::uint32_t constantLength = state->getCounts().constantFormulaLength;
    const std::uint32_t recurringLength = state->getCounts().recurringFormulaLength;
    DSSavedRecordConverter* converter = nullptr;
    ASSERT_OK(state->getRecordConverter(converter, true));
    ASSERT_NE(converter, nullptr);
    // Each old record holds a text of 400 characters in the code page, present.
    const std::string text(400, 'q');
    const auto convertedText = [&](SavedRecordKind kind, std::uint32_t oldAt, std::uint32_t oldLength,
                                   std::uint32_t newAt, std::uint32_t newLength) {
        std::vector<std::uint8_t> old(oldLength, 0);
        old[0] = 0b1;
        std::memcpy(old.data() + oldAt, text.c_str(), text.size() + 1);
        std::vector<std::uint8_t> converted(newLength, 0);
        converter->convertRecord(kind, converted, old, true);
        return std::wstring(valueAsText(converted.data() + newAt));
    };
    EXPECT_EQ(convertedText(SavedRecordKind::constantFormulas, constantAt, constantLength,
                            state->constantFormulaSlots()[0]->getByteOffset(),
                            state->getCounts().constantFormulaLength),
              std::wstring(400, L'q'));
    EXPECT_EQ(convertedText(SavedRecordKind::recurringFormulas, recurringAt, recurringLength,
                            state->recurringFormulaSlots()[0]->getByteOffset(),
                            state->getCounts().recurringFormulaLength),
              std::wstring(255, L'q'));
}

/// A recurring text that grows while its code stays the same gets a longer slot, and the values after it move on.
TEST_F(StateAnalysisTest, ARecurringValueThatGrowsGetsALongerSlot)
{
    RDFormulaFieldDefinition& first = report.addFormula(L"First", L"{Orders.Customer}");
    RDFormulaFieldDefinition& second = report.addFormula(L"Second", L"{Orders.Customer} + \"!\"");
    ASSERT_TRUE(report->setRecordSortField(0, std::make_unique<RDSortField>(&first)));
    ASSERT_TRUE(report->setRecordSortField(1, std::make_unique<RDSortField>(&second)));
    makeState();
    analyse();
    first.setLength(first.getLength() + 300);
    const DSReportChangeSet changes = analyse();
    EXPECT_TRUE(changes.has(ReportChange::recurringFormulaFieldsSize));
    EXPECT_FALSE(analyse().has(ReportChange::recurringFormulaFieldsSize));

    const auto& slots = state->recurringFormulaSlots();
    ASSERT_EQ(slots.size(), 2u);
    const auto end = [](const DSFieldSlotItem& item) {
        return item.getByteOffset() + std::min<std::uint32_t>(item.getField()->getLength(), 512);
    };
    EXPECT_TRUE(end(*slots[0]) <= slots[1]->getByteOffset() || end(*slots[1]) <= slots[0]->getByteOffset());
    EXPECT_LE(std::max(end(*slots[0]), end(*slots[1])), state->getCounts().recurringFormulaLength);
}

TEST_F(StateAnalysisTest, ConstantFormulasTakeTheOffsetsThatTheirRecordGivesThemWhereTheyFit)
{
    RDFormulaFieldDefinition& constant = report.addFormula(L"Constant", L"1 + 1");
    report.placeField(report.detail(), constant);
    makeState();
    analyse();
    ASSERT_EQ(state->constantFormulaSlots().size(), 1u);
    const std::uint16_t index = state->constantFormulaSlots()[0]->getIndex();
    std::vector<std::uint32_t> offsets(index + 1, 0);

    offsets[index] = 40;
    state->applyConstantFormulaOffsets(offsets, 48);
    EXPECT_EQ(state->constantFormulaSlots()[0]->getByteOffset(), 40u);
    EXPECT_EQ(state->getCounts().constantFormulaLength, 48u);
    // A number at 44 would end past a record of 48 bytes.
    offsets[index] = 44;
    state->applyConstantFormulaOffsets(offsets, 48);
    EXPECT_EQ(state->constantFormulaSlots()[0]->getByteOffset(), 40u);
}

TEST_F(StateAnalysisTest, EachSectionEvaluatesItsPrintTimeFormulasAfterThoseThatTheyName)
{
    RDFormulaFieldDefinition& base = report.addFormula(L"Base", L"{Orders.Amount} * 2");
    RDFormulaFieldDefinition& shown = report.addFormula(L"Shown", L"{@Base} + 1");
    report.placeField(report.detail(), shown);
    makeState();
    analyse();
    const std::span<RDFieldDefinition* const> order = state->getPrintTimeOrder(report.detail());
    ASSERT_EQ(order.size(), 2u);
    EXPECT_EQ(order[0], &base);
    EXPECT_EQ(order[1], &shown);
    EXPECT_TRUE(state->getPrintTimeOrder(report.section(AreaPairKind::report)).empty());

    // Another section that shows one more formula changes the order, not the formulas' slots.
    RDFormulaFieldDefinition& footer = report.addFormula(L"Footer", L"{Orders.Amount} * 5");
    report.placeField(report.section(AreaPairKind::report, false), footer);
    const DSReportChangeSet changes = analyse();
    EXPECT_TRUE(changes.has(ReportChange::printTimeFormulaFields));
    EXPECT_EQ(state->getPrintTimeOrder(report.section(AreaPairKind::report, false)).size(), 1u);
}

/// A formula removed from the report leaves the sections' orders at once, before any check: formatting never
/// evaluates it.
TEST_F(StateAnalysisTest, ARemovedFormulaLeavesThePrintTimeOrder)
{
    GuardPages guard;
    RDFormulaFieldDefinition& kept = report.addFormula(L"Kept", L"{Orders.Amount} * 2");
    RDFormulaFieldDefinition& gone = report.addFormula(L"Gone", L"{Orders.Amount} * 3");
    report.placeField(report.detail(), kept);
    report.placeField(report.detail(), gone);
    makeState();
    analyse();
    ASSERT_EQ(state->getPrintTimeOrder(report.detail()).size(), 2u);

    report.fields().removeField(gone);
    const std::span<RDFieldDefinition* const> order = state->getPrintTimeOrder(report.detail());
    ASSERT_EQ(order.size(), 1u);
    EXPECT_EQ(order[0], &kept);
    const DSReportChangeSet changes = analyse();
    EXPECT_TRUE(changes.has(ReportChange::printTimeFormulaFields) || changes.has(ReportChange::printTimeFormulaOrder));
    EXPECT_EQ(state->getPrintTimeOrder(report.detail()).size(), 1u);
}

TEST_F(StateAnalysisTest, ATotalShownBeforeItsRecordsAreReadMakesFormattingReadAhead)
{
    RDGroupAreaPair& group = report.addGroup(*customer);
    report.placeField(*group.getHeaderArea()->getSection(0), report.addSum(*amount, &group));
    makeState();
    analyse();
    // A group's sum in its header needs the group read; a page that may show placeholders need not wait for it.
    EXPECT_EQ(state->getLookAheadLevel(false), 1);
    EXPECT_EQ(state->getLookAheadLevel(true), DSReportState::noLookAhead);

    report.placeField(*group.getFooterArea()->getSection(0), report.addSum(*amount));
    analyse();
    EXPECT_EQ(state->getLookAheadLevel(false), 0);
    EXPECT_EQ(state->getLookAheadLevel(true), 0);
}

TEST_F(StateAnalysisTest, ANewOrderOfTextsChangesOnlyWhatDependsOnIt)
{
    report.addGroup(*customer);
    ASSERT_TRUE(report->setRecordSortField(0, std::make_unique<RDSortField>(amount)));
    makeState();
    analyse();
    report->setCaseInsensitiveCompare(!report->isCaseInsensitiveCompare());
    const DSReportChangeSet changes = analyse();
    EXPECT_EQ(host.compiles, 1);
    EXPECT_TRUE(changes.has(ReportChange::grouping));
    EXPECT_TRUE(changes.has(ReportChange::sorting));
    for (const ReportChange unrelated : {ReportChange::databaseFields, ReportChange::linking,
                                         ReportChange::summaryFields, ReportChange::recurringFormulaFields})
        EXPECT_FALSE(changes.has(unrelated)) << static_cast<int>(unrelated);
    EXPECT_FALSE(analyse().anythingChanged());
}

/// A group that keeps only its named groups drops records, which its changes must bring back or filter anew.
TEST_F(StateAnalysisTest, NamedGroupsThatDropTheOthersAskForRecordsToBeFilteredOrBroughtBack)
{
    RDGroupAreaPair& group = report.addGroup(*customer);
    RDGroupOptions options = group.getGroupOptions();
    const auto name = [&](const wchar_t* condition) {
        RDValueRangeList named;
        named.ranges = {{L"A", condition}};
        named.othersMode = OthersMode::discard;
        options.setSortDirection(SortDirection::specified);
        options.setSpecifiedGroups(&named);
        group.setGroupOptions(options);
    };
    const auto orderSlots = [&] {
        return std::ranges::count_if(state->recurringFormulaSlots(), [](const auto& item) {
            const auto* formula = dynamic_cast<const RDFormulaFieldDefinition*>(item->getField());
            return formula && formula->getKind() == FormulaKind::order;
        });
    };
    name(L"{Orders.Customer} = 'Ann'");
    makeState();
    analyse();
    EXPECT_EQ(orderSlots(), 1);

    name(L"{Orders.Customer} = 'Bob'");
    DSReportChangeSet changes = analyse();
    EXPECT_TRUE(changes.has(ReportChange::groupingRequiresRefilter));
    EXPECT_FALSE(changes.has(ReportChange::groupingRequiresRefresh));

    options.setSortDirection(SortDirection::ascending);
    group.setGroupOptions(options);
    changes = analyse();
    EXPECT_TRUE(changes.has(ReportChange::groupingRequiresRefresh));

    // The group goes: its order formula leaves the recurring record.
    name(L"{Orders.Customer} = 'Ann'");
    analyse();
    ASSERT_EQ(orderSlots(), 1);
    report->deleteGroupAreaPair(group);
    changes = analyse();
    EXPECT_TRUE(changes.has(ReportChange::groupingRequiresRefresh));
    EXPECT_EQ(orderSlots(), 0);
}

/// Whatever precedes them, the values of the saved records are packed: each slot begins where the one before it ends,
/// with the byte of room that the database records keep after each value, also after a conversion to 16-bit texts.
TEST_F(ReportStateTest, EverySlotFollowsTheOneBeforeItWhateverItsType)
{
    report.database.columns.push_back({L"Orders", L"Code", ValueType::int8, 1});
    report.database.columns.push_back({L"Orders", L"Region", ValueType::string, 22});
    for (const wchar_t* name : {L"Orders.Code", L"Orders.Customer", L"Orders.Amount", L"Orders.Region"})
        report.placeField(report.detail(), report.column(name));
    RDFormulaFieldDefinition& label = report.addFormula(L"Label", L"{Orders.Region} & 'x'");
    RDFormulaFieldDefinition& twice = report.addFormula(L"Twice", L"{Orders.Amount} * 2");
    report.placeField(report.detail(), label);
    ASSERT_TRUE(report->setRecordSortField(0, std::make_unique<RDSortField>(&label)));
    ASSERT_TRUE(report->setRecordSortField(1, std::make_unique<RDSortField>(&twice)));
    makeState();
    DSReportChangeSet changes;
    ASSERT_OK(state->buildFirstPassAnalysis(nullptr, changes, 0, false));
    const auto length = [](const DSFieldSlotItem& item) {
        return std::min<std::uint32_t>(static_cast<std::uint32_t>(item.getField()->getLength()), 512);
    };
    const auto expectPacked = [&](const std::vector<const DSFieldSlotItem*>& items, std::uint32_t first,
                                  std::uint32_t room) {
        std::uint32_t offset = first;
        for (const DSFieldSlotItem* item : items) {
            EXPECT_EQ(item->getByteOffset(), offset) << toUtf8(item->getField()->getStoredName());
            offset += length(*item) + room;
        }
    };
    const auto database = [&] {
        return std::vector<const DSFieldSlotItem*>(state->recordDatabaseView().begin(),
                                                   state->recordDatabaseView().end());
    };
    ASSERT_EQ(database().size(), 4u);
    // The bitmap takes a byte, and Code's 1 byte and Customer's 82 bytes, with their room, leave the values behind
    // them off every boundary of 2 or 8.
    expectPacked(database(), 1, 1);
    std::vector<std::uint32_t> before;
    for (const DSFieldSlotItem* item : database())
        before.push_back(item->getByteOffset());
    std::vector<const DSFieldSlotItem*> recurring;
    for (const auto& item : state->recurringFormulaSlots())
        recurring.push_back(item.get());
    ASSERT_EQ(recurring.size(), 2u);
    expectPacked(recurring, 1, 0);
    DSSavedRecordConverter* converter = nullptr;
    ASSERT_OK(state->getRecordConverter(converter, true));
    // Each text of 8-bit characters grew by half its length: the values behind it moved by as much, and no more.
    const std::vector<const DSFieldSlotItem*> converted = database();
    std::uint32_t growth = 0;
    for (std::size_t i = 0; i < converted.size(); ++i) {
        EXPECT_EQ(converted[i]->getByteOffset(), before[i] + growth) << i;
        if (converted[i]->getField()->getValueType() == ValueType::string)
            growth += length(*converted[i]) / 2;
    }
    EXPECT_EQ(growth, 82u / 2 + 22u / 2);
}

TEST_F(StateAnalysisTest, ARunningTotalThatResetsAnotherWayIsChanged)
{
    RDGroupAreaPair& group = report.addGroup(*customer);
    RDRunningTotalFieldDefinition* total = nullptr;
    auto never = makeRef<RDRunningTotalCondition>();
    auto always = makeRef<RDRunningTotalCondition>();
    ASSERT_OK(report.fields().addRunningTotalField(L"Total", {.field = amount}, never.get(), always.get(), total));
    report.placeField(report.detail(), *total);
    makeState();
    analyse();
    EXPECT_FALSE(analyse().has(ReportChange::runningTotalFields));

    auto byGroup = makeRef<RDRunningTotalCondition>(RunningTotalConditionKind::onChangeOfGroup, nullptr, &group);
    total->setResetCondition(byGroup.get());
    EXPECT_TRUE(analyse().has(ReportChange::runningTotalFields));
}

TEST_F(StateAnalysisTest, ThePlanNumbersEachValueByItsTimeAndEachLevelsTotalsApart)
{
    auto [group, sum] = addGroupTotal();
    RDFormulaFieldDefinition& shown = report.addFormula(L"Shown", L"{Orders.Amount} * 2");
    report.placeField(report.detail(), shown);
    makeState();
    analyse();

    const DSEvaluationPlan& plan = state->getEvaluationPlan();
    EXPECT_GE(plan.recurringCount, 2); // the two columns, first
    ASSERT_EQ(plan.levels.size(), 2u);
    const DSFieldSlotItem* total = state->findPlanItem(sum);
    ASSERT_NE(total, nullptr);
    const DSFieldSlotItem* formula = state->findPlanItem(shown);
    ASSERT_NE(formula, nullptr);
    // The print-time formula comes first, then the specials of printing, then group 1's name and sum.
    EXPECT_LT(formula->getPlanNumber(), total->getPlanNumber());
    EXPECT_GE(total->getPlanNumber(), plan.levels[1].firstPrintTimeNumber);
    EXPECT_EQ(plan.levels[1].itemCount, 2);
    EXPECT_NE(total->getByteOffset(), formula->getByteOffset());
    EXPECT_LE(total->getByteOffset() + 8, plan.printTimeLength);
    // Plan numbers are stored with the slots.
    EXPECT_EQ(state->recordDatabaseView()[0]->getPlanNumber(), 0);
    EXPECT_EQ(state->recordDatabaseView()[1]->getPlanNumber(), 1);
}

TEST_F(StateAnalysisTest, NamedGroupsComeBackWithTheStoredState)
{
    RDGroupAreaPair& group = report.addGroup(*customer);
    RDGroupOptions options = group.getGroupOptions();
    RDValueRangeList named;
    named.ranges = {{L"A", L"{Orders.Customer} = 'Ann'"}, {L"B", L"{Orders.Customer} = 'Bob'"}};
    named.othersMode = OthersMode::oneGroup;
    options.setSortDirection(SortDirection::specified);
    options.setSpecifiedGroups(&named);
    options.setOthersName(L"Rest");
    group.setGroupOptions(options);
    makeState();
    analyse();
    const auto bytes = storedState();
    reopenState(bytes);
    EXPECT_FALSE(analyse().anythingChanged());

    // The group of all other values is named anew: its records are grouped anew.
    reopenState(bytes);
    options.setOthersName(L"Everyone else");
    group.setGroupOptions(options);
    EXPECT_TRUE(analyse().has(ReportChange::grouping));
}

/// A group's snapshot is stored as a copy of its options: its own record (has a pair, the pair's group index), the
/// options' records as the options write them, and an empty closing record, in a list of one count and an end.
TEST_F(StateAnalysisTest, AGroupSnapshotIsStoredAsTheOptionsOwnRecordsBetweenItsPairOfRecords)
{
    report.addGroup(*customer);
    RDGroupAreaPair& byAmount = report.addGroup(*amount);
    RDGroupOptions options = byAmount.getGroupOptions();
    options.setGroupSortOptions(2, false, true);
    options.setTopNOthersName(L"Smaller");
    byAmount.setGroupOptions(options);
    makeState();
    analyse();
    const auto bytes = storedState();
    const auto optionsOf = [&](const RDGroupAreaPair& pair) {
        return storedRecords([&](CSRecordStream& stream) { return pair.getGroupOptions().writeGroupRecords(stream); },
                             {}, report.document.get());
    };
    // Headers are a big-endian word: the length's width code from bit 14, bit 13 for a version that follows (0x701,
    // which is not the stream's own), and the tag.
    std::vector<std::byte> expected = fromHex("6019 0701 02 0002"); // the count: 2
    for (const std::uint16_t index : {0, 1}) {
        const std::vector<std::byte> own = fromHex(index == 0 ? "601B 0701 04 0001 0000" : "601B 0701 04 0001 0001");
        expected.insert(expected.end(), own.begin(), own.end());
        const std::vector<std::byte> copy = optionsOf(*report->getGroupAreaPair(index));
        expected.insert(expected.end(), copy.begin(), copy.end());
        const std::vector<std::byte> closing = fromHex("201C 0701");
        expected.insert(expected.end(), closing.begin(), closing.end());
    }
    const std::vector<std::byte> end = fromHex("201A 0701");
    expected.insert(expected.end(), end.begin(), end.end());
    EXPECT_NE(std::ranges::search(bytes, expected).begin(), bytes.end()) << toHex(bytes);

    // Read back, the copies are the groups as they are: nothing changed.
    reopenState(bytes);
    EXPECT_FALSE(analyse().anythingChanged());
    // And what is compared came back with them: a change of the Top N is one.
    options.setGroupSortOptions(3, false, true);
    byAmount.setGroupOptions(options);
    EXPECT_TRUE(analyse().has(ReportChange::topN));
}

/// A snapshot whose stored group index names no group of the report keeps no pair: its own record then holds the
/// has-pair word alone, with no group index behind it, and reads back as a snapshot without a pair.
TEST_F(StateAnalysisTest, AGroupSnapshotWithoutAPairStoresNoGroupIndex)
{
    report.addGroup(*customer);
    report.addGroup(*amount);
    makeState();
    analyse();
    auto bytes = storedState();
    const std::vector<std::byte> second = fromHex("601B 0701 04 0001 0001");
    const auto at = std::ranges::search(bytes, second).begin();
    ASSERT_NE(at, bytes.end()) << toHex(bytes);
    at[second.size() - 1] = std::byte{9};
    reopenState(bytes);
    const auto again = storedState();
    const auto holds = [&](const char* hex) {
        const std::vector<std::byte> record = fromHex(hex);
        return std::ranges::search(again, record).begin() != again.end();
    };
    EXPECT_TRUE(holds("601B 0701 04 0001 0000")) << toHex(again);
    EXPECT_TRUE(holds("601B 0701 02 0000")) << toHex(again);
    EXPECT_FALSE(holds("601B 0701 04 0000")) << toHex(again);
    reopenState(again);
    EXPECT_EQ(storedState(), again);
}

TEST_F(StateAnalysisTest, HierarchicalGroupsAreArrangedInASecondPass)
{
    RDGroupAreaPair& group = report.addGroup(*customer);
    makeState();
    analyse();
    EXPECT_FALSE(state->needsTwoPasses());
    RDGroupOptions options = group.getGroupOptions();
    options.setHierarchical(true);
    group.setGroupOptions(options);
    analyse();
    EXPECT_TRUE(state->needsTwoPasses());
}

/// A state stored by the older version, whose order of texts differed, has what depends on that order computed
/// anew once something else makes the records go through again; until then it stands.
TEST_F(StateAnalysisTest, AStateOfTheOlderVersionRedoesWhatDependsOnTheOrderOfTexts)
{
    report.addGroup(*customer);
    makeState();
    analyse();
    auto bytes = storedState();
    // The version record: its header word (a length of one byte, a version, tag 9), version 0x701, the length, and
    // the version itself.
    const std::vector<std::byte> current{std::byte{0x60}, std::byte{9}, std::byte{7},
                                         std::byte{1},    std::byte{1}, std::byte{DSReportState::currentVersion}};
    const auto at = std::ranges::search(bytes, current);
    ASSERT_FALSE(at.empty());
    at.back() = std::byte{1};

    reopenState(bytes);
    EXPECT_FALSE(analyse().anythingChanged());
    reopenState(bytes);
    RDFormulaFieldDefinition& sorted = report.addFormula(L"Sorted", L"{Orders.Amount} * 3");
    ASSERT_TRUE(report->setRecordSortField(0, std::make_unique<RDSortField>(&sorted)));
    const DSReportChangeSet changes = analyse();
    EXPECT_TRUE(changes.has(ReportChange::sorting));
    // The group is on a text.
    EXPECT_TRUE(changes.has(ReportChange::grouping));
    // Upgraded: the next analysis finds nothing.
    EXPECT_FALSE(analyse().anythingChanged());
}

/// A key on a long text reads no further than the text's slot, which keeps its first bytes only.
TEST_F(StateAnalysisTest, AKeyOnALongTextEndsWithItsSlot)
{
    report.database.columns.push_back({L"Orders", L"Remarks", ValueType::string, 65535});
    RDFieldDefinition& remarks = report.column(L"Orders.Remarks");
    report.placeField(report.detail(), remarks);
    report.addGroup(remarks);
    makeState();
    analyse();
    const SRSortKeys& keys = state->getRecordSortKeys();
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0].field, &remarks);
    EXPECT_EQ(keys[0].length, stringSlotLimit);
    EXPECT_LE(keys[0].byteOffset + keys[0].length, state->getCounts().databaseLength);
}

/// Groups sorted by their totals come back with the stored state, and a report reopened unchanged finds no change.
TEST_F(StateAnalysisTest, GroupSortsComeBackWithTheStoredState)
{
    auto [group, sum] = addGroupTotal();
    ASSERT_TRUE(report->setGroupSortField(0, std::make_unique<RDSortField>(&sum, SortDirection::descending)));
    makeState();
    analyse();
    const auto bytes = storedState();
    reopenState(bytes);
    EXPECT_FALSE(analyse().has(ReportChange::groupSorting));

    reopenState(bytes);
    report->getGroupSortField(0)->setDirection(SortDirection::ascending);
    EXPECT_TRUE(analyse().has(ReportChange::groupSorting));
}

/// What a first analysis of a report of its own, for its details, decided.
struct Verdicts
{
    Status status = Status::ok;
    bool analysed = false;
    std::uint16_t lookAhead = 0;
    std::uint16_t lookAheadWithPlaceholders = 0;
};

Verdicts analyseOnce(TestReport& other)
{
    StateHost host;
    auto* layout = new DSRecordLayout(other.definition());
    layout->addRef();
    Verdicts verdicts{.status = layout->build({0, 1, true}, false)};
    auto* state = new DSReportState(*layout, host);
    state->addRef();
    DSReportChangeSet changes;
    if (succeeded(verdicts.status))
        verdicts.status = state->buildFirstPassAnalysis(nullptr, changes, 0, false);
    verdicts.analysed = state->isAnalysed();
    verdicts.lookAhead = state->getLookAheadLevel(false);
    verdicts.lookAheadWithPlaceholders = state->getLookAheadLevel(true);
    state->release();
    layout->release();
    return verdicts;
}

/// Stands in for a subreport object, of which the state asks only whether it is on demand.
class FakeSubreport final : public RDReportObject, public SubreportRole
{
public:
    FakeSubreport(RDSection& section, bool onDemand) : RDReportObject(&section), m_onDemand(onDemand) {}
    bool isOnDemand() const override { return m_onDemand; }
    RDReportObject& asReportObject() override { return *this; }
    RDReportDocument* getSubreportDocument() const override { return nullptr; }
    RDSubreportPromptingVarLinkObject* getLinks() override { return nullptr; }
    bool areLinksValid() const override { return true; }
    Status checkLinks() override { throw std::logic_error("no links"); }
    Status setLink(const SubreportLinkRequest&) override { throw std::logic_error("no links"); }
    void removeLinks() override {}
    void refreshLinks() override {}
    void forgetSubreportDocument() override {}

private:
    bool m_onDemand;
};

/// A subreport printed with its section makes formatting read it ahead of the section; with placeholders, only
/// where the section may vanish when blank, by its option or by a formula.
TEST_F(StateAnalysisTest, ASubreportPrintedInPlaceIsReadAhead)
{
    enum class Blank { kept, suppressed, byFormula };
    struct Case
    {
        bool onDemand;
        Blank blank;
        std::uint16_t without;
        std::uint16_t with;
    };
    constexpr std::uint16_t none = DSReportState::noLookAhead;
    for (const Case& each : {Case{false, Blank::kept, 0, none}, Case{false, Blank::suppressed, 0, 0},
                             Case{false, Blank::byFormula, 0, 0}, Case{true, Blank::suppressed, none, none}}) {
        SCOPED_TRACE(testing::Message() << each.onDemand << static_cast<int>(each.blank));
        TestReport other;
        other.placeField(other.detail(), other.column(L"Orders.Amount"));
        RDSection& section = *other->getReportAreaPair()->getFooterArea()->getSection(0);
        auto& subreport =
            static_cast<FakeSubreport&>(section.addObject(std::make_unique<FakeSubreport>(section, each.onDemand)));
        other->addSubreportObject(subreport);
        section.getSectionOptions().suppressIfBlank = each.blank == Blank::suppressed;
        if (each.blank == Blank::byFormula) {
            constexpr FormatPropertyId blank = FormatPropertyId::suppressBlankSection;
            section.setConditionFormula(
                &createFormattingFormula(other.fields(), L"true", getFormatPropertyTemplate(blank), blank, &section),
                blank);
        }
        const Verdicts verdicts = analyseOnce(other);
        EXPECT_OK(verdicts.status);
        EXPECT_EQ(verdicts.lookAhead, each.without);
        EXPECT_EQ(verdicts.lookAheadWithPlaceholders, each.with);
        other->removeSubreportObject(subreport);
    }
}

/// Where a chart or a map takes its values from is what its grids are built from: a change of the layout or of the
/// cross-tab raises the change of the first-pass analysis objects, which drops the grids; the same raises nothing.
TEST_F(StateAnalysisTest, AMapWhoseValuesComeFromElsewhereRaisesTheChangeOfTheAnalysisObjects)
{
    TestReport other;
    other.placeField(other.detail(), other.column(L"Orders.Amount"));
    RDSection& footer = other.section(AreaPairKind::report, false);
    auto& crossTab = other.place(std::make_unique<RDCrossTabObject>(footer), footer);
    ASSERT_OK(crossTab.addRow(other.column(L"Orders.Customer")));
    ASSERT_OK(
        crossTab.addSummarizedField({.field = &other.column(L"Orders.Amount"), .operation = SummaryOperation::sum}));
    auto valueGrid = std::make_unique<RDCrossTabValueGridDefinition>(&other.definition(), &crossTab, 0, 0, false);
    RDCrossTabValueGridDefinition& source = *valueGrid;
    auto& map = other.place(
        std::make_unique<RDMapObject>(footer, new RDMapDefinition(&other.definition(), std::move(valueGrid))), footer);
    map.setAreaPair(footer.getAreaPair());

    StateHost host;
    const RefPtr<DSRecordLayout> layout = makeRef<DSRecordLayout>(other.definition());
    ASSERT_OK(layout->build({0, 1, true}, false));
    const RefPtr<DSReportState> state = makeRef<DSReportState>(*layout, host);
    const auto raised = [&] {
        DSReportChangeSet changes;
        EXPECT_OK(state->buildFirstPassAnalysis(nullptr, changes, 0, false));
        return changes.has(ReportChange::firstPassAnalysisObject);
    };
    EXPECT_TRUE(raised()) << "the first analysis";
    EXPECT_FALSE(raised()) << "nothing changed";
    source.setStoredLayout(4); // nothing charted
    EXPECT_TRUE(raised()) << "the layout";
    EXPECT_FALSE(raised());
    source.setGridObject(nullptr);
    EXPECT_TRUE(raised()) << "the cross-tab";
}

/// A cross-tab's groups, summaries and place are what its grids are totalled from: a change of any raises the change
/// of the cross-tabs' grouping, which drops the totals; the same grouping raises nothing.
TEST_F(StateAnalysisTest, ACrossTabWhoseGroupingChangesRaisesTheChangeOfTheCrossTabsGrouping)
{
    TestReport other;
    other.placeField(other.detail(), other.column(L"Orders.Amount"));
    RDSection& footer = other.section(AreaPairKind::report, false);
    auto& crossTab = other.place(std::make_unique<RDCrossTabObject>(footer), footer);
    ASSERT_OK(crossTab.addRow(other.column(L"Orders.Customer")));
    ASSERT_OK(
        crossTab.addSummarizedField({.field = &other.column(L"Orders.Amount"), .operation = SummaryOperation::sum}));

    StateHost host;
    const RefPtr<DSRecordLayout> layout = makeRef<DSRecordLayout>(other.definition());
    ASSERT_OK(layout->build({0, 1, true}, false));
    const RefPtr<DSReportState> state = makeRef<DSReportState>(*layout, host);
    const auto raised = [&] {
        DSReportChangeSet changes;
        EXPECT_OK(state->buildFirstPassAnalysis(nullptr, changes, 0, false));
        return changes.has(ReportChange::crossTabGrouping);
    };
    EXPECT_TRUE(raised()) << "the first analysis";
    EXPECT_FALSE(raised()) << "nothing changed";
    ASSERT_OK(crossTab.addColumnGroup(RDGroupOptions(&other.column(L"Orders.Date"), GroupCondition{4})));
    EXPECT_TRUE(raised()) << "a column group";
    EXPECT_FALSE(raised());
    ASSERT_OK(crossTab.addSummarizedField(
        {.field = &other.column(L"Orders.Customer"), .operation = SummaryOperation::count}));
    EXPECT_TRUE(raised()) << "a summary";
    RDGroupOptions descending = crossTab.getRowGroup(0)->getGroupOptions();
    descending.setSortDirection(SortDirection::descending);
    crossTab.getRowGroup(0)->setGroupOptions(descending);
    EXPECT_TRUE(raised()) << "the order of a row group";
    // Summaries of cross-tabs are followed by the cross-tab's grouping, not by the report's summaries.
    DSReportChangeSet changes;
    ASSERT_OK(state->buildFirstPassAnalysis(nullptr, changes, 0, false));
    EXPECT_FALSE(changes.has(ReportChange::summaryFields));
}

} // namespace
} // namespace zentyr::test
