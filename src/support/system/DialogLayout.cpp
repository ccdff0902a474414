/*
 * Builds a dialog template as one growing run of bytes, and reads text and whole numbers back from
 * a dialog's items. The constructor writes the header, title and font; each item is appended
 * behind them and counted in the header. The order of the writes is the format itself, so it must
 * not change.
 */
#include "support/system/DialogLayout.h"

#include <cstring>
#include <cwchar>
#include <cwctype>
#include <string>

namespace zentyr {
namespace {

constexpr std::wstring_view dialogFont = L"MS Shell Dlg";
constexpr WORD dialogFontSize = 8;
/// The size of a push button, and the margin and the gap around the buttons.
constexpr short buttonWidth = 50, buttonHeight = 14, margin = 7, gap = 4;

} // namespace

DialogLayout::DialogLayout(std::wstring_view title, short width, short height)
{
    DLGTEMPLATE head{};
    // DS_SETFONT promises the point size and face that follow the title.
    head.style = DS_MODALFRAME | DS_CENTER | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU;
    head.cx = width;
    head.cy = height;
    append(&head, sizeof(head));
    word(0); // no menu
    word(0); // the dialog class
    text(title);
    word(dialogFontSize);
    text(dialogFont);
    // An offset instead of a pointer, since the bytes move as they grow.
    m_countAt = offsetof(DLGTEMPLATE, cdit);
}

void DialogLayout::item(DialogItemClass kind, std::wstring_view title, WORD id, DWORD style, short x, short y,
                        short width, short height)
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
    word(0xFFFF); // the class follows as an atom
    word(static_cast<WORD>(kind));
    text(title);
    word(0); // no creation data
    WORD count = 0;
    std::memcpy(&count, m_bytes.data() + m_countAt, sizeof(count));
    ++count;
    std::memcpy(m_bytes.data() + m_countAt, &count, sizeof(count));
}

void DialogLayout::okAndCancel(short width, short height)
{
    // In a dialog of 200 by 80, y is 80 - 7 - 14 = 59, Cancel starts at 200 - 7 - 50 = 143 and OK
    // at 143 - 4 - 50 = 89.
    const short y = static_cast<short>(height - margin - buttonHeight);
    const short cancelX = static_cast<short>(width - margin - buttonWidth);
    item(DialogItemClass::button, L"OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP,
         static_cast<short>(cancelX - gap - buttonWidth), y, buttonWidth, buttonHeight);
    item(DialogItemClass::button, L"Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, cancelX, y, buttonWidth,
         buttonHeight);
}

const DLGTEMPLATE* DialogLayout::get()
{
    align();
    // The pointer goes into m_bytes, so adding an item or destroying the layout leaves it
    // dangling.
    return reinterpret_cast<const DLGTEMPLATE*>(m_bytes.data());
}

void DialogLayout::append(const void* data, std::size_t size)
{
    const auto* bytes = static_cast<const std::byte*>(data);
    m_bytes.insert(m_bytes.end(), bytes, bytes + size);
}

void DialogLayout::text(std::wstring_view value)
{
    append(value.data(), value.size() * sizeof(wchar_t));
    word(0);
}

void DialogLayout::align()
{
    while (m_bytes.size() % sizeof(DWORD) != 0)
        m_bytes.push_back(std::byte{0});
}

std::wstring itemText(HWND dialog, int id)
{
    const HWND item = GetDlgItem(dialog, id);
    const int length = item ? GetWindowTextLengthW(item) : 0;
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    // The length asked for may exceed the real one, so the text is cut to what was copied.
    text.resize(static_cast<std::size_t>(GetDlgItemTextW(dialog, id, text.data(), length + 1)));
    return text;
}

bool readWholeNumber(HWND dialog, int id, long& value)
{
    const std::wstring text = itemText(dialog, id);
    if (text.empty())
        return false;
    wchar_t* end = nullptr;
    const long read = std::wcstol(text.c_str(), &end, 10);
    // Spaces around the number are allowed, and nothing else.
    while (end && std::iswspace(*end))
        ++end;
    // "12 " passes, while "12a" and "1.5" leave a character over and are refused, with value
    // unchanged.
    if (!end || *end != L'\0')
        return false;
    value = read;
    return true;
}

} // namespace zentyr
