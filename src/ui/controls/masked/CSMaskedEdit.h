// An edit control whose typing follows an edit mask (CSEditMask). The dialog subclasses its template's edit and
// configures the engine; `getText` and `setText` then read and write the text through the mask.
//
//     CSMaskedEdit value;
//     RETURN_IF_ERROR(value.subclassItem(dialog, valueId));
//     value.setMask(L"##/##/####");
#pragma once

#include "ui/controls/masked/EditWindowMask.h"
#include "ui/window/Window.h"

namespace zentyr::ui {

class CSMaskedEdit : public Window, public EditWindowMask
{
protected:
    void afterSubclass() override { setEditWindow(handle()); }
    void afterLastMessage() override { setEditWindow(nullptr); }
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
};

} // namespace zentyr::ui
