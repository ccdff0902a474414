/*
 * Swaps two groups of dialog controls by measuring the rectangle around each group and shifting
 * its controls by one common distance, so that the layout inside a group stays as it was. The
 * language decides first whether anything happens, and the tab order is mended last. The fixed
 * language is one atomic shared by the whole process.
 */
#include "ui/select-expert/ControlGroupExchange.h"

#include <algorithm>
#include <atomic>
#include <optional>
#include <vector>

namespace zentyr::ui {
namespace {

/// The language fixed for this process; 0 for none.
std::atomic<LANGID> fixedLanguage{0};

/// The control's rectangle in the dialog's client coordinates.
RECT placeOf(HWND dialog, HWND control)
{
    RECT place{};
    GetWindowRect(control, &place);
    // Passing both corners in one call makes Windows treat them as a rectangle, which keeps left
    // below right in a mirrored dialog.
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&place), 2);
    return place;
}

/// The rectangle around the group's controls, in the dialog's client coordinates; nothing when none is there.
std::optional<RECT> boundsOf(HWND dialog, std::span<const int> ids)
{
    std::optional<RECT> bounds;
    for (const int id : ids) {
        HWND control = GetDlgItem(dialog, id);
        if (!control)
            continue;
        const RECT place = placeOf(dialog, control);
        if (!bounds)
            bounds = place;
        else
            UnionRect(&*bounds, &*bounds, &place);
    }
    return bounds;
}

void moveGroup(HWND dialog, std::span<const int> ids, int dx, int dy)
{
    for (const int id : ids) {
        HWND control = GetDlgItem(dialog, id);
        if (!control)
            continue;
        const RECT place = placeOf(dialog, control);
        SetWindowPos(control, nullptr, place.left + dx, place.top + dy, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

bool holds(std::span<const int> ids, HWND control)
{
    return std::ranges::find(ids, GetDlgCtrlID(control)) != ids.end();
}

/// Puts the second group's controls, in their order, right after the last control of the first in the tab order.
void repairTabOrder(HWND dialog, std::span<const int> first, std::span<const int> second)
{
    HWND lastOfFirst = nullptr;
    std::vector<HWND> secondControls;
    // Child windows come in z-order, which is also the tab order. The second group is collected
    // before any control moves, because moving one changes the chain being walked.
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (holds(first, child))
            lastOfFirst = child;
        else if (holds(second, child))
            secondControls.push_back(child);
    }
    if (!lastOfFirst)
        return;
    HWND after = lastOfFirst;
    for (HWND control : secondControls) {
        SetWindowPos(control, after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        after = control;
    }
}

} // namespace

LANGID userInterfaceLanguage()
{
    const LANGID fixed = fixedLanguage.load();
    return fixed ? fixed : GetUserDefaultUILanguage();
}

void fixUserInterfaceLanguage(LANGID language)
{
    fixedLanguage.store(language);
}

bool isJapaneseOrKoreanUi()
{
    const LANGID language = PRIMARYLANGID(userInterfaceLanguage());
    return language == LANG_JAPANESE || language == LANG_KOREAN;
}

void exchangeControlGroups(HWND dialog, std::span<const int> first, std::span<const int> second, bool horizontal)
{
    if (!isJapaneseOrKoreanUi())
        return;
    const std::optional<RECT> a = boundsOf(dialog, first);
    const std::optional<RECT> b = boundsOf(dialog, second);
    if (!a || !b)
        return;
    if (horizontal) {
        // Both rectangles were measured before either move. With the first group from 10 to 110
        // and the second from 120 to 300, the first moves right by 190 and the second left by 110.
        // They then cover 200 to 300 and 10 to 190, so the outer edges and the gap of 10 remain.
        moveGroup(dialog, first, b->right - a->right, 0);
        moveGroup(dialog, second, a->left - b->left, 0);
    } else {
        moveGroup(dialog, first, 0, b->bottom - a->bottom);
        moveGroup(dialog, second, 0, a->top - b->top);
    }
    repairTabOrder(dialog, first, second);
}

} // namespace zentyr::ui
