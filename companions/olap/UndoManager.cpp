/*
 * Keeps an undo and a redo history of units, newest last, and moves between them by running units.
 * A recorded unit goes to the innermost open parent if there is one, otherwise to the history that
 * the manager's present activity calls for. Undoing a unit makes it add its counterpart through
 * the same Add, which is how the redo history fills without separate calls. A parent unit empties
 * itself, reopens itself on the manager and gathers the counterparts of its children. Opens and
 * closes must therefore pair up, and no undo or redo can start while a parent is open.
 */
#include "companions/olap/UndoManager.h"

#include "companions/olap/EngineError.h"
#include "framework/Bstr.h"
#include "interfaces/olap/OlapEngine.h"

#include <algorithm>

namespace zentyr::olap {
namespace {

// An empty history answers E_FAIL with a null description.
HRESULT describeLast(const std::vector<ComPtr<IOleUndoUnit>>& units, BSTR* description)
{
    if (!description)
        return E_POINTER;
    *description = nullptr;
    return units.empty() ? E_FAIL : units.back()->GetDescription(description);
}

} // namespace

HRESULT UndoManager::Open(IOleParentUndoUnit* unit)
{
    if (!unit)
        return E_INVALIDARG;
    if (!m_enabled)
        return S_OK;
    // A further parent is nested in the one already open, so m_open holds one unit at most and
    // deeper ones hang below it.
    if (!m_open.empty())
        return m_open.back()->Open(unit);
    m_open.push_back(ComPtr<IOleParentUndoUnit>(unit));
    return S_OK;
}

HRESULT UndoManager::Close(IOleParentUndoUnit* unit, BOOL commit)
{
    return comBoundary([&]() -> HRESULT {
        if (!m_enabled)
            return S_OK;
        if (m_open.empty())
            return S_FALSE;
        // A parent opened inside the innermost one closes there first.
        if (m_open.back().get() != unit) {
            const HRESULT inner = m_open.back()->Close(unit, commit);
            // S_FALSE from below means nothing was open there. As this level does have an open
            // parent, the caller has named the wrong unit.
            return inner == S_FALSE ? E_INVALIDARG : inner;
        }
        ComPtr<IOleParentUndoUnit> closed = std::move(m_open.back());
        // The parent has to leave m_open before Add runs; otherwise Add would hand the parent to
        // itself as its own child. Without commit it is dropped here with all it gathered.
        m_open.pop_back();
        return commit ? Add(closed.get()) : S_OK;
    });
}

HRESULT UndoManager::Add(IOleUndoUnit* unit)
{
    return comBoundary([&]() -> HRESULT {
        if (!unit)
            return E_INVALIDARG;
        if (!m_enabled)
            return S_OK;
        if (!m_open.empty())
            return m_open.back()->Add(unit);
        // What a unit adds while it is being undone is its redo.
        if (m_doing == Doing::undoing) {
            m_redo.push_back(ComPtr<IOleUndoUnit>(unit));
            return S_OK;
        }
        // A new change makes the old redos meaningless. While redoing they stay: with two redos
        // left, running one must not lose the other.
        if (m_doing == Doing::nothing)
            m_redo.clear();
        // The unit that was newest until now is told that another follows it.
        if (!m_undo.empty())
            m_undo.back()->OnNextAdd();
        m_undo.push_back(ComPtr<IOleUndoUnit>(unit));
        return S_OK;
    });
}

HRESULT UndoManager::GetOpenParentState(DWORD* state)
{
    if (!state)
        return E_POINTER;
    *state = 0;
    return m_open.empty() ? S_FALSE : m_open.back()->GetParentState(state);
}

HRESULT UndoManager::DiscardFrom(IOleUndoUnit* unit)
{
    if (!unit) {
        m_undo.clear();
        m_redo.clear();
        return S_OK;
    }
    // The undo history is searched first, and the redo history if the unit is not there. As the
    // oldest comes first, discarding B from A, B, C leaves C.
    for (std::vector<ComPtr<IOleUndoUnit>>* units : {&m_undo, &m_redo}) {
        const auto found = std::ranges::find(*units, ComPtr<IOleUndoUnit>(unit));
        if (found != units->end()) {
            // The unit and every unit older than it go.
            units->erase(units->begin(), found + 1);
            return S_OK;
        }
    }
    return E_INVALIDARG;
}

HRESULT UndoManager::run(std::vector<ComPtr<IOleUndoUnit>>& from, IOleUndoUnit* last, Doing doing)
{
    return comBoundary([&]() -> HRESULT {
        if (!m_open.empty())
            return E_UNEXPECTED;
        // Looked up before anything runs, so an unknown unit changes nothing instead of undoing
        // the whole history.
        if (last && std::ranges::find(from, ComPtr<IOleUndoUnit>(last)) == from.end())
            return E_INVALIDARG;
        m_doing = doing;
        HRESULT result = S_OK;
        while (!from.empty()) {
            // The unit leaves its history before it runs, since a parent unit puts itself into the
            // other one. The local pointer keeps it alive meanwhile.
            ComPtr<IOleUndoUnit> unit = std::move(from.back());
            from.pop_back();
            result = unit->Do(this);
            // Without a target one unit runs. With A, B, C and target B, C runs and then B, and A
            // stays. An empty history with no target answers S_OK.
            if (FAILED(result) || !last || unit.get() == last)
                break;
        }
        m_doing = Doing::nothing;
        if (FAILED(result)) {
            // A unit that failed leaves the history in no state that can be trusted.
            m_undo.clear();
            m_redo.clear();
        }
        return result;
    });
}

HRESULT UndoManager::UndoTo(IOleUndoUnit* unit)
{
    return run(m_undo, unit, Doing::undoing);
}

HRESULT UndoManager::RedoTo(IOleUndoUnit* unit)
{
    return run(m_redo, unit, Doing::redoing);
}

HRESULT UndoManager::EnumUndoable(IEnumOleUndoUnits** units)
{
    if (units)
        *units = nullptr;
    return failWith(E_NOTIMPL, L"Not implemented.");
}

HRESULT UndoManager::EnumRedoable(IEnumOleUndoUnits** units)
{
    if (units)
        *units = nullptr;
    return failWith(E_NOTIMPL, L"Not implemented.");
}

HRESULT UndoManager::GetLastUndoDescription(BSTR* description)
{
    return describeLast(m_undo, description);
}

HRESULT UndoManager::GetLastRedoDescription(BSTR* description)
{
    return describeLast(m_redo, description);
}

HRESULT UndoManager::Enable(BOOL enable)
{
    // Close does nothing while the manager is disabled, so a parent open at this moment could not
    // be closed. The histories survive disabling.
    if (!enable && !m_open.empty())
        return E_UNEXPECTED;
    m_enabled = enable != FALSE;
    return S_OK;
}

HRESULT ParentUndoUnit::Do(IOleUndoManager* manager)
{
    return comBoundary([&]() -> HRESULT {
        // The unit gathers the redos of its children, undone in the opposite order, and goes to the other history
        // itself: whoever holds it can move the history back and forth to it.
        std::vector<ComPtr<IOleUndoUnit>> children = std::move(m_children);
        // The list must be empty before Open, because the redos of the children are added to this
        // same list.
        m_children.clear();
        if (manager && FAILED(manager->Open(this)))
            return E_FAIL;
        HRESULT result = S_OK;
        // Children a, b are undone as b, a, and their redos are gathered in that order. The next
        // Do runs backwards again, so a is redone before b. The first failure stops the loop.
        for (auto child = children.rbegin(); child != children.rend() && SUCCEEDED(result); ++child)
            result = (*child)->Do(manager);
        // Closing commits this unit to the other history. After a failure it closes without
        // commit, so the half gathered redos do not get there.
        if (manager)
            manager->Close(this, SUCCEEDED(result));
        return result;
    });
}

HRESULT ParentUndoUnit::GetDescription(BSTR* description)
{
    return returnBstr(m_description, description);
}

HRESULT ParentUndoUnit::GetUnitType(CLSID* classId, LONG* type)
{
    if (!classId || !type)
        return E_POINTER;
    *classId = olapParentUndoUnitClassId;
    *type = 0;
    return S_OK;
}

HRESULT ParentUndoUnit::Open(IOleParentUndoUnit* unit)
{
    if (!unit)
        return E_INVALIDARG;
    // Each level keeps one open child and passes further ones down, so a chain of open parents
    // grows at its deepest end.
    if (m_open)
        return m_open->Open(unit);
    m_open = unit;
    return S_OK;
}

HRESULT ParentUndoUnit::Close(IOleParentUndoUnit* unit, BOOL commit)
{
    if (!m_open)
        return S_FALSE;
    if (m_open.get() != unit) {
        // The unit may be open deeper down. Only the parent directly above it takes it among its
        // children.
        const HRESULT inner = m_open->Close(unit, commit);
        return inner == S_FALSE ? E_INVALIDARG : inner;
    }
    ComPtr<IOleParentUndoUnit> closed = std::move(m_open);
    m_open = nullptr;
    if (commit)
        m_children.push_back(ComPtr<IOleUndoUnit>(static_cast<IOleUndoUnit*>(closed.get())));
    return S_OK;
}

HRESULT ParentUndoUnit::Add(IOleUndoUnit* unit)
{
    return comBoundary([&] {
        if (!unit)
            return E_INVALIDARG;
        // While a child is open it takes the unit, so units land in the deepest open parent.
        if (m_open)
            return m_open->Add(unit);
        m_children.push_back(ComPtr<IOleUndoUnit>(unit));
        return S_OK;
    });
}

// Searches depth first through the children already committed; one that is still open is not
// looked at. Children that are no parent units fail the QueryInterface and are compared by pointer
// alone.
HRESULT ParentUndoUnit::FindUnit(IOleUndoUnit* unit)
{
    for (const ComPtr<IOleUndoUnit>& child : m_children) {
        if (child.get() == unit)
            return S_OK;
        ComPtr<IOleParentUndoUnit> parent;
        if (SUCCEEDED(child->QueryInterface(IID_IOleParentUndoUnit, parent.putVoid())) &&
            parent->FindUnit(unit) == S_OK)
            return S_OK;
    }
    return S_FALSE;
}

HRESULT ParentUndoUnit::GetParentState(DWORD* state)
{
    if (!state)
        return E_POINTER;
    *state = 0;
    return S_OK;
}

HRESULT ActionUndoUnit::Do(IOleUndoManager* manager)
{
    return comBoundary([&]() -> HRESULT {
        // The action may use up what it captured, as the one in Viewpoint.cpp moves its saved
        // state out, so a unit is meant for one run; redoing needs the new unit that it returns.
        // Null means there is nothing to redo, and still counts as success.
        ComPtr<IOleUndoUnit> redo = m_undo();
        if (redo && manager)
            return manager->Add(redo.get());
        return S_OK;
    });
}

HRESULT ActionUndoUnit::GetDescription(BSTR* description)
{
    return returnBstr(m_description, description);
}

HRESULT ActionUndoUnit::GetUnitType(CLSID* classId, LONG* type)
{
    if (!classId || !type)
        return E_POINTER;
    *classId = olapUndoManagerClassId;
    *type = 1;
    return S_OK;
}

} // namespace zentyr::olap
