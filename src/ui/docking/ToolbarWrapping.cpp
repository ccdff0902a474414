/*
 * Breaks toolbar records into rows by setting their wrap bits and measures the result from those
 * bits. The wrap bits in the caller's records are the state that the functions share: wrapping
 * clears and sets them, measuring reads them. Sizing for a given length is a binary search over
 * widths that wraps again at each probe, so the last wrap call decides what the caller finds in
 * the records.
 */
#include "ui/docking/ToolbarWrapping.h"

#include <algorithm>

namespace zentyr::ui {
namespace {

/// The widest that any row may be.
constexpr int unlimitedWidth = 32767;

// A separator keeps its width in the image field, and a button without the auto-size style counts
// with the common width, not with its own rectangle.
int widthOf(const ToolbarRecord& record, int buttonWidth)
{
    if (record.isSeparator())
        return record.image;
    return record.has(ToolbarStyle::autoSize) ? record.width : buttonWidth;
}

} // namespace

void ToolbarRecord::set(ToolbarState bit, bool on)
{
    if (on)
        state = static_cast<std::uint8_t>(state | static_cast<std::uint8_t>(bit));
    else
        state = static_cast<std::uint8_t>(state & ~static_cast<std::uint8_t>(bit));
}

int wrapToolBar(std::span<ToolbarRecord> records, int maxWidth, int buttonWidth)
{
    for (ToolbarRecord& record : records)
        record.set(ToolbarState::wrap, false);
    const auto count = static_cast<std::ptrdiff_t>(records.size());
    int rows = 0;
    int x = 0;
    std::ptrdiff_t rowStart = 0;
    for (std::ptrdiff_t index = 0; index < count; ++index) {
        if (records[static_cast<std::size_t>(index)].has(ToolbarState::hidden))
            continue;
        x += widthOf(records[static_cast<std::size_t>(index)], buttonWidth);
        if (x <= maxWidth)
            continue;
        // A plain separator of this row is the best place to break; else the last record before this one that is
        // neither hidden nor a custom control.
        std::ptrdiff_t breakAt = -1;
        for (std::ptrdiff_t back = index; back >= rowStart && breakAt < 0; --back) {
            const ToolbarRecord& record = records[static_cast<std::size_t>(back)];
            if (record.isSeparator() && record.command == 0 && !record.has(ToolbarState::hidden))
                breakAt = back;
        }
        for (std::ptrdiff_t back = index - 1; back >= rowStart && breakAt < 0; --back) {
            const ToolbarRecord& record = records[static_cast<std::size_t>(back)];
            if (!record.has(ToolbarState::hidden) && !record.isCustomControl())
                breakAt = back;
        }
        // With nothing to break at, as when a row's first button is already too wide, the row
        // stays over the limit and the next visible record tries again. A width of 0 therefore
        // still leaves one button in a row.
        if (breakAt < 0)
            continue;
        records[static_cast<std::size_t>(breakAt)].set(ToolbarState::wrap, true);
        ++rows;
        x = 0;
        // Goes back to the break, so that the records between it and the overflow are measured
        // again in the new row. With buttons of 23 and a limit of 50, the third reaches 69, the
        // second gets the wrap bit, and the third starts over at 23.
        index = breakAt;
        rowStart = breakAt + 1;
    }
    return rows + 1;
}

SIZE calcSize(std::span<const ToolbarRecord> records, SeparatorRule rule)
{
    POINT at{0, 0};
    SIZE size{0, 0};
    for (const ToolbarRecord& record : records) {
        if (record.has(ToolbarState::hidden))
            continue;
        const int gap = rule.fullGap ? record.image : record.image * 2 / 3;
        const bool wraps = record.has(ToolbarState::wrap);
        if (!record.isSeparator()) {
            size.cx = std::max<LONG>(size.cx, at.x + record.width);
            size.cy = std::max<LONG>(size.cy, at.y + record.height);
            at.x += record.width;
        } else if (wraps) {
            // The wrapped separator adds height but no width: 22 high with a gap of 6, it puts the
            // next row 28 further down.
            size.cy = std::max<LONG>(size.cy, at.y + record.height + gap);
        } else {
            size.cx = std::max<LONG>(size.cx, at.x + record.image);
            at.x += record.image;
        }
        if (wraps) {
            at.x = 0;
            at.y += record.height + (record.isSeparator() ? gap : 0);
        }
    }
    return size;
}

void sizeToolBar(std::span<ToolbarRecord> records, int length, bool vertical, int buttonWidth, SeparatorRule rule)
{
    if (!vertical) {
        const int target = wrapToolBar(records, length, buttonWidth);
        // If a width of 0 gives the same number of rows, there is nothing to search for. Otherwise
        // `low` stays a width with another row count and `high` one that gives the target.
        if (wrapToolBar(records, 0, buttonWidth) != target && length > 0) {
            int low = 0;
            int high = length;
            while (low < high) {
                const int middle = (low + high) / 2;
                // The two bounds are now neighbours. The records may hold the marks of a failed
                // probe, so they are wrapped once more at the good width.
                if (middle == low) {
                    wrapToolBar(records, high, buttonWidth);
                    break;
                }
                if (wrapToolBar(records, middle, buttonWidth) == target)
                    high = middle;
                else
                    low = middle;
            }
        }
        wrapToolBar(records, static_cast<int>(calcSize(records, rule).cx), buttonWidth);
        return;
    }
    wrapToolBar(records, 0, buttonWidth);
    // The search runs between the width of the most broken layout and that of the unbroken one.
    // Too tall a result raises the lower bound, too low a one reduces the upper, and an exact
    // height ends it with the marks in place.
    int narrow = static_cast<int>(calcSize(records, rule).cx);
    wrapToolBar(records, unlimitedWidth, buttonWidth);
    int wide = static_cast<int>(calcSize(records, rule).cx);
    while (narrow < wide) {
        const int middle = (narrow + wide) / 2;
        wrapToolBar(records, middle, buttonWidth);
        const int height = static_cast<int>(calcSize(records, rule).cy);
        if (height > length) {
            // The narrower width is too tall and no whole number lies between the bounds, so the
            // wider one is taken.
            if (narrow == middle) {
                wrapToolBar(records, wide, buttonWidth);
                break;
            }
            narrow = middle;
        } else if (height < length) {
            wide = middle;
        } else {
            break;
        }
    }
}

} // namespace zentyr::ui
