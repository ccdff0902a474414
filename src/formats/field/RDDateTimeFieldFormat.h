// How the two halves of a date-time are put together; each is written by its own format. The field format owns it.
#pragma once

#include "formats/ConditionalFormat.h"

namespace zentyr {

/// The values are stored in report files.
enum class DateTimeOrder : std::int32_t { dateThenTime, timeThenDate, dateOnly, timeOnly };

class RDDateTimeFieldFormatInstance : public RDFormatOptionsBase
{
    DECLARE_PERSISTENT_CLASS(RDDateTimeFieldFormatInstance, RDFormatOptionsBase)

public:
    RDDateTimeFieldFormatInstance() : RDFormatOptionsBase(table) {}

    Status writeExportRecord(CSRecordStream& stream) const;

    DateTimeOrder order = DateTimeOrder::dateThenTime;
    std::wstring separator = L"  ";

    static const FormatTable table;
};

class RDDateTimeFieldFormat final : public ConditionalFormat<RDDateTimeFieldFormatInstance>
{
    DECLARE_PERSISTENT_CLASS(RDDateTimeFieldFormat, RDDateTimeFieldFormatInstance)
};

} // namespace zentyr
