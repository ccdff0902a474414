// The kind records of grid objects in the export model: a grid object's headings (the grand total first, then its
// groups, outermost first), its summarized fields, its style's switches and its twenty grid lines. The record
// describes the grid as designed; the values at a record come separately, as a cell table built against it.
//
//     GridObjectRecordData* grid = nullptr;
//     RETURN_IF_BUILD_FAILED(makeGridObjectRecord(&grid, crossTab, context));
//     ...
//     freeGridObjectRecord(grid);
#pragma once

#include "export/engine/ExportBuildResult.h"
#include "interfaces/ExportRecords.h"

namespace zentyr {

class RDGridGroup;
class RDGridObject;
struct ExportContext;

/// A grid object's record with the object it was made from, which a module never sees.
struct GridObjectRecordData : GridObjectRecord
{
    const RDGridObject* object = nullptr;
};

/// The heading of a group: its field, and for a cross-tab group its condition, sort setting and the two switches
/// that hide its subtotal and its label. The colour stays -1.
ExportBuildResult buildHeadingRecord(HeadingRecord*& record, const RDGridGroup& group, ExportContext& context);
/// The grand total's heading: a text pseudo-field with the empty text.
ExportBuildResult buildGrandTotalHeadingRecord(HeadingRecord*& record, ExportContext& context);
void freeHeadingRecord(HeadingRecord* record);

/// 0, 5 for a null out-pointer, 2 when memory runs out, or the code of a field record that could not be built; on
/// failure nothing is left and `*record` is null.
ExportBuildResult makeGridObjectRecord(GridObjectRecordData** record, const RDGridObject& grid, ExportContext& context);
void freeGridObjectRecord(GridObjectRecord* record);

} // namespace zentyr
