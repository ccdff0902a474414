// A docking bar that shows one window of its frame's: the workshop tree, or a pane of an editor frame. It keeps the
// window filling the bar inside its border and gripper, makes the frame the window's owner, and tells the frame of
// its events through two private messages.
//
//     CSECHostBar bar(frame.handle(), treeBarId, nullptr);
//     bar.createBar(L"Workshop Tree");
//     tree.create(..., bar.handle(), treeBarId);
//     bar.setHostedWindow(tree.handle());
//     frame.dockBar(bar, DockSide::left, 0);
//
// The bar's gripper is a band along its top edge, which carries its title; the tool tip of the bar is its title too.
// The commands, notifications and private messages that the hosted window sends the bar go on to the owner frame.
#pragma once

#include "ui/window/Window.h"

#include <string>

namespace zentyr::ui {

/// To the owner: the bar's one-argument event (wParam the bar's id, lParam the value), and its three-argument one
/// (wParam and lParam the first two values; a popup menu about to show is the menu and its index).
inline constexpr UINT hostBarEventMessage = 0x535;
inline constexpr UINT hostBarMenuMessage = 0x536;

class CSECHostBar : public Window
{
public:
    /// The frame may be null; the hosted window may come later.
    CSECHostBar(HWND ownerFrame, UINT barId, HWND hostedWindow);
    ~CSECHostBar() override;

    /// Makes the bar's window, a child of the owner frame, with the title.
    virtual BOOL createBar(const std::wstring& title);
    virtual HWND getHostedWindow() const { return m_hosted; }
    void setHostedWindow(HWND window);

    UINT barId() const { return m_barId; }
    HWND toolTip() const { return m_tip; }
    HWND ownerFrame() const { return m_owner; }
    const std::wstring& title() const { return m_title; }
    /// The part of the bar that its window fills: inside the border, below the gripper.
    RECT innerRect() const;
    /// The height of the gripper band, which holds the title whole in the bar's font at the display's resolution.
    int gripperHeight() const { return gripperHeightFor(titleFont()); }
    /// The same for a bar whose title has that font; the default is the bar's own.
    static int gripperHeightFor(HFONT font = nullptr);
    static constexpr int minimumGripperHeight = 14;
    static constexpr int border = 2;

    /// The bar's events, passed on to its owner.
    void notifyOwner(LPARAM value) const;
    void notifyOwner(WPARAM first, LPARAM second) const;

protected:
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    void fitHostedWindow() const;
    void addToolTip();
    void placeToolTip() const;
    void paintGripper() const;
    /// The font of the title: the one given with WM_SETFONT, else the system's font of controls.
    HFONT titleFont() const;

    HWND m_owner;
    UINT m_barId;
    HWND m_hosted;
    std::wstring m_title;
    HWND m_tip = nullptr;
    HFONT m_font = nullptr; ///< not owned
};

} // namespace zentyr::ui
