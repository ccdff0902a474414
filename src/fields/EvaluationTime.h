#pragma once

namespace zentyr {

/// The earliest stage of a report's run at which a field has a value.
enum class EvaluationTime { none = -1, beforeReadingRecords = 0, whileReadingRecords = 1, whilePrintingRecords = 2 };

} // namespace zentyr
