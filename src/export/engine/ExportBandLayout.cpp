/*
 * Turns the areas of a report into band records, in which the objects of a section are arranged in
 * lines of one height and its pictures are listed apart. buildBandRecords walks the area pairs;
 * for each band placeOf decides the kind and whether it is exported, and layOutBand first counts
 * lines and pictures and then fills them. Positions are relative to the band, through an offset
 * that adds up the heights of the exported sections. The ExportContext carries level counts, the
 * first report footer and the chosen grid object from band to band, so bands have to be built once
 * each, in report order, after chooseGridObject.
 */
#include "export/engine/ExportBandLayout.h"

#include "document/RDReportDocument.h"
#include "export/engine/ExportContext.h"
#include "export/engine/ExportFieldRecords.h"
#include "export/engine/ExportKindRecords.h"
#include "export/engine/ExportModel.h"
#include "export/engine/ExportRecordHeap.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "model/RDReportDefinition.h"
#include "model/areas/RDArea.h"
#include "model/areas/RDAreaPair.h"
#include "model/areas/RDSection.h"
#include "model/areas/RDSectionOptions.h"
#include "model/objects/ObjectKinds.h"
#include "model/objects/RDReportObject.h"

#include <algorithm>
#include <limits>

namespace zentyr {
namespace {

using exportHeap::copyText;

/// The line height of a section without field or text objects to take it from.
constexpr std::int32_t pictureLineHeight = 240;
/// The line height of a section whose objects give none: in practice, no lines.
constexpr std::int32_t noLineHeight = 99999;

bool isLineObject(const RDReportObject& object)
{
    return object.kind().traits.bandLine;
}

bool isPictureObject(const RDReportObject& object)
{
    return object.kind().traits.picture;
}

// Compares vertical extents only, and edges that merely touch do not count: 0 to 200 and 200 to
// 400 do not overlap. An object of height 0 does not even overlap itself, which matters in
// assignLineAnchors.
bool overlaps(const BandLayoutObject& a, const BandLayoutObject& b)
{
    return a.top + a.height > b.top && a.top < b.top + b.height;
}

// A hidden section, or one in a hidden area, is never exported, whatever the filter says. The
// filter can only add areas whose showArea is off; without a filter those are left out.
bool isSectionExported(const RDSection& section, const RDAreaPair& pair, const ExportSectionFilter* filter)
{
    const RDArea* area = section.getArea();
    if (!area || !section.getSectionOptions().visible || !area->getOptions().visible)
        return false;
    return area->getOptions().showArea || (filter && filter->accepts(pair));
}

// A band that is not exported still gets its record, with its group record where it has one, but
// no lines and an empty format.
struct BandPlace
{
    ExportBandKind kind;
    bool exported;
};

// Changes the context: it notes the first report footer and counts group levels. A second call for
// the same band would therefore give another answer, so buildBandRecord calls it once and keeps
// the result.
BandPlace placeOf(const RDAreaPair& pair, bool header, ExportContext& context)
{
    // A limit of 0 exports every band. Any other limit drops the report and page bands and keeps
    // the group bands from that level on; the details are exported at every limit.
    const std::uint16_t limit = context.groupLevelLimit;
    switch (pair.getKind()) {
    case AreaPairKind::report:
        if (header)
            return {ExportBandKind::reportHeader, limit == 0};
        // The first report footer that is reached gets a kind of its own, and later ones get the
        // ordinary kind. This holds even if the limit keeps the band from being exported.
        if (!context.reportFooterSeen) {
            context.reportFooterSeen = true;
            return {ExportBandKind::firstReportFooter, limit == 0};
        }
        return {ExportBandKind::reportFooter, limit == 0};
    case AreaPairKind::page: return {header ? ExportBandKind::pageHeader : ExportBandKind::pageFooter, limit == 0};
    case AreaPairKind::group: {
        const ExportBandKind kind = header ? ExportBandKind::groupHeader : ExportBandKind::groupFooter;
        if (limit <= 1)
            return {kind, true};
        // Headers and footers count separately, as both meet the same groups. With a limit of 3
        // the first two group headers get levels 1 and 2 and are not exported; the third gets
        // level 3 and is.
        std::uint16_t& count = header ? context.headerLevelCount : context.footerLevelCount;
        const int level = count + 1;
        ++count;
        return {kind, level >= limit};
    }
    default: return {ExportBandKind::details, true};
    }
}

void freeLine(LineRecord* line)
{
    if (!line)
        return;
    // Also frees a line whose items were only partly built, so releaseLineItemRecord has to take
    // the null entries that follow the last item made.
    for (std::uint16_t index = 0; line->items && index < line->itemCount; ++index)
        releaseLineItemRecord(line->items[index]);
    exportHeap::destroyArray(line->items);
    exportHeap::destroy(static_cast<LineRecordData*>(line));
}

void freePicture(PictureRecord* picture)
{
    if (!picture)
        return;
    exportHeap::destroy(picture->placeholder);
    exportHeap::destroy(static_cast<PictureRecordData*>(picture));
}

// Only for objects that pass isPictureObject, since pictureKind is dereferenced here. `offset` is
// the height of the exported sections above this one and makes the top relative to the band.
ExportBuildResult buildPictureRecord(PictureRecord*& record, const RDReportObject& object, std::int32_t offset)
{
    auto* made = exportHeap::make<PictureRecordData>();
    if (!made)
        return ExportBuildResult::memoryFull;
    made->object = &object;
    const TwipsPoint position = object.getPosition();
    made->top = static_cast<std::uint16_t>(position.y + offset);
    made->left = static_cast<std::uint16_t>(position.x);
    made->width = static_cast<std::uint16_t>(object.getWidth());
    made->height = static_cast<std::uint16_t>(object.getHeight());
    made->pictureKind = static_cast<std::uint16_t>(*object.kind().pictureKind);
    PlaceholderRecord* placeholder = nullptr;
    const ExportBuildResult built = buildPlaceholderRecord(placeholder);
    // Attached before the test, so that freePicture also destroys a placeholder left by a failed
    // build.
    made->placeholder = placeholder;
    if (failed(built)) {
        freePicture(made);
        return ExportBuildResult::memoryFull;
    }
    record = made;
    return ExportBuildResult::ok;
}

// Gives one entry for every object, also for those that are neither lines nor pictures, so that an
// index into the result is also an index for section.getObjectAt. buildLineRecord depends on that.
std::vector<BandLayoutObject> layoutObjectsOf(const RDSection& section, std::int32_t offset)
{
    std::vector<BandLayoutObject> objects;
    objects.reserve(section.getObjectCount());
    for (std::size_t index = 0; index < section.getObjectCount(); ++index) {
        const RDReportObject& object = *section.getObjectAt(index);
        BandLayoutObject each;
        each.picture = isPictureObject(object);
        // Other objects keep the default position and height; the layout steps test lineObject
        // before they use either.
        if (isLineObject(object)) {
            each.lineObject = true;
            each.left = object.getPosition().x;
            each.top = object.getPosition().y + offset;
            each.height = object.getHeight();
        }
        objects.push_back(each);
    }
    return objects;
}

// Builds the line that ends at `bottom` and marks its objects in `placed`, which the caller keeps
// for the whole section so that no object lands on two lines. `objects` and `anchors` must come
// from this section, with the same offset that is in `bottom`.
ExportBuildResult buildLineRecord(LineRecord*& record, const RDSection& section,
                                  const std::vector<BandLayoutObject>& objects,
                                  const std::vector<std::int32_t>& anchors, std::vector<bool>& placed,
                                  std::int32_t bottom, std::int32_t lineHeight, ExportContext& context)
{
    auto* line = exportHeap::make<LineRecordData>();
    if (!line)
        return ExportBuildResult::memoryFull;
    line->height = static_cast<std::uint16_t>(lineHeight);
    line->height2 = line->height;
    const std::vector<std::size_t> chosen = chooseLineObjects(objects, anchors, placed, bottom, lineHeight);
    line->itemCount = static_cast<std::uint16_t>(std::min<std::size_t>(chosen.size(), 0xFFFF));
    line->items = exportHeap::makeArray<LineItemRecord*>(line->itemCount);
    if (line->itemCount && !line->items) {
        freeLine(line);
        return ExportBuildResult::memoryFull;
    }
    for (std::uint16_t index = 0; index < line->itemCount; ++index) {
        const BandLayoutObject& object = objects[chosen[index]];
        line->lefts.push_back(object.left);
        line->tops.push_back(object.top);
        line->heights.push_back(object.height);
        LineItemRecordData* item = nullptr;
        if (const ExportBuildResult built = buildLineItemRecord(item, *section.getObjectAt(chosen[index]), context);
            failed(built)) {
            freeLine(line);
            return built;
        }
        line->items[index] = item;
    }
    // Sorts from left to right. Being stable, it keeps objects with the same left edge in section
    // order: lefts of 900, 100 and 900 become 100 and then the two 900s as they were. All entries
    // are filled by now, which the comparison needs.
    if (context.sortLines && line->items)
        std::stable_sort(line->items, line->items + line->itemCount,
                         [](const LineItemRecord* a, const LineItemRecord* b) { return a->left < b->left; });
    // Handed over only when complete; the failures above free the line themselves and leave the
    // caller's entry as it was.
    record = line;
    return ExportBuildResult::ok;
}

// The format is attached only after it was built without failure, so freeBandRecord does not meet
// a half-built one.
ExportBuildResult finishBandFormat(BandRecordData& band, const std::vector<RDSection*>& sections, bool empty,
                                   ExportContext& context)
{
    SectionFormatRecordData* format = nullptr;
    RETURN_IF_BUILD_FAILED(buildBandSectionFormatRecord(format, sections, empty, context));
    band.sectionFormat = format;
    return ExportBuildResult::ok;
}

// Works in two passes, because the arrays need their sizes before the first line is built. If no
// section passes isSectionExported, the band ends with no lines, a height of 0 and an empty
// format. After a failure the band holds what was built so far, and buildBandRecord frees it.
ExportBuildResult layOutBand(BandRecordData& band, const RDAreaPair& pair, const ExportSectionFilter* filter,
                             ExportContext& context)
{
    std::vector<RDSection*> exported;
    std::size_t lineCount = 0, pictureCount = 0;
    for (RDSection* section : band.sectionList) {
        if (!isSectionExported(*section, pair, filter))
            continue;
        exported.push_back(section);
        // An offset of 0 will do for counting: bandSectionLines looks at the heights and kinds of
        // the objects, not at their positions, so the second pass arrives at the same counts.
        const std::vector<BandLayoutObject> objects = layoutObjectsOf(*section, 0);
        pictureCount += std::ranges::count_if(objects, [](const BandLayoutObject& each) { return each.picture; });
        lineCount += static_cast<std::size_t>(bandSectionLines(section->getHeight(), objects).lineCount);
    }
    // Both counts are stored in 16 bits. The loops below also stop at the capped counts, so they
    // cannot run past the arrays.
    band.lineCount = static_cast<std::uint16_t>(std::min<std::size_t>(lineCount, 0xFFFF));
    band.lines = exportHeap::makeArray<LineRecord*>(band.lineCount);
    band.pictureCount = static_cast<std::uint16_t>(std::min<std::size_t>(pictureCount, 0xFFFF));
    band.pictures = exportHeap::makeArray<PictureRecord*>(band.pictureCount);
    if ((band.lineCount && !band.lines) || (band.pictureCount && !band.pictures))
        return ExportBuildResult::memoryFull;

    std::int32_t offset = 0;
    std::size_t lineIndex = 0;
    for (RDSection* section : exported) {
        const std::vector<BandLayoutObject> objects = layoutObjectsOf(*section, offset);
        const BandSectionLines lines = bandSectionLines(section->getHeight(), objects);
        band.anchors = objects.empty() ? std::vector<std::int32_t>() : assignLineAnchors(objects);
        // Starts afresh for each section, as the indexes are those of the section's own objects.
        std::vector<bool> placed(objects.size(), false);
        for (std::int32_t k = 0; k < lines.lineCount && lineIndex < band.lineCount; ++k, ++lineIndex) {
            // The lower edge of line k, measured from the top of the band. In a section that
            // starts at 500 with lines of 200, the second line (k = 1) ends at 500 + 200 * 2 =
            // 900.
            const std::int32_t bottom = offset + lines.lineHeight * (k + 1);
            RETURN_IF_BUILD_FAILED(buildLineRecord(band.lines[lineIndex], *section, objects, band.anchors, placed,
                                                   bottom, lines.lineHeight, context));
        }
        // Only exported sections add their height, so a section below a hidden one moves up into
        // its place.
        offset += section->getHeight();
    }
    band.height = static_cast<std::int16_t>(offset);
    RETURN_IF_BUILD_FAILED(finishBandFormat(band, exported, false, context));

    if (band.pictureCount == 0)
        return ExportBuildResult::ok;
    // Pictures need a second walk over the same sections, so the offset starts again from the top
    // of the band.
    offset = 0;
    std::size_t pictureIndex = 0;
    for (RDSection* section : exported) {
        for (std::size_t index = 0; index < section->getObjectCount() && pictureIndex < band.pictureCount; ++index)
            if (const RDReportObject& object = *section->getObjectAt(index); isPictureObject(object))
                RETURN_IF_BUILD_FAILED(buildPictureRecord(band.pictures[pictureIndex++], object, offset));
        offset += section->getHeight();
    }
    // As the pictures were counted over the same sections with the same test, every entry is
    // filled when the comparison reads it.
    if (context.sortLines)
        std::stable_sort(band.pictures, band.pictures + band.pictureCount,
                         [](const PictureRecord* a, const PictureRecord* b) { return a->left < b->left; });
    return ExportBuildResult::ok;
}

// A details pair counts as a single band: its header area if that has sections, otherwise its
// footer area, whatever `header` says. The result can be null, which the callers test.
const RDArea* bandAreaOf(const RDAreaPair& pair, bool header)
{
    if (pair.getKind() != AreaPairKind::detail)
        return pair.getArea(header);
    const RDArea* area = pair.getHeaderArea();
    return area && area->getSectionCount() > 0 ? area : pair.getFooterArea();
}

} // namespace

// Sets the one grid object that the details record will carry. It has to run before the bands are
// built, since buildDetailRecord and buildBandRecord both read firstGridObject.
void chooseGridObject(const RDReportDefinition& report, ExportContext& context)
{
    struct Pass
    {
        AreaPairKind kind;
        bool header;
    };
    // The order is the priority: with one grid in the report header and another in the report
    // footer, the footer's is taken. Details sections appear in no pass, so a grid there is not
    // found.
    static constexpr Pass passes[] = {{AreaPairKind::group, false}, {AreaPairKind::report, false},
                                      {AreaPairKind::page, false},  {AreaPairKind::page, true},
                                      {AreaPairKind::report, true}, {AreaPairKind::group, true}};
    // Cleared first, so that a report without a grid does not keep the one chosen for an earlier
    // report in the same context.
    context.firstGridObject = nullptr;
    for (const Pass& pass : passes)
        for (const RDSection* section : report.sectionOrder()) {
            if (section->getAreaPairKind() != pass.kind || section->isHeader() != pass.header)
                continue;
            for (std::size_t index = 0; index < section->getObjectCount(); ++index)
                if (RDReportObject* object = section->getObjectAt(index); object->isGrid()) {
                    context.firstGridObject = object;
                    return;
                }
        }
}

ExportBuildResult buildBandRecord(BandRecordData*& band, const RDReportDefinition& report,
                                  const ExportSectionFilter* filter, const RDAreaPair& pair, bool header,
                                  ExportContext& context)
{
    band = exportHeap::make<BandRecordData>();
    if (!band)
        return ExportBuildResult::memoryFull;
    const auto fail = [&](ExportBuildResult code) {
        freeBandRecord(band);
        band = nullptr;
        return code;
    };
    const BandPlace place = placeOf(pair, header, context);
    // Set before groupOrDetail, because freeBandRecord tells from the kind which type that pointer
    // has, also when a failure is being cleaned up.
    band->bandKind = static_cast<std::uint16_t>(place.kind);
    if (place.kind == ExportBandKind::groupHeader || place.kind == ExportBandKind::groupFooter) {
        GroupRecord* group = nullptr;
        if (const ExportBuildResult built = buildGroupRecord(group, pair, context); failed(built))
            return fail(built);
        band->groupOrDetail = group;
    } else if (place.kind == ExportBandKind::details) {
        DetailRecord* detail = nullptr;
        const RDReportDocument* document = report.getReportDocument();
        // Only the details need the document, so a report definition without one fails here and
        // not at its other bands.
        if (!document)
            return fail(ExportBuildResult::badArgument);
        if (const ExportBuildResult built = buildDetailRecord(detail, *document, context); failed(built))
            return fail(built);
        band->groupOrDetail = detail;
    }
    // Lists all sections of the area, hidden ones included; which of them are exported is decided
    // later, in layOutBand.
    if (const RDArea* area = bandAreaOf(pair, header))
        for (std::size_t index = 0; index < area->getSectionCount(); ++index)
            band->sectionList.push_back(area->getSection(index));

    // The empty format stands in for the sections, so a band below the level limit still has a
    // format record but no lines, pictures or height.
    if (!place.exported) {
        if (const ExportBuildResult built = finishBandFormat(*band, {}, true, context); failed(built))
            return fail(built);
        return ExportBuildResult::ok;
    }
    // With a grid chosen, the details are given by the grid in their DetailRecord, so no lines are
    // laid out. The format is taken from all listed sections, without the test of
    // isSectionExported.
    if (context.firstGridObject && place.kind == ExportBandKind::details) {
        if (const ExportBuildResult built = finishBandFormat(*band, band->sectionList, false, context); failed(built))
            return fail(built);
        return ExportBuildResult::ok;
    }
    if (const ExportBuildResult built = layOutBand(*band, pair, filter, context); failed(built))
        return fail(built);
    return ExportBuildResult::ok;
}

// A band with a kind and an empty format and nothing else: 0 gives the page header and any other
// value the page footer.
ExportBuildResult buildSubreportBandRecord(BandRecordData*& band, int which)
{
    band = exportHeap::make<BandRecordData>();
    if (!band)
        return ExportBuildResult::memoryFull;
    band->bandKind = static_cast<std::uint16_t>(which == 0 ? ExportBandKind::pageHeader : ExportBandKind::pageFooter);
    SectionFormatRecordData* format = nullptr;
    if (failed(buildEmptySectionFormatRecord(format))) {
        freeBandRecord(band);
        band = nullptr;
        return ExportBuildResult::memoryFull;
    }
    band->sectionFormat = format;
    return ExportBuildResult::ok;
}

void freeBandRecord(BandRecord* band)
{
    if (!band)
        return;
    // The kind is the only sign of what groupOrDetail points to, so it must not be changed after
    // the band is built.
    switch (static_cast<ExportBandKind>(band->bandKind)) {
    case ExportBandKind::groupHeader:
    case ExportBandKind::groupFooter: freeGroupRecord(static_cast<GroupRecord*>(band->groupOrDetail)); break;
    case ExportBandKind::details: freeDetailRecord(static_cast<DetailRecord*>(band->groupOrDetail)); break;
    default: break;
    }
    freeSectionFormatRecord(band->sectionFormat);
    for (std::uint16_t index = 0; band->lines && index < band->lineCount; ++index)
        freeLine(band->lines[index]);
    exportHeap::destroyArray(band->lines);
    for (std::uint16_t index = 0; band->pictures && index < band->pictureCount; ++index)
        freePicture(band->pictures[index]);
    exportHeap::destroyArray(band->pictures);
    exportHeap::destroy(static_cast<BandRecordData*>(band));
}

ExportBuildResult buildBandRecords(std::vector<BandRecordData*>& bands, const RDReportDefinition& report,
                                   const ExportSectionFilter* filter, bool subreport, ExportContext& context)
{
    const auto add = [&](ExportBuildResult built, BandRecordData* band) {
        if (band)
            bands.push_back(band);
        return built;
    };
    for (const auto& pair : report.areaPairs()) {
        const bool details = pair->getKind() == AreaPairKind::detail;
        for (const bool header : {true, false}) {
            // The details pair has one band, which was built in the pass with `header` true; a
            // second pass would build the same area again, since bandAreaOf ignores the flag for
            // details.
            if (details && !header)
                break;
            const RDArea* area = bandAreaOf(*pair, header);
            // An area without sections gets no band and does not reach placeOf, so it takes no
            // group level either.
            if (!area || area->getSectionCount() == 0)
                continue;
            BandRecordData* band = nullptr;
            RETURN_IF_BUILD_FAILED(add(buildBandRecord(band, report, filter, *pair, header, context), band));
        }
    }
    // A subreport gets an empty page header and an empty page footer after its own bands.
    if (subreport)
        for (const int which : {0, 1}) {
            BandRecordData* band = nullptr;
            RETURN_IF_BUILD_FAILED(add(buildSubreportBandRecord(band, which), band));
        }
    return ExportBuildResult::ok;
}

// Merges the options of several sections into one format. The break before comes from the first
// section, as it acts at the top of the band; the other switches, the colour and the formulas come
// from the last one. `sections` must therefore be in band order.
ExportBuildResult buildBandSectionFormatRecord(SectionFormatRecordData*& record,
                                               const std::vector<RDSection*>& sections, bool empty,
                                               ExportContext& /*context*/)
{
    // Starts from a valid empty record, so the early returns below already leave a usable format.
    RETURN_IF_BUILD_FAILED(buildEmptySectionFormatRecord(record));
    if (empty || sections.empty())
        return ExportBuildResult::ok;
    const RDSection& first = *sections.front();
    const RDSection& last = *sections.back();
    const RDArea* area = last.getArea();
    record->section = &last;
    record->area = area;
    if (!area)
        return ExportBuildResult::ok;
    const RDSectionOptions& areaOptions = area->getOptions();
    const RDSectionOptions& lastOptions = last.getSectionOptions();
    // One visible section is enough. The test matters for the details band with a grid, whose list
    // has not been filtered and may hold hidden sections only.
    for (const RDSection* section : sections)
        if (section->getSectionOptions().visible) {
            record->visible = 1;
            break;
        }
    const auto either = [](bool section, bool area) { return section || area ? 1 : 0; };
    // Where the area's condition decides the first section's break, the section's switch does not count.
    const bool firstBreaks = first.getSectionOptions().newPageBefore && !area->decidesBreakBefore(first);
    // The section's switch or the area's is enough to set the break. If the area's condition
    // decides the break of the first section, that section's switch is left out and only the
    // area's own switch counts.
    record->newPageBefore = either(firstBreaks, areaOptions.newPageBefore);
    record->newPageAfter = either(lastOptions.newPageAfter, areaOptions.newPageAfter);
    record->keepTogether = either(lastOptions.keepTogether, areaOptions.keepTogether);
    record->suppressIfBlank = either(lastOptions.suppressIfBlank, areaOptions.suppressIfBlank);
    record->resetPageNumberAfter = either(lastOptions.resetPageNumberAfter, areaOptions.resetPageNumberAfter);
    record->printAtBottomOfPage = either(lastOptions.printAtBottomOfPage, areaOptions.printAtBottomOfPage);
    record->shownWithoutDrillDown = areaOptions.showArea ? 1 : 0;
    // Underlay and background colour have no part from the area; the last section alone gives
    // them.
    record->underlayFollowingSections = lastOptions.underlaySection ? 1 : 0;
    record->backgroundColour = lastOptions.backColour;
    // The position in this table is also the position in record->formulas, so a changed order
    // would move the formulas to other slots.
    static constexpr FormatPropertyId properties[10] = {
        FormatPropertyId::sectionVisibility,    FormatPropertyId::newPageBefore,
        FormatPropertyId::newPageAfter,         FormatPropertyId::keepAreaOrSectionTogether,
        FormatPropertyId::suppressBlankSection, FormatPropertyId::resetPageNAfter,
        FormatPropertyId::printAtBottomOfPage,  FormatPropertyId::showArea,
        FormatPropertyId::underlaySection,      FormatPropertyId::sectionBackColor,
    };
    // Only properties with a condition formula on the last section get a text; the other slots
    // stay as the empty record had them.
    for (std::size_t index = 0; index < std::size(properties); ++index)
        if (const RDFormulaFieldDefinition* formula = lastOptions.conditions().get(properties[index])) {
            const wchar_t* text = copyText(formula->getText());
            exportHeap::storeField(&record->formulas[index], text);
            // copyText gives null when memory runs out. The record is freed with the texts stored
            // so far, and the reference is cleared so that the caller is not left with a freed
            // record.
            if (!text) {
                freeSectionFormatRecord(record);
                record = nullptr;
                return ExportBuildResult::memoryFull;
            }
        }
    return ExportBuildResult::ok;
}

// Gives the line height and the number of lines of one section. layOutBand calls it in both passes
// and needs the same answer each time, so the result must depend on nothing that the offset
// changes.
BandSectionLines bandSectionLines(std::int32_t height, const std::vector<BandLayoutObject>& objects)
{
    const auto pictures = static_cast<std::size_t>(
        std::ranges::count_if(objects, [](const BandLayoutObject& each) { return each.picture; }));
    // An empty section has at least one line: a height of 100 gives max(100 / 240, 1) = 1, and 700
    // gives 2.
    if (objects.empty())
        return {pictureLineHeight, std::max(height / pictureLineHeight, 1)};
    // With pictures only, one line is added to the whole ones: 700 gives 700 / 240 + 1 = 3.
    if (pictures == objects.size())
        return {pictureLineHeight, height / pictureLineHeight + 1};
    // The smallest line object sets the height for the whole section. Heights of 0 or less are
    // passed over, as the height is a divisor below.
    std::int32_t lineHeight = std::numeric_limits<std::int32_t>::max();
    for (const BandLayoutObject& each : objects)
        if (each.lineObject && each.height > 0)
            lineHeight = std::min(lineHeight, each.height);
    if (lineHeight == std::numeric_limits<std::int32_t>::max())
        lineHeight = noLineHeight;
    // With line objects of 200 and 300 in a section of 700, the lines are 200 high and there are
    // 700 / 200 = 3 of them, or 4 if the section also has a picture. With noLineHeight the
    // division gives 0 for any section lower than 99999.
    return {lineHeight, height / lineHeight + (pictures > 0 ? 1 : 0)};
}

// Gives objects that stand side by side one common top, so that slightly shifted ones share a
// line. With A at 0 to 200, B at 150 to 350 and C at 300 to 500, A and C lead; B overlaps both and
// takes the upper one's top, so the anchors are 0, 0 and 300.
std::vector<std::int32_t> assignLineAnchors(const std::vector<BandLayoutObject>& objects)
{
    const auto takesPart = [](const BandLayoutObject& each) { return each.lineObject; };
    // A marked object overlaps an earlier leader and cannot lead itself, so no two leaders overlap
    // each other. A leader with a height thus always finds itself below and gets its own top.
    std::vector<bool> marked(objects.size(), false);
    std::vector<std::size_t> leaders;
    for (std::size_t index = 0; index < objects.size(); ++index) {
        if (!takesPart(objects[index]) || marked[index])
            continue;
        leaders.push_back(index);
        for (std::size_t later = index + 1; later < objects.size(); ++later)
            if (takesPart(objects[later]) && overlaps(objects[index], objects[later]))
                marked[later] = true;
    }
    // Leaders were found in section order, which need not run from top to bottom. Sorting by top
    // makes the search below stop at the uppermost leader that an object overlaps.
    std::ranges::stable_sort(leaders, [&](std::size_t a, std::size_t b) { return objects[a].top < objects[b].top; });
    // -1 stays for objects that are not line objects and for one of height 0 that overlaps no
    // leader. As -1 is less than any line's bottom, such a line object goes to the section's first
    // line.
    std::vector<std::int32_t> anchors(objects.size(), -1);
    for (std::size_t index = 0; index < objects.size(); ++index) {
        if (!takesPart(objects[index]))
            continue;
        for (const std::size_t leader : leaders)
            if (overlaps(objects[leader], objects[index])) {
                anchors[index] = objects[leader].top;
                break;
            }
    }
    return anchors;
}

// Returns the indexes, in section order, of the objects for the line that ends at `bottom`, and
// marks them as placed. It has to be called for the lines from top to bottom, because an object
// goes to the first line that accepts it.
std::vector<std::size_t> chooseLineObjects(const std::vector<BandLayoutObject>& objects,
                                           const std::vector<std::int32_t>& anchors, std::vector<bool>& placed,
                                           std::int32_t bottom, std::int32_t lineHeight)
{
    const std::int32_t nextBottom = bottom + lineHeight;
    const auto isCandidate = [&](std::size_t index) { return !placed[index] && objects[index].lineObject; };
    std::vector<std::size_t> chosen;
    for (std::size_t index = 0; index < objects.size(); ++index)
        if (isCandidate(index) && anchors[index] < bottom)
            chosen.push_back(index);
    // Only a line that would stay empty looks ahead, and it takes just the objects that begin
    // nearer to its own bottom than to the next line's. With a bottom of 240 and lines of 240, an
    // anchor of 300 is 60 from 240 and 180 from 480 and is taken; 400 waits for the next line, and
    // 360, exactly between, is taken.
    if (chosen.empty())
        for (std::size_t index = 0; index < objects.size(); ++index) {
            // Widened to 64 bits so that the differences below cannot overflow.
            const std::int64_t anchor = anchors[index];
            if (isCandidate(index) && anchor < nextBottom &&
                std::abs(anchor - bottom) <= std::abs(anchor - std::int64_t(nextBottom)))
                chosen.push_back(index);
        }
    // Marked only after both searches, since isCandidate reads `placed` while they run.
    for (const std::size_t index : chosen)
        placed[index] = true;
    return chosen;
}

} // namespace zentyr
