// A list box that keeps its horizontal scrolling extent equal to the width of its widest item, so that a long field
// name or formula can always be scrolled into view and no scroll bar shows when every item fits. Bind it to a template
// list box (with WS_HSCROLL) by `subclass`; the texts come and go through the list box's own messages.
#pragma once

#include "ui/controls/lists/CSListBox.h"

#include <cstdint>
#include <string>

namespace zentyr::ui {

class CSExtentListBox : public CSListBox
{
public:
    /// The widest item's width in pixels, 0 when the list is empty.
    std::uint32_t widestExtent() const { return m_widest; }

    /// The width that a text takes in the list's font, with an average character to spare so that its last letter
    /// never touches the edge.
    int textWidth(const std::wstring& text) const;

protected:
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    void setExtent(std::uint32_t width);
    std::wstring itemString(int index) const;
    void remeasure();

    std::uint32_t m_widest = 0;
    /// The extent grew while it was already above 0: a deletion may then have taken the widest item away.
    bool m_grown = false;
};

} // namespace zentyr::ui
