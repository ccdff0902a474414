// How a report lays out its details: one below the other, as mailing labels, or in columns. The definition holds one.
#pragma once

#include "support/Status.h"
#include "support/drawing/Geometry.h"

#include <string>

namespace zentyr {

class CSArchive;
class CSRecordStream;

/// An OLAP report is one that the report expert made around OLAP grids; the mark is stored, whatever the report holds
/// later.
enum class ReportKind : std::int32_t { columnar = 0, mailingLabel = 1, multiColumn = 2, olap = 16 };

enum class PrintingDirection : std::int32_t { acrossThenDown = 0, downThenAcross = 1 };

struct RDReportKindLayout
{
    std::wstring labelName; ///< The type of mailing label that the sizes were taken from.
    std::wstring labelDescription;
    Twips detailWidth = 0;
    Twips detailHeight = 0;
    Twips horizontalGap = 0;
    Twips verticalGap = 0;
    PrintingDirection direction = PrintingDirection::downThenAcross;
    bool formatsGroupsInColumns = false;

    Status write(CSRecordStream& stream) const;
    Status read(CSRecordStream& stream);
    /// The form of older report files.
    Status load(CSArchive& archive);

    bool operator==(const RDReportKindLayout&) const = default;
};

} // namespace zentyr
