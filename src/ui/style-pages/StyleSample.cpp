/*
 * Answers WM_DRAWITEM for the control styleSample by drawing the given state into the item's
 * rectangle, and leaves other messages, or a null state, to the caller.
 */
#include "ui/style-pages/StyleSample.h"

#include "ui/format-dialogs/FormatSample.h"
#include "ui/style-pages/StylePageIds.h"

namespace zentyr::ui {

bool drawStyleSample(const VFormatObjectState* state, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (message != WM_DRAWITEM || wParam != styleSample || !state)
        return false;
    const auto& draw = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
    drawFormatSample(*state, draw.hDC, draw.rcItem);
    result = TRUE;
    return true;
}

} // namespace zentyr::ui
