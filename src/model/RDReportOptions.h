// How one report reads its data, and a few choices about its preview. The definition holds one.
//
// A new report takes the values from the user's options, an opened one from its file.
#pragma once

#include "support/Status.h"

#include <cstdint>

namespace zentyr {

class CSRecordStream;

/// What the report makes of a date-time column.
enum class DateTimeConversion : std::int32_t { toString = 0, toDate = 1, keep = 2 };

enum class PreviewZoom : std::uint16_t { fitPage = 0, fitWidth = 1, fullSize = 2 };

struct RDReportOptions
{
    bool useIndexForSpeed = true;
    DateTimeConversion convertDateTimeType = DateTimeConversion::keep;
    bool convertNullFieldToDefault = false;
    bool convertOtherNullsToDefault = false;
    /// Set it through the definition, which hands it down to the subreports.
    bool morePrintEngineErrorMessages = true;
    /// Says what the server does. The report's own comparison is RDReportDefinition::setCaseInsensitiveCompare's.
    bool caseSensitiveSQLData = false;
    bool performQueriesAsynchronously = false;
    bool selectDistinctRecords = false;
    bool selectDistinctDataForBrowsing = true;
    bool verifyOnFirstRefresh = true;
    bool verifyStoredProceduresOnFirstRefresh = false;

    PreviewZoom previewPagesStartWith = PreviewZoom::fitWidth;
    bool createGroupTree = true;
    bool respectKeepGroupTogetherOnFirstPage = false;

    // Kept for the file's sake; nothing acts on them.
    std::uint16_t optionsWord7 = 0;
    std::uint16_t optionsWord9 = 0;
    std::uint16_t optionsWord16 = 0;

    void resetFromOptionGroups();

    Status writeRecords(CSRecordStream& stream) const;
    /// StreamError::recordNotFound, with nothing changed, when the definition ends without the record.
    Status readRecords(CSRecordStream& stream);

    bool operator==(const RDReportOptions&) const = default;
};

} // namespace zentyr
