/*
 * Builds and frees the record tree that describes one area of a report: the area pair at the top,
 * its group or details record, its sections, and the objects in each section. buildAreaPairRecord
 * drives the build downwards and passes one ExportContext along to the builders that need it. A
 * finished child is stored in its parent before the next one is started, so a failure part way can
 * free the partial tree through the matching free function and hand back a null record. The free
 * functions accept null and follow the same tree, which is why counts and kinds are set before the
 * children they describe.
 */
#include "export/engine/ExportAreaRecords.h"

#include "document/RDReportDocument.h"
#include "export/engine/ExportContext.h"
#include "export/engine/ExportFieldRecords.h"
#include "export/engine/ExportGridRecords.h"
#include "export/engine/ExportKindRecords.h"
#include "export/engine/ExportObjectFormats.h"
#include "export/engine/ExportRecordHeap.h"
#include "export/engine/ExportSectionFormats.h"
#include "export/engine/ExportXmlTags.h"
#include "model/RDReportDefinition.h"
#include "model/areas/RDArea.h"
#include "model/areas/RDAreaPair.h"
#include "model/areas/RDSection.h"
#include "model/groups/RDGroupAreaPair.h"
#include "model/groups/RDGroupOptions.h"
#include "model/grid/RDGridObject.h"
#include "model/objects/RDReportObject.h"

#include <algorithm>

namespace zentyr {
namespace {

using exportHeap::copyText;
using exportHeap::freeText;

// Frees a finished section record as well as one that buildSectionRecord gave up on. After a
// failure at the third object, objectCount is already the full number while only two entries are
// filled, so the loop relies on the other entries being null and on freeObjectRecord taking null.
void freeSectionRecord(SectionRecord* record)
{
    if (!record)
        return;
    freeSectionFormatRecord(record->sectionFormat);
    for (std::uint16_t index = 0; record->objects && index < record->objectCount; ++index)
        freeObjectRecord(record->objects[index]);
    exportHeap::destroyArray(record->objects);
    freeXmlTagRecord(record->xmlTag);
    // The record was made as SectionRecordData, so it has to be destroyed as that type and not as
    // its base.
    exportHeap::destroy(static_cast<SectionRecordData*>(record));
}

ExportBuildResult buildSectionRecord(SectionRecordData*& record, RDSection& section, ExportContext& context)
{
    record = exportHeap::make<SectionRecordData>();
    if (!record)
        return ExportBuildResult::memoryFull;
    // Clears the caller's pointer after freeing, so that a caller that frees its own partial
    // record cannot reach this one again.
    const auto fail = [&](ExportBuildResult code) {
        freeSectionRecord(record);
        record = nullptr;
        return code;
    };
    // A plain pointer that freeSectionRecord does not free: the section belongs to the report and
    // has to outlive the record.
    record->section = &section;
    record->height = low16(section.getHeight());
    SectionFormatRecordData* format = nullptr;
    if (const ExportBuildResult built = buildSectionFormatRecord(format, section, context); failed(built))
        return fail(built);
    record->sectionFormat = format;
    XmlTagRecord* tag = nullptr;
    if (const ExportBuildResult built = buildXmlTagIfWanted(tag, section.getXmlTag(), context); failed(built))
        return fail(built);
    record->xmlTag = tag;
    // The record counts in 16 bits, so a section with 70000 objects gives its first 65535. The
    // capped count also sizes the array and bounds the loop, which keeps the three in step.
    const std::size_t count = std::min<std::size_t>(section.getObjectCount(), 0xFFFF);
    record->objectCount = static_cast<std::uint16_t>(count);
    record->objects = exportHeap::makeArray<ObjectRecord*>(count);
    // A null array is an error only if there is something to put into it; a section without
    // objects goes on with a count of 0.
    if (count && !record->objects)
        return fail(ExportBuildResult::memoryFull);
    for (std::size_t index = 0; index < count; ++index) {
        ObjectRecordData* object = nullptr;
        if (const ExportBuildResult built = buildObjectRecord(object, *section.getObjectAt(index), context);
            failed(built))
            return fail(built);
        record->objects[index] = object;
    }
    return ExportBuildResult::ok;
}

// The header flag chooses between the two bands of a report, page or group pair and has no effect
// on the details. A kind that is not listed counts as details too, and so gets a details record in
// buildAreaPairRecord.
ExportBandKind bandKindOf(const RDAreaPair& pair, bool header)
{
    switch (pair.getKind()) {
    case AreaPairKind::report: return header ? ExportBandKind::reportHeader : ExportBandKind::reportFooter;
    case AreaPairKind::page: return header ? ExportBandKind::pageHeader : ExportBandKind::pageFooter;
    case AreaPairKind::group: return header ? ExportBandKind::groupHeader : ExportBandKind::groupFooter;
    default: return ExportBandKind::details;
    }
}

// Describes the pair as a whole, so it does not tell header from footer. Unlike bandKindOf, it
// keeps an unlisted kind apart as `other`.
ExportAreaPairKind areaPairKindOf(const RDAreaPair& pair)
{
    switch (pair.getKind()) {
    case AreaPairKind::page: return ExportAreaPairKind::page;
    case AreaPairKind::report: return ExportAreaPairKind::report;
    case AreaPairKind::group: return ExportAreaPairKind::group;
    case AreaPairKind::detail: return ExportAreaPairKind::details;
    default: return ExportAreaPairKind::other;
    }
}

} // namespace

// `area` has to be the one that `header` names within `pair`: the band kind is worked out from the
// pair and the flag alone, while the format, the tag and the sections are read from the area.
ExportBuildResult buildAreaPairRecord(AreaPairRecordData*& record, const RDReportDocument& document,
                                      const RDAreaPair& pair, const RDArea& area, bool header, ExportContext& context)
{
    record = exportHeap::make<AreaPairRecordData>();
    if (!record)
        return ExportBuildResult::memoryFull;
    const auto fail = [&](ExportBuildResult code) {
        freeAreaPairRecord(record);
        record = nullptr;
        return code;
    };
    SectionFormatRecordData* format = nullptr;
    if (const ExportBuildResult built = buildAreaFormatRecord(format, area, context); failed(built))
        return fail(built);
    record->areaFormat = format;
    XmlTagRecord* tag = nullptr;
    const ExportBuildResult tagBuilt = buildXmlTagIfWanted(tag, area.getXmlTag(), context);
    // Attached before the result is tested, so that fail also frees whatever the builder left in
    // the tag.
    record->xmlTag = tag;
    if (failed(tagBuilt))
        return fail(tagBuilt);
    const ExportBandKind kind = bandKindOf(pair, header);
    // Has to be set before groupOrDetail is filled: freeAreaPairRecord reads the kind to know
    // whether that pointer is a GroupRecord or a DetailRecord.
    record->bandKind = static_cast<std::uint16_t>(kind);
    if (kind == ExportBandKind::groupHeader || kind == ExportBandKind::groupFooter) {
        // The header and the footer of a group each get a group record of their own, so either
        // area-pair record can be freed without regard to the other.
        GroupRecord* group = nullptr;
        if (const ExportBuildResult built = buildGroupRecord(group, pair, context); failed(built))
            return fail(built);
        record->groupOrDetail = group;
    } else if (kind == ExportBandKind::details) {
        DetailRecord* detail = nullptr;
        if (const ExportBuildResult built = buildDetailRecord(detail, document, context); failed(built))
            return fail(built);
        record->groupOrDetail = detail;
    }
    const std::size_t count = std::min<std::size_t>(area.getSectionCount(), 0xFFFF);
    record->sectionCount = static_cast<std::uint16_t>(count);
    record->sections = exportHeap::makeArray<SectionRecord*>(count);
    if (count && !record->sections)
        return fail(ExportBuildResult::memoryFull);
    for (std::size_t index = 0; index < count; ++index) {
        RDSection* section = area.getSection(index);
        // Kept in step with the record array: sectionList[2] is the section that sections[2] was
        // built from.
        record->sectionList.push_back(section);
        SectionRecordData* made = nullptr;
        if (const ExportBuildResult built = buildSectionRecord(made, *section, context); failed(built))
            return fail(built);
        record->sections[index] = made;
    }
    // Holds what belongs to the pair and not to this one area: the pair's kind and the pair's own
    // tag, next to the area's tag in record->xmlTag.
    record->area = exportHeap::make<AreaRecord>();
    if (!record->area)
        return fail(ExportBuildResult::memoryFull);
    record->area->areaPairKind = static_cast<std::uint16_t>(areaPairKindOf(pair));
    XmlTagRecord* pairTag = nullptr;
    const ExportBuildResult pairTagBuilt = buildXmlTagIfWanted(pairTag, pair.getXmlTag(), context);
    record->area->xmlTag = pairTag;
    if (failed(pairTagBuilt))
        return fail(pairTagBuilt);
    return ExportBuildResult::ok;
}

void freeAreaPairRecord(AreaPairRecord* record)
{
    if (!record)
        return;
    switch (static_cast<ExportBandKind>(record->bandKind)) {
    case ExportBandKind::groupHeader:
    case ExportBandKind::groupFooter: freeGroupRecord(static_cast<GroupRecord*>(record->groupOrDetail)); break;
    case ExportBandKind::details: freeDetailRecord(static_cast<DetailRecord*>(record->groupOrDetail)); break;
    // Report and page bands have neither a group nor a details record, so there is nothing to free
    // for them.
    default: break;
    }
    freeSectionFormatRecord(record->areaFormat);
    for (std::uint16_t index = 0; record->sections && index < record->sectionCount; ++index)
        freeSectionRecord(record->sections[index]);
    exportHeap::destroyArray(record->sections);
    // Null when the build failed earlier, as the area record is made after all sections.
    if (record->area) {
        freeXmlTagRecord(record->area->xmlTag);
        exportHeap::destroy(record->area);
    }
    freeXmlTagRecord(record->xmlTag);
    exportHeap::destroy(static_cast<AreaPairRecordData*>(record));
}

ExportBuildResult buildObjectRecord(ObjectRecordData*& record, RDReportObject& object, ExportContext& context)
{
    record = exportHeap::make<ObjectRecordData>();
    if (!record)
        return ExportBuildResult::memoryFull;
    const auto fail = [&](ExportBuildResult code) {
        freeObjectRecord(record);
        record = nullptr;
        return code;
    };
    record->object = &object;
    const TwipsPoint position = object.getPosition();
    const TwipsSize size = object.getSize();
    // The conversion to unsigned wraps a negative position: y = -20 is stored as 4294967276, which
    // is -20 again when read as a signed 32-bit number.
    record->top = static_cast<std::uint32_t>(position.y);
    record->left = static_cast<std::uint32_t>(position.x);
    record->width = static_cast<std::uint32_t>(size.width);
    record->height = static_cast<std::uint32_t>(size.height);
    // The same four values once more in 16-bit fields, narrowed by low16; the wide fields above
    // keep the full values.
    record->top16 = low16(position.y);
    record->left16 = low16(position.x);
    record->width16 = low16(size.width);
    record->height16 = low16(size.height);

    ObjectFormatRecordData* format = nullptr;
    if (const ExportBuildResult built = buildObjectFormatRecord(format, object); failed(built))
        return fail(built);
    record->objectFormat = format;
    BorderRecordData* border = nullptr;
    if (const ExportBuildResult built = buildBorderRecord(border, object); failed(built))
        return fail(built);
    record->border = border;
    // Gets the whole record, since the part that depends on the object's kind is stored by the
    // builder itself; freeKindRecordOf likewise finds it from the record.
    if (const ExportBuildResult built = buildKindRecord(*record, object, context); failed(built))
        return fail(built);
    XmlTagRecord* tag = nullptr;
    const ExportBuildResult tagBuilt = buildXmlTagIfWanted(tag, object.getXmlTag(), context);
    record->xmlTag = tag;
    if (failed(tagBuilt))
        return fail(tagBuilt);
    const std::wstring& name = object.getName();
    record->name = copyText(name);
    // A null copy is taken as lack of memory, so copyText has to return an allocated empty text
    // for an object without a name.
    if (!record->name)
        return fail(ExportBuildResult::memoryFull);
    return ExportBuildResult::ok;
}

void freeObjectRecord(ObjectRecord* record)
{
    if (!record)
        return;
    freeObjectFormatRecord(record->objectFormat);
    freeBorderRecord(record->border);
    freeKindRecordOf(*record);
    freeXmlTagRecord(record->xmlTag);
    freeText(record->name);
    exportHeap::destroy(static_cast<ObjectRecordData*>(record));
}

// A pair that is not a group pair still gives a record and success, with the fields left as they
// were made.
ExportBuildResult buildGroupRecord(GroupRecord*& record, const RDAreaPair& pair, ExportContext& context)
{
    record = exportHeap::make<GroupRecord>();
    if (!record)
        return ExportBuildResult::memoryFull;
    const auto* group = dynamic_cast<const RDGroupAreaPair*>(&pair);
    if (!group)
        return ExportBuildResult::ok;
    // The record's number is one higher than the model's: a getGroupNumber() of 0 is stored as 1.
    record->groupNumber = static_cast<std::uint16_t>(group->getGroupNumber() + 1);
    const RDGroupOptions& options = group->getGroupOptions();
    record->condition = static_cast<std::uint16_t>(options.getGroupCondition());
    record->sortDirection = static_cast<std::uint16_t>(options.getSortDirection());
    record->repeatHeader = group->getRepeatGroupHeader() ? 1 : 0;
    record->keepTogether = group->getKeepGroupTogether() ? 1 : 0;
    // Without a condition field the pointer stays unset, and freeGroupRecord passes it to
    // releaseFieldRecord all the same.
    if (RDFieldDefinition* field = options.getConditionField()) {
        FieldRecordData* made = nullptr;
        if (const ExportBuildResult built = buildFieldRecord(made, field, context); failed(built)) {
            freeGroupRecord(record);
            record = nullptr;
            return built;
        }
        record->conditionField = made;
    }
    return ExportBuildResult::ok;
}

void freeGroupRecord(GroupRecord* record)
{
    if (!record)
        return;
    releaseFieldRecord(record->conditionField);
    exportHeap::destroy(record);
}

ExportBuildResult buildDetailRecord(DetailRecord*& record, const RDReportDocument& document, ExportContext& context)
{
    record = exportHeap::make<DetailRecord>();
    if (!record)
        return ExportBuildResult::memoryFull;
    const RDReportDefinition* report = document.getReportDefinition();
    // Groups as (report && kind == 2) ? 1 : 0, so a document without a report definition gives 0.
    record->labelReport = report && report->settings().reportKind == static_cast<ReportKind>(2) ? 1 : 0;
    // The grid is the one that the context holds at this moment, so it has to be chosen before the
    // details are built. With none chosen, or an object whose asGrid() gives null, the record has
    // no grid.
    if (const RDGridObject* grid = context.firstGridObject ? context.firstGridObject->asGrid() : nullptr) {
        GridObjectRecordData* made = nullptr;
        if (const ExportBuildResult built = makeGridObjectRecord(&made, *grid, context); failed(built)) {
            freeDetailRecord(record);
            record = nullptr;
            return built;
        }
        record->grid = made;
    }
    return ExportBuildResult::ok;
}

void freeDetailRecord(DetailRecord* record)
{
    if (!record)
        return;
    freeGridObjectRecord(record->grid);
    exportHeap::destroy(record);
}

} // namespace zentyr
