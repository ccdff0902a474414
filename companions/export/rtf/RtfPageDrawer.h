// RtfPageDrawer reads one page for a rich-text document (EpfPageDrawer): each shown field's and text's lines become
// items of an RtfPageContent, at the top of each line, with the object's alignment and fonts; a picture object
// becomes an item that shows its picture; a grid's cells come as the fields that they hold. What the printed page
// draws beside the texts (the sections' backgrounds, the page's lines and boxes, the objects' borders, backgrounds and
// shadows, the grids' fills and lines) becomes shapes, each where the border geometry of the page file puts it.
#pragma once

#include "companions/export/pagefile/EpfBorderGeometry.h"
#include "companions/export/pagefile/EpfPageReader.h"
#include "companions/export/rtf/RtfPageContent.h"

namespace zentyr {

class RtfPageDrawer final : public EpfPageDrawer
{
public:
    explicit RtfPageDrawer(RtfPageContent& content) : m_content(content) {}

    /// Reads the page's records into the content; false, with the reason in errorText(), for a damaged page.
    bool drawPage(std::span<const std::byte> records);
    const std::wstring& errorText() const { return m_error; }

    void pageSize(const EpfPageGeometry& geometry, const EpfRect& paper) override;
    void sectionBackground(const EpfRect& rect, std::uint32_t colour) override;
    void field(const EpfRect& place, const EpfFieldRecord& field) override;
    void text(const EpfRect& place, const EpfPlacedText& text, const std::vector<EpfTextLine>& lines) override;
    void piece(const EpfPiece& piece) override;
    void gridFill(const EpfRect& rect, std::uint32_t colour) override;
    void gridLine(const EpfGridLine& line) override;
    bool picture(const EpfRect& place, const EpfObjectHead& head, std::optional<EpfPictureKey> picture) override;
    void pictureData(EpfPictureKey picture, EpfPictureForm form, std::vector<std::byte> bytes) override;
    bool inPlaceSubreport(const EpfRect& frame, const EpfObjectHead& head) override;
    bool beginSubPage(const std::optional<EpfRect>& frame) override;
    void endSubPage() override;

private:
    void addShape(const EpfRect& rect, std::uint32_t colour, RtfShapeKind kind, RtfLayer layer);
    /// A stroke along a band of a border or grid line, in the band's style.
    void addBand(const EpfBorderGeometry::Band& band, std::uint32_t colour, RtfLayer layer);
    void addBorder(const EpfRect& rect, const EpfBorder& border, RtfLayer layer);
    void addObjectBorder(const EpfRect& rect, const EpfObjectHead& head);

    RtfPageContent& m_content;
    const EpfPageReader* m_reader = nullptr;
    std::wstring m_error;
    std::uint32_t m_subPages = 0;
    /// The sub-page open now, 0 for the page itself, and those that it lies in.
    std::uint32_t m_subPage = 0;
    std::vector<std::uint32_t> m_openSubPages;
};

} // namespace zentyr
