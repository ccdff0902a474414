// The pictures that scripts/look-dialogs takes of each dialog, for a person to look at: the folder that the script
// names, a picture of what the screen shows of a window, and the steps that show a dialog, take its picture and close
// it with Cancel.
//
//     driver.startOnNextDialog();
//     lookAt(driver, L"format-editor", [](HWND sheet) { PropSheet_SetCurSel(sheet, nullptr, 1); });
//     ... open the dialog
#pragma once

#include "framework/Handles.h"
#include "tests/ui/DialogDriver.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace zentyr::test {

/// The folder that the pictures go to; empty unless scripts/look-dialogs runs the tests.
inline std::wstring lookFolder()
{
    const wchar_t* folder = _wgetenv(L"ZENTYR_LOOK_FOLDER");
    return folder ? folder : L"";
}

/// Writes what the screen shows of the window as a 24-bit BMP file, named after the dialog and the resolution.
/// The window is taken as the display shows it after the steps' pause, not repainted first: a repaint here can reach
/// the screen only in part before the copy (a sheet's tab strip and some labels came out blank).
inline void capture(HWND window, const std::wstring& name)
{
    RECT place{};
    GetWindowRect(window, &place);
    const int width = place.right - place.left, height = place.bottom - place.top;
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    const DcHandle memory(CreateCompatibleDC(screen));
    BITMAPINFO info{{sizeof(BITMAPINFOHEADER), width, height, 1, 24, BI_RGB}};
    void* bits = nullptr;
    const BitmapHandle picture(CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    HGDIOBJ previous = SelectObject(memory.get(), picture.get());
    BitBlt(memory.get(), 0, 0, width, height, screen, place.left, place.top, SRCCOPY | CAPTUREBLT);
    SelectObject(memory.get(), previous);
    ReleaseDC(nullptr, screen);
    const std::size_t rowBytes = (static_cast<std::size_t>(width) * 3 + 3) & ~std::size_t{3};
    const std::size_t imageBytes = rowBytes * static_cast<std::size_t>(height);
    BITMAPFILEHEADER file{0x4D42, static_cast<DWORD>(sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER) + imageBytes),
                          0, 0, sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER)};
    const std::wstring path = lookFolder() + L"\\" + name + L"-" + std::to_wstring(dpi) + L".bmp";
    const KernelHandle out(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    DWORD written = 0;
    ASSERT_TRUE(out && WriteFile(out.get(), &file, sizeof file, &written, nullptr) &&
                WriteFile(out.get(), &info.bmiHeader, sizeof info.bmiHeader, &written, nullptr) &&
                WriteFile(out.get(), bits, static_cast<DWORD>(imageBytes), &written, nullptr));
}

/// The steps that show a dialog: a moment for the display to show it, the picture, and closing it with Cancel.
inline void lookAt(DialogDriver& driver, const std::wstring& name, DialogDriver::Step sampleData = {})
{
    // Away from the screen's corner, where the window manager's absence leaves a window at 0, 0 unpainted.
    driver.then([](HWND window) { SetWindowPos(window, HWND_TOP, 40, 40, 0, 0, SWP_NOSIZE); });
    if (sampleData)
        driver.then(sampleData);
    constexpr int ticksToShow = 10;
    for (int tick = 0; tick < ticksToShow; ++tick)
        driver.then([](HWND) {});
    driver.then([name](HWND window) { capture(window, name); });
    driver.then([](HWND window) { DialogDriver::click(window, IDCANCEL); });
}

} // namespace zentyr::test
