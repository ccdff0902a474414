// The Style page over a cross-tab: the style builders' calls set the Cross-Tab Expert's working description.
//
//     VCrossTabGridFmtPage page(expert);
//     page.setStandalone(false);  page.setReportDefinition(&report);  page.setDescription(&description);
//     page.applyAndRemember(rememberedStyle);          // when the user leaves the Style tab
#pragma once

#include "ui/grid-format/VGridFmtPage.h"

namespace zentyr {
class VCrossTabDescription;
}

namespace zentyr::ui {

class VCrossTabGridFmtPage final : public VGridFmtPage
{
public:
    /// `owner` is the window whose caption the page's question takes.
    explicit VCrossTabGridFmtPage(HWND owner) : VGridFmtPage(owner), m_owner(owner) {}

    void setDescription(VCrossTabDescription* description) { m_description = description; }
    /// Applies the chosen style; an embedded page then keeps the choice in its owner's remembered style.
    void applyAndRemember(GridStyle& remembered);

    std::wstring getOwnerCaption() const override;
    void setShowCellMargins(bool show) override;
    void setColumnTotalsOnTop(bool onTop) override;
    void setRowTotalsOnLeft(bool onLeft) override;
    void setIndentRowLabels(bool indent) override;
    void setRowLabelIndent(std::int32_t twips) override;
    void setShowGrid(bool show) override;
    std::uint16_t getRowGroupCount() const override;
    std::uint16_t getColumnGroupCount() const override;
    void setRowGroupColour(std::uint16_t index, std::int32_t colour) override;
    void setColumnGroupColour(std::uint16_t index, std::int32_t colour) override;
    void setColumnGrandTotalColour(std::int32_t colour) override;
    void setRowGrandTotalColour(std::int32_t colour) override;
    void setRowFormats(std::span<const ObjectInGridFmtOptionsPair> formats) override;
    void setColumnFormats(std::span<const ObjectInGridFmtOptionsPair> formats) override;
    void setCellFormats(std::span<const ObjectInGridFmtOptions> formats) override;
    void setGridLine(GridLineKind kind, bool drawn, COLORREF colour, std::int32_t width, GridLineStyle style) override;

protected:
    bool preTranslateMessage(MSG& message) override;

private:
    HWND m_owner;
    VCrossTabDescription* m_description = nullptr;
};

} // namespace zentyr::ui
