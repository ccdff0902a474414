// The fixed values with which the designer shows what a format looks like: -55,555.56, 1 March 1999, XXXXX.
#pragma once

#include "formats/valuetext/FormattedValueText.h"

namespace zentyr {

class RDFontColour;

/// `length` is the field's, in bytes. `drawContext` may be null.
Status formatSampleValueText(FormattedValueText& text, CSDrawContext* drawContext, ValueType type, std::int32_t length,
                             const RDFieldFormatInstance& fieldFormat, const ValueStyle& style = {});

/// With an object's alignment and font.
Status formatSampleWithFontColour(FormattedValueText& text, CSDrawContext* drawContext, ValueType type,
                                  std::int32_t length, const RDReportObjectFormatInstance& objectFormat,
                                  const RDFieldFormatInstance& fieldFormat, const RDFontColour& fontColour);

/// Shows a given text, such as the field's name, as the object would: turned, and unless `alignment` says otherwise
/// aligned as it is.
Status formatTextSample(FormattedValueText& text, CSDrawContext* drawContext, const std::wstring& sourceText,
                        const RDReportObjectFormatInstance& objectFormat, const RDFieldFormatInstance& fieldFormat,
                        const RDFontColour& fontColour,
                        HorizontalAlignment alignment = HorizontalAlignment::byValueType);

} // namespace zentyr
