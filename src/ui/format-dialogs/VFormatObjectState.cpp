/*
 * Builds the working record that a Format Editor sheet hands to its pages. Three factories fill
 * it: from one object, from one field object, or from formats already merged for a selection. They
 * copy the formats, so edits to the record leave the report's objects untouched. A table maps an
 * object's kind to the editor's own kind and to the name shown in the sample. Members that a
 * factory has no source for keep their defaults or stay null, and the sheet fills or checks them.
 */
#include "ui/format-dialogs/VFormatObjectState.h"

#include "fields/RDFieldDefinition.h"
#include "framework/ResourceStrings.h"
#include "model/RDReportDefinition.h"
#include "model/chart/ChartMessages.h"
#include "model/crosstab/CrossTabMessages.h"
#include "model/map/MapMessages.h"
#include "model/objects/ObjectKinds.h"
#include "model/objects/RDReportObject.h"
#include "model/objects/picture/PictureObjectMessages.h"
#include "model/objects/text/RDTextObject.h"
#include "ui/format-dialogs/FormatSheetMessages.h"

#include <algorithm>

namespace zentyr::ui {
namespace {

/// What the Format Editor calls an object of each kind, and which of its kinds it edits it as.
struct KindNameRow
{
    ObjectKind object;
    FormatObjectKind kind;
    StringId name;
};

// Several object kinds can share one editor kind: headings and texts inside cross-tabs are edited
// as texts. An object kind without a row has no name, and its state keeps the default kind, other.
constexpr KindNameRow kindNameRows[] = {
    {ObjectKind::text, FormatObjectKind::text, FormatSheetText::textObject},
    {ObjectKind::textInCrossTab, FormatObjectKind::text, FormatSheetText::textObject},
    {ObjectKind::fieldHeading, FormatObjectKind::text, FormatSheetText::textObject},
    {ObjectKind::subreport, FormatObjectKind::subreport, FormatSheetText::subreport},
    {ObjectKind::chart, FormatObjectKind::other, ChartText::displayName},
    {ObjectKind::crossTab, FormatObjectKind::grid, CrossTabText::displayName},
    {ObjectKind::olapGrid, FormatObjectKind::grid, FormatSheetText::olapGrid},
    {ObjectKind::olapGridSectionHeading, FormatObjectKind::other, FormatSheetText::olapLabels},
    {ObjectKind::ole, FormatObjectKind::other, PictureObjectText::oleObject},
    {ObjectKind::blobField, FormatObjectKind::blobField, PictureObjectText::blobField},
    {ObjectKind::map, FormatObjectKind::other, MapText::displayName},
};

// Returns a pointer into the static table, so it stays valid, or null for a kind that is not
// listed; both callers handle null.
const KindNameRow* kindNameRowOf(const RDReportObject& object)
{
    const ObjectKind code = object.kind().code;
    const auto found = std::ranges::find(kindNameRows, code, &KindNameRow::object);
    return found == std::end(kindNameRows) ? nullptr : &*found;
}

/// Grids, charts, maps, OLE objects, OLAP headings and texts inside cross-tabs never grow.
bool mayGrow(const RDReportObject& object)
{
    const ObjectKind code = object.kind().code;
    return !object.isGrid() && !object.isAnalysisObject() && code != ObjectKind::ole &&
           code != ObjectKind::olapGridSectionHeading && code != ObjectKind::textInCrossTab;
}

} // namespace

// The font and colour come from the caller, not from the object, and serve the samples. The field
// format stays null and the value type noValueType, since no field is read here.
std::unique_ptr<VFormatObjectState> VFormatObjectState::createForObject(const RDReportObject& object,
                                                                        const RDFontColour& fontColour)
{
    auto state = std::make_unique<VFormatObjectState>();
    state->format = std::make_unique<RDReportObjectFormat>(object.getObjectFormat());
    state->border = std::make_unique<RDAdornmentType>(object.getAdornment());
    state->fontColour = std::make_unique<RDFontColour>(fontColour);
    state->setKindNameFromObject(object);
    // Both must agree: mayGrow rules out whole kinds, and the object itself can still refuse.
    state->canGrowAllowed = mayGrow(object) && object.canGrowApplies();
    if (const KindNameRow* row = kindNameRowOf(object))
        state->kind = row->kind;
    if (const auto* text = dynamic_cast<const RDTextObject*>(&object)) {
        state->textOptions = std::make_unique<RDTextObjectOptions>(text->getOptions());
        // One object cannot disagree with itself, so every text option is marked as given,
        // whatever mask the object's own options carried.
        state->textOptions->mask = RDTextObjectOptions::completeMask;
    }
    return state;
}

// Font and colour, field format and value type are each copied only if the object has them. The
// caller must check for null before pages use them, as VFieldPropertySheet::createObjectState
// does.
std::unique_ptr<VFormatObjectState> VFormatObjectState::createForFieldObject(const RDReportObject& object)
{
    auto state = std::make_unique<VFormatObjectState>();
    state->format = std::make_unique<RDReportObjectFormat>(object.getObjectFormat());
    state->border = std::make_unique<RDAdornmentType>(object.getAdornment());
    if (const RDFontColour* fontColour = object.getFontColour())
        state->fontColour = std::make_unique<RDFontColour>(*fontColour);
    if (const RDFieldFormat* fieldFormat = object.getFieldFormatOptions())
        state->fieldFormat = std::make_unique<RDFieldFormat>(*fieldFormat);
    if (const RDFieldDefinition* field = object.getFieldDefinition()) {
        // This is the field's type as stored, not the canonical one; a sheet that chooses pages by
        // canonical type has to overwrite it.
        state->valueType = static_cast<std::int32_t>(field->getValueType());
        state->valueLength = field->getLength();
    }
    state->kind = FormatObjectKind::field;
    // Unlike createForObject, this asks only the object and does not go through mayGrow.
    state->canGrowAllowed = object.canGrowApplies();
    return state;
}

// Copies the merged formats with their option masks, so a clear bit goes on meaning that the
// objects differ. No object is read: the caller must add the field format, value type and length
// itself when it edits fields.
std::unique_ptr<VFormatObjectState> VFormatObjectState::createForSelection(const RDReportObjectFormat& format,
                                                                           const RDAdornmentType& border,
                                                                           const RDFontColour& fontColour,
                                                                           FormatObjectKind kind, bool canGrowAllowed)
{
    auto state = std::make_unique<VFormatObjectState>();
    state->format = std::make_unique<RDReportObjectFormat>(format);
    state->border = std::make_unique<RDAdornmentType>(border);
    state->fontColour = std::make_unique<RDFontColour>(fontColour);
    state->kind = kind;
    state->canGrowAllowed = canGrowAllowed;
    // For a kind that setKindName does not list, such as field, the name stays empty.
    state->setKindName(kind);
    return state;
}

// Knows only the kinds that have a fixed text. For the others it leaves kindName as it was rather
// than clearing it, so on a reused state an old name would remain.
void VFormatObjectState::setKindName(FormatObjectKind code)
{
    switch (code) {
    case FormatObjectKind::text: kindName = loadString(FormatSheetText::textObject); break;
    case FormatObjectKind::subreport: kindName = loadString(FormatSheetText::subreport); break;
    case FormatObjectKind::subreportsAndFields:
    case FormatObjectKind::subreportsOnly:
    case FormatObjectKind::selection:
    case FormatObjectKind::textsAndFields: kindName = loadString(FormatSheetText::multipleObjects); break;
    default: break;
    }
}

// Always replaces the name, with an empty string when the kind is not in the table.
void VFormatObjectState::setKindNameFromObject(const RDReportObject& object)
{
    const KindNameRow* row = kindNameRowOf(object);
    kindName = row ? loadString(row->name) : std::wstring();
}

// Leaves the link non-null in either case, so the Hyperlink page has something to edit.
// linkChanged is not touched: a link made here is written only if something later sets that flag.
void VFormatObjectState::setReportPartLinkFor(const RDReportObject& object)
{
    // The link takes a non-const owner while the object arrives as const; the cast serves only to
    // pass the owner on.
    auto* owner = const_cast<RDReportObject*>(&object);
    const RDReportPartLink* link = object.getReportPartLink();
    reportPartLink =
        link ? std::make_unique<RDReportPartLink>(*link, owner) : std::make_unique<RDReportPartLink>(owner);
}

} // namespace zentyr::ui
