// The popup of the colour picker: a top-level window of sixteen colour cells in two rows of eight under a "More..."
// button that opens the colour dialog. It is made each time the picker opens and owns itself from then on: it takes
// the mouse capture, follows the mouse and the arrow keys, and when the choice ends (a click, Enter, Escape, a click
// outside) it destroys its window, tells its owner the colour (accepted or cancelled) and deletes itself. An owner that
// goes first calls `abandon`, which destroys it without a word.
//
//     CColourPickerPopup* popup = CColourPickerPopup::open({left, bottom, colour, pickerWindow});
//     ... the owner receives ColourPickerMessage::selectionChanged as the hot cell moves, then selectionEnded or
//     ... selectionCancelled (wParam the colour, lParam 0); the popup is gone by the time that the call returns.
#pragma once

#include "framework/Handles.h"
#include "ui/window/Window.h"

#include <array>
#include <memory>
#include <optional>
#include <string>

namespace zentyr::ui {

/// A cell of the popup by row and column; {-1, -1} is none and {-2, -2} the "More..." button.
struct PopupCell
{
    int row = -1;
    int column = -1;

    bool isNone() const { return row == -1 && column == -1; }
    bool isButton() const { return row == -2 && column == -2; }
    bool operator==(const PopupCell&) const = default;
};

inline constexpr PopupCell noPopupCell{-1, -1};
inline constexpr PopupCell popupButtonCell{-2, -2};

struct ColourPopupOptions
{
    POINT topLeft{};      ///< screen coordinates
    COLORREF initial = 0; ///< the colour that a cancel gives back
    HWND owner = nullptr; ///< the picker, told the colours
    RECT ownerRect{};     ///< the picker's window, in screen coordinates: the popup goes above it when below fails
    std::optional<std::wstring> customText; ///< the button's text; none for "More..."
    bool ignoreFirstButtonUp = true;        ///< the release of the click that opened it is not a choice
    bool markChosen = true;                 ///< whether the initial colour's cell shows as chosen
};

class CColourPickerPopup : public Window
{
public:
    static constexpr int columns = 8;

    /// Shows the popup, or gives null (and shows nothing) when its window cannot be made.
    static CColourPickerPopup* open(const ColourPopupOptions& options);

    /// Destroys the window and the object, telling the owner nothing.
    void abandon();

    PopupCell hotCell() const { return m_hot; }
    /// None when the initial colour is not among the cells, or was not to be marked.
    PopupCell chosenCell() const { return m_chosen; }
    COLORREF currentColour() const { return m_current; }
    /// Whether the accepted choice was a colour that the user chose: a cell, or the colour dialog's OK; not an Enter
    /// with nothing hot, nor a cancelled colour dialog.
    bool choseColour() const { return m_choseColour; }
    /// Client coordinates.
    RECT cellRect(PopupCell cell) const;
    RECT buttonRect() const { return m_buttonRect; }
    int cellSize() const { return m_cellSize; }
    int rows() const { return m_rows; }

    bool preTranslateMessage(MSG& message) override;

    ~CColourPickerPopup() override;

protected:
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    struct Entry
    {
        COLORREF colour;
        std::wstring name;
    };

    explicit CColourPickerPopup(const ColourPopupOptions& options);
    bool create(const ColourPopupOptions& options);
    void placeWindow(const ColourPopupOptions& options);
    void addTips();

    PopupCell cellAt(POINT client) const;
    std::optional<std::size_t> entryOf(PopupCell cell) const;
    PopupCell keyTarget(WPARAM key) const;
    void changeHot(PopupCell cell);
    void endChoice(bool accept);

    void paint(HDC dc) const;
    void drawCell(HDC dc, PopupCell cell) const;
    void drawButton(HDC dc) const;
    void redraw(PopupCell cell) const;

    std::unique_ptr<CColourPickerPopup> m_self; ///< the popup owns itself while its window is shown
    std::array<Entry, 16> m_entries;
    int m_rows = 2;
    int m_cellSize = 18;
    int m_border = 2;
    PopupCell m_hot = noPopupCell;
    PopupCell m_chosen = noPopupCell;
    std::wstring m_customText;
    RECT m_buttonRect{};
    RECT m_windowRect{};
    FontHandle m_font;
    PaletteHandle m_palette;
    HWND m_tips = nullptr; // a child of the popup, destroyed with it
    HWND m_owner = nullptr;
    COLORREF m_initial = 0;
    COLORREF m_current = 0;
    bool m_ignoreNextButtonUp = false;
    bool m_markChosen = true;
    bool m_ending = false;
    bool m_choseColour = false;
};

} // namespace zentyr::ui
