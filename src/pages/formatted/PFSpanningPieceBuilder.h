// Cuts the lines and boxes that touch one page into the pieces that the page draws and writes (PFSpanningPiece): one
// piece a page and column for each object, from the section where it starts, or the top of the page or column when
// it started earlier, to the section where it ends, or the bottom when it goes on. Made and used within one call of
// PFFormattedPage::buildSpanningPieces.
#pragma once

#include "pages/formatted/PFSpanningPiece.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace zentyr {

class PFFormattedPage;
class PFFormattedSection;
class RDDrawingObject;
class RDSection;

class PFSpanningPieceBuilder
{
public:
    explicit PFSpanningPieceBuilder(PFFormattedPage& page);

    /// False when a piece could not be made; the pieces made before stay with the page.
    bool build();

private:
    void carryIn(const PFFormattedSection& section, const PFFormattedSection* previous, bool carried);
    void place(const RDDrawingObject& object, const PFFormattedSection& section, const PFFormattedSection* previous,
               bool carried);
    void openOwn(const PFFormattedSection& section);
    void closeEnding(const PFFormattedSection& section, const PFFormattedSection* next);
    void closeAll(Twips y);
    /// Closes the piece at the instance of its end section that this page holds, if there is one.
    void attachToEnd(PFSpanningPiece& piece);
    bool spans(const RDDrawingObject& object) const;

    PFSpanningPiece* openPieceOf(const RDDrawingObject& object) const;
    PFSpanningPiece& open(const RDDrawingObject& object, Twips x, Twips y);
    void close(PFSpanningPiece& piece, Twips x2, Twips y2);
    bool isBottomShared(const RDDrawingObject& box, const PFFormattedSection& section) const;
    int orderOf(const RDSection* section) const;

    PFFormattedPage& m_page;
    std::unordered_map<const RDSection*, int> m_order;
    /// Every line and box of the report that reaches beyond its own section.
    std::vector<const RDDrawingObject*> m_spanning;
    std::vector<std::unique_ptr<PFSpanningPiece>> m_open;
};

} // namespace zentyr
