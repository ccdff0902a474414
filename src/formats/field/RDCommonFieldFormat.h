// The options of a field format that apply to values of every type. The field format owns them.
#pragma once

#include "formats/ConditionalFormat.h"

namespace zentyr {

class RDCommonFieldFormatInstance : public RDFormatOptionsBase
{
    DECLARE_PERSISTENT_CLASS(RDCommonFieldFormatInstance, RDFormatOptionsBase)

public:
    RDCommonFieldFormatInstance() : RDFormatOptionsBase(table) {}

    Status writeExportRecord(CSRecordStream& stream) const;

    bool suppressIfDuplicated = false;
    /// The number, date and time options came from the regional settings, and have not been customised since.
    bool useSystemDefaults = true;

    static const FormatTable table;
};

class RDCommonFieldFormat final : public ConditionalFormat<RDCommonFieldFormatInstance>
{
    DECLARE_PERSISTENT_CLASS(RDCommonFieldFormat, RDCommonFieldFormatInstance)
};

} // namespace zentyr
