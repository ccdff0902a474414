// The runs of a line of text in the PDF. A line's segments stand where the page's layout put them; within a segment
// the runs follow each other, each in its own font and colour, so that a run begins where the one before it ends as
// this surface draws that one's characters.
#include "companions/export/pdf/PdfPageDrawer.h"

namespace zentyr {

std::vector<double> PdfPageDrawer::piecePlaces(const TextLine& line)
{
    std::vector<double> places;
    places.reserve(line.pieces.size());
    double end = 0;
    for (const TextPiece& piece : line.pieces) {
        const double start = piece.followsPrevious ? end : piece.x;
        places.push_back(start);
        end = start;
        if (piece.text.empty())
            continue;
        cairo_font_face_t* face = selectFont(m_layout.font(piece.font));
        cairo_text_extents_t extents;
        cairo_text_extents(m_cairo, piece.text.c_str(), &extents);
        cairo_font_face_destroy(face);
        end = start + extents.x_advance * twipsPerPoint;
    }
    return places;
}

} // namespace zentyr
