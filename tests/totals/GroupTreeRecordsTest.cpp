// The group tree as page-file records: the whole tree, and windows of groups around a path.
#include "support/files/CSMemFile.h"
#include "support/streams/CSRecordStream.h"
#include "tests/totals/TotallerFixture.h"
#include "totals/totallers/GroupTreeRecords.h"

namespace zentyr::test {
namespace {

// What written() decodes from one stream. The -1 defaults survive if no tag 400 record was read,
// so a test that expects 0 can tell an empty tree from a missing tree record.
struct TreeRecords
{
    std::int16_t depth = -1;
    std::uint32_t mask = 0;
    std::int32_t topCount = -1;
    std::vector<std::uint16_t> levels;
    std::vector<std::wstring> names;
    // Runs parallel to names: entry i of both comes from the same tag 401 record.
    std::vector<std::vector<std::int32_t>> paths;
    // Set just by the record with tag 0, so a stream that breaks off early leaves it false.
    bool ended = false;
};

class GroupTreeRecordsTest : public TotallerFixture
{
protected:
    // Has to be filled before written() is called, which dereferences it without a check.
    std::unique_ptr<DSTotallerBase> totalled;
    SalesSource source;

    // Gives each record a customer of its own, c0 upwards, so the number in a name is also the
    // zero-based index of its group. That match needs single digits: as text, c10 would sort
    // before c2. The cases here stop at ten records.
    void totalCustomers(std::size_t count)
    {
        group(customer);
        std::vector<SalesRecord> records;
        for (std::size_t i = 0; i < count; ++i)
            records.push_back(SalesRecord().withText(customer, L"c" + std::to_wstring(i)));
        totalled = total(records, false, source);
    }

    // Writes the tree to a memory file, then decodes a copy of the bytes through a second stream,
    // so nothing the writer still holds can reach the reader. Tags other than 0, 400, 401 and 402
    // are opened and closed without a look at their content.
    TreeRecords written(const GroupTreeWindow& window = {}, const GroupTreeSettings& settings = {})
    {
        CSMemFile file;
        {
            // The inner scope ends the writing stream before the bytes are copied, and the flush
            // before that moves out what it still buffers.
            CSRecordStream stream(file, 1360);
            EXPECT_OK(writeGroupTreeRecords(*totalled, stream, window, settings));
            EXPECT_OK(stream.flushBuffer());
        }
        CSMemFile copy(file.bytes());
        CSRecordStream stream(copy, 1360);
        TreeRecords tree;
        RecordHeader header;
        // Ends at the record with tag 0 or at the first header that cannot be read; the second way
        // out shows in ended staying false.
        while (!tree.ended && succeeded(stream.readRecordHeader(header))) {
            EXPECT_EQ(header.version, 1360);
            if (header.tag == 400) {
                // The mask is read at its full width, while depth and count go through the compact
                // forms. Reading must follow the order of writing, as the fields carry no marks of
                // their own.
                EXPECT_OK(stream.read(asCompact(tree.depth), tree.mask, asCompactLong(tree.topCount)));
            } else if (header.tag == 402) {
                std::uint16_t level = 0;
                EXPECT_OK(stream.readCompactWord(level));
                tree.levels.push_back(level);
            } else if (header.tag == 401) {
                std::uint16_t depth = 0;
                std::wstring name;
                EXPECT_OK(stream.readCompactWord(depth));
                EXPECT_OK(stream.readString(name));
                // The depth comes first in the record and the name stands between it and the path,
                // so the vector gets its size before the entries are read.
                std::vector<std::int32_t> path(depth);
                for (std::int32_t& entry : path)
                    EXPECT_OK(stream.readCompactLong(entry));
                tree.names.push_back(name);
                tree.paths.push_back(path);
            }
            tree.ended = header.tag == 0;
            EXPECT_OK(stream.closeRecord());
        }
        return tree;
    }
};

// With ten groups and a limit of 3, entry 7 gives its neighbours on both sides, c6 to c8. Entry 9
// is the last, so the window is c8 and c9: it is cut at the edge, not moved back to hold three.
// With two groups, limits of 3 and 10 both give the whole level.
TEST_F(GroupTreeRecordsTest, AWindowOfGroupsAroundAPathRespectsTheLevelsLimit)
{
    struct Case
    {
        std::size_t groups;
        std::uint16_t limit;
        std::int32_t entry;
        std::vector<std::wstring> names;
    };
    const Case cases[] = {
        {10, 3, 7, {L"c6", L"c7", L"c8"}},
        {10, 3, 9, {L"c8", L"c9"}},
        {2, 3, 1, {L"c0", L"c1"}},
        {2, 10, 1, {L"c0", L"c1"}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(testing::Message() << each.groups << " groups, limit " << each.limit << ", entry " << each.entry);
        // The fixture's layout outlasts a pass of the loop. Without this reset, totalCustomers()
        // would add another group level on top of the last case's.
        layout = {};
        groups.clear();
        totalCustomers(each.groups);
        // The limit under test stands at index 1, the level of the customer groups, behind an
        // entry for level 0.
        const std::uint16_t limits[] = {0, each.limit};
        const GroupPath start(std::vector<std::int32_t>{each.entry});
        const TreeRecords tree = written({.start = &start, .limits = limits});
        EXPECT_EQ(tree.names, each.names);
        EXPECT_TRUE(tree.ended);
    }
}

TEST_F(GroupTreeRecordsTest, TheWholeTreeWithItsMaskAndTheDataSourcesPlace)
{
    totalCustomers(3);
    // The base path shifts the written paths: the groups with indexes 0, 1 and 2 come out as {5},
    // {6} and {7}, while their names and count stay as they are.
    GroupTreeSettings settings{.basePath = GroupPath(std::vector<std::int32_t>{5})};
    const TreeRecords tree = written({}, settings);
    EXPECT_EQ(tree.depth, 1);
    // Two bits for a report with one group level; the report without groups below has the lowest
    // bit alone.
    EXPECT_EQ(tree.mask, 0b11u);
    EXPECT_EQ(tree.topCount, 3);
    EXPECT_EQ(tree.levels, std::vector<std::uint16_t>{1});
    EXPECT_EQ(tree.names, (std::vector<std::wstring>{L"c0", L"c1", L"c2"}));
    EXPECT_EQ(tree.paths, (std::vector<std::vector<std::int32_t>>{{5}, {6}, {7}}));

    // Switching the tree off still leaves a readable stream: the tree record with a count of 0 and
    // the end record are written, and the level and group records drop out.
    const TreeRecords off = written({}, {.switchedOff = true});
    EXPECT_EQ(off.topCount, 0);
    EXPECT_TRUE(off.levels.empty() && off.names.empty() && off.ended);
}

// The tree record is present even here, as depth is 0 and not the -1 it starts with.
TEST_F(GroupTreeRecordsTest, AReportWithoutGroupsWritesOnlyItsHeaderAndEnd)
{
    summary(0, {.field = &amount});
    totalled = total(sales(4), false, source);
    const TreeRecords tree = written();
    EXPECT_EQ(tree.depth, 0);
    EXPECT_EQ(tree.mask, 1u);
    EXPECT_EQ(tree.topCount, 0);
    EXPECT_TRUE(tree.levels.empty());
    EXPECT_TRUE(tree.ended);
}

} // namespace
} // namespace zentyr::test
