// Member selections and level ranges of OLAP grids: their stored forms, judged by bytes written out by hand, and the
// counts by which the groups and slice conditions share them.
#include "model/olap/OlapHeld.h"
#include "model/olap/RDOlapDimensionHierarchy.h"
#include "model/olap/RDOlapDimensionSelection.h"
#include "model/olap/RDOlapLevelRange.h"
#include "tests/harness/StatusChecks.h"
#include "tests/harness/StreamFixtures.h"

#include <gtest/gtest.h>

namespace zentyr::test {
namespace {

using Selection = RDOlapDimensionSelection;

/// A selection of Time with two members, the first with its children, the second with all below it.
Selection* timeSelection()
{
    // A selection made for a dimension already counts its creator as a holder. Whoever calls this
    // has to release that count once a holder of its own has the selection, or the selection is
    // never deleted.
    Selection* selection = Selection::createForDimension(L"Time");
    selection->setLevels(1, 2);
    selection->setHasMembers(1);
    selection->members().add({L"A", 1});
    selection->members().add({L"B", 2});
    return selection;
}

// After each of the first two tags comes the length of its data. The first is 10 (000A): five
// bytes of name with its closing zero, two for each level and one for the flag. The second is 8: a
// count of two bytes, then three bytes for each of the two members, its name, a zero and its
// value. The closing record has no data.
constexpr std::string_view timeSelectionRecords = "80E1 000A 'Time'00 0001 0002 01"
                                                  "C0E3 00000008 0002 'A'00 01 'B'00 02"
                                                  "00E2";

TEST(MemberSelectionTest, TheRecordsHoldTheNameLevelsFlagAndMembers)
{
    OlapHeld<Selection> held(timeSelection());
    // Gives up the creator's count, so that the holder above is the only one left and deletes the
    // selection when it goes.
    held->release();
    const auto bytes = storedRecords([&](CSRecordStream& stream) { return held->writeRecords(stream); });
    EXPECT_TRUE(hasBytes(bytes, timeSelectionRecords));

    Selection* read = nullptr;
    ASSERT_OK(loadRecords(bytes, [&](CSRecordStream& stream) { return Selection::createFromRecords(stream, read); }));
    OlapHeld<Selection> readHeld(read);
    // No release follows here, unlike after creating one or loading it from an archive: the count
    // was 0 before this holder took it, and a release would delete the selection while it is still
    // held.
    EXPECT_EQ(read->holderCount(), 1u) << "a selection read from records has no holder until its list takes it";
    EXPECT_EQ(read->dimensionName(), L"Time");
    EXPECT_EQ(read->firstLevel(), 1);
    EXPECT_EQ(read->lastLevel(), 2);
    EXPECT_TRUE(read->hasMembers());
    EXPECT_EQ(read->members().entries(), held->members().entries());
}

// The flag is set to 1 while the list stays empty, so the records have to show 01 beside a count
// of 0000. Levels that were not set are stored as FFFF.
TEST(MemberSelectionTest, TheFlagIsStoredApartFromTheCount)
{
    OlapHeld<Selection> held(Selection::createForDimension(L"T"));
    held->release();
    held->setHasMembers(1);
    const auto bytes = storedRecords([&](CSRecordStream& stream) { return held->writeRecords(stream); });
    EXPECT_TRUE(hasBytes(bytes, "80E1 0007 'T'00 FFFF FFFF 01  C0E3 00000002 0000  00E2"));
    // A load from cut records has to fail and also leave the caller's pointer null, so that no
    // half-read selection is handed out.
    expectTruncationsFail(bytes, [](std::span<const std::byte> part) {
        Selection* read = nullptr;
        const Status status =
            loadRecords(part, [&](CSRecordStream& stream) { return Selection::createFromRecords(stream, read); });
        EXPECT_EQ(read, nullptr);
        return status;
    });
}

TEST(MemberSelectionTest, TheSnapshotKeepsEveryValue)
{
    OlapHeld<Selection> held(timeSelection());
    held->release();
    Selection* loaded = nullptr;
    ASSERT_OK(roundTripArchive([&](CSArchive& archive) { return held->storeToArchive(archive); },
                               [&](CSArchive& archive) { return Selection::createFromArchive(archive, loaded); }));
    OlapHeld<Selection> loadedHeld(loaded);
    // A selection loaded from an archive arrives with a count of its own, as a created one does.
    // Once it is released, only the holder's count is left.
    loaded->release();
    EXPECT_EQ(loaded->holderCount(), 1u);
    EXPECT_EQ(loaded->dimensionName(), L"Time");
    EXPECT_EQ(loaded->firstLevel(), 1);
    EXPECT_EQ(loaded->lastLevel(), 2);
    EXPECT_EQ(loaded->hasMembersValue(), 1u);
    EXPECT_EQ(loaded->members().entries(), held->members().entries());
}

/// An archived text as older files have it: a word 0 (present), then the text.
void storeText(CSArchive& archive, std::wstring_view text)
{
    EXPECT_OK(archive.write(asWord(0)));
    EXPECT_OK(archive.writeString(text));
}

void storeEntries(CSArchive& archive, std::initializer_list<std::wstring_view> names)
{
    EXPECT_OK(archive.write(static_cast<std::uint16_t>(names.size())));
    // The values run up from -1 and start again with each list, so two names get -1 and 0. The
    // negative one shows how the sign is treated when 16 bits are widened.
    std::int16_t value = -1;
    for (const std::wstring_view name : names) {
        storeText(archive, name);
        EXPECT_OK(archive.write(value++));
    }
}

// Writes the oldest form by hand: the version, the name, three 16-bit numbers for the levels and
// the flag, a 32-bit count of hierarchies, then each hierarchy as an object with a version, a name
// and a member list of its own.
TEST(MemberSelectionTest, AnOldSelectionJoinsTheListsOfItsHierarchiesInOrder)
{
    const auto bytes = storedArchive([](CSArchive& archive) {
        EXPECT_OK(archive.write(std::uint16_t{0x0500}));
        storeText(archive, L"Time");
        EXPECT_OK(archive.write(std::int16_t{2}, std::int16_t{3}, std::int16_t{-1}));
        EXPECT_OK(archive.write(std::int32_t{3}));
        const std::initializer_list<std::wstring_view> lists[] = {{L"a", L"b"}, {}, {L"c", L"d", L"e"}};
        bool first = true;
        for (const auto& names : lists) {
            // The class is described before the first object only; the later ones refer back to
            // it. Both ways have to be read, so the test needs more than one hierarchy.
            if (first)
                EXPECT_OK(archive.write(std::uint16_t{0xFFFF},
                                        [&] { return archive.writeClass(RDOlapDimensionHierarchy::classRecord); }));
            else
                EXPECT_OK(archive.write(std::uint16_t{0x8001})); // the class stored first
            first = false;
            EXPECT_OK(archive.write(std::uint16_t{0x0500}));
            storeText(archive, L"a hierarchy's name");
            storeEntries(archive, names);
        }
        return Status::ok;
    });
    Selection selection;
    ASSERT_OK(loadArchive(bytes, [&](CSArchive& archive) { return selection.serialize(archive); }));
    EXPECT_EQ(selection.dimensionName(), L"Time");
    EXPECT_EQ(selection.firstLevel(), 2);
    EXPECT_EQ(selection.lastLevel(), 3);
    EXPECT_EQ(selection.hasMembersValue(), 0xFFFFFFFFu) << "widened with its sign";
    // The three lists hold two, no and three members and are joined in that order, the empty one
    // adding nothing. The values start again at "c" because each list was written from -1. The
    // hierarchies' own names are not kept among the members.
    const std::vector<OlapMemberEntry> joined{{L"a", 0xFFFFFFFF}, {L"b", 0}, {L"c", 0xFFFFFFFF}, {L"d", 0}, {L"e", 1}};
    EXPECT_EQ(selection.members().entries(), joined);
}

// In this form the list follows the three numbers directly, with its own version word but no count
// of hierarchies and no class. The two calls differ in the first word alone, so the refusal can
// only come from the version.
TEST(MemberSelectionTest, TheLaterOldFormHoldsOneListAndOtherVersionsAreRefused)
{
    const auto form = [](std::uint16_t version) {
        return storedArchive([version](CSArchive& archive) {
            EXPECT_OK(archive.write(version));
            storeText(archive, L"Customer");
            EXPECT_OK(archive.write(std::int16_t{-1}, std::int16_t{-1}, std::int16_t{1}));
            EXPECT_OK(archive.write(std::uint16_t{0x0500}));
            storeEntries(archive, {L"North"});
            return Status::ok;
        });
    };
    Selection selection;
    ASSERT_OK(loadArchive(form(0x0501), [&](CSArchive& archive) { return selection.serialize(archive); }));
    EXPECT_EQ(selection.members().entries(), (std::vector<OlapMemberEntry>{{L"North", 0xFFFFFFFF}}));

    Selection refused;
    EXPECT_EQ(loadArchive(form(0x0502), [&](CSArchive& archive) { return refused.serialize(archive); }),
              StreamError::badVersion);
    // Storing in this way is refused before anything is written, which the size of 0 shows. The
    // lambda still returns ok, so that the refusal is judged by its status and not by a failed
    // archive.
    EXPECT_EQ(storedArchive([&](CSArchive& archive) {
                  EXPECT_EQ(refused.serialize(archive), Status::notSupported);
                  return Status::ok;
              }).size(),
              0u);
}

// Follows the count: 1 on creation, 3 with the two holders, 2 after the creator's release and 1
// once the row lets go. The column is then the last holder and deletes the selection at the end of
// the block.
TEST(MemberSelectionTest, TheLastHolderDeletesAndCopyingKeepsTheTargetsName)
{
    Selection* selection = timeSelection();
    {
        OlapHeld<Selection> row(selection);
        OlapHeld<Selection> column(selection);
        selection->release();
        EXPECT_EQ(selection->holderCount(), 2u);
        // Taking the selection it already has must not end in a lower count, nor may the selection
        // be deleted on the way.
        row.reset(selection);
        EXPECT_EQ(selection->holderCount(), 2u) << "holding the same selection again changes no count";
        row.reset();
        EXPECT_EQ(selection->holderCount(), 1u);

        OlapHeld<Selection> copy(Selection::createForDimension(L"Customer"));
        copy->release();
        // Takes over the members and levels but not the dimension's name, so a copy made for
        // Customer stays one for Customer.
        copy->copyFrom(*selection);
        EXPECT_EQ(copy->dimensionName(), L"Customer");
        EXPECT_EQ(copy->members().entries(), selection->members().entries());
        EXPECT_EQ(copy->firstLevel(), 1);
    }
    // The guard pages of the harness catch a selection that outlived its last holder or went twice.
}

// The first record holds both levels as 32-bit numbers, high byte first, which makes its length 8;
// the second one only closes the range. Reading into a range built without levels shows that both
// come from the records.
TEST(MemberSelectionTest, ALevelRangeHasTwoRecords)
{
    RDOlapLevelRange range(1, 3);
    const auto bytes = storedRecords([&](CSRecordStream& stream) { return range.writeRecords(stream); });
    EXPECT_TRUE(hasBytes(bytes, "8163 0008 00000001 00000003  0164"));
    RDOlapLevelRange read;
    ASSERT_OK(loadRecords(bytes, [&](CSRecordStream& stream) { return read.readRecords(stream); }));
    EXPECT_EQ(read.lowestLevel(), 1);
    EXPECT_EQ(read.highestLevel(), 3);
}

} // namespace
} // namespace zentyr::test
