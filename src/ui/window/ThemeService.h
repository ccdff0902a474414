// Visual styles, when the system has them: whether the application is themed, and drawing a part of a themed control.
//
// The visual-styles library is loaded on first use and stays loaded for the life of the process; without it every
// answer is "not themed" and nothing is drawn.
#pragma once

#include <windows.h>

namespace zentyr::ui {

class ThemeService
{
public:
    /// Null when the system has no visual-styles library.
    static ThemeService* get();

    bool isAppThemed() const;
    /// Draws the part in its state over the rectangle of a control of the class ("TAB"); true when it drew.
    bool drawBackground(HWND window, const wchar_t* className, int part, int state, HDC dc, const RECT& rect) const;

private:
    using IsAppThemedFunction = BOOL(WINAPI*)();
    using OpenThemeDataFunction = HANDLE(WINAPI*)(HWND, LPCWSTR);
    using DrawThemeBackgroundFunction = HRESULT(WINAPI*)(HANDLE, HDC, int, int, const RECT*, const RECT*);
    using CloseThemeDataFunction = HRESULT(WINAPI*)(HANDLE);

    IsAppThemedFunction m_isAppThemed = nullptr;
    OpenThemeDataFunction m_open = nullptr;
    DrawThemeBackgroundFunction m_draw = nullptr;
    CloseThemeDataFunction m_close = nullptr;
};

} // namespace zentyr::ui
