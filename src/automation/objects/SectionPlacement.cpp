/*
 * Checks whether a section takes objects, sizes new ones and inserts them for the section's Add
 * calls. Measuring selects a font into a device context, the report printer's or the display's,
 * and reads the extent of a text or a formatted sample; fixed sizes or the font's height stand in
 * when that fails. Placing hands the object to the report, grows the section if needed and then
 * records the history.
 */
#include "automation/objects/SectionPlacement.h"

#include "automation/proxies/PropertySetter.h"
#include "automation/proxies/RDSectionProxy.h"
#include "fields/RDFieldDefinition.h"
#include "formats/field/RDFieldFormat.h"
#include "formats/object/RDFontColour.h"
#include "formats/object/RDReportObjectFormat.h"
#include "formats/valuetext/SampleValueText.h"
#include "model/RDReportDefinition.h"
#include "model/changes/SectionChanges.h"
#include "pages/fonts/LogicalFont.h"
#include "pages/printers/Printer.h"
#include "support/drawing/CSDrawContext.h"
#include "support/drawing/GdiHelpers.h"

#include <limits>

namespace zentyr {

HRESULT SectionPlacement::checkTakesObjects(const RDSection* section)
{
    if (!section)
        return E_POINTER;
    return RDSectionProxy::editStateOf(*section) == EditState::design ? S_OK : E_ACCESSDENIED;
}

// The report is taken from the section once, so the section must already belong to one.
SectionPlacement::SectionPlacement(RDSection& section) : m_section(section), m_report(*section.getReportDefinition()) {}

bool SectionPlacement::resolveField(const VARIANT& given, FieldArgument& argument) const
{
    FLFormulaInterface* formulas = m_report.getFormulaInterface();
    return formulas && getFieldFromVariant(*formulas, given, argument) &&
           argument.field->getReportDefinition() == &m_report;
}

std::optional<TwipsRect> SectionPlacement::rectAt(LONG left, LONG top, TwipsSize size)
{
    // The sums are made in 64 bits because a LONG near its limit plus a width would overflow. With
    // left 720, top 360 and a size of 1440 by 200 the result is {720, 360, 2160, 560}; a left of
    // -1 gives none.
    const std::int64_t right = std::int64_t{left} + size.width;
    const std::int64_t bottom = std::int64_t{top} + size.height;
    if (left < 0 || top < 0 || right > std::numeric_limits<Twips>::max() || bottom > std::numeric_limits<Twips>::max())
        return std::nullopt;
    return TwipsRect{left, top, static_cast<Twips>(right), static_cast<Twips>(bottom)};
}

AutomationResult SectionPlacement::place(std::unique_ptr<RDReportObject> object, const TwipsRect& rect,
                                         RDReportObject*& placed) const
{
    // The report takes ownership here, and the pointer is handed out before the history step,
    // which can still fail.
    placed = &m_report.insertObject(std::move(object), m_section, rect, RDReportDefinition::anyIndex);
    // Read after the insertion, so that the new object counts towards the least height.
    const Twips least = m_section.getMinimumHeight();
    if (least > m_section.getHeight()) {
        // The old height has to be captured before setHeight replaces it, because the views are
        // told of the change afterwards.
        RDSectionHeightChange grown(m_section, m_section.getHeight());
        m_section.setHeight(least);
        m_report.updateViews(ViewHint::sectionHeight, &grown);
    }
    auto* document = dynamic_cast<CSDoc*>(m_report.getDocument());
    return document ? recordChangeInHistory(*document, __uuidof(ISection)) : S_OK;
}

HRESULT SectionPlacement::answer(RDReportObject& placed, REFIID interfaceId, void** result)
{
    return placed.queryProxyInterface(interfaceId, result);
}

TwipsSize SectionPlacement::measureText(std::wstring_view text, LogicalFont& font) const
{
    TwipsSize size{0, font.metrics().height};
    Printer* printer = m_report.getPrinter();
    if (printer && printer->isValid() && printer->getDC().setFont(&font)) {
        size = printer->getDC().getTextExtent(text);
        printer->deselectFont();
    }
    return size;
}

TwipsSize SectionPlacement::measureFieldSample(const RDFieldDefinition& field, const FieldObjectStyle& style) const
{
    const ValueType type = field.getValueType();
    std::int32_t length = field.getLength();
    // A string field of length 100 is sampled with 41 characters and one of length 10 with 10; a
    // memo takes 21 whatever its length, and other types pass their own.
    if (type == ValueType::string)
        length = std::min(length, longestStringSample);
    else if (isMemoType(type))
        length = memoSampleLength;
    TwipsSize size{0, 0};
    Printer* printer = m_report.getPrinter();
    if (printer && printer->isValid() && printer->getDC().setFont(style.font)) {
        FormattedValueText sample;
        const RDFieldFormat format(*style.fieldFormat);
        const RDFontColour fontColour(style.font, style.colour);
        if (succeeded(formatSampleWithFontColour(sample, &printer->getDC(), isMemoType(type) ? ValueType::string : type,
                                                 length, *style.objectFormat, format, fontColour)))
            size = printer->getDC().getTextExtent(sample.buildFullText());
        printer->deselectFont();
    }
    // Zero means that nothing was measured, whichever step failed. The fallback width is not
    // widened, while a measured 1000 becomes 1350 for a field evaluated before the records are
    // read.
    if (size.width == 0)
        size.width = unmeasuredSampleWidth;
    else if (field.isEvaluatedBeforeReadingRecords())
        size.width = static_cast<std::int16_t>(static_cast<float>(size.width) * constantValueWidening);
    if (size.height == 0)
        size.height = unmeasuredSampleHeight;
    return size;
}

TwipsSize SectionPlacement::measureUnboundSample(ValueType type, const FieldObjectStyle& style)
{
    TwipsSize size{0, style.font->metrics().height};
    const DcHandle display = createDisplayIC();
    if (!display)
        return size;
    CSDrawContext context(DeviceContext(display.get()));
    if (context.setFont(style.font)) {
        FormattedValueText sample;
        const RDFieldFormat format(*style.fieldFormat);
        const RDFontColour fontColour(style.font, style.colour);
        // Only the width comes from the sample, so the height stays the font's even when
        // formatting succeeds.
        if (succeeded(formatSampleWithFontColour(sample, &context, type, 0, *style.objectFormat, format, fontColour)))
            size.width = context.getTextExtent(sample.buildFullText()).width;
        context.setFont(nullptr);
    }
    return size;
}

} // namespace zentyr
