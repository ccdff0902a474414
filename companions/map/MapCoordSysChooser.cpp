// The chooser of a coordinate system: a small modal dialog, laid out here, with the list of the systems that the
// control knows and OK and Cancel. A double click on a system chooses it too.
#include "companions/map/MapCoordSys.h"

#include <cstring>
#include <string_view>
#include <vector>

namespace zentyr::map {
namespace {

constexpr std::wstring_view chooserTitle = L"Choose Projection";
constexpr std::wstring_view chooserFont = L"MS Shell Dlg";
constexpr WORD chooserFontSize = 8;
constexpr WORD listId = 100;
/// The window classes of a dialog template's items, by their atoms.
constexpr WORD buttonAtom = 0x0080, listBoxAtom = 0x0083;

/// A dialog template in memory, written field by field in the layout that the dialog manager reads.
class DialogTemplate
{
public:
    DialogTemplate(std::wstring_view title, short width, short height)
    {
        DLGTEMPLATE head{};
        head.style = DS_MODALFRAME | DS_CENTER | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU;
        head.cx = width;
        head.cy = height;
        append(&head, sizeof(head));
        word(0); // no menu
        word(0); // the dialog class
        text(title);
        word(chooserFontSize);
        text(chooserFont);
        m_countAt = offsetof(DLGTEMPLATE, cdit);
    }

    void item(WORD classAtom, std::wstring_view title, WORD id, DWORD style, short x, short y, short width,
              short height)
    {
        align();
        DLGITEMTEMPLATE entry{};
        entry.style = style | WS_CHILD | WS_VISIBLE;
        entry.x = x;
        entry.y = y;
        entry.cx = width;
        entry.cy = height;
        entry.id = id;
        append(&entry, sizeof(entry));
        word(0xFFFF);
        word(classAtom);
        text(title);
        word(0); // no creation data
        WORD count = 0;
        std::memcpy(&count, m_bytes.data() + m_countAt, sizeof(count));
        ++count;
        std::memcpy(m_bytes.data() + m_countAt, &count, sizeof(count));
    }

    const DLGTEMPLATE* get()
    {
        align();
        return reinterpret_cast<const DLGTEMPLATE*>(m_bytes.data());
    }

private:
    void append(const void* data, std::size_t size)
    {
        const auto* bytes = static_cast<const std::byte*>(data);
        m_bytes.insert(m_bytes.end(), bytes, bytes + size);
    }
    void word(WORD value) { append(&value, sizeof(value)); }
    void text(std::wstring_view value)
    {
        append(value.data(), value.size() * sizeof(wchar_t));
        word(0);
    }
    /// Items begin on a 32-bit boundary.
    void align()
    {
        while (m_bytes.size() % sizeof(DWORD) != 0)
            m_bytes.push_back(std::byte{0});
    }

    std::vector<std::byte> m_bytes;
    std::size_t m_countAt = 0;
};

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
    DialogTemplate layout(chooserTitle, 200, 120);
    layout.item(listBoxAtom, L"", listId, LBS_NOTIFY | WS_BORDER | WS_VSCROLL | WS_TABSTOP, 7, 7, 186, 84);
    layout.item(buttonAtom, L"OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 89, 98, 50, 14);
    layout.item(buttonAtom, L"Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 143, 98, 50, 14);
    const INT_PTR answer = DialogBoxIndirectParamW(GetModuleHandleW(nullptr), layout.get(), owner, chooserProcedure,
                                                   reinterpret_cast<LPARAM>(&state));
    if (answer != IDOK)
        return false;
    chosen = picked;
    return true;
}

} // namespace zentyr::map
