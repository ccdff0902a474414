/*
 * Turns values held by a report into the selected members of a cube dimension. The selection is
 * cleared first, then the flags pick one of two ways: without flags, each value is added by its
 * unique name and the members are put in the order of the values; with flags, pairs of values are
 * walked as ranges over names copied from a working selection. Both ways look up a member's level
 * first and pass over members outside the level span without an error. Apart from that lookup, a
 * failing engine call ends the work at once.
 */
#include "model/olap/OlapMemberChoice.h"

#include "formula/RangeBounds.h"
#include "framework/Bstr.h"
#include "framework/ComPtr.h"
#include "framework/Variant.h"
#include "olap/OlapMessages.h"
#include "support/errors/ErrorChain.h"

namespace zentyr {
namespace {

Status metaDataFailure()
{
    return reportError(OlapError::readingMetaDataFailed);
}

bool has(std::uint8_t flags, RangeBounds bound)
{
    return (flags & static_cast<std::uint8_t>(bound)) != 0;
}

Status addByName(IOlapSelection& selection, const std::wstring& member)
{
    Variant answer;
    return SUCCEEDED(selection.add(Variant(member), answer.put())) ? Status::ok : metaDataFailure();
}

Status selectDiscreteMembers(IOlapDimension& dimension, IOlapSelection& selection, OlapLevelSpan levels,
                             const std::vector<std::wstring>& values)
{
    // Points into `values`, which does not change during the call. Skipped values are left out, so
    // the ordering below names no member that was not added.
    std::vector<const std::wstring*> added;
    for (const std::wstring& value : values) {
        if (!levels.holds(getMemberLevel(dimension, value)))
            continue;
        RETURN_IF_ERROR(addByName(selection, value));
        added.push_back(&value);
    }
    // The members keep the order of the values: each after the one before it.
    for (std::size_t j = 1; j < added.size(); ++j)
        if (FAILED(selection.placeAfter(Variant(*added[j]), Variant(*added[j - 1]))))
            return metaDataFailure();
    return Status::ok;
}

/// The unique names of the working selection's members, in its order.
Status workingMembers(IOlapSelection& working, std::vector<std::wstring>& members)
{
    ComPtr<IOlapMemberList> list;
    ComPtr<IOlapMemberCursor> cursor;
    if (FAILED(working.memberList(list.put())) || !list || FAILED(list->cursor(cursor.put())) || !cursor)
        return metaDataFailure();
    for (;;) {
        VARIANT_BOOL end = VARIANT_FALSE;
        if (FAILED(cursor->atEnd(&end)))
            return metaDataFailure();
        if (end)
            return Status::ok;
        Bstr name;
        // The name has to be read before the cursor moves on to the next member.
        if (FAILED(cursor->uniqueName(name.put())) || FAILED(cursor->next()))
            return metaDataFailure();
        members.push_back(name.str());
    }
}

// With the members A, B, C, D and the values {B, D} under includesLower alone, B is added as the
// lower end, C as inside, and D closes the range without being added.
Status selectRangeMembers(IOlapDimension& dimension, IOlapSelection& selection, OlapLevelSpan levels,
                          const std::vector<std::wstring>& values, const std::vector<std::uint8_t>& flags,
                          const std::vector<std::wstring>& defaults)
{
    ComPtr<IOlapSelection> working;
    if (FAILED(selection.workingSelection(working.put())) || !working)
        return metaDataFailure();
    for (const std::wstring& value : defaults)
        RETURN_IF_ERROR(addByName(*working, value));
    // The names are copied out once, so each range is matched from the start of the same list.
    std::vector<std::wstring> members;
    RETURN_IF_ERROR(workingMembers(*working, members));

    for (std::size_t range = 0; range < flags.size(); ++range) {
        const std::uint8_t bounds = flags[range];
        // Range 1 reads values[2] and values[3].
        const std::size_t at = 2 * range;
        const std::wstring lower =
            has(bounds, RangeBounds::noLower) || at >= values.size() ? std::wstring() : values[at];
        const std::wstring upper =
            has(bounds, RangeBounds::noUpper) || at + 1 >= values.size() ? std::wstring() : values[at + 1];
        // Without a lower bound the range is open from the first member; otherwise it opens at the
        // lower value.
        bool inside = has(bounds, RangeBounds::noLower);
        bool done = false;
        for (const std::wstring& member : members) {
            if (inside && done)
                break;
            // This comes before the bounds are compared, so a bound whose own level lies outside
            // the span is not met.
            if (!levels.holds(getMemberLevel(dimension, member)))
                continue;
            if (!inside && member == lower) {
                inside = true;
                if (has(bounds, RangeBounds::includesLower))
                    RETURN_IF_ERROR(addByName(selection, member));
                // When both bounds are the same member, it closes the range as well, and
                // includesLower decides whether it is taken.
                if (member == upper)
                    done = true;
            } else if (!done && member == upper) {
                done = true;
                if (has(bounds, RangeBounds::includesUpper))
                    RETURN_IF_ERROR(addByName(selection, member));
            } else if (inside) {
                RETURN_IF_ERROR(addByName(selection, member));
            }
        }
    }
    return Status::ok;
}

} // namespace

// An engine failure gives -1 just as an unknown member does, and a span that starts at 0 or higher
// turns it away.
std::int32_t getMemberLevel(IOlapDimension& dimension, const std::wstring& member)
{
    ComPtr<IOlapHierarchy> hierarchy;
    ComPtr<IOlapMember> found;
    ComPtr<IOlapLevel> level;
    unsigned short number = 0;
    if (FAILED(dimension.hierarchy(hierarchy.put())) || !hierarchy ||
        hierarchy->member(Bstr(member).get(), found.put()) != S_OK || !found || FAILED(found->level(level.put())) ||
        !level || FAILED(level->number(&number)))
        return -1;
    return number;
}

Status selectMembersByValues(IOlapDimension& dimension, OlapLevelSpan levels, const std::vector<std::wstring>& values,
                             const std::vector<std::uint8_t>& flags, const std::vector<std::wstring>& defaults)
{
    ComPtr<IOlapSelection> selection;
    if (FAILED(dimension.selection(selection.put())) || !selection || FAILED(selection->clear()))
        return metaDataFailure();
    if (!flags.empty())
        return selectRangeMembers(dimension, *selection, levels, values, flags, defaults);
    return selectDiscreteMembers(dimension, *selection, levels, values);
}

} // namespace zentyr
