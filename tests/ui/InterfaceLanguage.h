// What the tests of the dialogs that lay themselves out for Japanese and Korean use: the interface language fixed for
// the program while a test runs, and the places and keyboard order of a dialog's controls.
#pragma once

#include "ui/select-expert/ControlGroupExchange.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <map>
#include <span>
#include <vector>

namespace zentyr::test {

inline constexpr LANGID english = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);
inline constexpr LANGID japanese = MAKELANGID(LANG_JAPANESE, SUBLANG_JAPANESE_JAPAN);
inline constexpr LANGID korean = MAKELANGID(LANG_KOREAN, SUBLANG_KOREAN);

/// The dialogs that open while it lives read this interface language.
struct InterfaceLanguage
{
    explicit InterfaceLanguage(LANGID language) { ui::fixUserInterfaceLanguage(language); }
    ~InterfaceLanguage() { ui::fixUserInterfaceLanguage(0); }
    InterfaceLanguage(const InterfaceLanguage&) = delete;
    InterfaceLanguage& operator=(const InterfaceLanguage&) = delete;
};

using Places = std::map<int, RECT>;

/// The rectangles of the controls of these ids, in the dialog's client coordinates.
inline Places placesOf(HWND dialog, std::span<const int> ids)
{
    Places places;
    for (const int id : ids) {
        RECT place{};
        GetWindowRect(GetDlgItem(dialog, id), &place);
        MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&place), 2);
        places[id] = place;
    }
    return places;
}

/// The ids among these in the order of the dialog's children, which is the order of the tab key.
inline std::vector<int> keyboardOrder(HWND dialog, std::span<const int> ids)
{
    std::vector<int> order;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (std::ranges::find(ids, GetDlgCtrlID(child)) != ids.end())
            order.push_back(GetDlgCtrlID(child));
    return order;
}

/// The edges of each place, left, top, right and bottom, to compare.
inline std::map<int, std::array<LONG, 4>> edgesOf(const Places& places)
{
    std::map<int, std::array<LONG, 4>> edges;
    for (const auto& [id, place] : places)
        edges[id] = {place.left, place.top, place.right, place.bottom};
    return edges;
}

/// The rectangle around the places of these ids.
inline RECT boundsOf(const Places& places, std::span<const int> ids)
{
    RECT bounds = places.at(ids.front());
    for (const int id : ids)
        UnionRect(&bounds, &bounds, &places.at(id));
    return bounds;
}

/// Moves the places of these ids.
inline void shift(Places& places, std::span<const int> ids, int dx, int dy)
{
    for (const int id : ids)
        OffsetRect(&places.at(id), dx, dy);
}

/// Where the places of two groups go when they change places: the one group moves by the difference of the far edges
/// and the other by that of the near ones, side by side or one above the other.
inline void exchangePlaces(Places& places, std::span<const int> first, std::span<const int> second, bool sideBySide)
{
    const RECT a = boundsOf(places, first), b = boundsOf(places, second);
    if (sideBySide) {
        shift(places, first, b.right - a.right, 0);
        shift(places, second, a.left - b.left, 0);
    } else {
        shift(places, first, 0, b.bottom - a.bottom);
        shift(places, second, 0, a.top - b.top);
    }
}

} // namespace zentyr::test
