#include "ui/window/CSThemeApi.h"

#include "framework/Handles.h"

namespace zentyr::ui {
namespace {

/// What a call answers when visual styles are off.
constexpr HRESULT unthemedAnswer = 1;

} // namespace

void CSThemeApi::load()
{
    m_loaded = true;
    m_library = LoadLibraryW(L"uxTheme");
    if (!m_library)
        return;
    m_openThemeData = findExport<OpenThemeDataFunction>(m_library, "OpenThemeData");
    m_closeThemeData = findExport<CloseThemeDataFunction>(m_library, "CloseThemeData");
    m_drawThemeBackground = findExport<DrawThemeBackgroundFunction>(m_library, "DrawThemeBackground");
    m_isAppThemed = findExport<IsAppThemedFunction>(m_library, "IsAppThemed");
}

void CSThemeApi::unload()
{
    if (m_library)
        FreeLibrary(m_library);
    m_openThemeData = nullptr;
    m_closeThemeData = nullptr;
    m_drawThemeBackground = nullptr;
    m_isAppThemed = nullptr;
    m_loaded = false;
    m_library = nullptr;
}

bool CSThemeApi::isThemed()
{
    if (!m_loaded)
        load();
    return m_library && m_isAppThemed && m_isAppThemed() != 0;
}

HANDLE CSThemeApi::openThemeData(HWND window, const wchar_t* classList)
{
    return isThemed() && m_openThemeData ? m_openThemeData(window, classList) : nullptr;
}

HRESULT CSThemeApi::closeThemeData(HANDLE theme)
{
    return isThemed() && m_closeThemeData ? m_closeThemeData(theme) : unthemedAnswer;
}

HRESULT CSThemeApi::drawThemeBackground(HANDLE theme, HDC dc, int part, int state, const RECT* rect, const RECT* clip)
{
    return isThemed() && m_drawThemeBackground ? m_drawThemeBackground(theme, dc, part, state, rect, clip)
                                               : unthemedAnswer;
}

CSThemeApi& getThemeApi()
{
    static CSThemeApi api;
    return api;
}

} // namespace zentyr::ui
