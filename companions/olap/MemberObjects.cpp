// Members, levels, hierarchies, selections and member lists of a viewpoint's dimensions.
#include "companions/olap/ComAnswers.h"
#include "companions/olap/EngineError.h"
#include "companions/olap/ViewpointObjects.h"
#include "framework/Bstr.h"

#include <algorithm>

namespace zentyr::olap {
namespace {

class Member;
class Level;

} // namespace
} // namespace zentyr::olap

namespace zentyr::olap {
namespace {

// A level known only by its dimension and number. Its name and members are read from the
// viewpoint's core at each call, and a viewpoint without a core gives E_UNEXPECTED. Numbers start
// at 1: both places that create a Level pass at least that.
class Level final : public ComObject<IOlapLevel>
{
public:
    Level(Viewpoint& viewpoint, std::size_t dimension, std::size_t number)
        : m_viewpoint(&viewpoint), m_dimension(dimension), m_number(number)
    {}

    HRESULT STDMETHODCALLTYPE descriptor(IOlapDescriptor** descriptor) override
    {
        return comBoundary([&]() -> HRESULT {
            ViewpointCore* core = m_viewpoint->core();
            if (!core)
                return E_UNEXPECTED;
            const std::wstring name = core->members.levelName(m_dimension, m_number);
            // The level's unique name joins the dimension's unique name and the bracketed level
            // name: [Time] and Year give [Time].[Year].
            return handOut(makeDescriptor(m_viewpoint->sharedCore(), name,
                                          core->members.dimensionUniqueName(m_dimension) + L".[" + name + L"]"),
                           descriptor);
        });
    }

    HRESULT STDMETHODCALLTYPE member(long position, IOlapMember** member) override
    {
        return comBoundary([&]() -> HRESULT {
            ViewpointCore* core = m_viewpoint->core();
            if (!core)
                return E_UNEXPECTED;
            std::vector<CubeMember> members;
            if (HRESULT result = core->members.levelMembers(m_dimension, m_number, members); FAILED(result))
                return result;
            // Positions start at 1, so position 1 reads element 0. The test for less than 1 is
            // needed: 0 would pass the comparison with the size, and the subtraction would then
            // wrap to a huge index.
            if (position < 1 || static_cast<std::size_t>(position) > members.size())
                return failWith(DISP_E_BADINDEX, L"The level has no member at that position.");
            return handOut(makeMember(*m_viewpoint, members[static_cast<std::size_t>(position - 1)]), member);
        });
    }

    HRESULT STDMETHODCALLTYPE number(unsigned short* number) override
    {
        if (!number)
            return E_POINTER;
        *number = static_cast<unsigned short>(m_number);
        return S_OK;
    }

private:
    ComPtr<Viewpoint> m_viewpoint;
    std::size_t m_dimension;
    std::size_t m_number;
};

// A member handed to clients, holding its own copy of the cube member. EngineSelf lets memberOf
// recognise the object when a client passes it back, so its data can be read without going through
// the COM methods.
class Member final : public WithoutTypeInformation<ComObject<IOlapMember, EngineSelf<Member>>>
{
public:
    Member(Viewpoint& viewpoint, CubeMember member) : m_viewpoint(&viewpoint), m_member(std::move(member)) {}

    const CubeMember& member() const { return m_member; }

    HRESULT STDMETHODCALLTYPE parent(IOlapMember** parent) override
    {
        return comBoundary([&]() -> HRESULT {
            if (!parent)
                return E_POINTER;
            *parent = nullptr;
            // Members of the first level, and those of depth 0, have no parent. That is answered
            // with S_FALSE and a null pointer, not with an error.
            if (m_member.depth() <= 1)
                return S_FALSE;
            ViewpointCore* core = m_viewpoint->core();
            if (!core)
                return E_UNEXPECTED;
            // A unique name ends with an @ and the member's own part, so cutting at the last @
            // leaves the parent: [Time]@2020@Q1 gives [Time]@2020.
            const std::wstring name = m_member.uniqueName.substr(0, m_member.uniqueName.rfind(L'@'));
            CubeMember found;
            // A success code other than S_OK means that nothing was found. It becomes E_FAIL here,
            // since a returned S_FALSE would tell the client that the member has no parent.
            if (HRESULT result = core->members.find(name, found); result != S_OK)
                return FAILED(result) ? result : failWith(E_FAIL, L"The parent of a member is gone.");
            return handOut(makeMember(*m_viewpoint, found), parent);
        });
    }

    HRESULT STDMETHODCALLTYPE level(IOlapLevel** level) override
    {
        return comBoundary([&] {
            // Depth doubles as level number, so a member of depth 3 is on level 3. Depth 0 is
            // raised to 1 because no Level has the number 0.
            return handOut(
                makeComObject<Level>(*m_viewpoint, m_member.dimension, std::max<std::size_t>(m_member.depth(), 1)),
                level);
        });
    }

    HRESULT STDMETHODCALLTYPE uniqueName(BSTR* text) override { return returnBstr(m_member.uniqueName, text); }
    HRESULT STDMETHODCALLTYPE name(BSTR* text) override { return returnBstr(m_member.name, text); }
    HRESULT STDMETHODCALLTYPE caption(BSTR* text) override { return returnBstr(m_member.name, text); }

private:
    ComPtr<Viewpoint> m_viewpoint;
    CubeMember m_member;
};

// The levels of one dimension. The count is fixed when the collection is made; the Level objects
// are created on request.
class Levels final : public ComObject<IOlapLevels>
{
public:
    Levels(Viewpoint& viewpoint, std::size_t dimension, std::size_t count)
        : m_viewpoint(&viewpoint), m_dimension(dimension), m_count(count)
    {}

    HRESULT STDMETHODCALLTYPE count(long* count) override
    {
        if (!count)
            return E_POINTER;
        *count = static_cast<long>(m_count);
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE item(VARIANT index, IOlapLevel** level) override
    {
        return comBoundary([&]() -> HRESULT {
            const std::optional<std::size_t> number = numberIndex(index, m_count);
            if (!number)
                return DISP_E_BADINDEX;
            // numberIndex gives a position from 0, while levels are numbered from 1. Index 2 of 3
            // thus becomes position 1 and then level 2 again.
            return handOut(makeComObject<Level>(*m_viewpoint, m_dimension, *number + 1), level);
        });
    }

private:
    ComPtr<Viewpoint> m_viewpoint;
    std::size_t m_dimension;
    std::size_t m_count;
};

// One dimension seen as a hierarchy. It stores only the dimension's index and asks the core for
// everything else.
class Hierarchy final : public ComObject<IOlapHierarchy>
{
public:
    Hierarchy(Viewpoint& viewpoint, std::size_t dimension) : m_viewpoint(&viewpoint), m_dimension(dimension) {}

    HRESULT STDMETHODCALLTYPE name(BSTR* text) override
    {
        ViewpointCore* core = m_viewpoint->core();
        return core ? returnBstr(core->members.dimensionName(m_dimension), text) : E_UNEXPECTED;
    }

    HRESULT STDMETHODCALLTYPE member(BSTR uniqueName, IOlapMember** member) override
    {
        return comBoundary([&]() -> HRESULT {
            if (!member)
                return E_POINTER;
            *member = nullptr;
            ViewpointCore* core = m_viewpoint->core();
            if (!core)
                return E_UNEXPECTED;
            CubeMember found;
            HRESULT result = core->members.find(bstrView(uniqueName), found);
            // The search isn't limited to this dimension, so a member of another one is treated
            // like a missing one: S_FALSE and a null pointer. Real failures keep their own code.
            if (result != S_OK || found.dimension != m_dimension)
                return FAILED(result) ? result : S_FALSE;
            *member = makeMember(*m_viewpoint, found).detach();
            return S_OK;
        });
    }

    HRESULT STDMETHODCALLTYPE levels(IOlapLevels** levels) override
    {
        return comBoundary([&]() -> HRESULT {
            ViewpointCore* core = m_viewpoint->core();
            if (!core)
                return E_UNEXPECTED;
            return handOut(makeComObject<Levels>(*m_viewpoint, m_dimension, core->members.levelCount(m_dimension)),
                           levels);
        });
    }

private:
    ComPtr<Viewpoint> m_viewpoint;
    std::size_t m_dimension;
};

/// A cursor over a list of members taken when it was asked for, in pages of `pageSize`.
class MemberPage final : public ComObject<IOlapMemberPage>
{
public:
    // The page covers the positions from begin up to but not including end of the shared list, and
    // the cursor starts at begin. Equal bounds make an empty page that is at its end at once.
    MemberPage(Viewpoint& viewpoint, std::shared_ptr<const std::vector<CubeMember>> members, std::size_t begin,
               std::size_t end)
        : m_viewpoint(&viewpoint), m_members(std::move(members)), m_begin(begin), m_at(begin), m_end(end)
    {}

    HRESULT STDMETHODCALLTYPE atEnd(VARIANT_BOOL* end) override
    {
        if (!end)
            return E_POINTER;
        *end = m_at >= m_end ? VARIANT_TRUE : VARIANT_FALSE;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE next() override
    {
        // Stepping past the end does nothing and still succeeds, so a loop has to stop by asking
        // atEnd, not by waiting for an error.
        if (m_at < m_end)
            ++m_at;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE levelNumber(unsigned short* number) override
    {
        if (!number)
            return E_POINTER;
        // The position must be tested before the list is read: on the last page the end equals the
        // size of the list, so reading there would go out of bounds.
        if (m_at >= m_end)
            return failWith(endReached, L"The list of members is at its end.");
        *number = static_cast<unsigned short>((*m_members)[m_at].depth());
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE uniqueName(BSTR* text) override
    {
        if (m_at >= m_end)
            return failWith(endReached, L"The list of members is at its end.");
        return returnBstr((*m_members)[m_at].uniqueName, text);
    }
    HRESULT STDMETHODCALLTYPE member(IOlapMember** member) override
    {
        return comBoundary([&]() -> HRESULT {
            if (m_at >= m_end)
                return failWith(endReached, L"The list of members is at its end.");
            return handOut(makeMember(*m_viewpoint, (*m_members)[m_at]), member);
        });
    }
    HRESULT STDMETHODCALLTYPE count(long* count) override
    {
        if (!count)
            return E_POINTER;
        *count = static_cast<long>(m_end - m_begin);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE isLastPage(VARIANT_BOOL* last) override
    {
        if (!last)
            return E_POINTER;
        *last = m_end >= m_members->size() ? VARIANT_TRUE : VARIANT_FALSE;
        return S_OK;
    }

private:
    ComPtr<Viewpoint> m_viewpoint;
    std::shared_ptr<const std::vector<CubeMember>> m_members;
    std::size_t m_begin;
    std::size_t m_at;
    std::size_t m_end;
};

// The largest number of members that nextPage puts on one page. Cursors ignore it and cover the
// whole list.
constexpr std::size_t memberPageSize = 1000;

// A list of members fixed when it was made. Pages and cursors share the constant vector, so they
// stay valid after the list is released and don't see later changes to the selection.
class MemberList final : public ComObject<IOlapMemberList>
{
public:
    MemberList(Viewpoint& viewpoint, std::vector<CubeMember> members)
        : m_viewpoint(&viewpoint), m_members(std::make_shared<const std::vector<CubeMember>>(std::move(members)))
    {}

    HRESULT STDMETHODCALLTYPE cursor(IOlapMemberCursor** cursor) override
    {
        return comBoundary([&] {
            // A cursor is one page over the whole list, handed out through the cursor interface.
            // It leaves m_nextPage alone, so cursors and paging don't disturb each other.
            return handOut(ComPtr<IOlapMemberCursor>(
                               makeComObject<MemberPage>(*m_viewpoint, m_members, 0, m_members->size()).get()),
                           cursor);
        });
    }

    HRESULT STDMETHODCALLTYPE nextPage(IOlapMemberPage** page) override
    {
        return comBoundary([&] {
            // With 2500 members, successive calls cover 0 to 1000, 1000 to 2000 and 2000 to 2500.
            // Each later call gives an empty page from 2500 to 2500, which also reports itself as
            // the last.
            const std::size_t begin = std::min(m_nextPage, m_members->size());
            const std::size_t end = std::min(begin + memberPageSize, m_members->size());
            m_nextPage = end;
            return handOut(makeComObject<MemberPage>(*m_viewpoint, m_members, begin, end), page);
        });
    }

private:
    ComPtr<Viewpoint> m_viewpoint;
    std::shared_ptr<const std::vector<CubeMember>> m_members;
    std::size_t m_nextPage = 0;
};

// The selected members of one dimension, in one of two modes. The normal one reads and edits the
// state kept in the viewpoint's core, so all such objects for a dimension share it. The working
// one has a private state that the viewpoint doesn't see. Edits go through change, and reads pick
// their state through state.
class Selection final : public ComObject<IOlapSelection>
{
public:
    Selection(Viewpoint& viewpoint, std::size_t dimension, bool working)
        : m_viewpoint(&viewpoint), m_dimension(dimension), m_working(working)
    {}

    HRESULT STDMETHODCALLTYPE hierarchy(IOlapHierarchy** hierarchy) override
    {
        return comBoundary([&] { return handOut(makeHierarchy(*m_viewpoint, m_dimension), hierarchy); });
    }

    HRESULT STDMETHODCALLTYPE memberList(IOlapMemberList** list) override
    {
        return comBoundary([&]() -> HRESULT {
            ViewpointCore* core = m_viewpoint->core();
            if (!core)
                return E_UNEXPECTED;
            std::vector<CubeMember> members;
            // The selection is worked out into members now, so the returned list is a snapshot
            // that later edits leave as it is.
            if (HRESULT result = core->state.memberList(m_dimension, state(*core), members); FAILED(result))
                return result;
            return handOut(makeComObject<MemberList>(*m_viewpoint, std::move(members)), list);
        });
    }

    HRESULT STDMETHODCALLTYPE membersLike(IOlapMember* member, IOlapMemberList** list) override
    {
        return comBoundary([&]() -> HRESULT {
            ViewpointCore* core = m_viewpoint->core();
            const std::optional<CubeMember> like = memberOf(member);
            if (!core)
                return E_UNEXPECTED;
            if (!like)
                return failWith(E_INVALIDARG, L"A member of the engine is needed.");
            std::vector<CubeMember> members;
            if (HRESULT result = core->state.memberList(m_dimension, state(*core), members); FAILED(result))
                return result;
            // Keeps the shown members that lie at the same depth as the given one: a member of
            // depth 2 leaves only the members of depth 2.
            std::erase_if(members, [&](const CubeMember& each) { return each.depth() != like->depth(); });
            return handOut(makeComObject<MemberList>(*m_viewpoint, std::move(members)), list);
        });
    }

    HRESULT STDMETHODCALLTYPE expand(VARIANT member, long depth, long expansion) override
    {
        return change(
            [&](SelectionState& selection, const CubeMember* found) -> HRESULT {
                if (!found)
                    return failWith(E_INVALIDARG, L"The dimension has no such member.");
                // Collapsing removes the member's entry, which does no harm if there is none. Any
                // other expansion value stores the depth, replacing an earlier one for the same
                // member.
                if (expansion == static_cast<long>(OlapExpansion::collapse))
                    selection.expanded.erase(found->uniqueName);
                else
                    selection.expanded[found->uniqueName] = depth;
                return S_OK;
            },
            &member);
    }

    HRESULT STDMETHODCALLTYPE workingSelection(IOlapSelection** working) override
    {
        // Each call makes a new working selection, which starts empty and takes over nothing from
        // this one.
        return comBoundary([&] { return handOut(makeSelection(*m_viewpoint, m_dimension, true), working); });
    }

    HRESULT STDMETHODCALLTYPE add(VARIANT member, VARIANT* answer) override
    {
        return change(
            [&](SelectionState& selection, const CubeMember* found) -> HRESULT {
                if (answer)
                    VariantInit(answer);
                if (!found) {
                    // The answer says why nothing was added; the call itself succeeds, as the caller asks the answer.
                    return answer ? Variant(L"The dimension has no such member.").copyTo(answer) : S_OK;
                }
                // The selection must be an explicit list before a member is added. Otherwise a
                // default or level selection would lose the members it shows now, or the added
                // name would have no effect.
                makeExplicit(selection);
                // A member that is already listed is not added again, and the call still succeeds,
                // so repeated calls leave a single entry in its old place.
                if (std::ranges::find(selection.members, found->uniqueName) == selection.members.end())
                    selection.members.push_back(found->uniqueName);
                return S_OK;
            },
            &member);
    }

    // Selects the whole level on which the given member lies; a member of depth 2 selects level 2.
    // Only member objects of the engine are accepted, not names, so the lookup is done here and
    // change gets no member.
    HRESULT STDMETHODCALLTYPE selectLevel(VARIANT member) override
    {
        return change([&](SelectionState& selection, const CubeMember*) -> HRESULT {
            const std::optional<CubeMember> found = memberOf(variantObject(member));
            // Depth 0 is refused because level 0 in a selection stands for an explicit list of
            // members.
            if (!found || found->dimension != m_dimension || found->depth() == 0)
                return failWith(E_INVALIDARG, L"A member of the dimension is needed.");
            // Replaces the whole state, so listed members and expansions are dropped too.
            selection = SelectionState{false, found->depth(), {}, {}};
            return S_OK;
        });
    }

    HRESULT STDMETHODCALLTYPE selectDefault() override
    {
        return change([](SelectionState& selection, const CubeMember*) {
            selection = SelectionState{};
            return S_OK;
        });
    }

    HRESULT STDMETHODCALLTYPE clear() override
    {
        return change([](SelectionState& selection, const CubeMember*) {
            // This is an explicit selection of nothing, not the default one. A member added next
            // stands alone, whereas adding to a default selection first writes out the members it
            // shows.
            selection = SelectionState{false, 0, {}, {}};
            return S_OK;
        });
    }

    // Moves a listed member directly behind another. With A, B, C, placing A after C first leaves
    // B, C and then gives B, C, A.
    HRESULT STDMETHODCALLTYPE placeAfter(VARIANT member, VARIANT after) override
    {
        return change(
            [&](SelectionState& selection, const CubeMember* found) -> HRESULT {
                const std::optional<std::wstring> afterName = variantToString(after);
                makeExplicit(selection);
                auto& names = selection.members;
                const auto moved = found ? std::ranges::find(names, found->uniqueName) : names.end();
                if (moved == names.end() || !afterName)
                    return failWith(E_INVALIDARG, L"The selection does not hold that member.");
                // The name is copied because erasing destroys the element that the iterator points
                // to.
                const std::wstring name = *moved;
                names.erase(moved);
                // The target is searched only after the erase, which invalidates iterators behind
                // the removed element and shifts their positions.
                const auto target = std::ranges::find(names, *afterName);
                if (target == names.end()) {
                    // The member was already taken out, so it is put back at the end; without this
                    // line the failed call would drop it from the selection.
                    names.push_back(name);
                    return failWith(E_INVALIDARG, L"The selection does not hold the member to place it after.");
                }
                names.insert(target + 1, name);
                return S_OK;
            },
            &member);
    }

private:
    SelectionState& state(ViewpointCore& core)
    {
        return m_working ? m_workingState : core.state.selection(m_dimension);
    }

    /// Turns a default or level selection into the members that it shows at its top.
    void makeExplicit(SelectionState& selection)
    {
        if (selection.isDefault || selection.level > 0) {
            std::vector<CubeMember> shown;
            ViewpointCore* core = m_viewpoint->core();
            SelectionState top = selection;
            // Expansions are cleared in a copy, so that only the top members are listed and not
            // their expanded descendants. The selection keeps its own expansions, which still
            // apply to the listed members.
            top.expanded.clear();
            if (core && SUCCEEDED(core->state.memberList(m_dimension, top, shown))) {
                selection.members.clear();
                for (const CubeMember& member : shown)
                    selection.members.push_back(member.uniqueName);
            }
            // From here on the list of names alone decides what is selected; a level above 0 or
            // the default flag would send the next call through this conversion again.
            selection.isDefault = false;
            selection.level = 0;
        }
    }

    // The common path of all edits. It resolves the optional member, then runs apply on the
    // private state or on the viewpoint's. Apply gets a null pointer if no member was asked for or
    // none was found, and decides itself whether that is an error.
    template <class Change>
    HRESULT change(Change&& apply, const VARIANT* member = nullptr)
    {
        return comBoundary([&]() -> HRESULT {
            ViewpointCore* core = m_viewpoint->core();
            if (!core)
                return E_UNEXPECTED;
            std::optional<CubeMember> found;
            if (member) {
                CubeMember looked;
                const std::optional<std::wstring> name = variantToString(*member);
                // A member object of the engine is taken as it is; anything else must give a
                // unique name to search for. A name that isn't found leaves found empty, while a
                // failed search ends the edit.
                if (const std::optional<CubeMember> given = memberOf(variantObject(*member)))
                    found = given;
                else if (!name)
                    return failWith(E_INVALIDARG, L"A member is named by its unique name.");
                else if (HRESULT result = core->members.find(*name, looked); FAILED(result))
                    return result;
                else if (result == S_OK)
                    found = looked;
                // A member of another dimension counts as not found, so its name can't enter this
                // dimension's selection.
                if (found && found->dimension != m_dimension)
                    found.reset();
            }
            // A working selection is private, so it is edited directly, without a state change in
            // the viewpoint.
            if (m_working)
                return apply(m_workingState, found ? &*found : nullptr);
            return m_viewpoint->changeState(L"Select members", [&](ViewpointCore& changed) {
                // The selection is fetched from the core that changeState passes in, not from the
                // one read above, so the edit lands in the state being changed.
                HRESULT result = apply(changed.state.selection(m_dimension), found ? &*found : nullptr);
                // Called even if apply failed, since apply may have altered the selection before
                // it gave up, as placeAfter does when it first makes the selection explicit.
                changed.state.changed();
                return result;
            });
        });
    }

    ComPtr<Viewpoint> m_viewpoint;
    std::size_t m_dimension;
    bool m_working;
    // Starts as an explicit empty list, the same state that clear sets. It is used only when
    // m_working is set.
    SelectionState m_workingState{false, 0, {}, {}};
};

} // namespace

ComPtr<IOlapMember> makeMember(Viewpoint& viewpoint, const CubeMember& member)
{
    return makeComObject<Member>(viewpoint, member);
}

ComPtr<IOlapSelection> makeSelection(Viewpoint& viewpoint, std::size_t dimension, bool working)
{
    return makeComObject<Selection>(viewpoint, dimension, working);
}

ComPtr<IOlapHierarchy> makeHierarchy(Viewpoint& viewpoint, std::size_t dimension)
{
    return makeComObject<Hierarchy>(viewpoint, dimension);
}

// Reads a member back from an object that a client passed in. A null pointer, an object of another
// module or an engine object of another class gives an empty result, so callers need no check of
// their own beforehand.
std::optional<CubeMember> memberOf(IUnknown* member)
{
    if (const Member* own = engineObject<Member>(member))
        return own->member();
    return std::nullopt;
}

// Turns a client's index, which counts from 1, into a position from 0: with a count of 3, 1 to 3
// become 0 to 2. Anything else, including a value that is no number, gives an empty result.
std::optional<std::size_t> numberIndex(const VARIANT& index, std::size_t count)
{
    const std::optional<std::int32_t> number = variantToInt(index);
    if (!number || *number < 1 || static_cast<std::size_t>(*number) > count) {
        // The code that failWith returns is dropped because this function answers with an
        // optional. Its purpose here is the error text, and the callers return the same code
        // themselves.
        failWith(DISP_E_BADINDEX, L"The collection has no such item.");
        return std::nullopt;
    }
    return static_cast<std::size_t>(*number - 1);
}

} // namespace zentyr::olap
