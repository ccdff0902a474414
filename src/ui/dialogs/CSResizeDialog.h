// The base of the dialogs that the user can resize.
//
// Registered controls move and grow with the dialog by their shares (CSResizeLayout.h), always measured from the size
// the dialog had when it opened; the dialog cannot be made smaller than that; a size grip sits in the lower right
// corner; and the window's place and size are remembered in the user's profile under the dialog's caption, and
// restored the next time it opens. A derived dialog registers its controls in its `onInitDialog`, after this one's:
//
//     BOOL onInitDialog() override {
//         CSResizeDialog::onInitDialog();
//         addControl(queryTextId, {1, 1, 0, 0}, true);
//         addControl(IDOK, {0, 0, 1, 1}, true);
//         return TRUE;
//     }
//
// With `m_resizable` cleared the dialog keeps its size and only its position is remembered.
#pragma once

#include "framework/Handles.h"
#include "ui/dialogs/CSDialog.h"
#include "ui/dialogs/CSResizeLayout.h"

#include <string>

namespace zentyr::ui {

/// The id of the size grip, and the size message that the dialog posts itself to finish restoring its place.
inline constexpr int sizeGripId = 58777;
inline constexpr WPARAM restorePlacementSizeType = 42;

class CSResizeDialog : public CSDialog
{
public:
    CSResizeDialog(unsigned templateId, HWND parent, bool showGrip = true, bool rememberPlacement = true,
                   std::wstring section = {}, std::wstring entry = {});
    CSResizeDialog(const DLGTEMPLATE* dialogTemplate, HWND parent, bool showGrip = true, bool rememberPlacement = true,
                   std::wstring section = {}, std::wstring entry = {});

    void addControl(unsigned controlId, ResizeShares shares, bool keepOutOfErase = true);
    void addControl(HWND control, ResizeShares shares, bool keepOutOfErase = true, const RECT* base = nullptr);

    CSResizeLayout& layout() { return m_layout; }
    const RECT& initialRect() const { return m_initialRect; }
    HWND grip() const { return m_grip; }

protected:
    BOOL onInitDialog() override;
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    /// Saves the placement when it changed.
    void savePlacement();

    bool m_resizable = true;
    bool m_widthMayChange = true;
    bool m_heightMayChange = true;

private:
    void createGrip();
    void onSize(WPARAM type);
    void onGetMinMaxInfo(MINMAXINFO& limits) const;
    LRESULT onEraseBackground(HDC dc);

    CSResizeLayout m_layout;
    RECT m_initialRect{};
    RECT m_lastRect{};
    int m_initialWidth = 0;
    int m_initialHeight = 0;
    HWND m_grip = nullptr; // a child of the dialog, which destroys it
    bool m_initialised = false;
    bool m_showGrip;
    bool m_rememberPlacement;
    std::wstring m_section;
    std::wstring m_entry;
};

/// Makes the size grip child of a resizable window, in the lower right corner of its client area.
HWND createSizeGrip(HWND owner, bool visible);

} // namespace zentyr::ui
