/*
 * Raises the horizontal extent when a wider text comes in and measures the list again when the
 * widest one may have gone. handleMessage looks at the list box's own messages: an added text is
 * measured from the message before the base class sees it, a deletion is carried out here, and a
 * reset puts the extent back to 0. setExtent keeps m_widest and the control's extent in step, so
 * changes go through it.
 */
#include "ui/controls/lists/CSExtentListBox.h"

#include "framework/Handles.h"

#include <algorithm>

namespace zentyr::ui {

int CSExtentListBox::textWidth(const std::wstring& text) const
{
    const WindowDc dc(handle());
    if (!dc)
        return 0;
    const DcSelection font(dc.get(), reinterpret_cast<HFONT>(SendMessageW(handle(), WM_GETFONT, 0, 0)));
    SIZE size{};
    GetTextExtentPoint32W(dc.get(), text.c_str(), static_cast<int>(text.size()), &size);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc.get(), &metrics);
    return size.cx + metrics.tmAveCharWidth;
}

void CSExtentListBox::setExtent(std::uint32_t width)
{
    m_widest = width;
    SendMessageW(handle(), LB_SETHORIZONTALEXTENT, width, 0);
}

std::wstring CSExtentListBox::itemString(int index) const
{
    const LRESULT length = SendMessageW(handle(), LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length == LB_ERR)
        return {};
    // LB_GETTEXTLEN leaves out the terminating null that LB_GETTEXT writes, so the buffer has room
    // for one more character until the resize.
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const LRESULT copied =
        SendMessageW(handle(), LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    text.resize(copied == LB_ERR ? 0 : static_cast<std::size_t>(copied));
    return text;
}

void CSExtentListBox::remeasure()
{
    const LRESULT count = SendMessageW(handle(), LB_GETCOUNT, 0, 0);
    int widest = 0;
    for (int index = 0; index < count; ++index)
        widest = std::max(widest, textWidth(itemString(index)));
    setExtent(static_cast<std::uint32_t>(widest));
}

bool CSExtentListBox::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    switch (message) {
    case LB_ADDSTRING:
    case LB_INSERTSTRING: {
        // A list that draws its own items may hand out data instead of a text; only a text can be measured.
        const LONG style = GetWindowLongW(handle(), GWL_STYLE);
        const bool texts = !(style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) || (style & LBS_HASSTRINGS);
        if (texts && lParam) {
            const int width = textWidth(reinterpret_cast<const wchar_t*>(lParam));
            // Widths 80, 120 and 100 coming in turn set the extent to 80, then to 120, then leave
            // it; m_grown is set at 120.
            if (width > 0 && static_cast<std::uint32_t>(width) > m_widest) {
                if (m_widest != 0)
                    m_grown = true;
                setExtent(static_cast<std::uint32_t>(width));
            }
        }
        break;
    }
    case LB_DELETESTRING: {
        if (!m_grown)
            break;
        // The text has to be measured while the item still exists; after the deletion the same
        // index names the next item or none.
        const int deletedWidth = textWidth(itemString(static_cast<int>(wParam)));
        result = defaultProcessing();
        if (result != LB_ERR && static_cast<std::uint32_t>(deletedWidth) == m_widest)
            remeasure();
        return true;
    }
    case LB_RESETCONTENT:
        m_grown = false;
        setExtent(0);
        break;
    default: break;
    }
    return CSListBox::handleMessage(message, wParam, lParam, result);
}

} // namespace zentyr::ui
