// The group record of a report of version 4 and earlier, which stands before the group's two section records: its
// options (4114), the field it breaks on, its specified groups (4157), the names of the records that fit none of
// them (4158, 4159), and up to two extra field references, which are only made. What it gives becomes the options
// of the group's area pair.
#pragma once

#include "document/legacy/LegacyReportHeader.h"
#include "fields/FieldUse.h"
#include "support/Status.h"

#include <cstdint>

namespace zentyr {

class CSTLVFile;
class RDLegacyReportReader;
class RDReportDefinition;

/// The extra fields come back with a use each, which the caller keeps while the group's sections are read.
Status readLegacyGroupRecord(CSTLVFile& file, RDLegacyReportReader& reader, RDReportDefinition& definition,
                             const LegacyReportHeader& header, std::uint16_t group, FieldUse& first, FieldUse& second);

} // namespace zentyr
