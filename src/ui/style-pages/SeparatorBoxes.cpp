/*
 * Keeps two texts for each combo box, the one it offers and the one it now holds, and moves them
 * between a format and the controls. load fills both arrays, show paints them, take copies one box
 * back after the user's input, and write stores the result. The arrays run parallel to the boxes,
 * so one index serves all three. Edits stay in m_current until write is called.
 */
#include "ui/style-pages/SeparatorBoxes.h"

#include "ui/dialogs/ControlState.h"
#include "ui/style-pages/StyleFormatMasks.h"
#include "ui/style-pages/StylePagesMessages.h"

namespace zentyr::ui {
namespace {

std::wstring noneText()
{
    return loadString(StyleText::separatorNone);
}

} // namespace

// The span refers to the caller's array, which must outlive this object.
SeparatorBoxes::SeparatorBoxes(std::span<const SeparatorBox> boxes)
    : m_boxes(boxes), m_loaded(boxes.size()), m_current(boxes.size())
{}

std::size_t SeparatorBoxes::indexOf(int id) const
{
    for (std::size_t at = 0; at < m_boxes.size(); ++at)
        if (m_boxes[at].id == id)
            return at;
    // The size stands for an unknown id: take tests for it, while text and setText let at() throw
    // std::out_of_range.
    return m_boxes.size();
}

void SeparatorBoxes::load(const RDFormatOptionsBase& format)
{
    for (std::size_t at = 0; at < m_boxes.size(); ++at) {
        if (!format.hasOption(optionBitOf(format, m_boxes[at].access)))
            continue;
        const std::wstring text(m_boxes[at].access.get(format).text);
        // Later loads change the current text but not the offered entry, so the text of the first
        // load can still be chosen.
        if (m_firstLoad)
            m_loaded[at] = text;
        m_current[at] = text.empty() ? noneText() : text;
    }
    m_firstLoad = false;
}

void SeparatorBoxes::show(HWND page) const
{
    for (std::size_t at = 0; at < m_boxes.size(); ++at) {
        HWND box = GetDlgItem(page, m_boxes[at].id);
        SendMessageW(box, CB_RESETCONTENT, 0, 0);
        // "None" goes in first, so index 0 means "None" and any other the loaded text; a list that
        // sorts its entries would break this.
        SendMessageW(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(noneText().c_str()));
        if (!m_loaded[at].empty())
            SendMessageW(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(m_loaded[at].c_str()));
        const auto found = SendMessageW(box, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                        reinterpret_cast<LPARAM>(m_current[at].c_str()));
        // An entry's search ignores case; only an equal text chooses it.
        if (found != CB_ERR && (found == 0 ? noneText() : m_loaded[at]) == m_current[at])
            SendMessageW(box, CB_SETCURSEL, static_cast<WPARAM>(found), 0);
        else
            SetWindowTextW(box, m_current[at].c_str());
    }
}

bool SeparatorBoxes::take(HWND page, int id, bool chosen)
{
    const std::size_t at = indexOf(id);
    if (at == m_boxes.size())
        return false;
    HWND box = GetDlgItem(page, id);
    // While Windows reports a new selection, the edit part still holds the earlier text, so a
    // chosen entry is read from the list.
    const auto entry = chosen ? SendMessageW(box, CB_GETCURSEL, 0, 0) : CB_ERR;
    if (entry != CB_ERR) {
        // The length leaves out the closing null that CB_GETLBTEXT writes; that one lands on the
        // string's own terminator.
        std::wstring text(static_cast<std::size_t>(SendMessageW(box, CB_GETLBTEXTLEN, entry, 0)), L'\0');
        SendMessageW(box, CB_GETLBTEXT, entry, reinterpret_cast<LPARAM>(text.data()));
        m_current[at] = text.c_str();
    } else {
        m_current[at] = windowText(box);
    }
    return true;
}

void SeparatorBoxes::write(RDFormatOptionsBase& format) const
{
    for (std::size_t at = 0; at < m_boxes.size(); ++at) {
        const SeparatorBox& box = m_boxes[at];
        if (m_current[at].empty()) {
            format.setOptionMask(format.getOptionMask() & ~optionBitOf(format, box.access));
            continue;
        }
        const std::wstring text = m_current[at] == noneText() ? std::wstring() : m_current[at];
        setDeterminedOption(format, box.access, toOptionValue(text));
    }
}

const std::wstring& SeparatorBoxes::text(int id) const
{
    return m_current.at(indexOf(id));
}

void SeparatorBoxes::setText(int id, std::wstring text)
{
    m_current.at(indexOf(id)) = std::move(text);
}

} // namespace zentyr::ui
