/*
 * Checks how values of formula variables are snapshotted, put back, shared with a subreport and
 * stored. Definitions live in an FLFormulaVariableManager, while the values are held apart in a
 * Values object and looked up by definition. Values::create copies the part of the live values
 * that belongs to a kind, and restoreFrom writes such a copy back. An owner set on the values
 * links those of a subreport to those of its main report.
 */
#include "tests/formula/FormulaTables.h"
#include "tests/harness/StreamFixtures.h"

namespace zentyr::test {
namespace {

using Values = FLFormulaVariableValues;

class VariableValues : public testing::Test
{
protected:
    // Gives the variable one use, counted for the given time. That count decides whether a
    // printing snapshot takes its value, and dropping the use later removes the variable.
    FLFormulaVariable& declare(std::wstring name, EvaluationTime time, VariableScope scope = VariableScope::global)
    {
        FLFormulaVariable& variable =
            host.variables().createVariable(std::move(name), FormulaType::number, scope, this);
        variable.addUse();
        variable.countUse(time, true);
        return variable;
    }

    // Must stay declared before live, whose initialiser asks the host for its values.
    TestFormulaHost host;
    Values& live = *host.getVariableManager();
};

TEST_F(VariableValues, APrintingSnapshotPutsBackOnlyWhatPrintingUses)
{
    FLFormulaVariable& reading = declare(L"reading", EvaluationTime::whileReadingRecords);
    FLFormulaVariable& printing = declare(L"printing", EvaluationTime::whilePrintingRecords);
    FLFormulaVariable& later = declare(L"later", EvaluationTime::whilePrintingRecords);
    live.getValueForWriting(reading).setNumber(1);
    live.getValueForWriting(printing).setNumber(1);
    const auto snapshot = Values::create(live, VariableValuesKind::printing);
    // Only printing qualifies: reading is used at another time, and later has no value yet.
    EXPECT_EQ(snapshot->size(), 1u);

    // The second round shows that restoring does not use the snapshot up.
    for (int round = 0; round < 2; ++round) {
        for (FLFormulaVariable* variable : {&reading, &printing, &later})
            live.getValueForWriting(*variable).setNumber(2);
        EXPECT_FALSE(snapshot->isEqual(*Values::create(live, VariableValuesKind::printing)));
        // The value of later has to disappear as well, since the snapshot has none for it;
        // otherwise the new snapshot compared below would hold two values instead of one. The
        // value of reading stays at 2 because printing snapshots do not cover it.
        live.restoreFrom(snapshot.get());
        EXPECT_TRUE(snapshot->isEqual(*Values::create(live, VariableValuesKind::printing)));
        EXPECT_EQ(live.getValue(reading).number(), 2);
        EXPECT_EQ(live.getValue(printing).number(), 1);
    }

    // This was the only use, so the definition goes and its value leaves the existing snapshot
    // too. The definitions of reading and later remain, hence the count of 2.
    printing.dropUse();
    EXPECT_EQ(snapshot->size(), 0u);
    EXPECT_EQ(live.size(), 0u);
    EXPECT_EQ(host.variables().getCount(false), 2u);
}

// A page snapshots the variables for every record: an empty snapshot serves again only while a new one would be empty
// too, and would have the same owner.
TEST_F(VariableValues, AnEmptySnapshotServesAgainOnlyWhileANewOneWouldBeEmpty)
{
    using Kind = VariableValuesKind;
    const auto empty = Values::create(live, Kind::printing);
    EXPECT_EQ(Values::createOrReuse(live, Kind::printing, empty), empty);
    EXPECT_NE(Values::createOrReuse(live, Kind::afterReading, empty), empty) << "another kind";
    // With no earlier snapshot to hand back, a new one is made even though it is empty.
    EXPECT_NE(Values::createOrReuse(live, Kind::printing, nullptr), nullptr);

    FLFormulaVariable& reading = declare(L"reading", EvaluationTime::whileReadingRecords);
    live.getValueForWriting(reading).setNumber(1);
    EXPECT_EQ(Values::createOrReuse(live, Kind::printing, empty), empty) << "what printing does not use";

    FLFormulaVariable& printing = declare(L"printing", EvaluationTime::whilePrintingRecords);
    live.getValueForWriting(printing).setNumber(2);
    const auto holding = Values::createOrReuse(live, Kind::printing, empty);
    ASSERT_NE(holding, empty);
    EXPECT_EQ(holding->size(), 1u);
    // A snapshot with a value is not handed back even when nothing has changed since it was made.
    EXPECT_NE(Values::createOrReuse(live, Kind::printing, holding), holding) << "a snapshot that holds a value";
    // Removes the value but not the definition; a new snapshot would be empty again, so the old
    // one serves.
    live.removeValue(printing);
    EXPECT_EQ(Values::createOrReuse(live, Kind::printing, empty), empty);

    // Library states count as content: with one present a snapshot is not empty, although it holds
    // no variable. They are cleared afterwards so that the owner is the only difference in the
    // last check.
    live.libraryStates().push_back(std::make_shared<FLUserLibraryState>(L"library"));
    const auto withStates = Values::createOrReuse(live, Kind::printing, empty);
    EXPECT_NE(withStates, empty);
    EXPECT_EQ(withStates->libraryStates().size(), 1u);
    live.libraryStates().clear();

    struct Owner : FLVariableValuesOwner
    {
        Values* getEnclosingValues() const override { return nullptr; }
    } owner;
    live.setOwner(&owner);
    EXPECT_NE(Values::createOrReuse(live, Kind::printing, empty), empty) << "another owner";
    // The owner is a local of this test and dies before the fixture's host, so the values must not
    // keep its address.
    live.setOwner(nullptr);
}

TEST_F(VariableValues, SharedVariablesLiveInTheMainReport)
{
    // A host that owns its own variable values and points to the main report for both the shared
    // definitions and the enclosing values. The main host is held by reference and must outlive
    // it.
    struct Subreport : TestFormulaHost, FLVariableValuesOwner
    {
        explicit Subreport(TestFormulaHost& main) : main(main) { getVariableManager()->setOwner(this); }
        FLFormulaVariableManager* getMainReportVariables() override { return &main.variables(); }
        Values* getEnclosingValues() const override { return main.getVariableManager(); }
        TestFormulaHost& main;
    };
    Subreport subreport(host);
    EXPECT_EQ(subreport.run(L"shared numberVar s := 5; global numberVar g := 6").text(), L"6");
    // The sum is 5 + 0: s arrives from the subreport, while g is the main report's own global,
    // which was never assigned.
    EXPECT_EQ(host.run(L"shared numberVar s; global numberVar g; s + g").text(), L"5");
    EXPECT_TRUE(subreport.variables().hasVariableNamed(L"S"));
    EXPECT_FALSE(subreport.variables().hasVariableNamed(L"g"));

    // The snapshot is taken from the subreport but includes the shared 5, so restoring it there
    // also undoes the 7 that the main report assigns in between.
    const auto page = Values::create(*subreport.getVariableManager(), VariableValuesKind::printing);
    EXPECT_EQ(host.run(L"shared numberVar s := 7").text(), L"7");
    subreport.getVariableManager()->restoreFrom(page.get());
    EXPECT_EQ(host.run(L"shared numberVar s; s").text(), L"5");
}

TEST_F(VariableValues, DefinitionsAndValuesSurviveSaving)
{
    // A local variable, which must not be among the seven definitions counted after loading: b, t,
    // d, unset, s, m and c.
    declare(L"hidden", EvaluationTime::none, VariableScope::local);
    ASSERT_OK(
        host.run(L"booleanVar b := true; timeVar t := CurrentTime; dateVar range d := upTo_ Today; numberVar unset;"
                 L"shared stringVar range array s := ['a' _to 'b', upFrom 'c']; dateTimeVar array m := "
                 L"[CurrentDateTime];"
                 L"currencyVar c := unset + 1.5")
            .status);
    live.libraryStates().push_back(std::make_shared<FLUserLibraryState>(L"uflsample"));
    // Definitions are written before values and must be read in the same order, because reading
    // the values needs the definitions they belong to.
    const auto bytes = storedRecords([&](CSRecordStream& stream) {
        RETURN_IF_ERROR(host.variables().writeRecords(stream));
        return live.writeRecords(stream);
    });

    const auto load = [](std::span<const std::byte> some, FLFormulaVariableManager& definitions, Values& values) {
        return loadRecords(some, [&](CSRecordStream& stream) {
            bool mustRecompute = false;
            RETURN_IF_ERROR(definitions.readRecords(stream));
            return values.readRecords(stream, definitions, mustRecompute);
        });
    };
    FLFormulaVariableManager definitions;
    Values values;
    ASSERT_OK(load(bytes, definitions, values));
    ASSERT_EQ(definitions.getCount(false), 7u);
    // Ends when getVariable returns null past the last definition. The variable unset takes part
    // too, so a value that was never assigned must also compare equal.
    for (std::size_t i = 0; FLFormulaVariable* variable = definitions.getVariable(i, false); ++i) {
        FLFormulaVariable& original = *host.variables().getVariable(i, true);
        EXPECT_EQ(variable->scope(), original.scope());
        EXPECT_TRUE(values.getValue(*variable) == live.getValue(original)) << variable->name().c_str();
    }
    EXPECT_EQ(values.libraryStates().at(0)->name(), L"uflsample");

    // Each attempt loads into new objects, so what a failed one has already read cannot influence
    // the next.
    expectTruncationsFail(bytes, [&](std::span<const std::byte> some) {
        FLFormulaVariableManager someDefinitions;
        Values someValues;
        return load(some, someDefinitions, someValues);
    });
}

TEST_F(VariableValues, OlderArchivesHaveNoRangeFlags)
{
    // The range is defined first because readArchive fills in values for definitions it is given.
    FLFormulaVariable& range =
        host.variables().createVariable(L"r", FormulaType::timeRange, VariableScope::global, nullptr);
    const auto load = [&](std::string_view hex) {
        return loadArchive(fromHex(hex),
                           [&](CSArchive& archive) { return live.readArchive(archive, host.variables()); });
    };
    // The last two fields are little-endian seconds: 1 gives 00:00:01 and 3C, which is 60, gives
    // 00:01:00. With no flags stored, both ends come out as included.
    ASSERT_OK(load("0005 0100 0100  0005 0000 0000 01000000 3C000000"));
    EXPECT_EQ(live.getValue(range).displayText(), L"#00:00:01# to #00:01:00#");
    EXPECT_EQ(load("0205 0100 0000"), StreamError::badVersion);
}

} // namespace
} // namespace zentyr::test
