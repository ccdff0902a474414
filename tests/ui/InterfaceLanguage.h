// What the tests of the dialogs that lay themselves out for Japanese and Korean use: the interface language fixed for
// the program while a test runs, and the places and keyboard order of a dialog's controls.
#pragma once

#include "tests/ui/DialogDriver.h"
#include "ui/select-expert/ControlGroupExchange.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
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

/// The places and keyboard order of a dialog's controls, as one interface language lays them out.
struct ControlLayout
{
    Places places;
    std::vector<int> order;
};

/// The places and keyboard order of the controls of these ids in a window.
inline ControlLayout layoutOf(HWND window, std::span<const int> ids)
{
    return {placesOf(window, ids), keyboardOrder(window, ids)};
}

/// Two groups of a dialog's controls that change places in Japanese and Korean, and the controls read to see it.
struct ExchangedGroups
{
    std::span<const int> all;            ///< the controls read, in English's keyboard order
    std::span<const int> first, second;  ///< the groups that change places
    bool sideBySide;                     ///< side by side, or else one above the other
    std::span<const int> exchangedOrder; ///< the keyboard order of Japanese and Korean
    /// The window in the dialog that holds the controls, where the dialog does not hold them itself.
    HWND (*holder)(HWND dialog) = nullptr;
};

/// Lays a dialog out in English, then in Japanese and in Korean. English keeps the order of `all`; the two others put
/// the groups in each other's places (as exchangePlaces moves them from English's), leave the rest where English has
/// it and give the exchanged keyboard order. `open()` runs the dialog, which `driver` reads and cancels;
/// `check(places, language)` adds the checks of the dialog's own, for English first.
template <class Open, class Check>
void expectExchangedInJapaneseAndKorean(DialogDriver& driver, const ExchangedGroups& groups, const Open& open,
                                        const Check& check)
{
    const auto layOut = [&](LANGID language) {
        const InterfaceLanguage fixed(language);
        ControlLayout layout;
        driver.then([&](HWND dialog) {
            layout = layoutOf(groups.holder ? groups.holder(dialog) : dialog, groups.all);
            DialogDriver::click(dialog, IDCANCEL);
        });
        open();
        return layout;
    };
    const ControlLayout inEnglish = layOut(english);
    EXPECT_THAT(inEnglish.order, testing::ElementsAreArray(groups.all));
    check(inEnglish.places, english);

    Places expected = inEnglish.places;
    exchangePlaces(expected, groups.first, groups.second, groups.sideBySide);
    for (const LANGID language : {japanese, korean}) {
        SCOPED_TRACE(language);
        const ControlLayout layout = layOut(language);
        EXPECT_EQ(edgesOf(layout.places), edgesOf(expected));
        EXPECT_THAT(layout.order, testing::ElementsAreArray(groups.exchangedOrder));
        check(layout.places, language);
    }
}

} // namespace zentyr::test
