// The engine's undo manager and its parent undo units. A viewpoint records each change of its layout, selections and
// slice as one unit in the undo manager of its connection; a parent unit opened on the manager gathers the units
// recorded meanwhile, and closing it without commit throws them away, which is how the report keeps navigation out of
// the undo history.
//
// Enumerating the units is not offered: EnumUndoable and EnumRedoable answer E_NOTIMPL.
#pragma once

#include "framework/ComObject.h"
#include "framework/ComPtr.h"

#include <ocidl.h>
#include <oleidl.h>

#include <functional>
#include <string>
#include <vector>

namespace zentyr::olap {

class UndoManager final : public ComObject<IOleUndoManager>
{
public:
    HRESULT STDMETHODCALLTYPE Open(IOleParentUndoUnit* unit) override;
    HRESULT STDMETHODCALLTYPE Close(IOleParentUndoUnit* unit, BOOL commit) override;
    HRESULT STDMETHODCALLTYPE Add(IOleUndoUnit* unit) override;
    HRESULT STDMETHODCALLTYPE GetOpenParentState(DWORD* state) override;
    HRESULT STDMETHODCALLTYPE DiscardFrom(IOleUndoUnit* unit) override;
    HRESULT STDMETHODCALLTYPE UndoTo(IOleUndoUnit* unit) override;
    HRESULT STDMETHODCALLTYPE RedoTo(IOleUndoUnit* unit) override;
    HRESULT STDMETHODCALLTYPE EnumUndoable(IEnumOleUndoUnits** units) override;
    HRESULT STDMETHODCALLTYPE EnumRedoable(IEnumOleUndoUnits** units) override;
    HRESULT STDMETHODCALLTYPE GetLastUndoDescription(BSTR* description) override;
    HRESULT STDMETHODCALLTYPE GetLastRedoDescription(BSTR* description) override;
    HRESULT STDMETHODCALLTYPE Enable(BOOL enable) override;

private:
    enum class Doing { nothing, undoing, redoing };

    HRESULT run(std::vector<ComPtr<IOleUndoUnit>>& from, IOleUndoUnit* last, Doing doing);

    std::vector<ComPtr<IOleUndoUnit>> m_undo; ///< the last is the newest
    std::vector<ComPtr<IOleUndoUnit>> m_redo;
    std::vector<ComPtr<IOleParentUndoUnit>> m_open;
    Doing m_doing = Doing::nothing;
    bool m_enabled = true;
};

/// A unit that gathers others, undone as one.
class ParentUndoUnit final : public ComObject<IOleParentUndoUnit>
{
public:
    explicit ParentUndoUnit(std::wstring description = L"") : m_description(std::move(description)) {}

    HRESULT STDMETHODCALLTYPE Do(IOleUndoManager* manager) override;
    HRESULT STDMETHODCALLTYPE GetDescription(BSTR* description) override;
    HRESULT STDMETHODCALLTYPE GetUnitType(CLSID* classId, LONG* type) override;
    HRESULT STDMETHODCALLTYPE OnNextAdd() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Open(IOleParentUndoUnit* unit) override;
    HRESULT STDMETHODCALLTYPE Close(IOleParentUndoUnit* unit, BOOL commit) override;
    HRESULT STDMETHODCALLTYPE Add(IOleUndoUnit* unit) override;
    HRESULT STDMETHODCALLTYPE FindUnit(IOleUndoUnit* unit) override;
    HRESULT STDMETHODCALLTYPE GetParentState(DWORD* state) override;

protected:
    IUnknown* findInterface(REFIID interfaceId) override
    {
        return interfaceId == IID_IOleUndoUnit ? static_cast<IOleUndoUnit*>(this)
                                               : ComObject::findInterface(interfaceId);
    }

private:
    std::wstring m_description;
    std::vector<ComPtr<IOleUndoUnit>> m_children;
    ComPtr<IOleParentUndoUnit> m_open;
};

/// A unit whose undoing runs `undo`, which hands back the unit that redoes it (or null when nothing is left to redo).
class ActionUndoUnit final : public ComObject<IOleUndoUnit>
{
public:
    using Action = std::function<ComPtr<IOleUndoUnit>()>;

    ActionUndoUnit(std::wstring description, Action undo)
        : m_description(std::move(description)), m_undo(std::move(undo))
    {}

    HRESULT STDMETHODCALLTYPE Do(IOleUndoManager* manager) override;
    HRESULT STDMETHODCALLTYPE GetDescription(BSTR* description) override;
    HRESULT STDMETHODCALLTYPE GetUnitType(CLSID* classId, LONG* type) override;
    HRESULT STDMETHODCALLTYPE OnNextAdd() override { return S_OK; }

private:
    std::wstring m_description;
    Action m_undo;
};

} // namespace zentyr::olap
