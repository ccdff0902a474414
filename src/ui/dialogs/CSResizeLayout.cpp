#include "ui/dialogs/CSResizeLayout.h"

#include <algorithm>

namespace zentyr::ui {

namespace {

// Deferred window moves are batched for this many windows; the system grows the batch if there are more.
constexpr int deferredBatchSize = 20;

int share(int change, double fraction)
{
    return static_cast<int>(change * fraction); // truncation toward zero
}

bool sameRect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

} // namespace

RECT placeForChange(const RECT& base, const ResizeShares& shares, int dx, int dy)
{
    return {base.left + share(dx, shares.moveX), base.top + share(dy, shares.moveY),
            base.right + static_cast<int>(dx * shares.growX + dx * shares.moveX),
            base.bottom + static_cast<int>(dy * shares.growY + dy * shares.moveY)};
}

bool CSResizeLayout::placeInOwner(HWND control, RECT& place) const
{
    if (!control || !GetWindowRect(control, &place))
        return false;
    MapWindowPoints(nullptr, m_owner, reinterpret_cast<POINT*>(&place), 2);
    return true;
}

HWND CSResizeLayout::windowOf(const CSResizeLayoutItem& item) const
{
    return item.window ? item.window : GetDlgItem(m_owner, static_cast<int>(item.controlId));
}

void CSResizeLayout::add(unsigned controlId, ResizeShares shares, bool keepOutOfErase)
{
    RECT place{};
    if (!placeInOwner(GetDlgItem(m_owner, static_cast<int>(controlId)), place))
        return;
    m_items.push_back({nullptr, controlId, place, place, shares, keepOutOfErase});
}

void CSResizeLayout::add(HWND window, ResizeShares shares, bool keepOutOfErase, const RECT* base)
{
    RECT place{};
    if (base)
        place = *base;
    else if (!placeInOwner(window, place))
        return;
    m_items.push_back({window, 0, place, place, shares, keepOutOfErase});
}

void CSResizeLayout::remove(HWND window)
{
    auto found = std::find_if(m_items.begin(), m_items.end(), [window](auto& item) { return item.window == window; });
    if (found != m_items.end())
        m_items.erase(found);
}

bool CSResizeLayout::getBaseRect(unsigned controlId, RECT& base) const
{
    for (const auto& item : m_items)
        if (item.controlId == controlId) {
            base = item.base;
            return true;
        }
    return false;
}

bool CSResizeLayout::update(unsigned controlId, const RECT& base, ResizeShares shares, bool keepOutOfErase)
{
    for (auto& item : m_items)
        if (item.controlId == controlId) {
            item.base = base;
            item.shares = shares;
            item.keepOutOfErase = keepOutOfErase;
            placeInOwner(windowOf(item), item.current);
            return true;
        }
    return false;
}

void CSResizeLayout::apply(int dx, int dy, bool rebase)
{
    HDWP batch = BeginDeferWindowPos(deferredBatchSize);
    for (auto& item : m_items) {
        const RECT place = placeForChange(item.base, item.shares, dx, dy);
        if (sameRect(place, item.current))
            continue;
        HWND window = windowOf(item);
        // Each control paints itself afresh where it goes: bits copied from where it was may be a picture of
        // something else by then (a neighbour that moved first, or what the screen had not painted yet).
        if (window && batch)
            batch = DeferWindowPos(batch, window, nullptr, place.left, place.top, place.right - place.left,
                                   place.bottom - place.top, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOCOPYBITS);
        item.current = place;
        if (rebase)
            item.base = place;
    }
    if (batch)
        EndDeferWindowPos(batch);
}

void CSResizeLayout::excludeFromErase(HDC dc) const
{
    for (const auto& item : m_items) {
        HWND window = windowOf(item);
        if (item.keepOutOfErase && window && IsWindowVisible(window))
            ExcludeClipRect(dc, item.current.left, item.current.top, item.current.right, item.current.bottom);
    }
}

} // namespace zentyr::ui
