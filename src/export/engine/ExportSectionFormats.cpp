/*
 * Fills section-format records along two paths that end in the same group-level adjustment.
 * Building allocates a record, copies the design's values and the text of each condition formula,
 * and then adjusts it; refilling overwrites only the values of a record that exists already. The
 * property table sets the order of the formula texts, and the adjustment relies on it by index. A
 * built record owns its texts, so whatever drops one frees it and leaves null behind.
 */
#include "export/engine/ExportSectionFormats.h"

#include "export/engine/ExportContext.h"
#include "export/engine/ExportFormulaTexts.h"
#include "export/engine/ExportRecordHeap.h"
#include "model/RDReportDefinition.h"
#include "model/areas/RDArea.h"
#include "model/areas/RDSection.h"
#include "model/areas/RDSectionOptions.h"

namespace zentyr {
namespace {

using exportHeap::freeText;

/// The section options' properties in the order of the record's values and formulas.
constexpr FormatPropertyId sectionFormatProperties[10] = {
    FormatPropertyId::sectionVisibility,    FormatPropertyId::newPageBefore,
    FormatPropertyId::newPageAfter,         FormatPropertyId::keepAreaOrSectionTogether,
    FormatPropertyId::suppressBlankSection, FormatPropertyId::resetPageNAfter,
    FormatPropertyId::printAtBottomOfPage,  FormatPropertyId::showArea,
    FormatPropertyId::underlaySection,      FormatPropertyId::sectionBackColor,
};

// Leaves the formula texts alone, so it serves both a new record and one being refilled.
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
    // A limit of 0 means that there is none, and the options stay as they are.
    if (limit == 0)
        return;
    const AreaPairKind kind = area.getAreaPairKind();
    const auto hide = [&] {
        record.visible = 0;
        // Index 0 is the visibility formula. It goes along with the value, which is now fixed, and
        // the null keeps the record's own freeing from releasing the text twice.
        freeText(exportHeap::loadField<const wchar_t*>(&record.formulas[0]));
        exportHeap::storeField<const wchar_t*>(&record.formulas[0], nullptr);
    };
    if (kind == AreaPairKind::report || kind == AreaPairKind::page) {
        hide();
        return;
    }
    const auto showWithoutDrillDown = [&] {
        record.shownWithoutDrillDown = 1;
        // Index 7 is the formula of showArea, the property behind this value.
        freeText(exportHeap::loadField<const wchar_t*>(&record.formulas[7]));
        exportHeap::storeField<const wchar_t*>(&record.formulas[7], nullptr);
    };
    if (kind == AreaPairKind::group) {
        // With a limit of 3, groups numbered below 2 are hidden, areas and sections alike; the
        // areas of groups 2 and 3 are shown without drill-down, and group 4 keeps its options.
        const int group = area.getGroupNumber();
        if (limit - 1 > group)
            hide();
        else if (forArea && limit >= group)
            showWithoutDrillDown();
    } else if (kind == AreaPairKind::detail && forArea && report && limit >= report->getGroupCount()) {
        // The details area opens up once the limit reaches the number of groups: with two groups,
        // from a limit of 2.
        showWithoutDrillDown();
    }
}

ExportBuildResult buildOptionsFormat(SectionFormatRecordData*& record, const RDSectionOptions& options,
                                     const RDSection* section, const RDArea& area, ExportContext& context)
{
    record = exportHeap::make<SectionFormatRecordData>();
    if (!record)
        return ExportBuildResult::memoryFull;
    // Section and area are borrowed from the report, and freeing the record leaves them alone.
    record->section = section;
    record->area = &area;
    fillSectionValues(*record, options);
    bool ok = true;
    for (std::size_t index = 0; index < std::size(sectionFormatProperties); ++index)
        exportHeap::storeField(&record->formulas[index],
                               copyConditionFormulaText(options.conditions(), sectionFormatProperties[index], ok));
    // Tested after the loop, when each formula slot has been stored, so the free releases the
    // texts that were copied before the failure.
    if (!ok) {
        freeSectionFormatRecord(record);
        record = nullptr;
        return ExportBuildResult::memoryFull;
    }
    // Comes last because it overrides values and texts filled in above; a null section marks the
    // record as an area's.
    adjustForGroupLevelLimit(*record, area, section == nullptr, context.groupLevelLimit, area.getReportDefinition());
    return ExportBuildResult::ok;
}

} // namespace

ExportBuildResult buildSectionFormatRecord(SectionFormatRecordData*& record, const RDSection& section,
                                           ExportContext& context)
{
    record = nullptr;
    // The adjustment needs the area's kind and group number, so a section outside an area is
    // refused, with the record left null.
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
    // The cast holds only for records made as SectionFormatRecordData, as the builders here do; a
    // plain SectionFormatRecord must not be passed.
    exportHeap::destroy(static_cast<SectionFormatRecordData*>(record));
}

void refillSectionFormatRecord(SectionFormatRecord& record, const RDSectionOptionsInstance& evaluated,
                               const RDSection* section, const RDArea& area, std::uint16_t groupLevelLimit)
{
    // Each value is written anew before the adjustment, so a section hidden at one record does not
    // stay hidden by that at the next. Formula slots must be null or hold texts from the export
    // heap, since the adjustment may free them.
    fillSectionValues(record, evaluated);
    adjustForGroupLevelLimit(record, area, section == nullptr, groupLevelLimit, area.getReportDefinition());
}

} // namespace zentyr
