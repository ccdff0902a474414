// The fields of OLAP grids: a cube's dimensions, their levels and the value of a cell, in their records and snapshot
// references, and how they go with their last use.
#include "fields/RDFieldManager.h"
#include "fields/kinds/RDOlapDimensionFieldDefinition.h"
#include "fields/kinds/RDOlapGenerationFieldDefinition.h"
#include "fields/kinds/RDOlapGridSummaryFieldDefinition.h"
#include "olap/OlapCubeStrings.h"
#include "olap/RDOLAPCubeManager.h"
#include "olap/RDOlapCubeInfo.h"
#include "tests/harness/TestReport.h"

#include <gtest/gtest.h>

namespace zentyr::test {
namespace {

// Gives each test a report whose cube list holds Budget at index 0 and Sales at index 1. The tests
// that check cube indexes in records rely on this order.
class OlapFieldsTest : public testing::Test
{
protected:
    static RDOlapCubeInfo* addCube(TestReport& into, std::wstring_view cubeName)
    {
        RDOlapCubeInfo location;
        // Both cubes share the server type and the connection, so the name alone makes them two
        // entries of the list.
        location.setLocation({.serverType = L"Zentyr OLAP",
                              .cubeName = std::wstring(cubeName),
                              .connectionUri = scrambleCubeString(L"olap:sqlite:CUBEFILE=\"s.cube\"")});
        return into->getOlapCubeManager()->findOrAdd(location);
    }

    // Must stay the first member: the cubes and the field manager below are initialised from it,
    // in the order of declaration. Swapping the two cubes would swap their indexes.
    TestReport report;
    RDOlapCubeInfo* budget = addCube(report, L"Budget");
    RDOlapCubeInfo* sales = addCube(report, L"Sales");
    RDFieldManager& fields = report.fields();
};

// The bytes a field writes for itself, both to be compared directly and to be loaded into a field
// of another report.
std::vector<std::byte> recordsOf(const RDFieldDefinition& field)
{
    return storedRecords([&](CSRecordStream& stream) { return field.writeRecords(stream); });
}

TEST_F(OlapFieldsTest, ADimensionNamesItsCubeByItsIndexInTheList)
{
    RDOlapDimensionFieldDefinition& time = fields.getOlapDimensionField(sales, L"Time", L"[Time]");
    EXPECT_EQ(&fields.getOlapDimensionField(sales, L"Other name", L"[Time]"), &time) << "found by its unique name";
    // Looking the field up a second time added no use of the cube.
    EXPECT_EQ(sales->getUseCount(), 2) << "the list's use and the field's";

    const auto bytes = recordsOf(time);
    EXPECT_EQ(recordTags(bytes), std::vector<int>{123});
    // The 14 bytes are 5 for the name with its terminator, 2 for the cube's index with the high
    // byte first, and 7 for the unique name with its terminator. Sales was added second, hence
    // 0001.
    EXPECT_TRUE(hasBytes(std::span(bytes).last(14), "'Time'00 0001 '[Time]'00"));

    // An equal cube that is another object of the list is named by the index of the first equal one.
    RDOlapCubeInfo equal;
    // The copy lives on the stack and is not in the report's list, so a search by address would
    // miss it; comparing the cubes' contents still gives index 1.
    equal.copyFrom(*sales);
    RDOlapDimensionFieldDefinition elsewhere(&fields, &equal, L"Time", L"[Time]");
    const auto elsewhereBytes = recordsOf(elsewhere);
    EXPECT_TRUE(hasBytes(std::span(elsewhereBytes).last(14), "'Time'00 0001 '[Time]'00"));
}

TEST_F(OlapFieldsTest, AnOlderDimensionRecordEndsAfterTheCubeAndAGenerationTakesItsNameFromItsDimension)
{
    // Without a unique name the field writes the shorter, older form of the record.
    RDOlapDimensionFieldDefinition& time = fields.getOlapDimensionField(budget, L"Time", std::nullopt);
    RDOlapGenerationFieldDefinition& quarter = fields.getOlapGenerationField(time, 3);
    // Generations count from one and the levels in names from zero: generation 3 becomes Level 2,
    // generation 1 Level 0.
    EXPECT_EQ(quarter.getStoredName(), L"Time, Level 2");
    EXPECT_EQ(quarter.getQualifiedName(), L"Budget.Time, Level 2");
    EXPECT_EQ(fields.getOlapGenerationField(time, 1).getStoredName(), L"Time, Level 0");
    EXPECT_EQ(time.getQualifiedName(), L"Budget.Time");

    // Budget is added here too, so that index 0 in the dimension's record finds a cube when it is
    // read.
    TestReport other;
    addCube(other, L"Budget");
    PendingFieldRefs pending;
    RDOlapDimensionFieldDefinition readTime(&other.fields());
    RDOlapGenerationFieldDefinition readQuarter(&other.fields());
    ASSERT_OK(
        loadRecords(recordsOf(time), [&](CSRecordStream& stream) { return readTime.readRecords(stream, pending); }));
    EXPECT_EQ(readTime.getDimensionUniqueName(), std::nullopt) << "an older record holds no unique name";
    EXPECT_EQ(readTime.getCubeInfo(), other->getOlapCubeManager()->cubeAt(0));

    // The field read above stands outside the manager's list, so the list gets a dimension of its
    // own. Its different name, Period, shows below where the level's name comes from.
    auto& dimension = other.fields().getOlapDimensionField(readTime.getCubeInfo(), L"Period", std::nullopt);
    // The level's record refers to its dimension by index. Time was the first dimension in the
    // writing report, so this one has to be at 0 as well.
    ASSERT_EQ(other.fields().indexOfOlapDimensionField(&dimension), 0u);
    ASSERT_OK(loadRecords(recordsOf(quarter),
                          [&](CSRecordStream& stream) { return readQuarter.readRecords(stream, pending); }));
    EXPECT_EQ(readQuarter.getGeneration(), 3);
    EXPECT_EQ(readQuarter.getDimensionField(), &dimension);
    EXPECT_EQ(readQuarter.getStoredName(), L"Period, Level 2") << "rebuilt, whatever name the record held";
}

TEST_F(OlapFieldsTest, AnIndexBeyondItsListIsRefused)
{
    RDOlapDimensionFieldDefinition& time = fields.getOlapDimensionField(sales, L"Time", L"[Time]");
    RDOlapGenerationFieldDefinition& year = fields.getOlapGenerationField(time, 1);
    // Has neither cubes nor dimension fields, so even index 0 is out of range.
    TestReport empty;
    PendingFieldRefs pending;
    RDOlapDimensionFieldDefinition readTime(&empty.fields());
    RDOlapGenerationFieldDefinition readYear(&empty.fields());
    // The record names cube 1, and the list it is looked up in is empty.
    EXPECT_EQ(
        loadRecords(recordsOf(time), [&](CSRecordStream& stream) { return readTime.readRecords(stream, pending); }),
        StreamError::invalidData);
    // Here it is the dimension's index, 0, that finds no entry.
    EXPECT_EQ(
        loadRecords(recordsOf(year), [&](CSRecordStream& stream) { return readYear.readRecords(stream, pending); }),
        StreamError::invalidData);
}

TEST_F(OlapFieldsTest, TheLastUseOfALevelTakesItsDimensionAlong)
{
    RDOlapDimensionFieldDefinition& time = fields.getOlapDimensionField(sales, L"Time", L"[Time]");
    // Watches tell whether a field still exists without touching it, which the plain references
    // could not do once it is gone.
    const FieldWatch timeWatch(&time);
    // The test holds a use of the level but none of the dimension, which therefore lives through
    // the level.
    FieldUse level(&fields.getOlapGenerationField(time, 2));
    const FieldWatch levelWatch(level.get());
    // The list and the dimension each use the cube; the level adds no use of its own.
    EXPECT_EQ(sales->getUseCount(), 2);
    level.reset();
    EXPECT_FALSE(levelWatch);
    EXPECT_FALSE(timeWatch) << "the dimension went with the last level that used it";
    // The dimension gave its use of the cube back as it went, and the list's remains.
    EXPECT_EQ(sales->getUseCount(), 1);

    RDOlapGridSummaryFieldDefinition& value = fields.getOlapGridSummaryField();
    EXPECT_EQ(value.getStoredName(), L"Value");
    EXPECT_EQ(value.getValueType(), ValueType::number);
    EXPECT_EQ(value.getLength(), 8);
    // Takes a use and drops it at once. The same step ended the level above, but this field has to
    // survive it.
    FieldUse(&value).reset();
    EXPECT_EQ(&fields.getOlapGridSummaryField(), &value) << "kept for the manager's life";
    EXPECT_EQ(recordTags(recordsOf(value)), std::vector<int>{125});
}

TEST_F(OlapFieldsTest, AReferenceFindsOrMakesTheFieldAndItsCubeInAnotherReport)
{
    RDOlapDimensionFieldDefinition& time = fields.getOlapDimensionField(sales, L"Time", L"[Time]");
    FieldUse quarter(&fields.getOlapGenerationField(time, 2));
    // Starts without cubes or fields, so whatever the references need has to be made while they
    // are read.
    TestReport other;
    RDFieldDefinition* read = nullptr;
    RDFieldDefinition* value = nullptr;
    ASSERT_OK(roundTripArchive(
        [&](CSArchive& archive) {
            // The level goes first and the value second, and the reader below must take them in
            // the same order.
            RETURN_IF_ERROR(quarter->store(archive));
            return fields.getOlapGridSummaryField().store(archive);
        },
        [&](CSArchive& archive) {
            RETURN_IF_ERROR(other.fields().readFieldDefinition(archive, read));
            return other.fields().readFieldDefinition(archive, value);
        }));
    // The cast gives null for a field of another kind, which the assertion catches before the
    // pointer is used.
    auto* level = objectCast<RDOlapGenerationFieldDefinition>(read);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->getGeneration(), 2);
    EXPECT_EQ(level->getDimensionField()->getDimensionKey(), L"[Time]");
    // Reading the level brought in its one cube, Sales, and not Budget, which it does not use.
    EXPECT_EQ(other->getOlapCubeManager()->size(), 1u);
    // Compared by content, since each report has a cube object of its own.
    EXPECT_TRUE(level->getDimensionField()->getCubeInfo()->isSameCube(*sales));
    // The reference leads to the one summary field the other manager keeps, not to a second copy.
    EXPECT_EQ(value, &other.fields().getOlapGridSummaryField());
}

} // namespace
} // namespace zentyr::test
