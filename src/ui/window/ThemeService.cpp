#include "ui/window/ThemeService.h"

#include "framework/Handles.h"

namespace zentyr::ui {

ThemeService* ThemeService::get()
{
    static ThemeService* service = []() -> ThemeService* {
        // Kept loaded until the process ends: painting code holds no reference of its own.
        HMODULE library = LoadLibraryW(L"uxtheme.dll");
        if (!library)
            return nullptr;
        static ThemeService loaded;
        loaded.m_isAppThemed = findExport<IsAppThemedFunction>(library, "IsAppThemed");
        loaded.m_open = findExport<OpenThemeDataFunction>(library, "OpenThemeData");
        loaded.m_draw = findExport<DrawThemeBackgroundFunction>(library, "DrawThemeBackground");
        loaded.m_close = findExport<CloseThemeDataFunction>(library, "CloseThemeData");
        if (!loaded.m_isAppThemed || !loaded.m_open || !loaded.m_draw || !loaded.m_close)
            return nullptr;
        return &loaded;
    }();
    return service;
}

bool ThemeService::isAppThemed() const
{
    return m_isAppThemed() == 1;
}

bool ThemeService::drawBackground(HWND window, const wchar_t* className, int part, int state, HDC dc,
                                  const RECT& rect) const
{
    HANDLE theme = m_open(window, className);
    if (!theme)
        return false;
    const HRESULT drawn = m_draw(theme, dc, part, state, &rect, nullptr);
    m_close(theme);
    return drawn == S_OK;
}

} // namespace zentyr::ui
