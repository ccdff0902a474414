// Visual styles, when the system has them: whether the application is themed, and the theme calls that the dialogs
// use to paint a themed control's background. The visual-styles library is loaded by name on first use, so that the
// program also runs where it does not exist; without it every call answers as if visual styles were off and the
// caller draws unthemed.
//
//     CSThemeApi& themes = getThemeApi();
//     if (HANDLE theme = themes.openThemeData(tabControl, L"TAB")) {
//         themes.drawThemeBackground(theme, dc, part, state, &rect, nullptr);
//         themes.closeThemeData(theme);
//     }
#pragma once

#include <windows.h>

namespace zentyr::ui {

class CSThemeApi
{
public:
    CSThemeApi() = default;
    CSThemeApi(const CSThemeApi&) = delete;
    CSThemeApi& operator=(const CSThemeApi&) = delete;
    ~CSThemeApi() { unload(); }

    /// True when the library loaded, has IsAppThemed and that answers nonzero. The first call loads the library.
    bool isThemed();
    /// Null when not themed or the library lacks the call.
    HANDLE openThemeData(HWND window, const wchar_t* classList);
    /// The library's answer, or 1 when not themed or the library lacks the call.
    HRESULT closeThemeData(HANDLE theme);
    /// The library's answer, or 1 (and nothing drawn) when not themed or the library lacks the call.
    HRESULT drawThemeBackground(HANDLE theme, HDC dc, int part, int state, const RECT* rect, const RECT* clip);

    /// Frees the library and forgets its calls; the next call loads it again.
    void unload();

private:
    using OpenThemeDataFunction = HANDLE(WINAPI*)(HWND, LPCWSTR);
    using CloseThemeDataFunction = HRESULT(WINAPI*)(HANDLE);
    using DrawThemeBackgroundFunction = HRESULT(WINAPI*)(HANDLE, HDC, int, int, const RECT*, const RECT*);
    using IsAppThemedFunction = BOOL(WINAPI*)();

    /// Once: a library that does not load is not tried again, and calls that it lacks stay null.
    void load();

    OpenThemeDataFunction m_openThemeData = nullptr;
    CloseThemeDataFunction m_closeThemeData = nullptr;
    DrawThemeBackgroundFunction m_drawThemeBackground = nullptr;
    IsAppThemedFunction m_isAppThemed = nullptr;
    bool m_loaded = false;
    HMODULE m_library = nullptr;
};

/// The process's theme calls, made on first use and freed when the process ends.
CSThemeApi& getThemeApi();

} // namespace zentyr::ui
