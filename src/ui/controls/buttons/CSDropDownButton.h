// An image button with an arrow that opens a menu. A click on the button part, or a command chosen from the menu,
// reaches the parent as a WM_NOTIFY of code `dropDownButtonNotification` carrying `DropDownButtonNotify`.
//
//     CSDropDownButton insert(insertMenuId, L"DROPDOWNARROW");
//     insert.attach(insertId, dialog);
//     insert.removeMenuItem(insertChartId);
#pragma once

#include "ui/controls/buttons/CSImageButton.h"

#include <cstdint>

namespace zentyr::ui {

/// The notification code of a drop-down button (and the private message by which a value combo box sets its text).
constexpr UINT dropDownButtonNotification = 1147;

struct DropDownButtonNotify
{
    NMHDR header;
    std::int32_t fromMenu; ///< 1 when a command of the menu was chosen, 0 for a click on the button part
    std::int32_t command;  ///< the command, -1 for a click on the button part
};

class CSDropDownButton : public CSImageButton
{
public:
    /// The menu's first popup is what the arrow opens; the arrow is a bitmap of the module.
    CSDropDownButton(unsigned menuId, std::wstring arrowBitmapName);

    bool attach(int controlId, HWND parent) override;
    void recalcLayout() override;
    void drawItem(const DRAWITEMSTRUCT& item) override;
    bool preTranslateMessage(MSG& message) override;

    void removeMenuItem(unsigned command);
    HMENU menu() const { return m_menu.get(); }
    const RECT& arrowRect() const { return m_arrow; }

protected:
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    void openMenu();
    void notify(bool fromMenu, int command) const;

    MenuHandle m_menu;
    std::wstring m_arrowName;
    BitmapHandle m_arrowBitmap;
    RECT m_arrow{};
    bool m_buttonPartPressed = false;
};

} // namespace zentyr::ui
