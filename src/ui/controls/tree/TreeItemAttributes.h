// The drawing attributes of single items of a tree (text colour, underline, dotted line, italic), and the painting that
// shows them: the tree paints itself off screen and the items that have attributes are drawn again over its painting.
// While no item has any, the tree paints as the system does. Owned by its CSTreeCtrl.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <unordered_map>

namespace zentyr::ui {

class CSTreeCtrl;

class TreeItemAttributes
{
public:
    /// The text colour of an item that keeps the window's.
    static constexpr COLORREF windowTextColour = static_cast<COLORREF>(-1);

    struct Record
    {
        COLORREF colour = windowTextColour;
        bool underline = false;
        bool dottedLine = false;
        bool italic = false;
    };

    bool empty() const { return m_records.empty(); }
    void clear() { m_records.clear(); }
    void erase(HTREEITEM item) { m_records.erase(item); }
    /// The item's record, made when it has none.
    Record& at(HTREEITEM item) { return m_records[item]; }
    const Record* find(HTREEITEM item) const;

    /// Paints the tree for its WM_PAINT.
    void paint(CSTreeCtrl& tree) const;

private:
    void drawOver(CSTreeCtrl& tree, HDC dc) const;

    std::unordered_map<HTREEITEM, Record> m_records;
};

} // namespace zentyr::ui
