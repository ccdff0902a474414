// RtfDocumentWriter makes one rich-text document of a report's pages. Each page's items are set in rows, top to
// bottom, the items whose tops are within a few twips of each other in one row; a row is one paragraph with a tab stop
// for each of its items: left-aligned at a left-aligned item's left edge, right-aligned at a right-aligned one's right
// edge, centred at the centre of a centred one, so that every object stands where the page has it. The space before
// a paragraph is the space that the page leaves above its row, and its line is exactly as high as its highest item.
// Pages are apart by page breaks, and the paper and margins are those of the first page. A page's shapes are anchored
// in its first paragraph, each placed from the paper's corner behind the texts, stacked as the printed page draws
// them.
//
// The font and colour tables come first in the file and grow with the pages, so the body is kept until finish(),
// which gives the whole document.
//
//     RtfDocumentWriter writer;
//     writer.addPage(content);      // for each page
//     const std::string rtf = writer.finish();
#pragma once

#include "companions/export/rtf/RtfPageContent.h"

#include <string>
#include <vector>

namespace zentyr {

class RtfDocumentWriter
{
public:
    void addPage(const RtfPageContent& page);
    /// The document of the pages added; none added gives a document of one empty page.
    std::string finish() const;

private:
    struct Row
    {
        double top = 0, height = 0;
        std::vector<const RtfPageItem*> items;
    };

    std::size_t fontIndex(const EpfFont& font);
    std::size_t colourIndex(std::uint32_t colour);
    /// The page's shapes, bottom first.
    std::string shapesOf(const RtfPageContent& page);
    void writeRow(const Row& row, double spaceBefore, const RtfPageContent& page, const std::string& shapes);
    void writeRuns(const RtfPageItem& item);
    void writePicture(const RtfPageItem& item, const RtfPageContent& page);

    std::vector<std::wstring> m_fonts;
    std::vector<std::uint32_t> m_colours;
    std::string m_body;
    std::size_t m_pages = 0;
    /// Shapes written so far, which number each one.
    std::size_t m_shapes = 0;
    EpfPageGeometry m_geometry;
    EpfRect m_paper;
    bool m_sized = false;
};

} // namespace zentyr
