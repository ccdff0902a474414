// The runs of a line of text in the PDF. A line's segments stand where the page's layout put them; within a segment
// the runs follow each other, each in its own font and colour, so that a run begins where the one before it ends as
// this surface draws that one's characters. A justified line that does not end its paragraph fills its room as the
// page's layout fills it on a device: its last segment spreads the room it leaves over the spaces between its words.
#include "companions/export/pdf/PdfPageDrawer.h"

#include <algorithm>

namespace zentyr {
namespace {

constexpr std::int16_t justifiedAlignment = 4;

// Where the last segment of a line begins: its pieces are the ones that justification spreads.
std::size_t lastSegmentOf(const EpfTextLine& line)
{
    for (std::size_t index = line.pieces.size(); index-- > 0;)
        if (!line.pieces[index].followsPrevious)
            return index;
    return 0;
}

std::size_t spacesIn(std::string_view text)
{
    return static_cast<std::size_t>(std::ranges::count(text, ' '));
}

} // namespace

bool PdfPageDrawer::isSpread(const TextLine& line, std::size_t piece)
{
    return piece >= lastSegmentOf(line);
}

double PdfPageDrawer::extraPerSpace(const TextLine& line, double spare) const
{
    if (line.alignment != justifiedAlignment || line.endsParagraph || spare <= 0)
        return 0;
    // The spaces between words: those after the last word end nothing.
    std::string segment;
    for (std::size_t index = lastSegmentOf(line); index < line.pieces.size(); ++index)
        segment += line.pieces[index].text;
    const std::size_t lastWord = segment.find_last_not_of(' ');
    const std::size_t gaps =
        lastWord == std::string::npos ? 0 : spacesIn(std::string_view(segment).substr(0, lastWord));
    return gaps == 0 ? 0 : spare / static_cast<double>(gaps);
}

std::vector<double> PdfPageDrawer::piecePlaces(const TextLine& line, double extraPerSpace)
{
    std::vector<double> places;
    places.reserve(line.pieces.size());
    const std::size_t spread = lastSegmentOf(line);
    double end = 0;
    for (std::size_t index = 0; index < line.pieces.size(); ++index) {
        const TextPiece& piece = line.pieces[index];
        const double start = piece.followsPrevious ? end : piece.x;
        places.push_back(start);
        end = start;
        if (piece.text.empty())
            continue;
        end = start + advanceOf(piece.font, piece.text, piece.characterSpacing) * twipsPerPoint;
        if (index >= spread)
            end += extraPerSpace * static_cast<double>(spacesIn(piece.text));
    }
    return places;
}

void PdfPageDrawer::showPiece(const std::string& text, double x, double baseline, double extra,
                              std::int32_t characterSpacing)
{
    if (characterSpacing > 0) {
        // Each character centred in its cell, the cells one after the other.
        const double cell = toPoints(characterSpacing);
        double pen = x;
        for (const std::string_view cluster : epfClustersOf(text)) {
            m_shaped.shape(m_cairo, cluster);
            m_shaped.show(m_cairo, pen + (cell - m_shaped.advance()) / 2, baseline);
            pen += cell + (cluster == " " ? extra : 0);
        }
        return;
    }
    if (extra <= 0) {
        m_shaped.shape(m_cairo, text);
        m_shaped.show(m_cairo, x, baseline);
        return;
    }
    // Word by word, each space the wider by `extra`.
    double pen = x;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t space = text.find(' ', start);
        const std::size_t end = space == std::string::npos ? text.size() : space + 1;
        m_shaped.shape(m_cairo, std::string_view(text).substr(start, end - start));
        m_shaped.show(m_cairo, pen, baseline);
        pen += m_shaped.advance() + (space == std::string::npos ? 0 : extra);
        start = end;
    }
}

} // namespace zentyr
