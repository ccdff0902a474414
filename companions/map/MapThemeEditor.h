// The editors that a theme and its legend run for the user (the theme's method 8, the legend's method 16): small
// modal dialogs laid out in memory. Each answers true when the user confirmed it, and only then changes the theme.
//
// The theme's editor asks what its kind of theme has to choose: a ranged theme its number of ranges (1 to 64), a theme
// of pie or bar charts or of graduated symbols its size factor (above 0); other kinds have nothing to choose and the
// editor only names the theme's kind. The legend's editor asks the legend's title and subtitle.
#pragma once

#include "companions/map/MapState.h"

#include <windows.h>

namespace zentyr::map {

/// The items of the editors, that a test drives as a user does.
namespace ThemeEditorItem {
inline constexpr int value = 101;
inline constexpr int legendTitle = 101, legendSubtitle = 102;
} // namespace ThemeEditorItem

bool runThemeEditor(HWND owner, MapTheme& theme);
bool runLegendEditor(HWND owner, MapTheme& theme);

} // namespace zentyr::map
