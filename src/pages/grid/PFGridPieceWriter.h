// PFGridPieceWriter writes one piece of a formatted grid to a page file: the grid's opening record with its rectangle,
// a record for each row and column strip, each heading cell with its object inside it, the objects of the value cells
// row by row, every line of the piece in the order in which the printed page draws them, and the closing record. Before
// the page is written it registers what the piece's records refer to: the design objects of its cell and heading
// objects, whose lines the page file carries once, and the line styles of the grid.
//
// The grid owns everything written; the writer lives for one call. A grid of several horizontal pieces writes each
// piece with a writer of its own (PFFormattedGridObject::writeToEpf).
//
//     RETURN_IF_ERROR(PFGridPieceWriter(grid, writer).prepare());
//     RETURN_IF_ERROR(PFGridPieceWriter(grid, writer).write(dx, dy));
#pragma once

#include "support/Status.h"
#include "support/drawing/Geometry.h"

namespace zentyr {

class EpfPageWriter;
class PFFormattedGridObject;

class PFGridPieceWriter
{
public:
    PFGridPieceWriter(const PFFormattedGridObject& grid, EpfPageWriter& writer) : m_grid(grid), m_writer(writer) {}

    /// Registers the design objects and line styles that the piece's records name.
    Status prepare() const;
    /// The piece's records, its corner moved by (dx, dy).
    Status write(Twips dx, Twips dy) const;

private:
    Status writeStrips(TwipsPoint corner) const;
    Status writeHeadingCells(TwipsPoint corner) const;
    Status writeValueCells(TwipsPoint corner) const;
    Status writeLines(TwipsPoint corner) const;

    const PFFormattedGridObject& m_grid;
    EpfPageWriter& m_writer;
};

} // namespace zentyr
