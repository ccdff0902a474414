// The record form of an OLAP grid's section heading in report files, within the grid's records after its slice
// conditions:
//
//     326  the heading's record 158; the placement (compact), the horizontal and the vertical gap; the element and the
//          line counts (words); each element's slice index (a word); the count of remembered looks, the heading width,
//          a word 1 when records 334 follow, the option word; each element's dimension caption
//     the heading's part records; each line: 328 (its height, its place as a compact pair, its label count), the
//          labels' records, 329; each remembered look: 333 (the dimension field's name, the size as a compact pair),
//          its object format's, font's and border's records
//     334  for each element: the count of its fields (a word), a reference to each
//     327
//
// An element names its dimension by the index of the grid's slice condition for it. Older files end record 326 after
// the slice indexes, and store no records 334: their elements take their texts from the cube. A grid of a file
// without a heading gets one that is not placed.
#pragma once

#include "support/Status.h"

#include <memory>

namespace zentyr {

class CSArchive;
class CSRecordStream;
class RDOlapGridObject;
class RDOlapGridSectionHeadingObject;
class RDSection;

class OlapHeadingStorage
{
public:
    static constexpr std::uint16_t headingTag = 326;

    static Status write(const RDOlapGridSectionHeadingObject& heading, CSRecordStream& stream);
    /// The heading that the next records hold, or, where they hold none, one that is not placed.
    static Status read(CSRecordStream& stream, RDOlapGridObject& grid,
                       std::unique_ptr<RDOlapGridSectionHeadingObject>& heading);
    /// The snapshot of copies and edits: the heading's class and copy, its place, its settings, each element's slice
    /// index and fields, each line with its labels and their places, the remembered looks, the option.
    static Status store(const RDOlapGridSectionHeadingObject& heading, CSArchive& archive);
    static Status load(CSArchive& archive, RDOlapGridObject& grid,
                       std::unique_ptr<RDOlapGridSectionHeadingObject>& heading);
    /// A heading that is not placed, for a grid whose file has none; the grid keeps its own size.
    static Status createUnplaced(RDOlapGridObject& grid, std::unique_ptr<RDOlapGridSectionHeadingObject>& heading);
};

} // namespace zentyr
