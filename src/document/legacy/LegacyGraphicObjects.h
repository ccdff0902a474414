// The graphic objects of a section record of a report of version 4 and earlier: pictures, OLE objects, pictures
// from BLOB fields and charts, each a placement record (LegacyDrawingRecords.h) and the record of its kind. They
// follow the lines of their section record, and the legacy section converter hands them here one at a time:
//
//     for (std::uint16_t index = 0; index < record.graphicObjectCount; ++index)
//         RETURN_IF_ERROR(readLegacyGraphicObject(file, reader, definition, section));
//
// A picture's bitmap becomes a static OLE item; an OLE object is loaded from the sub-storage that its record names,
// which is then removed from the file's storage, since the object now keeps its own. The object lies before the
// section's other objects (after the graphic objects read before it), at the placement that its record gives, and its
// section grows to hold it.
#pragma once

#include "support/Status.h"

namespace zentyr {

class CSTLVFile;
class RDLegacyReportReader;
class RDReportDefinition;
class RDSection;

Status readLegacyGraphicObject(CSTLVFile& file, RDLegacyReportReader& reader, RDReportDefinition& definition,
                               RDSection& section);

} // namespace zentyr
