// The Sample box of the value style pages and their custom style pages, owner-drawn from the sheet's state record by
// the value text code that prints the report.
#pragma once

#include <windows.h>

namespace zentyr::ui {

class VFormatObjectState;

/// Paints the sample box for its WM_DRAWITEM; false for any other message or control, which the page handles.
bool drawStyleSample(const VFormatObjectState* state, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

} // namespace zentyr::ui
