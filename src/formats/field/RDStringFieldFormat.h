// The paragraph options of a text value. The field format owns them.
#pragma once

#include "formats/ConditionalFormat.h"
#include "formats/TextLayoutOptions.h"
#include "support/drawing/Geometry.h"

namespace zentyr {

// The values of these enumerations are stored in report files.

enum class WordWrap : std::int32_t { off, on };
enum class TextInterpretation : std::int32_t { plain, rtf, html };

class RDStringFieldFormatInstance : public RDFormatOptionsBase
{
    DECLARE_PERSISTENT_CLASS(RDStringFieldFormatInstance, RDFormatOptionsBase)

public:
    RDStringFieldFormatInstance() : RDFormatOptionsBase(table) {}

    Status writeExportRecord(CSRecordStream& stream) const;

    WordWrap wordWrap = WordWrap::on;
    Twips firstLineIndent = 0;
    Twips leftIndent = 0; ///< Of the lines after the first.
    Twips rightIndent = 0;
    LineSpacingType lineSpacingType = LineSpacingType::multiple;
    std::int32_t lineSpacing = singleLineSpacing;
    std::int32_t characterSpacing = 0;
    std::uint16_t maxNumberOfLines = 0; ///< 0 for no limit.
    TextInterpretation textInterpretation = TextInterpretation::plain;
    ReadingOrder readingOrder = ReadingOrder::leftToRight;

    static const FormatTable table;
};

class RDStringFieldFormat final : public ConditionalFormat<RDStringFieldFormatInstance>
{
    DECLARE_PERSISTENT_CLASS(RDStringFieldFormat, RDStringFieldFormatInstance)
};

} // namespace zentyr
