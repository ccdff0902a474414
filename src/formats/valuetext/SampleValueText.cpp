#include "formats/valuetext/SampleValueText.h"

#include "fields/values/DSFieldDataValue.h"
#include "formats/object/RDFontColour.h"
#include "formats/object/RDReportObjectFormat.h"
#include "support/dates/Dates.h"

namespace zentyr {
namespace {

constexpr std::int32_t longestStringSample = 40;
constexpr std::int32_t memoSampleLength = 254;

struct Sample
{
    ValueType type; ///< As which it is formatted. An unsigned type is shown with a sign all the same.
    ValueBytes bytes = {};
};

template <class Scalar>
Sample scalarSample(ValueType type, Scalar scalar)
{
    Sample sample{type};
    sample.bytes.set(scalar);
    return sample;
}

Sample textSample(ValueType type, std::int32_t length)
{
    const std::int32_t terminators = type == ValueType::string ? 1 : 0;
    const std::int32_t characters = length / static_cast<std::int32_t>(sizeof(wchar_t)) - terminators;
    const std::int32_t shown = isMemoType(type) ? memoSampleLength : std::clamp(characters, 0, longestStringSample);

    Sample sample{ValueType::string};
    sample.bytes.setText(std::wstring(shown, L'X'));
    return sample;
}

Sample sampleOf(ValueType type, std::int32_t length)
{
    // The day and the month differ, and the time is after noon, so that every option shows.
    const DateTime moment{dateToDayNumber(1999, 3, 1), timeToSecondOfDay(13, 23, 45)};
    switch (type) {
    case ValueType::int8:
    case ValueType::uint8: return scalarSample(ValueType::int8, std::int8_t{-55});
    case ValueType::int16:
    case ValueType::uint16: return scalarSample(ValueType::int16, std::int16_t{-5555});
    case ValueType::int32:
    case ValueType::uint32: return scalarSample(ValueType::int32, std::int32_t{-5555555});
    case ValueType::number:
    case ValueType::currency: return scalarSample(type, -5555555.555555556);
    case ValueType::boolean: return scalarSample(type, std::uint16_t{1});
    case ValueType::date: return scalarSample(type, moment.day);
    case ValueType::time: return scalarSample(type, moment.second);
    case ValueType::dateTime: return scalarSample(type, moment);
    default: return textSample(type, length);
    }
}

} // namespace

Status formatSampleValueText(FormattedValueText& text, CSDrawContext* drawContext, ValueType type, std::int32_t length,
                             const RDFieldFormatInstance& fieldFormat, const ValueStyle& style)
{
    const Sample sample = sampleOf(type, length);
    ValueFrame frame{drawContext};
    return text.formatValue(sample.type, DSFieldDataValue(nullptr, sample.bytes.get()), fieldFormat, style, frame);
}

// Without a record no condition formula applies, so the font is used as it was designed.

Status formatSampleWithFontColour(FormattedValueText& text, CSDrawContext* drawContext, ValueType type,
                                  std::int32_t length, const RDReportObjectFormatInstance& objectFormat,
                                  const RDFieldFormatInstance& fieldFormat, const RDFontColour& fontColour)
{
    return formatSampleValueText(text, drawContext, type, length, fieldFormat,
                                 {.alignment = objectFormat.horizontalAlignment, .fontColour = &fontColour});
}

Status formatTextSample(FormattedValueText& text, CSDrawContext* drawContext, const std::wstring& sourceText,
                        const RDReportObjectFormatInstance& objectFormat, const RDFieldFormatInstance& fieldFormat,
                        const RDFontColour& fontColour, HorizontalAlignment alignment)
{
    if (alignment == HorizontalAlignment::byValueType)
        alignment = objectFormat.horizontalAlignment;
    text.rotation = objectFormat.rotation;

    ValueFrame frame{drawContext};
    return text.formatValue(ValueType::string, DSFieldDataValue(nullptr, sourceText.c_str()), fieldFormat,
                            {.alignment = alignment, .fontColour = &fontColour}, frame);
}

} // namespace zentyr
