/*
 * Passes the calls of the style builders on to a cross-tab description, which changes at once as
 * they arrive. Applying the chosen style leads back here as a series of setter calls, because the
 * page is itself the builders' target. The description must be set before a style is applied:
 * without one the setters do nothing and both group counts are zero. The page holds a bare pointer
 * to it, so the description has to stay alive while styles are applied.
 */
#include "ui/grid-format/VCrossTabGridFmtPage.h"

#include "model/crosstab/VCrossTabDescription.h"
#include "ui/dialogs/DataExchange.h"

namespace zentyr::ui {

// The choice is read after applySelectedStyle, which turns it back to Custom when the user
// declines to lose the grid's own look; read earlier, the remembered style could be one that was
// not applied.
void VCrossTabGridFmtPage::applyAndRemember(GridStyle& remembered)
{
    applySelectedStyle();
    if (!m_standalone)
        remembered = selection();
}

std::wstring VCrossTabGridFmtPage::getOwnerCaption() const
{
    return m_owner ? windowText(m_owner) : std::wstring();
}

void VCrossTabGridFmtPage::setShowCellMargins(bool show)
{
    if (m_description)
        m_description->setShowCellMargins(show);
}

void VCrossTabGridFmtPage::setColumnTotalsOnTop(bool onTop)
{
    if (m_description)
        m_description->options().columnTotalsOnTop = onTop;
}

void VCrossTabGridFmtPage::setRowTotalsOnLeft(bool onLeft)
{
    if (m_description)
        m_description->options().rowTotalsOnLeft = onLeft;
}

void VCrossTabGridFmtPage::setIndentRowLabels(bool indent)
{
    if (m_description)
        m_description->options().indentRowLabels = indent;
}

void VCrossTabGridFmtPage::setRowLabelIndent(std::int32_t twips)
{
    if (m_description)
        m_description->options().rowLabelIndent = twips;
}

void VCrossTabGridFmtPage::setShowGrid(bool show)
{
    if (m_description)
        m_description->options().showGridLines = show;
}

std::uint16_t VCrossTabGridFmtPage::getRowGroupCount() const
{
    return m_description ? static_cast<std::uint16_t>(m_description->rowGroups().size()) : 0;
}

std::uint16_t VCrossTabGridFmtPage::getColumnGroupCount() const
{
    return m_description ? static_cast<std::uint16_t>(m_description->columnGroups().size()) : 0;
}

// An index past the last group is ignored: with two row groups, 0 and 1 set a colour and 2 changes
// nothing.
void VCrossTabGridFmtPage::setRowGroupColour(std::uint16_t index, std::int32_t colour)
{
    if (m_description && index < m_description->rowGroups().size())
        m_description->rowGroups()[index]->colour = colour;
}

void VCrossTabGridFmtPage::setColumnGroupColour(std::uint16_t index, std::int32_t colour)
{
    if (m_description && index < m_description->columnGroups().size())
        m_description->columnGroups()[index]->colour = colour;
}

void VCrossTabGridFmtPage::setColumnGrandTotalColour(std::int32_t colour)
{
    if (m_description)
        m_description->options().columnGrandTotalColour = colour;
}

void VCrossTabGridFmtPage::setRowGrandTotalColour(std::int32_t colour)
{
    if (m_description)
        m_description->options().rowGrandTotalColour = colour;
}

void VCrossTabGridFmtPage::setRowFormats(std::span<const ObjectInGridFmtOptionsPair> formats)
{
    if (m_description)
        m_description->setRowGroupFormats(formats);
}

void VCrossTabGridFmtPage::setColumnFormats(std::span<const ObjectInGridFmtOptionsPair> formats)
{
    if (m_description)
        m_description->setColumnGroupFormats(formats);
}

void VCrossTabGridFmtPage::setCellFormats(std::span<const ObjectInGridFmtOptions> formats)
{
    if (m_description)
        m_description->setCellFormats(formats);
}

void VCrossTabGridFmtPage::setGridLine(GridLineKind kind, bool drawn, COLORREF colour, std::int32_t width,
                                       GridLineStyle style)
{
    if (!m_description)
        return;
    // The four settings go into a copy that is stored back in one assignment; starting from the
    // present set carries over what the setters leave alone.
    RDGridLines lines = m_description->options().gridLines;
    lines.setLineDrawn(kind, drawn);
    lines.setLineColour(kind, colour);
    lines.setLineWidth(kind, width);
    lines.setLineStyle(kind, style);
    m_description->options().gridLines = lines;
}

bool VCrossTabGridFmtPage::preTranslateMessage(MSG& message)
{
    // Enter stops here and does not reach the base page.
    if (message.message == WM_KEYDOWN && message.wParam == VK_RETURN)
        return true;
    // Escape in an embedded page becomes a Cancel command to the owner, posted so that it is
    // handled after this call has returned; a standalone page swallows the key.
    if (message.message == WM_KEYDOWN && message.wParam == VK_ESCAPE) {
        if (!m_standalone && m_owner)
            PostMessageW(m_owner, WM_COMMAND, IDCANCEL, 0);
        return true;
    }
    return VGridFmtPage::preTranslateMessage(message);
}

} // namespace zentyr::ui
