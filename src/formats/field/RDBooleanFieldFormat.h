// The words in which a Boolean value is written. The field format owns it.
#pragma once

#include "formats/ConditionalFormat.h"

namespace zentyr {

/// The values are stored in report files.
enum class BooleanOutputType : std::int32_t { trueOrFalse, tOrF, yesOrNo, yOrN, oneOrZero };

class RDBooleanFieldFormatInstance : public RDFormatOptionsBase
{
    DECLARE_PERSISTENT_CLASS(RDBooleanFieldFormatInstance, RDFormatOptionsBase)

public:
    RDBooleanFieldFormatInstance() : RDFormatOptionsBase(table) {}

    Status writeExportRecord(CSRecordStream& stream) const;

    BooleanOutputType outputType = BooleanOutputType::trueOrFalse;

    static const FormatTable table;
};

class RDBooleanFieldFormat final : public ConditionalFormat<RDBooleanFieldFormatInstance>
{
    DECLARE_PERSISTENT_CLASS(RDBooleanFieldFormat, RDBooleanFieldFormatInstance)
};

} // namespace zentyr
