// How a docking toolbar breaks its buttons into rows and how large the rows make it: the button records of the
// toolbar control, with each button's own rectangle, measured without a window so that a bar docked, floating or
// sized by the user lays out the same way every time.
//
//     std::vector<ToolbarRecord> records = readButtons(toolbar);
//     const int rows = wrapToolBar(records, 200, buttonWidth);     // marks the records that end a row
//     const SIZE size = calcSize(records, separatorRule);
//
// A separator with a command id stands for a custom control on the bar: a row never breaks at one, nor at a hidden
// record; a plain separator is the preferred place to break.
#pragma once

#include <windows.h>

#include <cstdint>
#include <span>

namespace zentyr::ui {

/// The toolbar control's state and style bits that the layout reads.
enum class ToolbarState : std::uint8_t { enabled = 4, hidden = 8, wrap = 0x20 };
enum class ToolbarStyle : std::uint8_t { separator = 1, dropDown = 8, autoSize = 0x10 };

struct ToolbarRecord
{
    std::int32_t image = 0; ///< a separator's width
    std::int32_t command = 0;
    std::uint8_t state = static_cast<std::uint8_t>(ToolbarState::enabled);
    std::uint8_t style = 0;
    /// The button's rectangle in the control (of an auto-size button, its own width).
    std::int32_t width = 0;
    std::int32_t height = 0;

    bool has(ToolbarState bit) const { return (state & static_cast<std::uint8_t>(bit)) != 0; }
    bool has(ToolbarStyle bit) const { return (style & static_cast<std::uint8_t>(bit)) != 0; }
    void set(ToolbarState bit, bool on);
    bool isSeparator() const { return has(ToolbarStyle::separator); }
    bool isCustomControl() const { return isSeparator() && command != 0; }
};

/// Whether the gap below a wrapped separator is its whole width: on a flat control or with the version of the
/// common controls that draws them so; otherwise two thirds of it.
struct SeparatorRule
{
    bool fullGap = true;
};

/// The width of a separator between buttons.
constexpr int separatorWidth(bool flatControl, bool controlsVersion471)
{
    return flatControl || controlsVersion471 ? 6 : 8;
}

/// Marks the records after which a row ends, so that no row is wider than `maxWidth`; answers the number of rows.
int wrapToolBar(std::span<ToolbarRecord> records, int maxWidth, int buttonWidth);

/// The size that the wrapped records need.
SIZE calcSize(std::span<const ToolbarRecord> records, SeparatorRule rule);

/// Wraps for a length: a width for a horizontal bar (the narrowest that keeps the rows that it gives), a height for a
/// vertical one (the width whose rows fill that height best).
void sizeToolBar(std::span<ToolbarRecord> records, int length, bool vertical, int buttonWidth, SeparatorRule rule);

} // namespace zentyr::ui
