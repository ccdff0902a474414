#include "ui/controls/tree/DragCursors.h"

#include "framework/ResourceStrings.h"

namespace zentyr::ui {
namespace {

HCURSOR ownCursor(const wchar_t* name, const wchar_t* fallback)
{
    HCURSOR own = LoadCursorW(resourceModule(), name);
    return own ? own : LoadCursorW(nullptr, fallback);
}

} // namespace

HCURSOR dragMoveCursor()
{
    return ownCursor(L"MoveCursor", IDC_ARROW);
}

HCURSOR dragDropCursor()
{
    return ownCursor(L"DragDropCursor", IDC_ARROW);
}

HCURSOR dragRemoveCursor()
{
    return ownCursor(L"DragRemoveCursor", IDC_NO);
}

} // namespace zentyr::ui
