/*
 * Gives each object record the record that belongs to its object's kind, and frees it again.
 * buildKindRecord finds a table row through the object's own kind, stores the kind code and lets
 * the row's builder hand back an untyped pointer. freeKindRecordOf has only the stored code and
 * pointer to go by, so the two must stay as they were set together. A builder here that allocates
 * in several steps undoes them itself, and the object record then gets null. An in-place subreport
 * leads from here back into the report model, with the nesting depth counted in the shared
 * context.
 */
#include "export/engine/ExportKindRecords.h"

#include "document/RDReportDocument.h"
#include "export/engine/ExportContext.h"
#include "export/engine/ExportFieldRecords.h"
#include "export/engine/ExportFormatRecords.h"
#include "export/engine/ExportGridRecords.h"
#include "export/engine/ExportModel.h"
#include "export/engine/ExportRecordHeap.h"
#include "model/ObjectRoles.h"
#include "model/RDReportDefinition.h"
#include "model/objects/ObjectKinds.h"
#include "model/objects/RDDrawingObject.h"
#include "model/objects/RDReportObject.h"
#include "model/grid/RDGridObject.h"
#include "model/objects/text/RDTextObject.h"
#include "model/olap/RDOlapGridSectionHeadingObject.h"

#include <algorithm>
#include <utility>

namespace zentyr {
namespace {

void freePoint(PointRecord* point)
{
    exportHeap::destroy(point);
}

// Takes a record at any stage of its making: null, or with some of its three parts missing, as
// buildLineBoxRecord hands it over when memory runs out. The parts go first, since only the record
// holds their pointers.
void freeLineBox(LineBoxRecord* record)
{
    if (!record)
        return;
    freePoint(record->start);
    freePoint(record->end);
    exportHeap::destroy(record->placeholder);
    exportHeap::destroy(record);
}

ExportBuildResult buildLineBoxRecord(LineBoxRecord*& record, const RDReportObject& object)
{
    record = exportHeap::make<LineBoxRecord>();
    if (!record)
        return ExportBuildResult::memoryFull;
    record->start = exportHeap::make<PointRecord>();
    record->end = exportHeap::make<PointRecord>();
    record->placeholder = exportHeap::make<PlaceholderRecord>();
    // One check covers the three allocations, because freeLineBox copes with any of them missing.
    // The caller's pointer is then cleared so that it does not name a freed record.
    if (!record->start || !record->end || !record->placeholder) {
        freeLineBox(record);
        record = nullptr;
        return ExportBuildResult::memoryFull;
    }
    const RDReportDefinition* report = object.getReportDefinition();
    const RDSection* start = object.getSection();
    const auto* drawing = dynamic_cast<const RDDrawingObject*>(&object);
    // Only a drawing object that names an end section can end in another section; everything else
    // ends where it starts, and both points then carry the same section index.
    const RDSection* end = drawing && drawing->getEndSection() ? drawing->getEndSection() : start;
    const TwipsPoint position = object.getPosition();
    for (const auto& [point, section] : {std::pair{record->start, start}, std::pair{record->end, end}}) {
        const int index = report && section ? report->indexOfSection(section) : -1;
        // The clamp comes before the narrowing: the -1 of a missing report or section would become
        // 65535 in 16 bits, and is stored as 0 instead. An index of 3 stays 3.
        point->sectionIndex = static_cast<std::uint16_t>(std::max(index, 0));
        point->x = low16(position.x);
        point->y = low16(position.y);
    }
    return ExportBuildResult::ok;
}

// The record takes one of two forms: an on-demand subreport gets a font and no report, an in-place
// one gets a report and no font. When this fails, the record is destroyed and the caller's pointer
// is null.
ExportBuildResult buildSubreportRecord(SubreportRecordData*& record, RDReportObject& object, ExportContext& context)
{
    record = exportHeap::make<SubreportRecordData>();
    if (!record)
        return ExportBuildResult::memoryFull;
    // The object is borrowed: freeSubreportRecord does not touch it.
    record->object = &object;
    if (object.isOnDemand()) {
        record->onDemand = 1;
        FontRecordData* font = nullptr;
        const ExportBuildResult built = buildObjectFontRecord(font, object, nullptr, context);
        // Only a lack of memory fails the subreport here. After any other result of the font's
        // building the record is kept, with the font pointer as it came back.
        if (built == ExportBuildResult::memoryFull) {
            exportHeap::destroy(record);
            record = nullptr;
            return built;
        }
        record->font = font;
        return ExportBuildResult::ok;
    }
    // An in-place subreport hands over the whole model of its own report.
    const auto* role = dynamic_cast<const SubreportRole*>(&object);
    // An object without the subreport role yields no document, and so ends as badArgument below,
    // like a subreport whose document is missing.
    RDReportDocument* document = role ? role->getSubreportDocument() : nullptr;
    ReportRecordData* report = nullptr;
    // Only subreports that name each other in a ring lie deeper than an export goes.
    ExportBuildResult built = ExportBuildResult::badArgument;
    // The depth is raised only around the recursive build and lowered before the result is looked
    // at, so a failed build does not leave it too high. With a limit of n, a subreport reached at
    // depth n - 1 is still built and one reached at depth n fails.
    if (document && context.subreportDepth < deepestSubreportNesting) {
        ++context.subreportDepth;
        built = buildSubreportReportRecord(report, *record, *document, context);
        --context.subreportDepth;
    }
    // Only the subreport's own record is left to destroy: buildSubreportReportRecord frees a
    // report that it could not finish and clears the pointer.
    if (failed(built)) {
        exportHeap::destroy(record);
        record = nullptr;
        return built;
    }
    record->report = report;
    return ExportBuildResult::ok;
}

// The record must not be null; freeKindRecordOf returns before it gets here with one. At least one
// of the two pointers is null, according to whether the subreport is on demand.
void freeSubreportRecord(SubreportRecordData* record)
{
    freeReportRecord(record->report);
    releaseFontRecord(record->font);
    exportHeap::destroy(record);
}

// The builders and freers of the rows. A builder leaves `made` null when it fails.

ExportBuildResult buildFieldKind(ObjectRecordData&, RDReportObject& object, ExportContext& context, void*& made)
{
    // A typed local stands between the builder and `made`, because a void*& cannot bind to a
    // pointer of another type. The other builders of the table do the same.
    FieldObjectRecordData* field = nullptr;
    const ExportBuildResult built = buildFieldObjectRecord(field, object, context);
    made = field;
    return built;
}

ExportBuildResult buildPlaceholderKind(ObjectRecordData&, RDReportObject&, ExportContext&, void*& made)
{
    PlaceholderRecord* placeholder = nullptr;
    const ExportBuildResult built = buildPlaceholderRecord(placeholder);
    made = placeholder;
    return built;
}

/// The object format's alignment gives way to the text's own: its first paragraph's, where 0 counts as 1.
ExportBuildResult buildTextKind(ObjectRecordData& record, RDReportObject& object, ExportContext& context, void*& made)
{
    const auto& text = static_cast<const RDTextObject&>(object);
    TextRecordData* paragraphs = nullptr;
    RETURN_IF_BUILD_FAILED(buildTextRecord(paragraphs, text, context));
    made = paragraphs;
    // A text without an alignment of its own leaves the object format's value in place. This runs
    // after the text record is built, so a failed build leaves the format unchanged.
    if (const auto alignment = text.getHorAlignment())
        record.objectFormat->alignment = static_cast<std::uint16_t>(
            *alignment == HorizontalAlignment::byValueType ? HorizontalAlignment::left : *alignment);
    return ExportBuildResult::ok;
}

ExportBuildResult buildLineBoxKind(ObjectRecordData&, RDReportObject& object, ExportContext&, void*& made)
{
    LineBoxRecord* lineBox = nullptr;
    const ExportBuildResult built = buildLineBoxRecord(lineBox, object);
    made = lineBox;
    return built;
}

ExportBuildResult buildSubreportKind(ObjectRecordData&, RDReportObject& object, ExportContext& context, void*& made)
{
    SubreportRecordData* subreport = nullptr;
    const ExportBuildResult built = buildSubreportRecord(subreport, object, context);
    made = subreport;
    return built;
}

ExportBuildResult buildGridKind(ObjectRecordData&, RDReportObject& object, ExportContext& context, void*& made)
{
    const RDGridObject* grid = object.asGrid();
    if (!grid)
        return ExportBuildResult::badArgument;
    GridObjectRecordData* record = nullptr;
    const ExportBuildResult built = makeGridObjectRecord(&record, *grid, context);
    made = record;
    return built;
}

/// An OLAP grid's section heading says whether its labels stand in one line above the grid, and their spacing.
ExportBuildResult buildGridHeadingKind(ObjectRecordData&, RDReportObject& object, ExportContext&, void*& made)
{
    const auto* heading = dynamic_cast<const RDOlapGridSectionHeadingObject*>(&object);
    if (!heading)
        return ExportBuildResult::badArgument;
    auto* record = exportHeap::make<OlapHeadingRecord>();
    if (!record)
        return ExportBuildResult::memoryFull;
    record->oneLine = heading->getPlacement() == OlapHeadingPlacement::above ? 1 : 0;
    record->spacing = static_cast<std::uint32_t>(heading->getHorizontalGap());
    made = record;
    return ExportBuildResult::ok;
}

// The table's freers take an untyped pointer, so each must cast back to the kind of record that
// the builder in the same row makes. A freer paired with another row's builder would destroy the
// record as the wrong type.
void freeGridHeadingKind(void* record)
{
    exportHeap::destroy(static_cast<OlapHeadingRecord*>(record));
}

void freeGridKind(void* record)
{
    freeGridObjectRecord(static_cast<GridObjectRecord*>(record));
}

void freeFieldKind(void* record)
{
    releaseFieldObjectRecord(static_cast<FieldObjectRecord*>(record));
}

void freePlaceholderKind(void* record)
{
    exportHeap::destroy(static_cast<PlaceholderRecord*>(record));
}

void freeTextKind(void* record)
{
    freeTextRecord(static_cast<TextRecord*>(record));
}

void freeLineBoxKind(void* record)
{
    freeLineBox(static_cast<LineBoxRecord*>(record));
}

void freeSubreportKind(void* record)
{
    freeSubreportRecord(static_cast<SubreportRecordData*>(record));
}

/// How the model makes and frees the kind record of one kind of object.
struct KindRecordRow
{
    ExportObjectKind kind;
    // `record` is passed for a builder that also changes the object record; buildTextKind is the
    // one that does.
    ExportBuildResult (*build)(ObjectRecordData& record, RDReportObject& object, ExportContext& context, void*& made);
    void (*free)(void* record); ///< null where the row makes no record
};

// The search takes the first row of a kind, so a second row for the same kind would never be used.
// Line and box share one builder and one freer.
constexpr KindRecordRow kindRecordRows[] = {
    {ExportObjectKind::field, buildFieldKind, freeFieldKind},
    {ExportObjectKind::text, buildTextKind, freeTextKind},
    {ExportObjectKind::line, buildLineBoxKind, freeLineBoxKind},
    {ExportObjectKind::box, buildLineBoxKind, freeLineBoxKind},
    {ExportObjectKind::subreport, buildSubreportKind, freeSubreportKind},
    {ExportObjectKind::grid, buildGridKind, freeGridKind},
    {ExportObjectKind::gridHeading, buildGridHeadingKind, freeGridHeadingKind},
};

/// What every kind shown as a picture (database pictures, OLE objects, charts, maps) is given: a placeholder, since
/// the module asks for the picture itself. A kind of picture therefore needs no row above, and a kind record of a code
/// without a row is a placeholder.
constexpr KindRecordRow pictureKindRecord{ExportObjectKind::blobField, buildPlaceholderKind, freePlaceholderKind};

const KindRecordRow* rowOfKind(ExportObjectKind kind)
{
    const auto row = std::ranges::find(kindRecordRows, kind, &KindRecordRow::kind);
    return row == std::end(kindRecordRows) ? nullptr : row;
}

/// The row of the kind that the object's kind row names, the picture's for a picture; null for a kind that is not
/// exported.
const KindRecordRow* rowOfObject(const RDReportObject& object)
{
    const std::optional<ExportObjectKind> kind = object.kind().exportKind;
    if (!kind)
        return nullptr;
    // The table is asked before the picture trait, so a picture kind that is given a row of its
    // own uses that row.
    if (const KindRecordRow* row = rowOfKind(*kind))
        return row;
    // A kind with an export code but neither a row nor the picture trait gives null here, and
    // buildKindRecord then marks the object as unexported.
    return object.kind().traits.picture ? &pictureKindRecord : nullptr;
}

} // namespace

ExportBuildResult buildKindRecord(ObjectRecordData& record, RDReportObject& object, ExportContext& context)
{
    const KindRecordRow* row = rowOfObject(object);
    if (!row) {
        record.objectKind = unexportedObjectKind;
        record.kindRecord = nullptr;
        return ExportBuildResult::ok;
    }
    // The optional can be read without a check, since rowOfObject gives a row only when the kind
    // has an export code. The code is stored even if the build then fails; the null kind record
    // keeps freeKindRecordOf from acting on it.
    record.objectKind = static_cast<std::uint16_t>(*object.kind().exportKind);
    void* made = nullptr;
    const ExportBuildResult built = row->build(record, object, context, made);
    record.kindRecord = made;
    return built;
}

void freeKindRecordOf(ObjectRecord& record)
{
    // This test must come before the search: unexportedObjectKind is also the code of a field, so
    // an object without a kind record would otherwise reach the field's freer.
    if (!record.kindRecord)
        return;
    const KindRecordRow* row = rowOfKind(static_cast<ExportObjectKind>(record.objectKind));
    // Mirrors rowOfObject: a kind record whose code has no row was built by the picture row, so
    // its freer is the right one.
    if (!row)
        row = &pictureKindRecord;
    if (row->free)
        row->free(record.kindRecord);
    // With the pointer cleared, a second call for the same record does nothing.
    record.kindRecord = nullptr;
}

ExportBuildResult buildPlaceholderRecord(PlaceholderRecord*& record)
{
    record = exportHeap::make<PlaceholderRecord>();
    return record ? ExportBuildResult::ok : ExportBuildResult::memoryFull;
}

} // namespace zentyr
