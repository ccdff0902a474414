// A combo box of named colours: the sixteen standard colours and "Custom", each drawn as a swatch and its name. The
// control is an owner-drawn, fixed-height combo box of the page's template (CBS_OWNERDRAWFIXED | CBS_HASSTRINGS), or
// a list box of the same kind (VNamedColourListBox);
// each entry's data is its colour, and its text its name. The page passes on the measure, draw and compare messages
// that the box sends it; the box holds nothing of its own, so nothing is freed when it goes.
//
//     VNamedColourComboBox colours(GetDlgItem(page, colourId));
//     colours.addStandardColours();
//     colours.selectColour(RGB(255, 0, 0));                  // -1 when the colour is not listed: no entry chosen
//     ... WM_DRAWITEM: VNamedColourComboBox::drawItem(*reinterpret_cast<DRAWITEMSTRUCT*>(lParam));
#pragma once

#include <windows.h>

#include <string_view>

namespace zentyr::ui {

/// A colour that is no colour: the box shows no entry for it.
inline constexpr COLORREF noColour = 0xFF000000;

/// The messages by which a box of named colours keeps its entries: a combo box's, or a list box's.
struct NamedColourMessages
{
    UINT addString, insertString, getCount, getItemData, setItemData, getCurSel, setCurSel;
};

class VNamedColourComboBox
{
public:
    explicit VNamedColourComboBox(HWND box) : m_box(box) {}

    HWND handle() const { return m_box; }

    /// The standard colours in their order, then "Custom".
    void addStandardColours() const;
    /// The entry's index.
    int addColour(COLORREF colour, std::wstring_view name) const;
    /// The index of the first entry of the colour, "Custom" apart; -1 when none has it.
    int findColour(COLORREF colour) const;
    /// Chooses the colour's entry; a colour that is not listed, or no colour, leaves none chosen. The chosen index.
    int selectColour(COLORREF colour) const;
    /// The chosen colour, or noColour when none is chosen.
    COLORREF chosenColour() const;
    /// Whether the chosen entry is the last one, "Custom".
    bool isCustomChosen() const;
    /// Takes a custom colour: its standard entry if it has one, else an entry named after "Custom" before it.
    int chooseCustom(COLORREF colour) const;

    /// The entries are 16 pixels high.
    static void measureItem(MEASUREITEMSTRUCT& measure);
    static void drawItem(const DRAWITEMSTRUCT& draw);
    /// Sorted boxes: the smaller sum of red, green and blue first; on equal sums, more blue, then more green, then
    /// more red first.
    static int compareColours(COLORREF first, COLORREF second);
    /// Answers the measure and draw messages that a page's colour boxes send it: true when it took the message.
    /// A page that draws a sample of its own looks at WM_DRAWITEM first.
    static bool answerOwnerDraw(UINT message, LPARAM lParam, LRESULT& result);

protected:
    VNamedColourComboBox(HWND box, const NamedColourMessages& messages) : m_box(box), m_messages(&messages) {}

private:
    LRESULT send(UINT NamedColourMessages::* message, WPARAM wParam = 0, LPARAM lParam = 0) const;

    HWND m_box;
    const NamedColourMessages* m_messages = nullptr;
};

/// The same colours in an owner-drawn, fixed-height list box (LBS_OWNERDRAWFIXED | LBS_HASSTRINGS), for a list that
/// stays open.
class VNamedColourListBox final : public VNamedColourComboBox
{
public:
    explicit VNamedColourListBox(HWND box);
};

} // namespace zentyr::ui
