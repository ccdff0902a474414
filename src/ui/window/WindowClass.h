// The window classes that the layer's own windows are made of: registered once for the process, on first use.
#pragma once

#include "framework/ResourceStrings.h"

#include <windows.h>

namespace zentyr::ui {

/// Registers a class whose procedure is the default one: the layer's windows take their messages by subclassing.
inline void registerPlainWindowClass(const wchar_t* name, UINT style, const wchar_t* cursor, HBRUSH background)
{
    const WNDCLASSW windowClass{style,      DefWindowProcW, 0,   0, thisModule(), nullptr, LoadCursorW(nullptr, cursor),
                                background, nullptr,        name};
    RegisterClassW(&windowClass); // a second registration fails harmlessly
}

} // namespace zentyr::ui
