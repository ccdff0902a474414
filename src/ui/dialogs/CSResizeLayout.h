// The controls of a resizable dialog, sheet or page, each with the shares of the owner's growth that move and grow it.
//
// For a change (dx, dy) of the owner's size, measured from its first size so that controls never drift:
//     left   = base left   + trunc(dx * moveX)            top    = base top    + trunc(dy * moveY)
//     right  = base right  + trunc(dx * growX + dx * moveX)
//     bottom = base bottom + trunc(dy * growY + dy * moveY)
// `apply` moves every control whose place changed in one deferred batch, so the screen updates once.
//
//     layout.setOwner(dialog);
//     layout.add(textId, {1, 1, 0, 0}, true);      // grows with the dialog
//     layout.add(IDOK, {0, 0, 1, 1}, true);        // stays in the lower right corner
#pragma once

#include <windows.h>

#include <vector>

namespace zentyr::ui {

/// The shares, in the order grow x, grow y, move x, move y.
struct ResizeShares
{
    double growX = 0;
    double growY = 0;
    double moveX = 0;
    double moveY = 0;
};

struct CSResizeLayoutItem
{
    HWND window = nullptr;  ///< when registered by window
    unsigned controlId = 0; ///< when registered by id
    RECT base{};
    RECT current{};
    ResizeShares shares;
    bool keepOutOfErase = false;
};

/// Where a control goes for a change of its owner's size.
RECT placeForChange(const RECT& base, const ResizeShares& shares, int dx, int dy);

class CSResizeLayout
{
public:
    void setOwner(HWND owner) { m_owner = owner; }
    HWND owner() const { return m_owner; }

    /// Nothing happens when the owner has no child with that id.
    void add(unsigned controlId, ResizeShares shares, bool keepOutOfErase);
    /// A window without a usable id; `base` null takes its present place.
    void add(HWND window, ResizeShares shares, bool keepOutOfErase, const RECT* base = nullptr);
    void remove(HWND window);
    bool getBaseRect(unsigned controlId, RECT& base) const;
    /// Registers an existing item again, reading its present place.
    bool update(unsigned controlId, const RECT& base, ResizeShares shares, bool keepOutOfErase);

    void apply(int dx, int dy, bool rebase);
    /// Leaves the kept-out controls that are visible out of the device context's clipping region.
    void excludeFromErase(HDC dc) const;

    const std::vector<CSResizeLayoutItem>& items() const { return m_items; }

private:
    HWND windowOf(const CSResizeLayoutItem& item) const;
    bool placeInOwner(HWND control, RECT& place) const;

    HWND m_owner = nullptr;
    std::vector<CSResizeLayoutItem> m_items;
};

} // namespace zentyr::ui
