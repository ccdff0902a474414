// What the formula editor takes when text is dragged onto it: Unicode text, into a writable editor. While the drag is
// over it the caret follows the mouse, so that the user sees where the text will land; the drop inserts it there, as
// one step that undoes.
//
// The control registers its target when its window is made and revokes it when the window goes; a drag that the
// system still holds then finds the target detached and refuses.
#pragma once

#include "framework/ComObject.h"

#include <oleidl.h>

namespace zentyr::ui {

class CSSECEditCtrl;

class EditDropTarget final : public ComObject<IDropTarget>
{
public:
    explicit EditDropTarget(CSSECEditCtrl& control) : m_control(&control) {}
    void detach() { m_control = nullptr; }

    STDMETHODIMP DragEnter(IDataObject* data, DWORD keys, POINTL point, DWORD* effect) override;
    STDMETHODIMP DragOver(DWORD keys, POINTL point, DWORD* effect) override;
    STDMETHODIMP DragLeave() override;
    STDMETHODIMP Drop(IDataObject* data, DWORD keys, POINTL point, DWORD* effect) override;

private:
    void followMouse(POINTL point) const;

    CSSECEditCtrl* m_control;
    bool m_acceptable = false;
};

} // namespace zentyr::ui
