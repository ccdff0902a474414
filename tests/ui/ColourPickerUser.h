// A colour picker of a dialog used as a person uses it: F4 opens its popup, the arrow keys go to a named colour's cell
// and Enter takes it, and the picker tells its dialog of the choice as it does for a person. A colour of the colour
// dialog (the popup's "More...") is given as the picker tells it. What the face shows is read from its own drawing.
//
//     driver.then([](HWND page) { zentyr::test::pickNamedColour(page, lineColourId, RGB(255, 0, 0)); });
#pragma once

#include "tests/ui/DialogDriver.h"
#include "ui/controls/colour/ColourPickerMessages.h"
#include "ui/controls/colour/PickerColours.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

namespace zentyr::test {

inline BOOL CALLBACK takeColourPopup(HWND window, LPARAM into)
{
    wchar_t name[64]{};
    GetClassNameW(window, name, 64);
    if (std::wstring_view(name) != L"ZentyrColourPickerPopup" || !IsWindowVisible(window))
        return TRUE;
    *reinterpret_cast<HWND*>(into) = window;
    return FALSE;
}

/// The colour popup that this thread shows, or null.
inline HWND shownColourPopup()
{
    HWND found = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), &takeColourPopup, reinterpret_cast<LPARAM>(&found));
    return found;
}

/// Opens the popup of the picker `id` by F4, or fails the test (and closes what opened instead).
inline HWND openColourPopup(HWND dialog, int id)
{
    SendDlgItemMessageW(dialog, id, WM_KEYDOWN, VK_F4, 1);
    HWND popup = shownColourPopup();
    if (!popup) {
        SendDlgItemMessageW(dialog, id, CB_SHOWDROPDOWN, FALSE, 0);
        ADD_FAILURE() << "control " << id << " opens no colour popup";
    }
    return popup;
}

/// Chooses one of the popup's sixteen named colours: Right goes to the first cell, then along the row and down.
inline void pickNamedColour(HWND dialog, int id, COLORREF colour)
{
    const std::optional<std::size_t> cell = ui::findPickerColour(colour);
    ASSERT_TRUE(cell) << "not one of the popup's colours";
    HWND popup = openColourPopup(dialog, id);
    if (!popup)
        return;
    constexpr std::size_t columns = 8;
    SendMessageW(popup, WM_KEYDOWN, VK_RIGHT, 1);
    for (std::size_t step = 0; step < *cell % columns; ++step)
        SendMessageW(popup, WM_KEYDOWN, VK_RIGHT, 1);
    for (std::size_t step = 0; step < *cell / columns; ++step)
        SendMessageW(popup, WM_KEYDOWN, VK_DOWN, 1);
    SendMessageW(popup, WM_KEYDOWN, VK_RETURN, 1);
}

/// The colour in the middle of the swatch of the picker's face, drawn into a bitmap as the face paints itself.
inline COLORREF shownSwatchColour(HWND dialog, int id)
{
    HWND picker = GetDlgItem(dialog, id);
    RECT client{};
    GetClientRect(picker, &client);
    HDC window = GetDC(picker);
    HDC memory = CreateCompatibleDC(window);
    HBITMAP bitmap = CreateCompatibleBitmap(window, client.right, client.bottom);
    HGDIOBJ before = SelectObject(memory, bitmap);
    SendMessageW(picker, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(memory), PRF_CLIENT);
    // The swatch is half again as wide as the face is high, from its left.
    const COLORREF colour = GetPixel(memory, client.bottom * 3 / 4, client.bottom / 2);
    SelectObject(memory, before);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(picker, window);
    return colour;
}

/// A colour chosen in the picker, from its popup or the colour dialog: what the picker then tells its dialog.
inline void pickColour(HWND dialog, int id, COLORREF colour)
{
    PostMessageW(dialog, ui::messageNumber(ui::ColourPickerMessage::colourChanged), colour, static_cast<LPARAM>(id));
}

} // namespace zentyr::test
