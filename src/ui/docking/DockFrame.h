// A frame with docking bars: the formula workshop's frames. It lays its bars out on its four sides in rows and columns
// (`DockLayout`), gives the rest of its client area to its view, lets a bar float in a window of its own with the bar's
// title in the caption, shows and hides bars, and keeps where each bar was in the registry. It runs as a child of a
// host's window or modally over an owner, which it disables meanwhile.
//
//     DockFrame frame;
//     frame.create(WS_OVERLAPPEDWINDOW, rect, owner, L"Formula Workshop");
//     frame.addBar(treeBar, {DockSide::left, 0, 1, 220});
//     frame.setView(editor.handle());
//     frame.loadBarState(HKEY_CURRENT_USER, L"Software\\...\\Formula Workshop");
//     frame.runModal(owner);     // returns once the frame is closed
//
// The bar state is one binary registry value a bar, named "Bar" and the bar's id in decimal, of 29 bytes,
// little-endian: a version byte (1), the side byte (0 top, 1 bottom, 2 left, 3 right), the row, share and thickness as
// 32-bit integers, a visible byte, a floating byte, and the floating window's left, top, right and bottom as 16-bit
// integers in screen coordinates. A value of another size or version is passed over, and the bar keeps its place.
#pragma once

#include "ui/docking/CSECHostBar.h"
#include "ui/docking/DockLayout.h"
#include "ui/window/Window.h"

#include <string>
#include <vector>

namespace zentyr::ui {

class DockFrame : public Window
{
public:
    DockFrame() = default;
    ~DockFrame() override;

    /// A WS_CHILD style makes a child of `parent`; any other a top-level window that `parent` owns.
    Status create(DWORD style, const RECT& rect, HWND parent, const std::wstring& title);

    /// Docks a bar whose window is a child of this frame; the frame does not own it.
    void addBar(CSECHostBar& bar, const DockedBar& place);
    void dockBar(CSECHostBar& bar, DockSide side, std::int32_t row);
    /// In a window of its own at the screen rectangle, with the bar's title as its caption.
    void floatBar(CSECHostBar& bar, const RECT& screen);
    void showBar(CSECHostBar& bar, bool show);
    bool isFloating(const CSECHostBar& bar) const;
    const DockedBar* placeOf(const CSECHostBar& bar) const;

    void setView(HWND view);
    /// Moves every docked bar and the view to where the layout puts them.
    void recalcLayout();

    void saveBarState(HKEY root, const std::wstring& key) const;
    void loadBarState(HKEY root, const std::wstring& key);

    /// Shows the frame and runs its messages until it is closed, with the owner disabled meanwhile.
    void runModal(HWND owner);

protected:
    /// Ends a modal run, as closing the frame does.
    void endModal() { m_closed = true; }

    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    struct Bar
    {
        CSECHostBar* bar;
        DockedBar place;
        RECT floatRect;
    };
    Bar* find(const CSECHostBar& bar);
    const Bar* find(const CSECHostBar& bar) const;
    void applyPlace(Bar& bar);

    std::vector<Bar> m_bars;
    HWND m_view = nullptr;
    bool m_closed = false;
};

} // namespace zentyr::ui
