// The slice conditions of OLAP grids and the field entries beside them: their records, judged by bytes written out by
// hand, the older forms, copies, and what a deleted level field leaves.
#include "fields/RDFieldManager.h"
#include "fields/kinds/RDPromptingVarFieldDefinition.h"
#include "model/olap/OlapSliceConditions.h"
#include "model/olap/RDOlapGridFieldEntry.h"
#include "model/olap/RDOlapGridQualifyDimCondition.h"
#include "model/olap/RDOlapSliceFieldList.h"
#include "olap/OlapCubeStrings.h"
#include "olap/RDOLAPCubeManager.h"
#include "olap/RDOlapCubeInfo.h"
#include "tests/harness/TestReport.h"

#include <gtest/gtest.h>

namespace zentyr::test {
namespace {

using Condition = RDOlapGridQualifyDimCondition;

// Checks how a slice condition and a grid's field entry survive records, archives and copies. Most
// tests start from onNorth, a condition on one member of the customer dimension, write or copy it,
// and compare the result with hand-written bytes or with the source. Reading resolves names
// through the same field manager that made the dimensions, so the checks can compare field
// pointers and not just texts.
class SliceConditionTest : public testing::Test
{
protected:
    RDOlapCubeInfo* addCube()
    {
        // This local object serves as the description to search by. The pointer returned is the
        // manager's entry, so the local one may end with the function.
        RDOlapCubeInfo location;
        location.setLocation({.cubeName = L"Sales", .connectionUri = scrambleCubeString(L"olap:sqlite:CUBE=\"S\"")});
        return report->getOlapCubeManager()->findOrAdd(location);
    }

    // The order of these members matters: the manager reference and addCube need the report, and
    // the two dimensions need the manager and the cube. Moving one up would use something not yet
    // constructed.
    TestReport report;
    RDFieldManager& fields = report.fields();
    RDOlapCubeInfo* cube = addCube();
    RDOlapDimensionFieldDefinition& customer = fields.getOlapDimensionField(cube, L"Customer", L"[Customer]");
    RDOlapDimensionFieldDefinition& time = fields.getOlapDimensionField(cube, L"Time", L"[Time]");

    std::unique_ptr<Condition> onNorth() const
    {
        // The condition starts with a member and neither levels nor a selection. Tests that need
        // those add them to the condition they get.
        auto condition = std::make_unique<Condition>();
        condition->setDimensionField(&customer);
        condition->setMemberName(L"[Customer]@North");
        return condition;
    }

    Status read(std::span<const std::byte> bytes, std::unique_ptr<Condition>& condition)
    {
        return loadRecords(bytes,
                           [&](CSRecordStream& s) { return Condition::createFromRecords(s, fields, condition); });
    }
};

TEST_F(SliceConditionTest, AMemberSliceHasItsDocumentedRecord)
{
    const auto condition = onNorth();
    const auto bytes = storedRecords([&](CSRecordStream& stream) { return condition->writeRecords(stream); });
    // The length 0025 is 37 bytes: 9 for the dimension's name with its zero, 5 up to the member,
    // 17 for the member with its zero, and 6 after it. A longer name changes the length too.
    EXPECT_TRUE(hasBytes(bytes, "80E4 0025  'Customer'00 06 0000  0000  '[Customer]@North'00 00  0000 00 00 00"));

    std::unique_ptr<Condition> back;
    ASSERT_OK(read(bytes, back));
    EXPECT_EQ(back->getDimensionField(), &customer);
    EXPECT_EQ(back->getDimensionKey(), L"[Customer]");
    EXPECT_EQ(back->getMemberName(), std::wstring(L"[Customer]@North"));
    EXPECT_FALSE(back->usesLevels());
    EXPECT_EQ(back->getSelection(), nullptr);
}

TEST_F(SliceConditionTest, AnOlderRecordWithoutItsTailLooksNoParameterUp)
{
    // A parameter really exists in the report, so the missing one after the first read shows that
    // a record without a tail looks nothing up.
    RDPromptingVarFieldDefinition* parameter = nullptr;
    ASSERT_OK(fields.addPromptingVarField(L"Region", {}, parameter));
    // The dimension's reference, no levels, the member: and nothing of what later versions appended.
    const auto bytes = fromHex("80E4 0015  'Customer'00 06 0000  0000  'Alpha'00 05");
    std::unique_ptr<Condition> back;
    ASSERT_OK(read(bytes, back));
    EXPECT_EQ(back->getMemberName(), std::wstring(L"Alpha"));
    // The byte 05 after the name is the last of the 21 in the record. It still has to be read,
    // while everything after it keeps its default.
    EXPECT_EQ(back->getMemberValue(), 5u);
    EXPECT_EQ(back->getSelection(), nullptr);
    EXPECT_TRUE(back->getParameterName().empty());
    EXPECT_EQ(back->getParameterField(), nullptr);

    // A later one that names a parameter and not its field finds the parameter by its name.
    const auto named = fromHex("80E4 0020  'Customer'00 06 0000  0000  'Alpha'00 00  0000 00 'Region'00 00");
    ASSERT_OK(read(named, back));
    EXPECT_EQ(back->getParameterField(), static_cast<RDFieldDefinition*>(parameter));
}

TEST_F(SliceConditionTest, LevelsAndASelectionComeBackAndADeletedLevelLeavesTheList)
{
    RDFormulaFieldDefinition& region = report.addFormula(L"Region", L"\"North\"");
    RDFormulaFieldDefinition& name = report.addFormula(L"Name", L"\"Alpha\"");
    auto condition = onNorth();
    RDFieldDefinition* levels[] = {&region, &name};
    condition->setLevelFields(levels);
    RDOlapDimensionSelection* selection = RDOlapDimensionSelection::createForDimension(L"Customer");
    selection->members().add({L"North", 1});
    condition->setSelection(selection);
    // The condition keeps a hold of its own on the selection, so the one from creating it is given
    // up here. The pointer stays usable below for as long as the condition holds the selection.
    selection->release();

    const auto bytes =
        storedRecords([&](CSRecordStream& stream) { return condition->writeRecords(stream); }, contentsRecordOptions);
    // The condition's record 228 comes first and the selection's records follow it, so a reader
    // must go on past 228 to get the whole condition.
    EXPECT_EQ(recordTags(bytes), (std::vector<int>{228, 225, 227, 226}));
    std::unique_ptr<Condition> back;
    ASSERT_OK(loadRecords(bytes, [&](CSRecordStream& s) { return Condition::createFromRecords(s, fields, back); }));
    EXPECT_TRUE(back->usesLevels());
    // onNorth had set a member, but the level fields take precedence and the condition read back
    // reports none.
    EXPECT_EQ(back->getMemberName(), std::nullopt) << "levels name no member";
    EXPECT_EQ(back->getLevelFields(), (std::vector<RDFieldDefinition*>{&region, &name}));
    ASSERT_NE(back->getSelection(), nullptr);
    EXPECT_EQ(back->getSelection()->members().entries(), selection->members().entries());

    // Deleting the field must reach both the condition that was built and the one that was read,
    // since either would otherwise keep a dangling pointer. The reference `region` must not be
    // used from here on.
    fields.removeField(region);
    EXPECT_EQ(back->getLevelFields(), (std::vector<RDFieldDefinition*>{&name}));
    EXPECT_EQ(condition->getLevelFields(), (std::vector<RDFieldDefinition*>{&name}));
}

TEST_F(SliceConditionTest, ACloneCopiesTheSelectionAndASnapshotTheMember)
{
    RDFormulaFieldDefinition& region = report.addFormula(L"Region", L"\"North\"");
    auto condition = onNorth();
    RDFieldDefinition* levels[] = {&region};
    condition->setLevelFields(levels);
    RDOlapDimensionSelection* selection = RDOlapDimensionSelection::createForDimension(L"Customer");
    condition->setSelection(selection);
    selection->release();

    std::unique_ptr<Condition> copy;
    ASSERT_OK(condition->clone(copy));
    EXPECT_TRUE(copy->usesLevels());
    ASSERT_NE(copy->getSelection(), nullptr);
    EXPECT_NE(copy->getSelection(), condition->getSelection()) << "a copy of its own";
    // The count of 1 shows that the copy alone holds its selection; sharing the original's would
    // make a change to one show in the other.
    EXPECT_EQ(copy->getSelection()->holderCount(), 1u);

    const auto slice = onNorth();
    std::unique_ptr<Condition> loaded = std::make_unique<Condition>();
    // The archive stores the dimension so that it can be found again, which is why loading needs
    // the field manager. The loaded condition points to the same field.
    ASSERT_OK(roundTripArchive([&](CSArchive& archive) { return slice->storeToArchive(archive); },
                               [&](CSArchive& archive) { return loaded->loadFromArchive(archive, fields); }));
    EXPECT_EQ(loaded->getDimensionField(), &customer);
    EXPECT_EQ(loaded->getMemberName(), std::wstring(L"[Customer]@North"));

    SliceConditions a;
    a.push_back(onNorth());
    SliceConditions b;
    ASSERT_OK(copySliceConditions(b, a));
    EXPECT_TRUE(sameSliceConditions(a, b));
    // Changing the copy makes the lists differ, which proves that the conditions themselves were
    // copied and aren't shared between the two lists.
    b[0]->setMemberName(L"[Customer]@South");
    EXPECT_FALSE(sameSliceConditions(a, b));
    EXPECT_EQ(findSliceByKey(a, L"Customer"), 0u) << "found by name too";
    // The search regards case, and a miss is reported as npos, so a caller must test for it before
    // using the result as an index.
    EXPECT_EQ(findSliceByKey(a, L"customer"), std::wstring_view::npos);
}

TEST_F(SliceConditionTest, AHeadingsListNamesItsDimensionsByTheirSlices)
{
    SliceConditions slices;
    slices.push_back(onNorth());
    RDOlapSliceFieldList list;
    list.fields.emplace_back(&customer);
    RDOlapSliceFieldList back;
    // The dimension is stored by way of its slice condition, so storing and loading must be given
    // matching conditions for the list to come back with the same field.
    ASSERT_OK(roundTripArchive([&](CSArchive& archive) { return list.store(archive, slices); },
                               [&](CSArchive& archive) { return back.load(archive, slices); }));
    EXPECT_EQ(back.mode, 1);
    EXPECT_EQ(back.firstValue, 100);
    ASSERT_EQ(back.fields.size(), 1u);
    EXPECT_EQ(back.fields[0].get(), &customer);

    // There is no slice for the time dimension, so storing stops there. The inner lambda checks
    // that failure and then returns ok, which lets storedArchive hand over the bytes written so
    // far.
    list.fields.emplace_back(&time);
    EXPECT_EQ(storedArchive([&](CSArchive& archive) {
                  EXPECT_EQ(list.store(archive, slices), Status::notSupported);
                  return Status::ok;
              }).size(),
              16u)
        << "the list up to the dimension without a slice";
}

TEST_F(SliceConditionTest, AFieldEntryHasItsRecord)
{
    RDDatabaseFieldDefinition& region = report.column(L"Orders.Customer");
    const RDOlapGridFieldEntry entry(1, L"Customer", &region);
    const auto bytes = storedRecords([&](CSRecordStream& stream) { return entry.writeRecords(stream); });
    // The field's index depends on the report, so it is asked for at run time and put into the
    // expected bytes instead of being written as a constant.
    const std::uint16_t index = fields.getFieldIndexForSaving(region);
    char expected[128];
    // The length 1D is 29 bytes: 16 for the column's name with its zero, 1, 2 for the index, 1,
    // and 9 for the text with its zero. The index always prints as four digits, which keeps that
    // length right.
    std::snprintf(expected, sizeof expected, "C16C 0000001D 'Orders.Customer'00 00 %04X 01 'Customer'00", index);
    EXPECT_TRUE(hasBytes(bytes, expected));
    std::unique_ptr<RDOlapGridFieldEntry> back;
    ASSERT_OK(loadRecords(bytes,
                          [&](CSRecordStream& s) { return RDOlapGridFieldEntry::createFromRecords(s, fields, back); }));
    EXPECT_EQ(back->field(), &region);
    EXPECT_FALSE(back->isOnRows());
    EXPECT_EQ(back->text(), L"Customer");
}

} // namespace
} // namespace zentyr::test
