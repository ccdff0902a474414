// EpfPageDrawer is what a module that shows pages implements to be handed a page file's records by EpfPageReader
// (companions/export/pagefile/EpfPageReader.h): the PDF module draws them with cairo, the page translator writes them
// as HTML. The reader decodes every record, keeps the page's tables and places, frames the sub-pages of in-place
// subreports, and calls the drawer with what is to be shown, in the order of the records. Places are in twips on the
// paper, measured as the reader's placement of sub-pages says (EpfSubPagePlaces).
//
// A drawer asks the reader that calls it for the page's tables (fonts, borders, formats, definition objects) and for
// whether the page is sized and a sub-page is open.
#pragma once

#include "companions/export/pagefile/EpfPageLayout.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace zentyr {

/// The form of a picture that the page carries at its end.
enum class EpfPictureForm { bitmap, metafile };

/// A line (record 91) or a box (record 92) of the page: its ends on the paper, and its border, whose top and bottom
/// edges a box that a page break cuts has lost where its border does not close at page breaks.
struct EpfPiece
{
    bool isBox = false;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    EpfBorder border;
};

class EpfPageDrawer
{
public:
    /// Record 9, once it has given the page a size: the page's geometry and its paper.
    virtual void pageSize(const EpfPageGeometry& geometry, const EpfRect& paper) = 0;
    /// A section with a background colour, on a page that has its size.
    virtual void sectionBackground(const EpfRect& rect, std::uint32_t colour) = 0;
    /// A field whose lines are its own (records 48 and 49), on a page that has its size; shown or not.
    virtual void field(const EpfRect& place, const EpfFieldRecord& field) = 0;
    /// A shown text, a string field with runs, or an on-demand subreport's caption: its lines `text.first` to
    /// `text.last` of `lines`.
    virtual void text(const EpfRect& place, const EpfPlacedText& text, const std::vector<EpfTextLine>& lines) = 0;
    /// A line or a box of the page, on a page that has its size.
    virtual void piece(const EpfPiece& piece) = 0;
    /// The background of a grid's row or column strip or of one of its heading cells (records 54 to 56), in the order
    /// of the records, which is the order in which the printed page fills them: strips first, then each heading cell
    /// before its objects.
    virtual void gridFill(const EpfRect& rect, std::uint32_t colour) = 0;
    /// A grid's line, after the objects of its cells, as the printed page draws them.
    virtual void gridLine(const EpfGridLine& line) = 0;
    /// A shown picture object (records 63, 64, 69 and 79) and the picture that it shows, if any. False when the picture
    /// could not be drawn, which stops the page.
    virtual bool picture(const EpfRect& place, const EpfObjectHead& head, std::optional<EpfPictureKey> picture) = 0;
    /// A picture's data from the end of the page (records 72 and 106).
    virtual void pictureData(EpfPictureKey picture, EpfPictureForm form, std::vector<std::byte> bytes) = 0;
    /// An in-place subreport's object (record 66) at the frame of its sub-page. False when the frame is not kept, so
    /// that its sub-page is not shown.
    virtual bool inPlaceSubreport(const EpfRect& frame, const EpfObjectHead& head) = 0;
    /// A sub-page begins in its frame; none when no shown object placed it. False passes its records over.
    virtual bool beginSubPage(const std::optional<EpfRect>& frame) = 0;
    /// The sub-page begun last ends.
    virtual void endSubPage() = 0;

protected:
    ~EpfPageDrawer() = default;
};

} // namespace zentyr
