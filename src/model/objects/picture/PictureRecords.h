// The records of the picture, BLOB-field and OLE objects in report files (docs/report-files.md has the layouts).
#pragma once

#include "model/objects/ObjectRecords.h"

namespace zentyr::PictureRecord {

/// The picture part, inside the record of each picture class: { record 158; long graphicValue }.
inline constexpr RecordType picture{174, ObjectFileRecord::version, LengthWidth::byte};
/// Among the part records: { compact rectangle of the crops; long scaleX; long scaleY; the four crops as longs }.
inline constexpr RecordType cropping{9, ObjectFileRecord::version, LengthWidth::byte};
inline constexpr RecordType oleEnd{176, ObjectFileRecord::version, LengthWidth::none};
inline constexpr RecordType blobFieldEnd{178, ObjectFileRecord::version, LengthWidth::none};

} // namespace zentyr::PictureRecord
