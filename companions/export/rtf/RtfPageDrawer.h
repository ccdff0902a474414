// RtfPageDrawer reads one page for a rich-text document (EpfPageDrawer): each shown field's and text's lines become
// items of an RtfPageContent, at the top of each line, with the object's alignment, fonts and border; a picture object
// becomes an item that shows its picture. Lines and boxes of the page, section backgrounds and grid fills have no
// place in a flow of paragraphs and are passed over; a grid's cells come as the fields that they hold.
#pragma once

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
    void sectionBackground(const EpfRect&, std::uint32_t) override {}
    void field(const EpfRect& place, const EpfFieldRecord& field) override;
    void text(const EpfRect& place, const EpfPlacedText& text, const std::vector<EpfTextLine>& lines) override;
    void piece(const EpfPiece&) override {}
    void gridFill(const EpfRect&, std::uint32_t) override {}
    void gridLine(const EpfGridLine&) override {}
    bool picture(const EpfRect& place, const EpfObjectHead& head, std::optional<EpfPictureKey> picture) override;
    void pictureData(EpfPictureKey picture, EpfPictureForm form, std::vector<std::byte> bytes) override;
    bool inPlaceSubreport(const EpfRect&, const EpfObjectHead&) override { return true; }
    bool beginSubPage(const std::optional<EpfRect>&) override { return true; }
    void endSubPage() override {}

private:
    std::optional<EpfBorder> borderOf(const EpfObjectHead& head) const;

    RtfPageContent& m_content;
    const EpfPageReader* m_reader = nullptr;
    std::wstring m_error;
};

} // namespace zentyr
