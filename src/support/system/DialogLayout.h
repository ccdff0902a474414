// A dialog template in memory, written field by field in the layout that the dialog manager reads, so that the small
// modal dialogs of the companion modules (the map control's chooser of a coordinate system and its theme's and
// legend's editors, an export module's options) need no resources. Lengths are in dialog units.
//
//     DialogLayout layout(L"Legend", 200, 80);
//     layout.item(DialogItemClass::edit, L"", titleId, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 60, 7, 133, 12);
//     DialogBoxIndirectParamW(module, layout.get(), owner, procedure, state);
#pragma once

#include <windows.h>

#include <cstddef>
#include <string_view>
#include <vector>

namespace zentyr {

/// The window classes of a dialog template's items, by their atoms.
enum class DialogItemClass : WORD {
    button = 0x0080,
    edit = 0x0081,
    label = 0x0082,
    listBox = 0x0083,
    comboBox = 0x0085,
};

class DialogLayout
{
public:
    DialogLayout(std::wstring_view title, short width, short height);

    /// Adds a visible child item; the template counts it.
    void item(DialogItemClass kind, std::wstring_view title, WORD id, DWORD style, short x, short y, short width,
              short height);
    /// OK and Cancel at the bottom right of a dialog of the width and height given.
    void okAndCancel(short width, short height);
    const DLGTEMPLATE* get();

private:
    void append(const void* data, std::size_t size);
    void word(WORD value) { append(&value, sizeof(value)); }
    void text(std::wstring_view value);
    /// Items begin on a 32-bit boundary.
    void align();

    std::vector<std::byte> m_bytes;
    std::size_t m_countAt = 0;
};

/// The whole number typed into a dialog's item, when it is one.
bool readWholeNumber(HWND dialog, int id, long& value);
/// The text of a dialog's item.
std::wstring itemText(HWND dialog, int id);

} // namespace zentyr
