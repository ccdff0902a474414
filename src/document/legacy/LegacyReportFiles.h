// Opening a report of version 4 and earlier: a flat file of tag-length-value records, or a compound file whose stream
// "CONTENTS" holds them. The reader (RDLegacyReportReader.h) builds the report; these give it its records, and finish
// the document's load.
//
//     const Status status = loadLegacyReportFile(document, path, discardSavedData);
//     if (status == FileError::notAnOldReport) ...   // the file is of another form
#pragma once

#include "support/Status.h"

#include <cstdint>
#include <string>

#include <objidl.h>

namespace zentyr {

class CSTLVFile;
class RDReportDocument;

/// The stream of a compound file that holds the records; names of streams compare without regard to case.
inline constexpr wchar_t legacyContentsStreamName[] = L"CONTENTS";

Status loadLegacyReportFile(RDReportDocument& document, const std::wstring& path, bool discardSavedData);
Status loadLegacyReportFromStorage(RDReportDocument& document, IStorage& storage, bool discardSavedData);
/// The common part: "Not a 4.x or earlier version of Zentyr Reports." unless the records begin with the header.
/// The total length is only for progress reports; the storage may be null.
Status loadLegacyReport(RDReportDocument& document, CSTLVFile& file, IStorage* storage, std::uint32_t totalLength,
                        bool discardSavedData);

} // namespace zentyr
