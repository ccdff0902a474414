#include "export/engine/ExportObjectFormats.h"

#include "export/engine/ExportFormulaTexts.h"
#include "export/engine/ExportRecordHeap.h"
#include "formats/object/RDAdornmentType.h"
#include "formats/object/RDReportObjectFormat.h"
#include "model/objects/RDReportObject.h"

#include <string>

namespace zentyr {
namespace {

using exportHeap::copyText;
using exportHeap::freeText;

void freeObjectFormatTexts(ObjectFormatRecord& record)
{
    exportHeap::freeTexts({record.visibleFormula, record.alignmentFormula, record.sixFormula,
                           record.keepTogetherFormula, record.notClosedAtPageBreakFormula, record.canGrowFormula,
                           record.toolTip, record.toolTipFormula, record.hyperlink, record.hyperlinkFormula,
                           record.rotationFormula, record.lastText, record.lastFormula});
}

/// A copy of `text` in place of `old`, or null when it is empty; a failed copy clears `ok`.
const wchar_t* copyUnlessEmpty(const wchar_t* old, const std::wstring& text, bool& ok)
{
    freeText(old);
    if (text.empty())
        return nullptr;
    const wchar_t* copy = copyText(text);
    ok = ok && copy;
    return copy;
}

void fillObjectFormatValues(ObjectFormatRecord& record, const RDReportObjectFormatInstance& format)
{
    record.visible = format.visible ? 1 : 0;
    record.alignment = static_cast<std::uint16_t>(format.horizontalAlignment);
    record.six = 6;
    record.keepTogether = format.keepTogether ? 1 : 0;
    record.notClosedAtPageBreak = format.splitBorder ? 1 : 0;
    record.canGrow = format.canGrow ? 1 : 0;
    record.rotation = format.rotation;
}

void setExportLineStyles(BorderRecord& record, const RDAdornmentTypeInstance& border)
{
    setExportLineStyle(record.top, static_cast<std::uint16_t>(border.topLineStyle));
    setExportLineStyle(record.left, static_cast<std::uint16_t>(border.leftLineStyle));
    setExportLineStyle(record.right, static_cast<std::uint16_t>(border.rightLineStyle));
    setExportLineStyle(record.bottom, static_cast<std::uint16_t>(border.bottomLineStyle));
    record.tightHorizontal = border.tightHorizontal ? 1 : 0;
    record.zero = 0;
    record.dropShadow = border.dropShadow ? 1 : 0;
    record.borderColour = border.borderColour;
    record.backgroundColour = border.backColour;
}

void freeBorderTexts(BorderRecord& record)
{
    exportHeap::freeTexts({record.topFormula, record.leftFormula, record.rightFormula, record.bottomFormula,
                           record.tightHorizontalFormula, record.nullFormula, record.dropShadowFormula,
                           record.borderColourFormula, record.backgroundColourFormula});
}

} // namespace

ExportBuildResult buildObjectFormatRecord(ObjectFormatRecordData*& record, const RDReportObject& object)
{
    record = exportHeap::make<ObjectFormatRecordData>();
    if (!record)
        return ExportBuildResult::memoryFull;
    record->object = &object;
    const RDReportObjectFormat& format = object.getObjectFormat();
    fillObjectFormatValues(*record, format);
    bool ok = true;
    record->toolTip = copyUnlessEmpty(record->toolTip, format.toolTipText, ok);
    record->hyperlink = copyUnlessEmpty(record->hyperlink, format.hyperlinkText, ok);
    record->lastText = copyUnlessEmpty(record->lastText, format.cssClass, ok);
    const ConditionFormulas& conditions = format.conditions();
    record->visibleFormula = copyConditionFormulaText(conditions, FormatPropertyId::objectVisibility, ok);
    record->alignmentFormula = copyConditionFormulaText(conditions, FormatPropertyId::horAlignment, ok);
    record->keepTogetherFormula = copyConditionFormulaText(conditions, FormatPropertyId::keepObjectTogether, ok);
    record->notClosedAtPageBreakFormula = copyConditionFormulaText(conditions, FormatPropertyId::splitAdornment, ok);
    record->canGrowFormula = copyConditionFormulaText(conditions, FormatPropertyId::expand, ok);
    record->toolTipFormula = copyConditionFormulaText(conditions, FormatPropertyId::toolTipText, ok);
    record->hyperlinkFormula = copyConditionFormulaText(conditions, FormatPropertyId::hyperlinkText, ok);
    record->rotationFormula = copyConditionFormulaText(conditions, FormatPropertyId::rotation, ok);
    record->lastFormula = copyConditionFormulaText(conditions, FormatPropertyId::cssClassText, ok);
    if (!ok) {
        freeObjectFormatRecord(record);
        record = nullptr;
        return ExportBuildResult::memoryFull;
    }
    return ExportBuildResult::ok;
}

void freeObjectFormatRecord(ObjectFormatRecord* record)
{
    if (!record)
        return;
    freeObjectFormatTexts(*record);
    exportHeap::destroy(static_cast<ObjectFormatRecordData*>(record));
}

ExportBuildResult buildBorderRecord(BorderRecordData*& record, const RDReportObject& object)
{
    record = exportHeap::make<BorderRecordData>();
    if (!record)
        return ExportBuildResult::memoryFull;
    record->object = &object;
    const RDAdornmentType& border = object.getAdornment();
    setExportLineStyles(*record, border);
    bool ok = true;
    const ConditionFormulas& conditions = border.conditions();
    record->topFormula = copyConditionFormulaText(conditions, FormatPropertyId::topLineStyle, ok);
    record->leftFormula = copyConditionFormulaText(conditions, FormatPropertyId::leftLineStyle, ok);
    record->rightFormula = copyConditionFormulaText(conditions, FormatPropertyId::rightLineStyle, ok);
    record->bottomFormula = copyConditionFormulaText(conditions, FormatPropertyId::bottomLineStyle, ok);
    record->tightHorizontalFormula = copyConditionFormulaText(conditions, FormatPropertyId::tightHorizontal, ok);
    record->dropShadowFormula = copyConditionFormulaText(conditions, FormatPropertyId::dropShadow, ok);
    record->borderColourFormula = copyConditionFormulaText(conditions, FormatPropertyId::foreColor, ok);
    record->backgroundColourFormula = copyConditionFormulaText(conditions, FormatPropertyId::backColor, ok);
    if (!ok) {
        freeBorderRecord(record);
        record = nullptr;
        return ExportBuildResult::memoryFull;
    }
    return ExportBuildResult::ok;
}

void freeBorderRecord(BorderRecord* record)
{
    if (!record)
        return;
    freeBorderTexts(*record);
    exportHeap::destroy(static_cast<BorderRecordData*>(record));
}

void refillBorderRecord(BorderRecord& record, const RDAdornmentTypeInstance& evaluated)
{
    setExportLineStyles(record, evaluated);
}

ExportBuildResult refillObjectFormatRecord(ObjectFormatRecord& record, const RDReportObjectFormatInstance& evaluated)
{
    fillObjectFormatValues(record, evaluated);
    bool ok = true;
    record.toolTip = copyUnlessEmpty(
        record.toolTip, evaluated.toolTipResult.empty() ? evaluated.toolTipText : evaluated.toolTipResult, ok);
    record.hyperlink = copyUnlessEmpty(record.hyperlink, evaluated.hyperlinkText, ok);
    record.lastText = copyUnlessEmpty(record.lastText, evaluated.cssClass, ok);
    return ok ? ExportBuildResult::ok : ExportBuildResult::memoryFull;
}

void setExportLineStyle(std::uint16_t& field, std::uint16_t style)
{
    if (style <= 4)
        field = style;
    else if (style == 5 || style == 6)
        field = 0;
}

} // namespace zentyr
