#include "export/engine/ExportModel.h"

#include "document/RDReportDocument.h"
#include "model/ObjectRoles.h"
#include "export/engine/ExportBandLayout.h"
#include "export/engine/ExportContext.h"
#include "export/engine/ExportFieldRecords.h"
#include "export/engine/ExportFormatRecords.h"
#include "export/engine/ExportRecordHeap.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "formats/object/RDAdornmentType.h"
#include "formats/object/RDReportObjectFormat.h"
#include "model/RDReportDefinition.h"
#include "model/areas/RDArea.h"
#include "model/areas/RDAreaPair.h"
#include "model/areas/RDSection.h"
#include "model/areas/RDSectionOptions.h"
#include "model/groups/RDGroupAreaPair.h"
#include "model/groups/RDGroupOptions.h"
#include "model/groups/RDSortField.h"
#include "model/objects/RDDrawingObject.h"
#include "model/objects/RDReportObject.h"
#include "model/objects/RDXmlTag.h"
#include "model/objects/text/RDTextObject.h"
#include "pages/printers/Printer.h"
#include "support/NotBuiltYet.h"

#include <algorithm>
#include <cstring>

namespace zentyr {
namespace {

using exportHeap::copyText;
using exportHeap::freeText;

/// A page margin that is 0 becomes this.
constexpr Twips defaultMargin = 360;
constexpr DWORD temporaryPathCapacity = 260;

constexpr std::uint16_t low16(std::int64_t value)
{
    return static_cast<std::uint16_t>(value);
}

const wchar_t* formulaText(const ConditionFormulas& conditions, FormatPropertyId property, bool& ok)
{
    const RDFormulaFieldDefinition* formula = conditions.get(property);
    if (!formula)
        return nullptr;
    const wchar_t* text = copyText(formula->getText());
    ok = ok && text;
    return text;
}

// Section formats

/// The section options' properties in the order of the record's values and formulas.
constexpr FormatPropertyId sectionFormatProperties[10] = {
    FormatPropertyId::sectionVisibility,    FormatPropertyId::newPageBefore,
    FormatPropertyId::newPageAfter,         FormatPropertyId::keepAreaOrSectionTogether,
    FormatPropertyId::suppressBlankSection, FormatPropertyId::resetPageNAfter,
    FormatPropertyId::printAtBottomOfPage,  FormatPropertyId::showArea,
    FormatPropertyId::underlaySection,      FormatPropertyId::sectionBackColor,
};

void fillSectionValues(SectionFormatRecord& record, const RDSectionOptionsInstance& options)
{
    record.visible = options.visible ? 1 : 0;
    record.newPageBefore = options.newPageBefore ? 1 : 0;
    record.newPageAfter = options.newPageAfter ? 1 : 0;
    record.keepTogether = options.keepTogether ? 1 : 0;
    record.suppressIfBlank = options.suppressIfBlank ? 1 : 0;
    record.resetPageNumberAfter = options.resetPageNumberAfter ? 1 : 0;
    record.printAtBottomOfPage = options.printAtBottomOfPage ? 1 : 0;
    record.shownWithoutDrillDown = options.showArea ? 1 : 0;
    record.underlayFollowingSections = options.underlaySection ? 1 : 0;
    record.backgroundColour = options.backColour;
}

/// Hides, or shows without drill-down, what the export's group-level limit leaves out or puts at its top.
void adjustForGroupLevelLimit(SectionFormatRecord& record, const RDArea& area, bool forArea, std::uint16_t limit,
                              const RDReportDefinition* report)
{
    if (limit == 0)
        return;
    const AreaPairKind kind = area.getAreaPairKind();
    const auto hide = [&] {
        record.visible = 0;
        freeText(exportHeap::loadField<const wchar_t*>(&record.formulas[0]));
        exportHeap::storeField<const wchar_t*>(&record.formulas[0], nullptr);
    };
    if (kind == AreaPairKind::report || kind == AreaPairKind::page) {
        hide();
        return;
    }
    const auto showWithoutDrillDown = [&] {
        record.shownWithoutDrillDown = 1;
        freeText(exportHeap::loadField<const wchar_t*>(&record.formulas[7]));
        exportHeap::storeField<const wchar_t*>(&record.formulas[7], nullptr);
    };
    if (kind == AreaPairKind::group) {
        const int group = area.getGroupNumber();
        if (limit - 1 > group)
            hide();
        else if (forArea && limit >= group)
            showWithoutDrillDown();
    } else if (kind == AreaPairKind::detail && forArea && report && limit >= report->getGroupCount()) {
        showWithoutDrillDown();
    }
}

ExportBuildResult buildOptionsFormat(SectionFormatRecordData*& record, const RDSectionOptions& options,
                                     const RDSection* section, const RDArea& area, ExportContext& context)
{
    record = exportHeap::make<SectionFormatRecordData>();
    if (!record)
        return ExportBuildResult::memoryFull;
    record->section = section;
    record->area = &area;
    fillSectionValues(*record, options);
    bool ok = true;
    for (std::size_t index = 0; index < std::size(sectionFormatProperties); ++index)
        exportHeap::storeField(&record->formulas[index],
                               formulaText(options.conditions(), sectionFormatProperties[index], ok));
    if (!ok) {
        freeSectionFormatRecord(record);
        record = nullptr;
        return ExportBuildResult::memoryFull;
    }
    adjustForGroupLevelLimit(*record, area, section == nullptr, context.groupLevelLimit, area.getReportDefinition());
    return ExportBuildResult::ok;
}

// Object formats and borders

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

// Objects

void freePoint(PointRecord* point)
{
    exportHeap::destroy(point);
}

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
    if (!record->start || !record->end || !record->placeholder) {
        freeLineBox(record);
        record = nullptr;
        return ExportBuildResult::memoryFull;
    }
    const RDReportDefinition* report = object.getReportDefinition();
    const RDSection* start = object.getSection();
    const auto* drawing = dynamic_cast<const RDDrawingObject*>(&object);
    const RDSection* end = drawing && drawing->getEndSection() ? drawing->getEndSection() : start;
    const TwipsPoint position = object.getPosition();
    for (const auto& [point, section] : {std::pair{record->start, start}, std::pair{record->end, end}}) {
        const int index = report && section ? report->indexOfSection(section) : -1;
        point->sectionIndex = static_cast<std::uint16_t>(std::max(index, 0));
        point->x = low16(position.x);
        point->y = low16(position.y);
    }
    return ExportBuildResult::ok;
}

void freeXmlTagRecord(XmlTagRecord* record)
{
    if (!record)
        return;
    freeText(record->name);
    for (std::uint32_t index = 0; record->attributes && index < record->attributeCount; ++index) {
        XmlAttributeRecord* attribute = record->attributes[index];
        if (!attribute)
            continue;
        freeObjectRecord(attribute->object);
        for (std::size_t text = 0; text < sizeof attribute->texts / sizeof(const wchar_t*); ++text)
            freeText(exportHeap::loadField<const wchar_t*>(&attribute->texts[text]));
        exportHeap::destroy(attribute);
    }
    exportHeap::destroyArray(record->attributes);
    exportHeap::destroy(record);
}

ExportBuildResult buildXmlTagRecord(XmlTagRecord*& record, const RDXmlTag& tag, std::int32_t value)
{
    record = exportHeap::make<XmlTagRecord>();
    if (!record)
        return ExportBuildResult::memoryFull;
    const auto fail = [&] {
        freeXmlTagRecord(record);
        record = nullptr;
        return ExportBuildResult::memoryFull;
    };
    record->value = value;
    record->name = copyText(tag.getName());
    if (!record->name)
        return fail();
    const auto attributes = tag.attributes();
    record->attributeCount = static_cast<std::uint32_t>(attributes.size());
    record->attributes = exportHeap::makeArray<XmlAttributeRecord*>(attributes.size());
    if (!attributes.empty() && !record->attributes)
        return fail();
    for (std::size_t index = 0; index < attributes.size(); ++index) {
        auto* attribute = exportHeap::make<XmlAttributeRecord>();
        if (!attribute)
            return fail();
        record->attributes[index] = attribute;
        const RDXmlAttribute& source = attributes[index];
        bool copied = true;
        for (const auto& [slot, text] :
             {std::pair{0, &source.name}, std::pair{1, &source.value}, std::pair{2, &source.reservedText}}) {
            const wchar_t* copy = copyText(*text);
            exportHeap::storeField(&attribute->texts[slot], copy);
            copied = copied && copy;
        }
        if (!copied)
            return fail();
        attribute->fromObject = source.valueIsLiteral ? 0 : 1;
        const auto kind = source.reservedNumber;
        attribute->kind = kind >= 0 && kind <= 5 ? static_cast<std::uint16_t>(kind) : 0;
    }
    return ExportBuildResult::ok;
}

/// The tag record of a definition object when the export is the XML one and the object has a tag, else null.
ExportBuildResult buildXmlTagIfWanted(XmlTagRecord*& made, const RDXmlTag& tag, const ExportContext& context)
{
    made = nullptr;
    return context.xml && !tag.getName().empty() ? buildXmlTagRecord(made, tag, 0) : ExportBuildResult::ok;
}

void freeKindRecordOf(ObjectRecord& record)
{
    if (!record.kindRecord)
        return;
    switch (static_cast<ExportObjectKind>(record.objectKind)) {
    case ExportObjectKind::field: releaseFieldObjectRecord(static_cast<FieldObjectRecord*>(record.kindRecord)); break;
    case ExportObjectKind::text: freeTextRecord(static_cast<TextRecord*>(record.kindRecord)); break;
    case ExportObjectKind::line:
    case ExportObjectKind::box: freeLineBox(static_cast<LineBoxRecord*>(record.kindRecord)); break;
    case ExportObjectKind::subreport: {
        auto* subreport = static_cast<SubreportRecordData*>(record.kindRecord);
        freeReportRecord(subreport->report);
        releaseFontRecord(subreport->font);
        exportHeap::destroy(subreport);
        break;
    }
    default: exportHeap::destroy(static_cast<PlaceholderRecord*>(record.kindRecord)); break;
    }
    record.kindRecord = nullptr;
}

ExportBuildResult buildSubreportRecord(SubreportRecordData*& record, RDReportObject& object, ExportContext& context)
{
    record = exportHeap::make<SubreportRecordData>();
    if (!record)
        return ExportBuildResult::memoryFull;
    record->object = &object;
    if (object.isOnDemand()) {
        record->onDemand = 1;
        FontRecordData* font = nullptr;
        const ExportBuildResult built = buildObjectFontRecord(font, object, nullptr, context);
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
    RDReportDocument* document = role ? role->getSubreportDocument() : nullptr;
    ReportRecordData* report = nullptr;
    // Only subreports that name each other in a ring lie deeper than an export goes.
    ExportBuildResult built = ExportBuildResult::badArgument;
    if (document && context.subreportDepth < deepestSubreportNesting) {
        ++context.subreportDepth;
        built = buildSubreportReportRecord(report, *record, *document, context);
        --context.subreportDepth;
    }
    if (failed(built)) {
        exportHeap::destroy(record);
        record = nullptr;
        return built;
    }
    record->report = report;
    return ExportBuildResult::ok;
}

/// The kind code and kind record of an object, by the kind tests in their order.
ExportBuildResult buildKindRecord(ObjectRecordData& record, RDReportObject& object, ExportContext& context)
{
    const auto placeholder = [&](ExportObjectKind kind) {
        record.objectKind = static_cast<std::uint16_t>(kind);
        PlaceholderRecord* made = nullptr;
        const ExportBuildResult built = buildPlaceholderRecord(made);
        record.kindRecord = made;
        return built;
    };
    if (object.isField() && !object.isBlobField()) {
        record.objectKind = static_cast<std::uint16_t>(ExportObjectKind::field);
        FieldObjectRecordData* field = nullptr;
        RETURN_IF_BUILD_FAILED(buildFieldObjectRecord(field, object, context));
        record.kindRecord = field;
        return ExportBuildResult::ok;
    }
    if (object.isBlobField())
        return placeholder(ExportObjectKind::blobField);
    if (object.isText()) {
        record.objectKind = static_cast<std::uint16_t>(ExportObjectKind::text);
        const auto& text = static_cast<const RDTextObject&>(object);
        TextRecordData* made = nullptr;
        RETURN_IF_BUILD_FAILED(buildTextRecord(made, text, context));
        record.kindRecord = made;
        // The object format's alignment gives way to the text's own: its first paragraph's, where 0 counts as 1.
        if (const auto alignment = text.getHorAlignment())
            record.objectFormat->alignment = static_cast<std::uint16_t>(
                *alignment == HorizontalAlignment::byValueType ? HorizontalAlignment::left : *alignment);
        return ExportBuildResult::ok;
    }
    if (object.isLine() || object.isBox()) {
        record.objectKind =
            static_cast<std::uint16_t>(object.isLine() ? ExportObjectKind::line : ExportObjectKind::box);
        LineBoxRecord* made = nullptr;
        RETURN_IF_BUILD_FAILED(buildLineBoxRecord(made, object));
        record.kindRecord = made;
        return ExportBuildResult::ok;
    }
    if (object.isOle())
        return placeholder(ExportObjectKind::ole);
    if (object.isSubreport()) {
        record.objectKind = static_cast<std::uint16_t>(ExportObjectKind::subreport);
        SubreportRecordData* made = nullptr;
        RETURN_IF_BUILD_FAILED(buildSubreportRecord(made, object, context));
        record.kindRecord = made;
        return ExportBuildResult::ok;
    }
    if (object.isCrossTab() || object.isOlapGrid() || object.isOlapGridSectionHeading())
        return exportBuildResultOf(notBuiltYet("the records of grid objects"));
    if (object.isChart())
        return placeholder(ExportObjectKind::chart);
    if (object.isMap())
        return placeholder(ExportObjectKind::map);
    return ExportBuildResult::ok;
}

// Sections and areas

void freeSectionRecord(SectionRecord* record)
{
    if (!record)
        return;
    freeSectionFormatRecord(record->sectionFormat);
    for (std::uint16_t index = 0; record->objects && index < record->objectCount; ++index)
        freeObjectRecord(record->objects[index]);
    exportHeap::destroyArray(record->objects);
    freeXmlTagRecord(record->xmlTag);
    exportHeap::destroy(static_cast<SectionRecordData*>(record));
}

ExportBuildResult buildSectionRecord(SectionRecordData*& record, RDSection& section, ExportContext& context)
{
    record = exportHeap::make<SectionRecordData>();
    if (!record)
        return ExportBuildResult::memoryFull;
    const auto fail = [&](ExportBuildResult code) {
        freeSectionRecord(record);
        record = nullptr;
        return code;
    };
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
    const std::size_t count = std::min<std::size_t>(section.getObjectCount(), 0xFFFF);
    record->objectCount = static_cast<std::uint16_t>(count);
    record->objects = exportHeap::makeArray<ObjectRecord*>(count);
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

void freeAreaPairRecord(AreaPairRecord* record)
{
    if (!record)
        return;
    switch (static_cast<ExportBandKind>(record->bandKind)) {
    case ExportBandKind::groupHeader:
    case ExportBandKind::groupFooter: freeGroupRecord(static_cast<GroupRecord*>(record->groupOrDetail)); break;
    case ExportBandKind::details: exportHeap::destroy(static_cast<DetailRecord*>(record->groupOrDetail)); break;
    default: break;
    }
    freeSectionFormatRecord(record->areaFormat);
    for (std::uint16_t index = 0; record->sections && index < record->sectionCount; ++index)
        freeSectionRecord(record->sections[index]);
    exportHeap::destroyArray(record->sections);
    if (record->area) {
        freeXmlTagRecord(record->area->xmlTag);
        exportHeap::destroy(record->area);
    }
    freeXmlTagRecord(record->xmlTag);
    exportHeap::destroy(static_cast<AreaPairRecordData*>(record));
}

ExportBandKind bandKindOf(const RDAreaPair& pair, bool header)
{
    switch (pair.getKind()) {
    case AreaPairKind::report: return header ? ExportBandKind::reportHeader : ExportBandKind::reportFooter;
    case AreaPairKind::page: return header ? ExportBandKind::pageHeader : ExportBandKind::pageFooter;
    case AreaPairKind::group: return header ? ExportBandKind::groupHeader : ExportBandKind::groupFooter;
    default: return ExportBandKind::details;
    }
}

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
    record->xmlTag = tag;
    if (failed(tagBuilt))
        return fail(tagBuilt);
    const ExportBandKind kind = bandKindOf(pair, header);
    record->bandKind = static_cast<std::uint16_t>(kind);
    if (kind == ExportBandKind::groupHeader || kind == ExportBandKind::groupFooter) {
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
        record->sectionList.push_back(section);
        SectionRecordData* made = nullptr;
        if (const ExportBuildResult built = buildSectionRecord(made, *section, context); failed(built))
            return fail(built);
        record->sections[index] = made;
    }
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

/// The areas that get area-pair records, in the order of the area pairs: a details area once, and every other pair's
/// header and footer area, each only when it has sections.
struct ExportedArea
{
    const RDAreaPair* pair;
    const RDArea* area;
    bool header;
};

std::vector<ExportedArea> exportedAreas(const RDReportDefinition& report)
{
    std::vector<ExportedArea> areas;
    for (const auto& pair : report.areaPairs()) {
        if (pair->getKind() == AreaPairKind::detail) {
            const RDArea* area = pair->getHeaderArea();
            if (!area || area->getSectionCount() == 0)
                area = pair->getFooterArea();
            if (area && area->getSectionCount() > 0)
                areas.push_back({pair.get(), area, true});
            continue;
        }
        for (const bool header : {true, false})
            if (const RDArea* area = pair->getArea(header); area && area->getSectionCount() > 0)
                areas.push_back({pair.get(), area, header});
    }
    return areas;
}

// The report record

void freeSortRecords(SortRecord** records, std::uint16_t count)
{
    for (std::uint16_t index = 0; records && index < count; ++index)
        if (SortRecord* record = records[index]) {
            releaseFieldRecord(record->field);
            exportHeap::destroy(record);
        }
    exportHeap::destroyArray(records);
}

void freeFieldArray(FieldRecord** fields, std::uint16_t count)
{
    for (std::uint16_t index = 0; fields && index < count; ++index)
        releaseFieldRecord(fields[index]);
    exportHeap::destroyArray(fields);
}

/// The field records and sort records of one list of sort fields; both arrays are made, or neither.
ExportBuildResult buildSortList(const RDReportDefinition::SortFields& sorts, std::uint16_t& count,
                                FieldRecord**& fields, SortRecord**& records, ExportContext& context)
{
    count = static_cast<std::uint16_t>(std::min<std::size_t>(sorts.size(), 0xFFFF));
    fields = exportHeap::makeArray<FieldRecord*>(count);
    records = exportHeap::makeArray<SortRecord*>(count);
    if (count && (!fields || !records))
        return ExportBuildResult::memoryFull;
    for (std::size_t index = 0; index < count; ++index) {
        const RDSortField& sort = *sorts[index];
        FieldRecordData* field = nullptr;
        RETURN_IF_BUILD_FAILED(buildFieldRecord(field, sort.getField(), context));
        fields[index] = field;
        auto* sortRecord = exportHeap::make<SortRecord>();
        if (!sortRecord)
            return ExportBuildResult::memoryFull;
        records[index] = sortRecord;
        FieldRecordData* sortField = nullptr;
        RETURN_IF_BUILD_FAILED(buildFieldRecord(sortField, sort.getField(), context));
        sortRecord->field = sortField;
        sortRecord->direction = static_cast<std::uint16_t>(sort.getDirection());
    }
    return ExportBuildResult::ok;
}

ExportBuildResult buildSortLists(ReportRecordData& record, const RDReportDefinition& report, ExportContext& context)
{
    // The record's fields are packed: the lists are built aside and stored whole, built or not, so that freeing the
    // record frees what was made.
    std::uint16_t count = 0;
    FieldRecord** fields = nullptr;
    SortRecord** sorts = nullptr;
    ExportBuildResult built = buildSortList(report.recordSortFields(), count, fields, sorts, context);
    record.recordSortCount = count;
    record.recordSortFields = fields;
    record.recordSorts = sorts;
    RETURN_IF_BUILD_FAILED(built);
    built = buildSortList(report.groupSortFields(), count, fields, sorts, context);
    record.groupSortCount = count;
    record.groupSortFields = fields;
    record.groupSorts = sorts;
    return built;
}

/// A copy of the printer's settings, without paper dimensions when it names a standard paper size.
DEVMODEW* copyDevMode(const DEVMODEW* settings)
{
    if (!settings || settings->dmSize == 0)
        return nullptr;
    const std::size_t bytes = std::size_t(settings->dmSize) + settings->dmDriverExtra;
    auto* copy = reinterpret_cast<DEVMODEW*>(new (std::nothrow) std::byte[std::max(bytes, sizeof(DEVMODEW))]());
    if (!copy)
        return nullptr;
    std::memcpy(copy, settings, bytes);
    if ((copy->dmFields & DM_PAPERSIZE) && copy->dmPaperSize >= 1 && copy->dmPaperSize <= 255) {
        copy->dmPaperLength = 0;
        copy->dmPaperWidth = 0;
        copy->dmFields &= ~(DM_PAPERLENGTH | DM_PAPERWIDTH);
    }
    return copy;
}

void freeDevMode(DEVMODEW*& settings)
{
    std::unique_ptr<std::byte[]> owner(reinterpret_cast<std::byte*>(settings));
    settings = nullptr;
}

ExportBuildResult buildReportLayoutRecord(ReportLayoutRecord*& record, const RDReportDefinition& report)
{
    record = exportHeap::make<ReportLayoutRecord>();
    if (!record)
        return ExportBuildResult::memoryFull;
    const RDReportKindLayout& layout = report.settings().kindLayout;
    const wchar_t* name = copyText(layout.labelName);
    const wchar_t* description = copyText(layout.labelDescription);
    exportHeap::storeField(&record->texts[0], name);
    exportHeap::storeField(&record->texts[1], description);
    record->numbers[0] = low16(layout.detailWidth);
    record->numbers[1] = low16(layout.detailHeight);
    record->numbers[2] = low16(layout.horizontalGap);
    record->numbers[3] = low16(layout.verticalGap);
    record->numbers[4] = low16(static_cast<std::int32_t>(layout.direction));
    return name && description ? ExportBuildResult::ok : ExportBuildResult::memoryFull;
}

void freeReportLayoutRecord(ReportLayoutRecord* record)
{
    if (!record)
        return;
    freeText(exportHeap::loadField<const wchar_t*>(&record->texts[0]));
    freeText(exportHeap::loadField<const wchar_t*>(&record->texts[1]));
    exportHeap::destroy(record);
}

ExportBuildResult fillReportRecord(ReportRecordData& record, RDReportDocument& document, std::wstring_view fileTitle,
                                   const ExportSectionFilter* filter, bool subreport, ExportContext& context)
{
    const RDReportDefinition* report = document.getReportDefinition();
    if (!report)
        return ExportBuildResult::badArgument;
    record.interfaceVersion = context.interfaceVersion;
    const bool areaPairs = context.interfaceVersion >= areaPairInterfaceVersion;
    record.fileTitle = copyText(fileTitle);
    wchar_t folder[temporaryPathCapacity] = {};
    const DWORD length = GetTempPathW(temporaryPathCapacity, folder);
    record.temporaryFolder = copyText(length < temporaryPathCapacity ? std::wstring_view(folder, length) : L"");
    if (!record.fileTitle || !record.temporaryFolder)
        return ExportBuildResult::memoryFull;

    if (subreport) {
        record.title = copyText(document.getReportName());
        record.comments = copyText(L"");
    } else {
        record.title = copyText(document.getSummaryInfo().getTitle());
        record.comments = copyText(document.getSummaryInfo().getComments());
    }
    if (!record.title || !record.comments)
        return ExportBuildResult::memoryFull;

    record.reportFormat = static_cast<std::uint16_t>(report->settings().reportFormatStyle);
    if (Printer* printer = report->getPrinter(); printer && !subreport) {
        const PrinterNames names = printer->getConnection() ? printer->getConnection()->names : PrinterNames{};
        record.printerDriver = copyText(names.driver);
        record.printerDevice = copyText(names.device);
        record.printerPort = copyText(names.port);
        if (!record.printerDriver || !record.printerDevice || !record.printerPort)
            return ExportBuildResult::memoryFull;
        record.devMode = copyDevMode(printer->getSettings());
    }

    PageMargins margins;
    report->getPageMargins(margins);
    const PageMargins printerMargins = report->getPrinter() ? report->getPrinter()->getPrinterMargins() : PageMargins{};
    const auto margin = [](Twips value, Twips fallback) {
        const Twips chosen = value == unsetTwips ? fallback : value;
        return low16(chosen == 0 || chosen == unsetTwips ? defaultMargin : chosen);
    };
    record.topMargin = margin(margins.top, printerMargins.top);
    record.leftMargin = margin(margins.left, printerMargins.left);
    record.bottomMargin = margin(margins.bottom, printerMargins.bottom);
    record.rightMargin = margin(margins.right, printerMargins.right);
    record.groupLevels = report->getGroupCount();

    if (!areaPairs) {
        chooseGridObject(*report, context);
        if (context.firstGridObject)
            record.reportFormat = 3;
    }

    FieldRecordData* selection = nullptr;
    if (RDFormulaFieldDefinition* formula = report->getRecordSelection())
        RETURN_IF_BUILD_FAILED(buildFieldRecord(selection, formula, context));
    record.recordSelection = selection;
    selection = nullptr;
    if (RDFormulaFieldDefinition* formula = report->getGroupSelection())
        RETURN_IF_BUILD_FAILED(buildFieldRecord(selection, formula, context));
    record.groupSelection = selection;
    RETURN_IF_BUILD_FAILED(buildSortLists(record, *report, context));

    const std::vector<ExportedArea> areas = exportedAreas(*report);
    record.areaPairCount = static_cast<std::uint16_t>(std::min<std::size_t>(areas.size(), 0xFFFF));
    if (areaPairs) {
        record.areaPairs = exportHeap::makeArray<AreaPairRecord*>(record.areaPairCount);
        if (record.areaPairCount && !record.areaPairs)
            return ExportBuildResult::memoryFull;
        for (std::uint16_t index = 0; index < record.areaPairCount; ++index) {
            AreaPairRecordData* pair = nullptr;
            RETURN_IF_BUILD_FAILED(buildAreaPairRecord(pair, document, *areas[index].pair, *areas[index].area,
                                                       areas[index].header, context));
            record.areaPairs[index] = pair;
        }
        ReportLayoutRecord* layout = nullptr;
        const ExportBuildResult built = buildReportLayoutRecord(layout, *report);
        record.layout = layout;
        RETURN_IF_BUILD_FAILED(built);
    }
    record.bandCount = static_cast<std::uint16_t>(record.areaPairCount + (subreport ? 2 : 0));
    if (!areaPairs) {
        std::vector<BandRecordData*> bands;
        const ExportBuildResult built = buildBandRecords(bands, *report, filter, subreport, context);
        record.bands = exportHeap::makeArray<BandRecord*>(bands.size());
        if (!bands.empty() && !record.bands) {
            for (BandRecordData* band : bands)
                freeBandRecord(band);
            return ExportBuildResult::memoryFull;
        }
        for (std::size_t index = 0; index < bands.size(); ++index)
            record.bands[index] = bands[index];
        record.bandCount = static_cast<std::uint16_t>(bands.size());
        RETURN_IF_BUILD_FAILED(built);
    }

    const FileVersion version = document.getFileVersion();
    record.fileVersion = std::uint32_t(version.major) << 16 | version.minor;
    const XmlSettings& xml = report->settings().xml;
    exportHeap::storeField<std::int32_t>(&record.options[0], static_cast<std::int16_t>(xml.namingScheme));
    exportHeap::storeField<std::int32_t>(&record.options[1], static_cast<std::int16_t>(xml.value));
    XmlTagRecord* tag = nullptr;
    const ExportBuildResult tagBuilt = buildXmlTagIfWanted(tag, report->getXmlTag(), context);
    record.xmlTag = tag;
    RETURN_IF_BUILD_FAILED(tagBuilt);
    record.option114 = static_cast<std::uint16_t>(xml.number);
    record.optionText = copyText(xml.text);
    return record.optionText ? ExportBuildResult::ok : ExportBuildResult::memoryFull;
}

} // namespace

ExportBuildResult buildReportRecord(ReportRecordData*& record, RDReportDocument& document, std::wstring_view fileTitle,
                                    const ExportSectionFilter* filter, ExportContext& context,
                                    const DSRecordLayout* /*layout*/)
{
    record = exportHeap::make<ReportRecordData>();
    if (!record)
        return ExportBuildResult::memoryFull;
    if (const ExportBuildResult built = fillReportRecord(*record, document, fileTitle, filter, false, context);
        failed(built)) {
        freeReportRecord(record);
        record = nullptr;
        return built;
    }
    return ExportBuildResult::ok;
}

ExportBuildResult buildSubreportReportRecord(ReportRecordData*& record, const SubreportRecordData& /*subreport*/,
                                             RDReportDocument& document, ExportContext& context)
{
    record = exportHeap::make<ReportRecordData>();
    if (!record)
        return ExportBuildResult::memoryFull;
    if (const ExportBuildResult built = fillReportRecord(*record, document, L"", nullptr, true, context);
        failed(built)) {
        freeReportRecord(record);
        record = nullptr;
        return built;
    }
    return ExportBuildResult::ok;
}

void freeReportRecord(ReportRecord* record)
{
    if (!record)
        return;
    auto* data = static_cast<ReportRecordData*>(record);
    exportHeap::freeTexts({record->fileTitle, record->title, record->comments, record->printerDriver,
                           record->printerDevice, record->printerPort, record->optionText, record->temporaryFolder});
    freeDevMode(record->devMode);
    for (std::uint16_t index = 0; record->bands && index < record->bandCount; ++index)
        freeBandRecord(record->bands[index]);
    exportHeap::destroyArray(record->bands);
    releaseFieldRecord(record->recordSelection);
    releaseFieldRecord(record->groupSelection);
    freeFieldArray(record->recordSortFields, record->recordSortCount);
    freeFieldArray(record->groupSortFields, record->groupSortCount);
    freeSortRecords(record->recordSorts, record->recordSortCount);
    freeSortRecords(record->groupSorts, record->groupSortCount);
    for (std::uint16_t index = 0; record->areaPairs && index < record->areaPairCount; ++index)
        freeAreaPairRecord(record->areaPairs[index]);
    exportHeap::destroyArray(record->areaPairs);
    freeReportLayoutRecord(record->layout);
    freeXmlTagRecord(record->xmlTag);
    exportHeap::destroy(data);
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
    record->top = static_cast<std::uint32_t>(position.y);
    record->left = static_cast<std::uint32_t>(position.x);
    record->width = static_cast<std::uint32_t>(size.width);
    record->height = static_cast<std::uint32_t>(size.height);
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
    if (const ExportBuildResult built = buildKindRecord(*record, object, context); failed(built))
        return fail(built);
    XmlTagRecord* tag = nullptr;
    const ExportBuildResult tagBuilt = buildXmlTagIfWanted(tag, object.getXmlTag(), context);
    record->xmlTag = tag;
    if (failed(tagBuilt))
        return fail(tagBuilt);
    const std::wstring& name = object.getName();
    record->name = copyText(name);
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

ExportBuildResult buildSectionFormatRecord(SectionFormatRecordData*& record, const RDSection& section,
                                           ExportContext& context)
{
    record = nullptr;
    if (!section.getArea())
        return ExportBuildResult::badArgument;
    return buildOptionsFormat(record, section.getSectionOptions(), &section, *section.getArea(), context);
}

ExportBuildResult buildAreaFormatRecord(SectionFormatRecordData*& record, const RDArea& area, ExportContext& context)
{
    return buildOptionsFormat(record, area.getOptions(), nullptr, area, context);
}

ExportBuildResult buildEmptySectionFormatRecord(SectionFormatRecordData*& record)
{
    record = exportHeap::make<SectionFormatRecordData>();
    return record ? ExportBuildResult::ok : ExportBuildResult::memoryFull;
}

void freeSectionFormatRecord(SectionFormatRecord* record)
{
    if (!record)
        return;
    for (std::size_t index = 0; index < std::size(sectionFormatProperties); ++index)
        freeText(exportHeap::loadField<const wchar_t*>(&record->formulas[index]));
    exportHeap::destroy(static_cast<SectionFormatRecordData*>(record));
}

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
    record->visibleFormula = formulaText(conditions, FormatPropertyId::objectVisibility, ok);
    record->alignmentFormula = formulaText(conditions, FormatPropertyId::horAlignment, ok);
    record->keepTogetherFormula = formulaText(conditions, FormatPropertyId::keepObjectTogether, ok);
    record->notClosedAtPageBreakFormula = formulaText(conditions, FormatPropertyId::splitAdornment, ok);
    record->canGrowFormula = formulaText(conditions, FormatPropertyId::expand, ok);
    record->toolTipFormula = formulaText(conditions, FormatPropertyId::toolTipText, ok);
    record->hyperlinkFormula = formulaText(conditions, FormatPropertyId::hyperlinkText, ok);
    record->rotationFormula = formulaText(conditions, FormatPropertyId::rotation, ok);
    record->lastFormula = formulaText(conditions, FormatPropertyId::cssClassText, ok);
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
    record->topFormula = formulaText(conditions, FormatPropertyId::topLineStyle, ok);
    record->leftFormula = formulaText(conditions, FormatPropertyId::leftLineStyle, ok);
    record->rightFormula = formulaText(conditions, FormatPropertyId::rightLineStyle, ok);
    record->bottomFormula = formulaText(conditions, FormatPropertyId::bottomLineStyle, ok);
    record->tightHorizontalFormula = formulaText(conditions, FormatPropertyId::tightHorizontal, ok);
    record->dropShadowFormula = formulaText(conditions, FormatPropertyId::dropShadow, ok);
    record->borderColourFormula = formulaText(conditions, FormatPropertyId::foreColor, ok);
    record->backgroundColourFormula = formulaText(conditions, FormatPropertyId::backColor, ok);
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

ExportBuildResult buildGroupRecord(GroupRecord*& record, const RDAreaPair& pair, ExportContext& context)
{
    record = exportHeap::make<GroupRecord>();
    if (!record)
        return ExportBuildResult::memoryFull;
    const auto* group = dynamic_cast<const RDGroupAreaPair*>(&pair);
    if (!group)
        return ExportBuildResult::ok;
    record->groupNumber = static_cast<std::uint16_t>(group->getGroupNumber() + 1);
    const RDGroupOptions& options = group->getGroupOptions();
    record->condition = static_cast<std::uint16_t>(options.getGroupCondition());
    record->sortDirection = static_cast<std::uint16_t>(options.getSortDirection());
    record->repeatHeader = group->getRepeatGroupHeader() ? 1 : 0;
    record->keepTogether = group->getKeepGroupTogether() ? 1 : 0;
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
    record->labelReport = report && report->settings().reportKind == static_cast<ReportKind>(2) ? 1 : 0;
    if (context.firstGridObject)
        return exportBuildResultOf(notBuiltYet("the record of the grid object of an early format module"));
    return ExportBuildResult::ok;
}

ExportBuildResult buildPlaceholderRecord(PlaceholderRecord*& record)
{
    record = exportHeap::make<PlaceholderRecord>();
    return record ? ExportBuildResult::ok : ExportBuildResult::memoryFull;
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

void refillSectionFormatRecord(SectionFormatRecord& record, const RDSectionOptionsInstance& evaluated,
                               const RDSection* section, const RDArea& area, std::uint16_t groupLevelLimit)
{
    fillSectionValues(record, evaluated);
    adjustForGroupLevelLimit(record, area, section == nullptr, groupLevelLimit, area.getReportDefinition());
}

void setExportLineStyle(std::uint16_t& field, std::uint16_t style)
{
    if (style <= 4)
        field = style;
    else if (style == 5 || style == 6)
        field = 0;
}

} // namespace zentyr
