// The lists of a cross-tab's column groups and row groups, each with its "Grand Total" entry, in which every entry is
// painted on its background colour, and carries the alias by which formulas name its group. Bind it to an owner-drawn
// list box of fixed height that keeps its strings, by `subclass`; each entry's record is its item data, which the list
// owns from `addItem` on and frees when it is emptied or its window goes.
//
//     VGridGroupListBox groups;
//     groups.subclass(GetDlgItem(page, rowGroupsId));
//     groups.addItem({L"Orders.Region", RGB(255, 255, 0), L"Region"});
//     if (groups.isAliasInUse(typed)) ...   // the user was told
#pragma once

#include "ui/window/Window.h"

#include <string>

namespace zentyr::ui {

/// An entry without a colour of its own.
inline constexpr COLORREF noGroupColour = 0xFFFFFFFF;

struct VGridGroupListItem
{
    std::wstring name;
    COLORREF colour = noGroupColour;
    std::wstring alias;
};

class VGridGroupListBox final : public Window
{
public:
    ~VGridGroupListBox() override;

    /// The entry's index.
    int addItem(VGridGroupListItem item);
    /// A new colour repaints the entry; an index without a record changes nothing.
    void setItemColour(int index, COLORREF colour);
    void setItemAlias(int index, std::wstring alias);
    /// noGroupColour and an empty alias for an index without a record.
    COLORREF getItemColour(int index) const;
    std::wstring getItemAlias(int index) const;
    /// Frees every record and empties the list.
    void deleteAllItems();
    /// Whether an entry has exactly this alias, letter case included; if one does, the user is told, with the list as
    /// the owner of the message.
    bool isAliasInUse(const std::wstring& alias) const;

    /// Paints one entry on its colour.
    static void drawItem(const DRAWITEMSTRUCT& draw);

protected:
    bool reflectedMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result, bool& letParentSee) override;
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    VGridGroupListItem* itemAt(int index) const;
    void repaint(int index) const;
};

} // namespace zentyr::ui
