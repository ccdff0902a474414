// How a time, or the time of a date-time, is written. The field format owns it.
#pragma once

#include "formats/ConditionalFormat.h"

namespace zentyr {

// The values of these enumerations are stored in report files.

enum class TimeBase : std::int32_t { twelveHour, twentyFourHour };
enum class AmPmType : std::int32_t { before, after };
/// The form of the hour, the minute or the second.
enum class TimeUnitType : std::int32_t { leadingZero, noLeadingZero, none };

class RDTimeFieldFormatInstance : public RDFormatOptionsBase
{
    DECLARE_PERSISTENT_CLASS(RDTimeFieldFormatInstance, RDFormatOptionsBase)

public:
    RDTimeFieldFormatInstance() : RDFormatOptionsBase(table) {}

    /// Takes the options that a Windows picture such as "h:mm:ss tt" mentions. False at the first thing that the
    /// options cannot express; those that were set by then stay set.
    bool setFromPicture(std::wstring_view picture);

    Status writeExportRecord(CSRecordStream& stream) const;

    TimeBase timeBase = TimeBase::twelveHour;
    AmPmType amPmType = AmPmType::after;
    TimeUnitType hourType = TimeUnitType::leadingZero;
    TimeUnitType minuteType = TimeUnitType::leadingZero;
    TimeUnitType secondType = TimeUnitType::leadingZero;
    std::wstring amString = L" AM";
    std::wstring pmString = L" PM";
    std::wstring hourMinuteSeparator = L":";
    std::wstring minuteSecondSeparator = L":";

    static const FormatTable table;
};

class RDTimeFieldFormat final : public ConditionalFormat<RDTimeFieldFormatInstance>
{
    DECLARE_PERSISTENT_CLASS(RDTimeFieldFormat, RDTimeFieldFormatInstance)
};

} // namespace zentyr
