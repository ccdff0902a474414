/*
 * Turns the format and the border of a report object into records for an export module, and
 * refills such records from formats evaluated later. Both builders go through buildRecord, which
 * allocates the record, fills in the settings, copies the formula texts and undoes it all if a
 * copy fails. The helpers that set plain values serve building and refilling alike, so a setting
 * added there reaches both paths. A record's texts are heap copies of its own, freed before the
 * record is destroyed.
 */
#include "export/engine/ExportObjectFormats.h"

#include "export/engine/ExportFormulaTexts.h"
#include "export/engine/ExportRecordHeap.h"
#include "formats/object/RDAdornmentType.h"
#include "formats/object/RDReportObjectFormat.h"
#include "model/objects/RDReportObject.h"

#include <cstddef>
#include <string>

namespace zentyr {
namespace {

using exportHeap::copyText;
using exportHeap::freeText;

using P = FormatPropertyId;

// Each row ties the field at a byte offset to the property whose condition formula fills it.
// buildRecord copies by this table and freeObjectFormatTexts frees by it, so a new row needs no
// further code, while a formula field without a row has to be freed by hand.
constexpr FormulaTextRow<ObjectFormatRecord> objectFormatFormulas[] = {
    {offsetof(ObjectFormatRecord, visibleFormula), P::objectVisibility},
    {offsetof(ObjectFormatRecord, alignmentFormula), P::horAlignment},
    {offsetof(ObjectFormatRecord, keepTogetherFormula), P::keepObjectTogether},
    {offsetof(ObjectFormatRecord, notClosedAtPageBreakFormula), P::splitAdornment},
    {offsetof(ObjectFormatRecord, canGrowFormula), P::expand},
    {offsetof(ObjectFormatRecord, toolTipFormula), P::toolTipText},
    {offsetof(ObjectFormatRecord, hyperlinkFormula), P::hyperlinkText},
    {offsetof(ObjectFormatRecord, rotationFormula), P::rotation},
    {offsetof(ObjectFormatRecord, lastFormula), P::cssClassText},
};

constexpr FormulaTextRow<BorderRecord> borderFormulas[] = {
    {offsetof(BorderRecord, topFormula), P::topLineStyle},
    {offsetof(BorderRecord, leftFormula), P::leftLineStyle},
    {offsetof(BorderRecord, rightFormula), P::rightLineStyle},
    {offsetof(BorderRecord, bottomFormula), P::bottomLineStyle},
    {offsetof(BorderRecord, tightHorizontalFormula), P::tightHorizontal},
    {offsetof(BorderRecord, dropShadowFormula), P::dropShadow},
    {offsetof(BorderRecord, borderColourFormula), P::foreColor},
    {offsetof(BorderRecord, backgroundColourFormula), P::backColor},
};

void freeObjectFormatTexts(ObjectFormatRecord& record)
{
    // Beside the table's formulas: the texts, and the sixth formula, which no property fills.
    freeFormulaTexts(record, objectFormatFormulas);
    exportHeap::freeTexts({record.sixFormula, record.toolTip, record.hyperlink, record.lastText});
}

/// A copy of `text` in place of `old`, or null when it is empty; a failed copy clears `ok`.
const wchar_t* copyUnlessEmpty(const wchar_t* old, const std::wstring& text, bool& ok)
{
    // The old text is gone whatever follows, so the caller must store the result over the pointer
    // it passed in; keeping that pointer would lead to a second free.
    freeText(old);
    if (text.empty())
        return nullptr;
    const wchar_t* copy = copyText(text);
    // A success does not lift an earlier failure: with `ok` already false from the tool tip, a
    // good copy of the hyperlink leaves it false.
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
    freeFormulaTexts(record, borderFormulas);
    // nullFormula has no row in borderFormulas, so the call above does not reach it.
    freeText(record.nullFormula);
}

/// Makes a record of an object's format or border: its settings by `fill`, its formula texts by `rows`; on a failed
/// copy it is freed by `release` and the result is "memory full".
template <class Data, class Record, std::size_t count, class Fill>
ExportBuildResult buildRecord(Data*& record, const RDReportObject& object, const ConditionFormulas& conditions,
                              const FormulaTextRow<Record> (&rows)[count], Fill fill, void (*release)(Record*))
{
    record = exportHeap::make<Data>();
    if (!record)
        return ExportBuildResult::memoryFull;
    record->object = &object;
    bool ok = true;
    fill(*record, ok);
    copyFormulaTexts<Record>(*record, rows, &conditions, ok);
    if (!ok) {
        // `release` frees the texts copied so far along with the record, and nulling the caller's
        // pointer keeps it from being used or freed again.
        release(record);
        record = nullptr;
        return ExportBuildResult::memoryFull;
    }
    return ExportBuildResult::ok;
}

} // namespace

ExportBuildResult buildObjectFormatRecord(ObjectFormatRecordData*& record, const RDReportObject& object)
{
    const RDReportObjectFormat& format = object.getObjectFormat();
    return buildRecord(
        record, object, format.conditions(), objectFormatFormulas,
        [&format](ObjectFormatRecord& made, bool& ok) {
            fillObjectFormatValues(made, format);
            // copyUnlessEmpty frees what the field held, so this relies on exportHeap::make
            // handing out the record with null text pointers.
            made.toolTip = copyUnlessEmpty(made.toolTip, format.toolTipText, ok);
            made.hyperlink = copyUnlessEmpty(made.hyperlink, format.hyperlinkText, ok);
            made.lastText = copyUnlessEmpty(made.lastText, format.cssClass, ok);
        },
        freeObjectFormatRecord);
}

void freeObjectFormatRecord(ObjectFormatRecord* record)
{
    if (!record)
        return;
    freeObjectFormatTexts(*record);
    // The cast holds only for a record made as ObjectFormatRecordData; a bare ObjectFormatRecord
    // that was merely refilled must not come here.
    exportHeap::destroy(static_cast<ObjectFormatRecordData*>(record));
}

ExportBuildResult buildBorderRecord(BorderRecordData*& record, const RDReportObject& object)
{
    const RDAdornmentType& border = object.getAdornment();
    return buildRecord(
        record, object, border.conditions(), borderFormulas,
        [&border](BorderRecord& made, bool&) { setExportLineStyles(made, border); }, freeBorderRecord);
}

void freeBorderRecord(BorderRecord* record)
{
    if (!record)
        return;
    freeBorderTexts(*record);
    exportHeap::destroy(static_cast<BorderRecordData*>(record));
}

// No text is copied, so unlike refillObjectFormatRecord this has no failure to return.
void refillBorderRecord(BorderRecord& record, const RDAdornmentTypeInstance& evaluated)
{
    setExportLineStyles(record, evaluated);
}

// A failed copy leaves that text null while the other fields are still refilled, so after
// memoryFull the record holds no dangling text and can be refilled again.
ExportBuildResult refillObjectFormatRecord(ObjectFormatRecord& record, const RDReportObjectFormatInstance& evaluated)
{
    fillObjectFormatValues(record, evaluated);
    bool ok = true;
    // toolTipResult wins over toolTipText, which is used only when the result is empty; building a
    // record reads toolTipText alone.
    record.toolTip = copyUnlessEmpty(
        record.toolTip, evaluated.toolTipResult.empty() ? evaluated.toolTipText : evaluated.toolTipResult, ok);
    record.hyperlink = copyUnlessEmpty(record.hyperlink, evaluated.hyperlinkText, ok);
    record.lastText = copyUnlessEmpty(record.lastText, evaluated.cssClass, ok);
    return ok ? ExportBuildResult::ok : ExportBuildResult::memoryFull;
}

void setExportLineStyle(std::uint16_t& field, std::uint16_t style)
{
    // Style 3 is stored as 3 and style 5 becomes 0; with 7 neither branch runs, so a field holding
    // 2 still holds 2.
    if (style <= 4)
        field = style;
    else if (style == 5 || style == 6)
        field = 0;
}

} // namespace zentyr
