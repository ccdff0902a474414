// A list box whose items that are wider than the list show their whole text in a tip laid exactly over the item while
// the mouse rests on them. A key or a mouse press hides the tip. Bind it to a template control with `subclass`, or
// let a CSComboBox bind it to its drop-down list.
#pragma once

#include "ui/window/Window.h"

#include <optional>
#include <string>

namespace zentyr::ui {

class CSListBox : public Window
{
public:
    ~CSListBox() override;

    /// The item whose rectangle holds the point (client coordinates); -1 for none or outside the client area.
    virtual int itemFromPoint(int x, int y) const;
    /// The item's rectangle; unless the list draws its items itself, widened to the text's width plus 4 when that is
    /// wider.
    virtual RECT getItemTextRect(int index) const;
    /// Where the tip of the item goes, in screen coordinates; nothing when its text fits.
    std::optional<RECT> getTipRect(int index) const;

    bool preTranslateMessage(MSG& message) override;
    /// Hides the tip.
    void deactivateTip();
    /// The window of the tip, null before the first mouse move.
    HWND tipWindow() const { return m_tip; }
    int tipItem() const { return m_tipItem; }

protected:
    /// The pointer leaving the list hides the tip, unless it rests on the part of the tip that stands beyond the list.
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    void createTip();
    void showTipFor(int index);
    void watchPointerLeaving();
    void pointerLeft();
    std::wstring itemText(int index) const;

    HWND m_tip = nullptr;
    int m_tipItem = -1;
    std::wstring m_tipText;
};

} // namespace zentyr::ui
