// The record form of an OLAP grid in report files, written and read for RDOlapGridObject:
//
//     353  the grid's record 184; the member label kind, the slice count and the cube's index in the report's list
//          (words); the numbers of column and of row selections; an index into them for each column and each row
//          (word lists: a count, then a word each); the grid's width and height (compact); the engine chain (a count,
//          then the state of each engine object, the top first); a word 1 when every dimension run has a level range
//          of its own, and then the row ranges (a count, records 355 and 356 each), the column ranges, and an index
//          into them for each row and column; the number of field entries
//     the column selections, then the row selections (225, 227, 226 each)
//     the grid's content records: its part records, the line set, the columns (208 ... 209), the rows (212 ... 213),
//          the cells (217 ... 218)
//     the slice conditions (228), the section heading (326 ... 327, OlapHeadingStorage.h), the field entries (364)
//     354
//
// Older files end record 353 earlier (reading takes the object's size, a fresh engine object, no level ranges and no
// field entries) and close the grid with 188, or with 352 where a chain was stored in a file before version 9.
#pragma once

#include "support/Status.h"

#include <objidl.h>

namespace zentyr {

class CSArchive;
class CSRecordStream;
class RDOlapGridObject;
class RDSection;

class OlapGridStorage
{
public:
    static Status write(const RDOlapGridObject& grid, CSRecordStream& stream);
    static Status read(RDOlapGridObject& grid, CSRecordStream& stream, RDSection& section);

    /// The snapshot of copies and edits: the grid's copy, the cube's, the engine chain, the field entries, each
    /// dimension run's level range, the groups' and cells' copies, the slices, the saved instances, the member label
    /// kind, the heading and the level formats. Loading makes the groups again from the engine's axes, after logging
    /// on. A grid whose columns hold a member selection stores no chain, and cannot be loaded again.
    static Status store(const RDOlapGridObject& grid, CSArchive& archive);
    static Status load(RDOlapGridObject& grid, CSArchive& archive, IDataObject* data, RDSection& section);
};

} // namespace zentyr
