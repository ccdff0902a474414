// The source side of dragging a piece of text out of a window with OLE drag and drop: the text is offered as Unicode
// text that a target may copy, and the drag drops when the left button is let go and ends when Escape is pressed.
//
//     DWORD effect = DROPEFFECT_NONE;
//     RETURN_IF_ERROR(dragText(L"Abs (x)", effect)); // DROPEFFECT_COPY once a target took it
#pragma once

#include "framework/ComObject.h"
#include "support/Status.h"

#include <oleidl.h>

#include <string_view>

namespace zentyr::ui {

class TextDropSource final : public ComObject<IDropSource>
{
public:
    STDMETHODIMP QueryContinueDrag(BOOL escapePressed, DWORD keys) override;
    STDMETHODIMP GiveFeedback(DWORD) override { return DRAGDROP_S_USEDEFAULTCURSORS; }
};

/// Runs the drag of the text until it is dropped or given up; `effect` is the effect that the target chose, or
/// DROPEFFECT_NONE. Status::memoryFull when the text could not be offered.
Status dragText(std::wstring_view text, DWORD& effect);

} // namespace zentyr::ui
