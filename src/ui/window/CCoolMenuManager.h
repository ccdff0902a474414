// Makes the pop-up menus of one frame window show each command's toolbar image beside its text, with check marks and
// disabled items drawn in the three-dimensional style of toolbar buttons, and optionally each command's keyboard
// shortcuts after its text. It hooks the frame's window procedure: the items of a menu about to open become
// owner-drawn (their text kept in records of the manager's), the manager measures and draws them and answers their
// mnemonics, and when the menu closes every converted item becomes a plain string item again.
//
// The owner keeps the manager as long as the frame, installs it and adds its images:
//
//     CCoolMenuManager menus;
//     menus.install(frame, [frame] { return currentAccelerators(frame); });
//     menus.addImages(toolbarBitmapId, 16, 15, commands);   // 0 in the list is a separator and takes no image
//     menus.setShortcutMode(ShortcutMode::none);
#pragma once

#include "ui/window/CSubclassWnd.h"
#include "ui/window/ImageListHandle.h"

#include "framework/Handles.h"

#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace zentyr::ui {

/// What is written after an item's text.
enum class ShortcutMode : std::uint16_t {
    none = 0,
    /// Any text after a tab gives way to the command's shortcuts.
    replace = 1,
    /// An item that has text after a tab keeps it.
    keepExisting = 2,
};

class CCoolMenuManager final : public CSubclassWnd
{
public:
    /// The frame's accelerator table of the moment, or null.
    using AcceleratorSource = std::function<HACCEL()>;

    /// The text and look of one converted item; records are reused and live as long as the manager.
    struct ItemData
    {
        std::wstring text;
        UINT type = 0;
        int image = -1;
        bool inUse = false;
    };

    CCoolMenuManager() = default;
    ~CCoolMenuManager() override;

    void install(HWND frame, AcceleratorSource accelerators = {});
    /// The bitmap of the module's resources (by name when one is given, else by id) holds an image for each command
    /// of the list that is not 0. A command keeps the image that it was first given. False when there is no bitmap.
    bool addImages(unsigned resourceId, int width, int height, std::span<const unsigned> commands);
    bool addImages(unsigned resourceId, const std::wstring& resourceName, int width, int height,
                   std::span<const unsigned> commands);
    /// -1 when the command has no image.
    int getImageIndex(unsigned command) const;
    /// Drops every image and the shortcut data.
    void destroy();
    /// The images again, for the current system colours.
    void refresh();

    void setShowImages(bool show) { m_showImages = show; }
    void setShortcutMode(ShortcutMode mode) { m_shortcutMode = mode; }
    void setSystemDisabledImages(bool system) { m_systemDisabledImages = system; }
    void setColourDisabledImages(bool colour) { m_colourDisabledImages = colour; }

    /// Appends the command's shortcuts to the item's text as the mode says; true when text was added.
    bool addShortcutText(std::wstring& text, unsigned command) const;
    /// The shortcut data afresh from an accelerator table.
    void buildShortcuts(HACCEL accelerators);
    /// The menus whose items are owner-drawn now.
    const std::list<HMENU>& convertedMenus() const { return m_convertedMenus; }

    LRESULT windowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    struct Toolbar
    {
        unsigned resourceId = 0;
        std::wstring resourceName;
        int width = 0;
        int height = 0;
        std::vector<unsigned> commands;
    };

    void onInitMenuPopup(HMENU menu, unsigned position, bool isWindowMenu);
    bool onMeasureItem(MEASUREITEMSTRUCT& item);
    bool onDrawItem(const DRAWITEMSTRUCT& item);
    LRESULT onMenuChar(wchar_t character, HMENU menu) const;
    void onMenuSelect(unsigned flags, HMENU menu);
    void convertMenu(HMENU menu, bool isWindowMenu, bool toOwnerDrawn);
    ItemData* takeItemData();
    bool isOurs(ULONG_PTR data) const;
    HFONT menuFont();
    void drawCheckMark(HDC dc, RECT place, bool selected, HBITMAP bitmap) const;
    void drawEmbossed(HDC dc, int image, POINT place) const;
    void drawText(HDC dc, RECT place, const std::wstring& text, COLORREF colour) const;

    bool m_showImages = true;
    ShortcutMode m_shortcutMode = ShortcutMode::replace;
    bool m_systemDisabledImages = false;
    bool m_colourDisabledImages = false;
    HWND m_frame = nullptr;
    AcceleratorSource m_accelerators;
    std::vector<Toolbar> m_toolbars;
    ImageListHandle m_images;
    std::map<unsigned, int> m_imageIndexes;
    /// Each command's accelerators, newest first.
    std::map<unsigned, std::vector<ACCEL>> m_shortcuts;
    HACCEL m_acceleratorsUsed = nullptr;
    std::list<HMENU> m_convertedMenus;
    SIZE m_imageSize{};
    SIZE m_buttonSize{};
    FontHandle m_menuFont;
    std::list<std::unique_ptr<ItemData>> m_itemData;
};

} // namespace zentyr::ui
