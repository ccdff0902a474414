// The chooser of a coordinate system: a small modal dialog, laid out here, with the list of the systems that the
// control knows and OK and Cancel. A double click on a system chooses it too.
#include "support/system/DialogLayout.h"
#include "companions/map/MapCoordSys.h"

#include <string_view>

namespace zentyr::map {
namespace {

constexpr std::wstring_view chooserTitle = L"Choose Projection";
constexpr WORD listId = 100;

struct ChooserState
{
    MapCoordSysValues* chosen;
};

/// The known system that the values are; the first when they are none of them.
int matchingSystem(const MapCoordSysValues& values)
{
    const auto systems = knownCoordSystems();
    for (std::size_t i = 0; i < systems.size(); ++i)
        if (systems[i].values == values)
            return static_cast<int>(i);
    for (std::size_t i = 0; i < systems.size(); ++i)
        if (systems[i].values.kind == values.kind && systems[i].values.units == values.units)
            return static_cast<int>(i);
    return 0;
}

/// Takes the selected system; false when none is selected.
bool takeSelection(HWND dialog, const ChooserState& state)
{
    const LRESULT selected = SendDlgItemMessageW(dialog, listId, LB_GETCURSEL, 0, 0);
    const auto systems = knownCoordSystems();
    if (selected < 0 || static_cast<std::size_t>(selected) >= systems.size())
        return false;
    *state.chosen = systems[static_cast<std::size_t>(selected)].values;
    return true;
}

INT_PTR CALLBACK chooserProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* state = reinterpret_cast<ChooserState*>(GetWindowLongPtrW(dialog, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG: {
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        state = reinterpret_cast<ChooserState*>(lParam);
        for (const KnownCoordSys& system : knownCoordSystems())
            SendDlgItemMessageW(dialog, listId, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(system.name));
        SendDlgItemMessageW(dialog, listId, LB_SETCURSEL, static_cast<WPARAM>(matchingSystem(*state->chosen)), 0);
        return TRUE;
    }
    case WM_COMMAND: {
        const WORD id = LOWORD(wParam);
        const bool chosenByClick = id == listId && HIWORD(wParam) == LBN_DBLCLK;
        if ((id == IDOK || chosenByClick) && state && takeSelection(dialog, *state)) {
            EndDialog(dialog, IDOK);
            return TRUE;
        }
        if (id == IDCANCEL) {
            EndDialog(dialog, IDCANCEL);
            return TRUE;
        }
        break;
    }
    }
    return FALSE;
}

} // namespace

bool runCoordSysChooser(HWND owner, MapCoordSysValues& chosen)
{
    // The user's pick reaches `chosen` only when confirmed.
    MapCoordSysValues picked = chosen;
    ChooserState state{&picked};
    DialogLayout layout(chooserTitle, 200, 120);
    layout.item(DialogItemClass::listBox, L"", listId, LBS_NOTIFY | WS_BORDER | WS_VSCROLL | WS_TABSTOP, 7, 7, 186, 84);
    layout.okAndCancel(200, 120);
    const INT_PTR answer = DialogBoxIndirectParamW(GetModuleHandleW(nullptr), layout.get(), owner, chooserProcedure,
                                                   reinterpret_cast<LPARAM>(&state));
    if (answer != IDOK)
        return false;
    chosen = picked;
    return true;
}

} // namespace zentyr::map
