/*
 * Checks a report group's options, from the conditions they accept to the forms they are stored
 * in. Many tests take the fixture's group on Orders.Customer, change its options through a
 * reference or hand a prepared set to setGroupOptions, and then look at what the group generates
 * from them: an order formula and a group name field. The later tests write records or archives,
 * some laid out by hand, and compare what the loading code makes of them. A set on its own leaves
 * those generated fields alone; they follow only once the group is given the set.
 */
#include "model/groups/RDGroupOptions.h"

#include "fields/kinds/RDGroupNameFieldDefinition.h"
#include "tests/harness/GuardPages.h"
#include "tests/harness/TestReport.h"

namespace zentyr::test {
namespace {

using enum SortDirection;

// The order of the members matters: group and options refer into report, so report is built before
// them, and guardPages is built before report and destroyed after it. The tests call
// setGroupOptions and go on reading through options, so that call has to change the group's
// options in place.
class GroupOptionsTest : public testing::Test
{
protected:
    /// Two named groups of amounts.
    RDGroupOptions bands(OthersMode mode = OthersMode::oneGroup) const
    {
        // This list dies when bands() returns, while the tests read the named groups later, so
        // they rely on setSpecifiedGroups keeping its own copy.
        RDValueRangeList groups;
        groups.ranges = {{L"Low", L"{Orders.Amount} < 10"}, {L"High", L"{Orders.Amount} >= 10"}};
        groups.othersMode = mode;
        RDGroupOptions banded(&report.column(L"Orders.Amount"), 0, specified);
        banded.setSpecifiedGroups(&groups);
        banded.setOthersName(L"Rest");
        return banded;
    }

    /// With nothing left at its default.
    RDGroupOptions elaborate() const
    {
        // Discarding is set here for the values outside the named groups, whereas the percentage
        // below says false for its own discarding. The two settings differ on purpose, so that a
        // mix-up shows in expectElaborate.
        RDGroupOptions all = bands(OthersMode::discard);
        all.setGroupSortPercentage(12.5, false, true);
        all.setTopNOthersName(L"Minor");
        all.setSummarySorts({{descending, 3}});
        all.setParentIDField(&report.column(L"Orders.Customer"));
        all.setInstanceIDField(&report.column(L"Orders.Date"));
        all.setHierarchical(true);
        // Each call adds one more formula to the report itself, not just to the returned options.
        RDFormulaFieldDefinition& name = report.fields().addFormulaField({}, {FormulaKind::groupName});
        name.setText(L"'Band'", FormulaSyntax::zentyrScript);
        all.setGroupNameFormula(&name);
        all.setCustomGroupNameKind(CustomGroupNameKind::formula);
        return all;
    }

    // Compares a set with what elaborate() builds, by field names rather than addresses, since a
    // reopened report has field objects of its own.
    void expectElaborate(const RDGroupOptions& loaded) const
    {
        // These pointers are dereferenced below. A failed ASSERT leaves only this helper, and the
        // calling test carries on.
        ASSERT_TRUE(loaded.getConditionField() && loaded.getSpecifiedGroups() && loaded.getGroupNameFormula());
        ASSERT_TRUE(loaded.isHierarchical());
        EXPECT_EQ(loaded.getConditionField()->getName(), L"Orders.Amount");
        EXPECT_EQ(loaded.getParentIDField()->getName(), L"Orders.Customer");
        EXPECT_EQ(loaded.getInstanceIDField()->getName(), L"Orders.Date");
        EXPECT_TRUE(*loaded.getSpecifiedGroups() == *bands(OthersMode::discard).getSpecifiedGroups());
        // discardsOthers() answers for the named groups, getDiscardOthers() for the percentage
        // sort, hence one true and one false.
        EXPECT_TRUE(loaded.discardsOthers() && loaded.getIncludeTies() && !loaded.getDiscardOthers());
        // Joined, the two names also show a swap, which would give "MinorRest".
        EXPECT_EQ(loaded.getOthersName() + loaded.getTopNOthersName(), L"RestMinor");
        EXPECT_EQ(loaded.getPercentage(), 12.5);
        EXPECT_EQ(loaded.summarySorts(), (std::vector<SummarySort>{{descending, 3}}));
        EXPECT_EQ(loaded.getGroupNameFormula()->getText(), L"'Band'");
        EXPECT_EQ(loaded.getCustomGroupNameKind(), CustomGroupNameKind::formula);
    }

    GuardPages guardPages;
    TestReport report;
    RDGroupAreaPair& group = report.addGroup(report.column(L"Orders.Customer"));
    RDGroupOptions& options = group.getGroupOptions();
};

TEST_F(GroupOptionsTest, ConditionsDependOnTheTypeAndTheOrder)
{
    // A condition number means something only together with the value type: "by minute" is 9 for a
    // date with time but 1 for a time. Parsing ignores case, and a name that the type does not
    // have, such as "by hour" for a date, gives no result.
    EXPECT_EQ(getGroupConditionName(ValueType::dateTime, 9), L"by minute");
    EXPECT_EQ(getGroupConditionName(ValueType::time, 1), L"by minute");
    EXPECT_EQ(getGroupConditionName(ValueType::boolean, 0), L"");
    EXPECT_EQ(parseGroupConditionName(L"ANY CHANGE", ValueType::boolean), 0);
    EXPECT_EQ(parseGroupConditionName(L"by AMPM", ValueType::dateTime), 11);
    EXPECT_FALSE(parseGroupConditionName(L"by hour", ValueType::date));

    const FieldUse flag(&report.addFormula(L"Flag", L"{Orders.Amount} > 1"));
    // A number that does not suit the field falls back to 0, as 3 does for this boolean formula
    // and 9 for Orders.Date. In original order the 3 is kept, so the direction has to be passed
    // along with the number.
    EXPECT_EQ(validateGroupCondition(3, flag.get(), ascending), 0);
    EXPECT_EQ(validateGroupCondition(3, flag.get(), original), 3);
    EXPECT_EQ(validateGroupCondition(9, &report.column(L"Orders.Date"), ascending), 0);
}

TEST_F(GroupOptionsTest, TheOrderFormulaFollowsTheNamedGroups)
{
    group.setGroupOptions(bands());
    // Held by reference over the changes of direction below, which shows that the same formula
    // field is rewritten and not replaced.
    const RDFormulaFieldDefinition& order = *options.getOrderFormula();
    EXPECT_EQ(order.getStoredName(), L"Group #1 Order");
    // The numbers rise in the order of the list: an amount of 4 meets the first condition and
    // gives -3, 25 gives -2, and a null gives 0 like anything that no condition takes. The null
    // test comes first, before any condition reads the field.
    EXPECT_EQ(order.getText(), L"if IsNull ({Orders.Amount})\r\nthen 0\r\nelse if {Orders.Amount} < 10\r\nthen -3\r\n"
                               L"else if {Orders.Amount} >= 10\r\nthen -2\r\nelse 0");
    EXPECT_TRUE(order.canBeEvaluated());
    EXPECT_TRUE(options.createSpecifiedGroupsTest()->isCompiled());

    // Leaving the specified order rewrites the formula without the named groups and puts the name
    // of the others back from "Rest" to "Others". Returning to it is not enough to make the set
    // valid again, as the last check shows.
    options.setSortDirection(descending);
    EXPECT_EQ(order.getText(), L"if IsNull ({Orders.Amount})\r\nthen 2\r\nelse 2");
    EXPECT_EQ(options.getOthersName(), L"Others");
    options.setSortDirection(specified);
    EXPECT_NE(options.checkSpecifiedGroups(), Status::ok);
}

TEST_F(GroupOptionsTest, AUsersFormulaOfTheSameNameIsNotTakenForTheOrderFormula)
{
    // Added before the second group exists, so the name that group would generate for its order
    // formula is already in use. The group must make a formula of its own and leave the text 42
    // alone.
    RDFormulaFieldDefinition& own = report.addFormula(L"Group #2 Order", L"42");
    EXPECT_NE(report.addGroup(report.column(L"Orders.Date")).getGroupOptions().getOrderFormula(), &own);
    EXPECT_EQ(own.getText(), L"42");
}

TEST_F(GroupOptionsTest, NamedGroupsFollowTheirColumn)
{
    report.database.columns.push_back({L"Orders", L"Net", ValueType::number, 8});
    group.setGroupOptions(bands());
    options.setConditionField(&report.column(L"Orders.Net"));
    // Changing the condition field comes first; this call then rewrites the field's name inside
    // the condition texts, so "{Orders.Amount} >= 10" becomes "{Orders.Net} >= 10".
    options.syncSpecifiedGroupFieldName();
    EXPECT_EQ(options.getSpecifiedGroups()->ranges[1].conditionText, L"{Orders.Net} >= 10");
    // Searching the whole text covers the null test as well as both conditions.
    EXPECT_EQ(options.getOrderFormula()->getText().find(L"Amount"), std::wstring::npos);
}

TEST_F(GroupOptionsTest, TheNameComesFromTheOrderWhereGroupsAreGathered)
{
    using enum GroupNameSource;
    // Takes the options by value, so that switching the name kind leaves the caller's set as it
    // was. The tuple holds the source before the switch, the source after it, and whether the
    // order formula is needed.
    const auto sources = [](RDGroupOptions each) {
        const GroupNameSource plain = each.getGroupNameSource();
        each.setCustomGroupNameKind(CustomGroupNameKind::field);
        return std::tuple(plain, each.getGroupNameSource(), each.usesOrderFormula());
    };
    EXPECT_EQ(sources(options), std::tuple(conditionText, nameFormula, false));
    EXPECT_EQ(sources(RDGroupOptions(&report.column(L"Orders.Date"))),
              std::tuple(formattedCondition, nameFormula, false));
    // With the others in one group, every group has a name from the order formula. With ownGroups,
    // values outside the list keep groups of their own, so the condition or the name formula is
    // needed as well.
    EXPECT_EQ(sources(bands()), std::tuple(order, order, true));
    EXPECT_EQ(sources(bands(OthersMode::ownGroups)), std::tuple(orderAndCondition, orderAndNameFormula, true));
    // A limit of 5 calls for the order formula even without named groups.
    options.setGroupSortOptions(5, false, false);
    EXPECT_EQ(sources(options), std::tuple(orderAndCondition, orderAndNameFormula, true));
}

TEST_F(GroupOptionsTest, ACopyChangesNothingUntilItIsHandedBack)
{
    group.setGroupOptions(elaborate());
    // A copy of the text, because the formula is rewritten once the changed set is handed back.
    const std::wstring orderText = options.getOrderFormula()->getText();
    RDGroupOptions copy = options;
    expectElaborate(copy);

    // Both edits stay in the copy: the group's order formula and its name field still show the old
    // state until setGroupOptions below.
    copy.setSortDirection(ascending);
    copy.setGroupNameFormula(nullptr);
    EXPECT_EQ(options.getOrderFormula()->getText(), orderText);
    EXPECT_TRUE(options.getGroupNameField()->getGroupNameFormula());

    group.setGroupOptions(copy);
    EXPECT_NE(options.getOrderFormula()->getText(), orderText);
    EXPECT_FALSE(options.getGroupNameField()->getGroupNameFormula());
}

TEST_F(GroupOptionsTest, GeneratedFieldsAreRenumberedAndGoWithTheirGroup)
{
    const RDGroupOptions& inner = report.addGroup(report.column(L"Orders.Date")).getGroupOptions();
    report.placeField(report.detail(), *options.getGroupNameField());
    report.placeField(report.section(AreaPairKind::group), *options.getGroupNameField());
    // The watches turn false when their field is destroyed, so they can be asked after the
    // deletion, when a plain pointer would dangle.
    const FieldWatch name(options.getGroupNameField());
    const FieldWatch order(options.getOrderFormula());
    const RDGroupOptions copy = options;

    report->deleteGroupAreaPair(group);
    // The copy outlives the group, so its links to the pair and to the condition field have to be
    // cleared too.
    EXPECT_FALSE(name || order || copy.getOwnerPair() || copy.getConditionField());
    EXPECT_EQ(report.detail().getObjectCount(), 0u);
    // The second group moves up to first place. Stored names count from 1 and getGroupIndex() from
    // 0, so "Group #1 Order" goes with index 0.
    EXPECT_EQ(inner.getOrderFormula()->getStoredName(), L"Group #1 Order");
    EXPECT_EQ(inner.getGroupNameField()->getGroupIndex(), 0);
}

TEST_F(GroupOptionsTest, ARemovedFieldLeavesEverySlot)
{
    RDFormulaFieldDefinition& key = report.addFormula(L"Key", L"{Orders.Amount} * 2");
    // One formula fills two slots, so its removal has to clear both. The order formula goes as
    // well, and the caption shows "?" for the lost field.
    options.setConditionField(&key);
    options.setInstanceIDField(&key);
    report.fields().removeField(key);
    EXPECT_FALSE(options.getConditionField() || options.getInstanceIDField() || options.getOrderFormula());
    EXPECT_EQ(group.getGroupCaption(), L"Group #1: ? - A");
}

TEST_F(GroupOptionsTest, NamesTellTheFieldThePeriodAndTheOrder)
{
    EXPECT_EQ(group.getDisplayName(), L"Group #1: {Orders.Customer} - A");
    // Condition 4 on a date gives "(monthly)", and descending gives the "D" where the ascending
    // group above has "A".
    group.setGroupOptions(RDGroupOptions(&report.column(L"Orders.Date"), 4, descending));
    EXPECT_EQ(report.section(AreaPairKind::group, false).getLongName(), L"Group Footer #1: Orders.Date (monthly) - D");
}

TEST_F(GroupOptionsTest, EverythingComesBackFromRecordsAndSnapshots)
{
    group.setGroupOptions(elaborate());
    group.setRepeatGroupHeader(true);
    group.setGroupIndent(360);

    const auto reopened = report.roundTrip();
    const RDGroupAreaPair& loaded = *reopened->definition().getGroupAreaPair(0);
    expectElaborate(loaded.getGroupOptions());
    EXPECT_TRUE(loaded.getRepeatGroupHeader() && !loaded.getKeepGroupTogether());
    EXPECT_TRUE(loaded.getGroupOptions().getOrderFormula()->canBeEvaluated());
    // Equal counts show that loading neither doubles nor loses the generated formulas.
    EXPECT_EQ(reopened->fields().getNumberOfFormulaFields(), report.fields().getNumberOfFormulaFields());

    CSMemFile optionsFile;
    ASSERT_OK(options.writeSnapshot(optionsFile));
    // A second file over the same bytes, so that reading begins at the start and not where writing
    // ended.
    CSMemFile storedOptions(optionsFile.bytes());
    std::unique_ptr<RDGroupOptions> snapshot;
    ASSERT_OK(RDGroupOptions::readSnapshot(storedOptions, report.fields(), snapshot));
    expectElaborate(*snapshot);
    // Read against the same report, the snapshot finds its way back to the original group.
    EXPECT_EQ(snapshot->getOwnerPair(), &group);

    CSMemFile pairFile;
    ASSERT_OK(group.writeCopy(pairFile));
    CSMemFile storedPair(pairFile.bytes());
    std::unique_ptr<RDGroupAreaPair> pair;
    ASSERT_OK(RDGroupAreaPair::readCopy(storedPair, report.definition(), pair));
    EXPECT_EQ(pair->getGroupIndent(), 360);
    EXPECT_EQ(pair->getFooterArea()->getKey(), group.getFooterArea()->getKey());
}

TEST_F(GroupOptionsTest, AnOldRecordsSummaryPositionBecomesASummarySort)
{
    // Writes the options' record value by value, since the position of a single summary belongs to
    // an older layout, and loads it into the given options.
    const auto read = [&](std::int16_t position, int direction, RDGroupOptions& loaded) {
        const auto write = [&](CSRecordStream& stream) {
            const auto noField = [&] { return RDFieldManager::writeNoField(stream); };
            RETURN_IF_ERROR(stream.writeRecord({229, 0x0700}, noField, asCompact(0), asCompact(direction), asCompact(0),
                                               L"", asWord(5), asWord(1), L"Minor", noField, noField, position,
                                               asWord(0), asWord(0), asWord(0)));
            return stream.writeRecord({230, 0x0700});
        };
        const auto load = [&](CSRecordStream& stream) { return loaded.readGroupRecords(stream, nullptr); };
        return roundTripRecords(write, load, report.document.get());
    };
    RDGroupOptions ranked, unranked, garbled;
    ASSERT_OK(read(2, 1, ranked));
    // Position 2 and direction 1 become one descending sort by summary 2. Below, -1 stands for no
    // summary and leaves the list empty, and direction 4 is refused as invalid data.
    EXPECT_EQ(ranked.summarySorts(), (std::vector<SummarySort>{{descending, 2}}));
    EXPECT_EQ(ranked.getOthersName(), L"Others");
    ASSERT_OK(read(-1, 1, unranked));
    EXPECT_TRUE(unranked.summarySorts().empty());
    EXPECT_EQ(read(2, 4, garbled), StreamError::invalidData);
}

// A cross-tab group's choice of the last date of each period is the fourth spare word of the options' record, after
// the two of its suppressed subtotal and label.
TEST_F(GroupOptionsTest, TheLastDateOfEachPeriodIsTheFourthSpareWordOfTheRecord)
{
    // Only the last two words vary between the calls: 0 then 1 prints the last date, 1 then 0 does
    // not, so a reader that is one word off fails.
    const auto read = [&](std::uint16_t third, std::uint16_t fourth, RDGroupOptions& loaded) {
        const auto write = [&](CSRecordStream& stream) {
            const auto noField = [&] { return RDFieldManager::writeNoField(stream); };
            RETURN_IF_ERROR(stream.writeRecord({229, 0x0700}, noField, asCompact(0), asCompact(0), asCompact(0), L"",
                                               asWord(0), asWord(1), L"", noField, noField, std::int16_t{-1}, asWord(1),
                                               asWord(0), asWord(0), asWord(third), asWord(fourth)));
            return stream.writeRecord({230, 0x0700});
        };
        const auto load = [&](CSRecordStream& stream) { return loaded.readGroupRecords(stream, nullptr); };
        return roundTripRecords(write, load, report.document.get());
    };
    RDGroupOptions last, third;
    ASSERT_OK(read(0, 1, last));
    EXPECT_TRUE(last.printsLastDate());
    EXPECT_TRUE(last.suppressesSubtotalInGrid());
    EXPECT_FALSE(last.suppressesLabelInGrid());
    ASSERT_OK(read(1, 0, third));
    EXPECT_FALSE(third.printsLastDate());
}

TEST_F(GroupOptionsTest, NamedGroupsHaveThreeStoredForms)
{
    RDValueRangeList groups;
    groups.ranges = {{L"A", L"x"}};
    groups.othersMode = OthersMode::ownGroups;
    // The bytes are compared directly because a round trip would miss a change made alike to
    // writing and reading.
    EXPECT_TRUE(hasBytes(storedRecords([&](CSRecordStream& stream) { return groups.writeRecords(stream); }),
                         "40E7 03 02 0001  80E9 0004 'A' 00 'x' 00  00E8"));

    // Each of these methods both stores and loads, depending on the archive. They must keep the
    // same signature, or the braced list has no single type.
    for (const auto form : {&RDValueRangeList::serialize, &RDValueRangeList::serializeReferences}) {
        RDValueRangeList loaded;
        ASSERT_OK(roundTripArchive([&](CSArchive& archive) { return (groups.*form)(archive); },
                                   [&](CSArchive& archive) { return (loaded.*form)(archive); }));
        EXPECT_TRUE(loaded == groups);
    }
}

TEST_F(GroupOptionsTest, TheFormOfOlderReportsIsLoaded)
{
    RDValueRangeList groups = *bands().getSpecifiedGroups();
    // The order of the values is the stored layout. Apart from the named groups, each object
    // reference in it is null.
    const auto store = [&](CSArchive& archive) {
        const auto none = [&] { return archive.writeObject(nullptr); };
        return archive.write(
            asWord(0x0500), none, asShort(0), asShort(3), asWord(0), none, [&] { return archive.writeObject(&groups); },
            L"Rest", asWord(7), asWord(0), L"Minor", none, none);
    };
    RDGroupOptions loaded;
    ASSERT_OK(roundTripArchive(store, [&](CSArchive& archive) { return loaded.serialize(archive); }));
    EXPECT_TRUE(*loaded.getSpecifiedGroups() == groups);
    EXPECT_EQ(loaded.getTopN(), 7);
    EXPECT_EQ(loaded.getTopNOthersName(), L"Minor");
}

} // namespace
} // namespace zentyr::test
