// The kind records of the export model: what ObjectRecord::kindRecord points to for each kind of object that the
// model exports (interfaces/ExportRecordsObjects.h). One table holds a row a kind, with the builder and the freer of
// its record, so that the record an object gets and the way it is freed are written once; a new kind of object adds
// a row. The object record owns its kind record and frees it here.
//
//     RETURN_IF_BUILD_FAILED(buildKindRecord(record, object, context)); // sets objectKind and kindRecord
//     ...
//     freeKindRecordOf(record);
#pragma once

#include "export/engine/ExportBuildResult.h"
#include "export/engine/ExportModelRecords.h"

namespace zentyr {

struct ExportContext;

/// ObjectRecord::objectKind of an object of a kind that the model does not export: the code of a field, told apart by
/// having no kind record.
inline constexpr std::uint16_t unexportedObjectKind = 0;

/// The kind code and kind record of `object`: unexportedObjectKind and no record for an object of no kind that the
/// model exports. The object format of `record` is built already (a text's alignment replaces its object format's).
ExportBuildResult buildKindRecord(ObjectRecordData& record, RDReportObject& object, ExportContext& context);
/// Frees the kind record by the row of the record's kind code, and clears it.
void freeKindRecordOf(ObjectRecord& record);

/// The kind record of a blob, OLE, chart or map object, and the placeholder of a line or box: no fields of its own.
ExportBuildResult buildPlaceholderRecord(PlaceholderRecord*& record);

} // namespace zentyr
