/*
 * Turns the choices collected by the wizard into the content of a report. Fields are placed in the
 * detail section first, either as columns with headings or as rows on a label, and the position of
 * each is kept in a map. Groups and summaries are then queued as commands, with the report
 * summaries lined up by that map, and run together. Cross-tab, chart and group sorting come after
 * that run, because they look up groups and summaries in the report. Visibility, the format style
 * and the refresh of the views close the work.
 */
#include "designer/wizard/WizardApplication.h"

#include "designer/commands/charts/ChartCommands.h"
#include "designer/commands/groups/GroupCommands.h"
#include "designer/commands/objects/ObjectCommandMessages.h"
#include "designer/commands/objects/RDInsertObjectCommand.h"
#include "designer/commands/sections/SectionCommands.h"
#include "designer/commands/groups/SummaryInsertCommands.h"
#include "designer/layout/ReportFormatStyle.h"
#include "designer/wizard/SeveralSourcesWarning.h"
#include "designer/wizard/WizardInfo.h"
#include "document/DesignHelpers.h"
#include "document/RDReportDocument.h"
#include "fields/RDFieldDefinition.h"
#include "fields/RDFieldManager.h"
#include "fields/kinds/RDSummaryFieldDefinition.h"
#include "formats/field/RDDefaultFieldFormats.h"
#include "formats/object/RDReportObjectFormat.h"
#include "model/NewObjectOptions.h"
#include "model/RDReportDefinition.h"
#include "model/areas/RDArea.h"
#include "model/areas/RDAreaPair.h"
#include "model/areas/RDSection.h"
#include "model/chart/RDChartDefinition.h"
#include "model/chart/RDCrossTabValueGridDefinition.h"
#include "model/chart/RDGroupValueGridDefinition.h"
#include "model/crosstab/CrossTabDescription.h"
#include "model/crosstab/RDCrossTabObject.h"
#include "model/groups/RDGroupAreaPair.h"
#include "model/groups/RDSortField.h"
#include "model/guidelines/RDGuideline.h"
#include "model/guidelines/RDRulerDefinition.h"
#include "model/objects/field/RDFieldObject.h"
#include "model/objects/text/RDFieldHeadingObject.h"
#include "pages/fonts/FontManager.h"
#include "pages/fonts/LogicalFont.h"
#include "pages/printers/PageMargins.h"
#include "support/commands/CSCommandGroup.h"
#include "support/drawing/CSDrawContext.h"

#include <algorithm>
#include <unordered_map>

namespace zentyr {
namespace {

// The space between neighbouring fields, label columns and summaries; at 1440 twips to the inch it
// is a sixth of an inch.
constexpr Twips columnGap = 240;
/// Where the wizard puts its chart: at the top of the report header.
constexpr TwipsRect wizardChartRect{60, 40, 7260, 4360};
/// The name of a report summary's command: an id without a text of its own, so that the default name applies.
constexpr auto reportSummaryName = static_cast<StringId>(22008);

using ColumnMap = std::unordered_map<const RDFieldDefinition*, Twips>;

// Null for a null area as well as for one without sections, so callers can pass on an unchecked
// lookup and test only the result.
RDSection* lastSectionOf(const RDArea* area)
{
    return area && area->getSectionCount() > 0 ? area->getSection(area->getSectionCount() - 1) : nullptr;
}

// The detail area is the header area of its pair. Null when the report has no such pair.
RDArea* detailAreaOf(const RDReportDefinition& report)
{
    const RDAreaPair* pair = report.getDetailArea();
    return pair ? pair->getHeaderArea() : nullptr;
}

struct Fonts
{
    LogicalFont* field = nullptr;
    LogicalFont* heading = nullptr;
};

// Succeeds only when both fonts are there, so callers may dereference either after ok. A report
// without a font manager ends in memoryFull too.
Status fontsOf(RDReportDefinition& report, Fonts& fonts)
{
    FontManager* manager = report.getFontManager();
    fonts.field = manager ? getNewObjectDefaultFont(*manager, NewObjectFontKind::field) : nullptr;
    fonts.heading = manager ? getNewObjectDefaultFont(*manager, NewObjectFontKind::fieldHeading) : nullptr;
    return fonts.field && fonts.heading ? Status::ok : Status::memoryFull;
}

// The object is built for the section but is not yet in it; the caller hands it to insertObject.
// The columns ask for the common format of the value type, while labels pass false and so get
// neither that format nor growing memo fields.
std::unique_ptr<RDFieldObject> makeFieldObject(RDSection& section, RDFieldDefinition& field, LogicalFont& font,
                                               bool withCommonFormat)
{
    NewObjectOptions& defaults = getNewObjectOptions();
    const ValueType type = field.getValueType();
    const FieldObjectStyle style{&font, defaults.getFontColour(NewObjectFontKind::field),
                                 withCommonFormat ? defaults.getCommonFormat(type) : nullptr, nullptr,
                                 getDefaultFieldFormats().getFormatForValueType(type)};
    auto object = std::make_unique<RDFieldObject>(&section, field, style);
    if (withCommonFormat && isMemoType(type)) {
        // The format is copied, changed and set back as a whole. A refusal is ignored, and the
        // object then keeps the format it had.
        RDReportObjectFormat format(object->getObjectFormat());
        format.canGrow = true;
        ignoreStatus(object->setObjectFormat(format));
    }
    return object;
}

// An alignment set on the object wins. One that depends on the value type is resolved here,
// because the heading holds text and could not follow the type of its field: right for numbers,
// left for everything else.
HorizontalAlignment headingAlignment(const RDFieldObject& object, const RDFieldDefinition& field)
{
    const HorizontalAlignment own = object.getObjectFormat().horizontalAlignment;
    if (own != HorizontalAlignment::byValueType)
        return own;
    return isNumericType(field.getValueType()) ? HorizontalAlignment::right : HorizontalAlignment::left;
}

// Places the fields side by side in the last detail section, with a heading for each in the last
// page header section. Without a detail section nothing can be placed and the result is
// notSupported; without a page header the fields are still placed, only without headings.
Status layOutColumns(RDReportDocument& document, const std::vector<RDFieldDefinition*>& fields, ColumnMap& columns)
{
    RDReportDefinition& report = *document.getReportDefinition();
    Fonts fonts;
    RETURN_IF_ERROR(fontsOf(report, fonts));
    RDSection* detail = lastSectionOf(detailAreaOf(report));
    if (!detail)
        return Status::notSupported;
    RDSection* header = nullptr;
    RDGuideline* headingLine = nullptr;
    if (const RDAreaPair* page = report.getPageAreaPair()) {
        header = lastSectionOf(page->getHeaderArea());
        if (header) {
            ensureGuidelines(*header, true, 4);
            for (std::size_t index = 0; index < header->guidelineCount(); ++index) {
                RDGuideline* guideline = header->guidelineAt(index);
                // Picks the guideline with the greatest position, the lowest in the header, for
                // the headings to stand on. Among equal positions the first one stays.
                if (!headingLine || guideline->getPosition() > headingLine->getPosition())
                    headingLine = guideline;
            }
        }
    }
    const WindowDc screen(GetActiveWindow());
    CSDrawContext measure(screen.get());
    // Headings are measured in the font they will be shown in, so this must come before the loop
    // that asks for text extents.
    measure.setFont(fonts.heading);

    Twips x = 0;
    for (RDFieldDefinition* field : fields) {
        // A blob field takes no room and gets no entry in the map, so a report summary of it falls
        // back to a running position.
        if (field->getValueType() == ValueType::blob)
            continue;
        const std::wstring heading = field->getHeading();
        // The length is the larger of the heading's character count and half the field's length
        // less one. A field of length 20 headed "Name" gives max(4, 9) = 9; when both are zero or
        // less, 6 is used below.
        const int length = std::max<int>(static_cast<int>(heading.size()), field->getLength() / 2 - 1);
        const TwipsSize size = getFieldDefaultSize(report, *field, length > 0 ? length : 6);
        // A heading wider than the field widens the column, so that it does not run into the next
        // one.
        const Twips width = std::max(size.width, measure.getTextExtent(heading).width);
        columns[field] = x;
        const TwipsRect rect = TwipsRect::at({x, 0}, {width, size.height});
        auto object = makeFieldObject(*detail, *field, *fonts.field, true);
        if (!object)
            return Status::memoryFull;
        // The section only ever grows here, before the insertion, so the tallest field decides its
        // height.
        if (detail->getHeight() < rect.bottom)
            report.setSectionHeight(*detail, rect.bottom);
        // The field goes in before its heading is made, because the heading is created with the
        // name of the placed object.
        auto& placed = static_cast<RDFieldObject&>(report.insertObject(std::move(object), *detail, rect));
        if (header && headingLine) {
            if (RDFieldHeadingObject* title =
                    createHeadingObject(document, placed.getName(), heading, *header, *headingLine, x)) {
                // The alignment is taken from the placed field, so heading and values line up on
                // the same side of the column.
                RDReportObjectFormat format(title->getObjectFormat());
                format.horizontalAlignment = headingAlignment(placed, *field);
                ignoreStatus(report.setObjectFormat(*title, format));
            }
        }
        // A column 1000 twips wide at 0 puts the next one at 1240.
        x += width + columnGap;
    }
    return Status::ok;
}

// Fills the label row by row, with one detail section for each row. When all the fields fit below
// each other there is one field to a row; otherwise each row takes as many as the arrangement has
// columns. An error part way leaves the fields already placed in the report.
Status layOutLabels(RDReportDocument& document, const WizardInfo& choices, ColumnMap& columns)
{
    RDReportDefinition& report = *document.getReportDefinition();
    Fonts fonts;
    RETURN_IF_ERROR(fontsOf(report, fonts));
    RDArea* area = detailAreaOf(report);
    if (!area || area->getSectionCount() == 0)
        return Status::notSupported;
    std::vector<RDFieldDefinition*> fields = choices.getFields();
    // Blobs are removed from a copy of the list, before the count is taken, so they neither use up
    // a place in a row nor change the number of columns.
    std::erase_if(fields, [](const RDFieldDefinition* field) { return field->getValueType() == ValueType::blob; });
    const Twips lineHeight = fonts.field->metrics().height;
    const LabelArrangement arrangement = computeLabelArrangement(
        choices.labelLayout.detailHeight, choices.labelLayout.detailWidth, static_cast<int>(fields.size()), lineHeight);
    // With three columns, fields 0 to 2 go to section 0 and fields 3 to 5 to section 1. No column
    // width means a single field per row.
    const std::size_t perRow = arrangement.columnWidth ? static_cast<std::size_t>(arrangement.columns) : 1;
    Twips x = 0;
    for (std::size_t index = 0; index < fields.size(); ++index) {
        const std::size_t row = index / perRow;
        // Sections are appended until the row exists. The commands run at once, outside the group
        // of the caller, because the section is needed a few lines below.
        while (area->getSectionCount() <= row) {
            RDInsertSectionCommand insert(document, *area, static_cast<std::uint16_t>(area->getSectionCount()));
            RETURN_IF_ERROR(insert.prepare());
            RETURN_IF_ERROR(insert.execute());
        }
        RDSection& section = *area->getSection(row);
        // A row whose fields are all empty then takes no space, and the lines below it move up on
        // the label.
        RDSectionOptions options(section.getSectionOptions());
        options.suppressIfBlank = true;
        section.setSectionOptions(options);

        RDFieldDefinition& field = *fields[index];
        // Labels allow more room than columns do: a field of length 20 is sized for 10 - 1 + 6 =
        // 15.
        const TwipsSize size = getFieldDefaultSize(report, field, field.getLength() / 2 - 1 + 6);
        TwipsRect rect = TwipsRect::at({x, 0}, size);
        if (arrangement.columnWidth)
            rect.right = rect.left + *arrangement.columnWidth;
        // The right edge is held within the label's width. A field that starts beyond that width
        // is given zero width, since the inner maximum keeps the right edge from falling left of
        // the left one.
        rect.right = std::min(rect.right, std::max(rect.left, choices.labelLayout.detailWidth));
        columns[&field] = x;
        // The last field of a row sends the next back to the left edge. With one field per row
        // that happens every time, so the missing column width never counts.
        x = index % perRow + 1 == perRow ? 0 : x + arrangement.columnWidth.value_or(0) + columnGap;
        auto object = makeFieldObject(section, field, *fonts.field, false);
        if (!object)
            return Status::memoryFull;
        report.insertObject(std::move(object), section, rect);
        // Raises the section to its minimum height where it is lower, and leaves a taller one
        // alone.
        report.setSectionHeight(section, std::max(section.getHeight(), section.getMinimumHeight()));
    }
    // The empty sections at the end go, never the first; one that holds an object keeps those above it.
    for (std::size_t index = area->getSectionCount(); index-- > 1;) {
        // Going backwards and stopping at the first section that holds something keeps the indexes
        // still to be visited valid while sections are deleted.
        if (area->getSection(index)->getObjectCount() != 0)
            break;
        report.deleteSection(*area->getSection(index), true);
    }
    return Status::ok;
}

// Prepares what group and report summaries have in common; group summaries add their options
// afterwards. The rectangle is also given back through `rect`, because callers need its width to
// place the next summary. The summary must have a field and the report a font manager, as both are
// dereferenced.
WizardSummaryInsertion summaryInsertion(RDReportDefinition& report, const SummaryWizardInfo& summary, Twips x,
                                        TwipsRect& rect)
{
    const TwipsSize size = getFieldDefaultSize(report, *summary.getField(), summary.getField()->getLength() / 2 + 11);
    rect = TwipsRect::at({x, 0}, size);
    WizardSummaryInsertion insertion{.summary = {.summarizedField = summary.getField(),
                                                 .operation = summary.operation,
                                                 .secondField = summary.getSecondField(),
                                                 .operationParameter = summary.parameter},
                                     .rect = rect,
                                     .moveExisting = true};
    // The description of new summaries' font as it stands, whose height is the font's size.
    if (getNewObjectDefaultFont(*report.getFontManager(), NewObjectFontKind::summaryField))
        insertion.logFont = getNewObjectOptions().getFont(NewObjectFontKind::summaryField);
    return insertion;
}

// Only a group that has no summaries and is already in the report is changed at once. Everything
// else is queued and takes effect when the caller executes the commands.
void addGroups(RDReportDocument& document, WizardInfo& choices, CSCommandGroup& commands)
{
    RDReportDefinition& report = *document.getReportDefinition();
    for (const auto& group : choices.groups) {
        RDGroupOptions& options = group->options;
        // Specified order needs a list of groups, so without one the group is sorted ascending.
        // The options are a reference, which means the choices themselves are changed.
        if (options.getSortDirection() == SortDirection::specified && !options.getSpecifiedGroups())
            options.setSortDirection(SortDirection::ascending);
        RDFieldDefinition* field = options.getConditionField();
        if (!field)
            continue;
        // Summaries begin to the right of the space that the group field takes at its default
        // size.
        Twips x = getFieldDefaultSize(report, *field, field->getLength() / 2 + 11).width;
        if (group->summaries.empty()) {
            // A group with the same field and condition is updated instead of being inserted a
            // second time.
            if (RDGroupAreaPair* existing = report.findGroupAreaPair(*field, options.getGroupCondition()))
                existing->setGroupOptions(options);
            else
                commands.add(std::make_unique<RDInsertGroupCommand>(document, options, GroupValues{}, true));
            continue;
        }
        for (const auto& summary : group->summaries) {
            TwipsRect rect;
            WizardSummaryInsertion insertion = summaryInsertion(report, *summary, x, rect);
            insertion.summary.percentOfGroup = static_cast<std::int16_t>(summary->option1);
            insertion.summary.asPercentage = summary->option2 != 0;
            // This points into the choices, which outlive the execution of the commands in
            // applyWizardInfo.
            insertion.groupOptions = &options;
            // Each summary of the group carries the same options; matching on the condition lets
            // them share one group.
            insertion.matchCondition = true;
            x += rect.width() + columnGap;
            commands.add(
                std::make_unique<RDInsertWizardSummaryCommand>(document, ObjectCommandText::changeSummary, insertion));
        }
    }
}

// A summary stands below the column of its field when that field was placed. Otherwise it takes
// the running position, which advances for every summary, with a column or not: after one summary
// 1000 twips wide it is 1240.
void addReportSummaries(RDReportDocument& document, WizardInfo& choices, const ColumnMap& columns,
                        CSCommandGroup& commands)
{
    RDReportDefinition& report = *document.getReportDefinition();
    Twips running = 0;
    for (const auto& summary : choices.reportSummaries) {
        const auto column = columns.find(summary->getField());
        TwipsRect rect;
        WizardSummaryInsertion insertion =
            summaryInsertion(report, *summary, column != columns.end() ? column->second : running, rect);
        running += rect.width() + columnGap;
        commands.add(std::make_unique<RDInsertWizardSummaryCommand>(document, reportSummaryName, insertion));
    }
}

// Runs its command directly, so the cross-tab is in the report before placeChart looks for one.
// Any failure simply leaves the report without it.
void placeCrossTab(RDReportDocument& document, const WizardInfo& choices)
{
    RDReportDefinition& report = *document.getReportDefinition();
    const RDAreaPair* pair = report.getReportAreaPair();
    RDSection* section = pair ? lastSectionOf(pair->getHeaderArea()) : nullptr;
    if (!section)
        return;
    TwipsRect rect{0, 0, section->getWidth(), section->getHeight()};
    // When a chart is to come as well, the cross-tab starts at 4887, below the chart's bottom edge
    // at 4360.
    if (choices.chart->definition && choices.chart->context) {
        rect.top = 4887;
        rect.right += 567;
        rect.bottom += 567;
    }
    CrossTabDescription description;
    if (failed(choices.crossTab.makeDetached(description)))
        return;
    RDInsertCrossTabCommand insert(document, description, *section, rect);
    if (failed(insert.prepare()) || failed(insert.execute()))
        return;
    // The call toggles, so the test is what makes it hide the detail; on an area already hidden it
    // would do the opposite.
    if (RDArea* detail = detailAreaOf(report); detail && detail->getOptions().showArea)
        report.toggleHideForDrillDown(*detail);
}

/// The first cross-tab of the report header and footer, in the report's order of sections and of objects.
RDCrossTabObject* firstReportCrossTab(const RDReportDefinition& report)
{
    for (RDSection* section : report.sectionOrder()) {
        if (section->getAreaPairKind() != AreaPairKind::report)
            continue;
        for (const auto& object : section->objects()) {
            if (RDCrossTabObject* crossTab = object->asCrossTab())
                return crossTab;
        }
    }
    return nullptr;
}

/// Binds a chart of the groups to the groups chosen for it: false when the report lacks them or their summary.
bool bindChartToGroups(RDReportDefinition& report, const WizardInfo& choices, RDGroupValueGridDefinition& grid)
{
    const ChartWizardInfo& chart = *choices.chart;
    RDGroupAreaPair* base = report.getGroupAreaPair(chart.baseGroup);
    RDGroupAreaPair* shown = report.getGroupAreaPair(chart.group);
    if (!base || !shown)
        return false;
    // Conditions from an earlier binding would otherwise stay in front of the new ones. A failure
    // after this point leaves the grid half changed, which is harmless as the caller then drops
    // the chart.
    grid.deleteAllConditions();
    if (failed(grid.addCondition(base->getGroupOptions())))
        return false;
    // When both choices name the same group, one condition is enough.
    if (chart.group != chart.baseGroup && failed(grid.addCondition(shown->getGroupOptions())))
        return false;
    // Both indexes are checked, as the chosen group or summary may no longer be in the choices.
    const SummaryWizardInfo* wanted =
        chart.group < choices.groups.size() && chart.summary < choices.groups[chart.group]->summaries.size()
            ? choices.groups[chart.group]->summaries[chart.summary].get()
            : nullptr;
    RDSummaryFieldDefinition* summary =
        wanted ? report.getFieldManager()->findSummaryField({.areaPair = shown,
                                                             .field = wanted->getField(),
                                                             .operation = wanted->operation,
                                                             .secondField = wanted->getSecondField(),
                                                             .parameter = wanted->parameter})
               : nullptr;
    // The summary is only looked up, not created, so the queued summary commands must have run
    // before this.
    if (!summary)
        return false;
    grid.clearSummaryFields();
    grid.addSummaryField(summary);
    return true;
}

// Gives ok when no chart was chosen or its data cannot be bound, and an error when there is no
// header section or value grid, or when the insertion fails. The definition leaves the choices on
// success and on a failed insertion alike.
Status placeChart(RDReportDocument& document, RDReportDefinition& report, WizardInfo& choices)
{
    ChartWizardInfo& chart = *choices.chart;
    // A chart needs both its definition and its context. Without either, charts are removed from
    // every section of the report.
    if (!chart.definition || !chart.context) {
        for (RDSection* section : report.sectionOrder())
            section->deleteChartObjects();
        return Status::ok;
    }
    const RDAreaPair* reportPair = report.getReportAreaPair();
    const RDArea* header = reportPair ? reportPair->getHeaderArea() : nullptr;
    RDSection* target = header && header->getSectionCount() > 0 ? header->getSection(0) : nullptr;
    RDValueGridDefinitionBase* grid = chart.definition->getValueGridDefinition();
    if (!target || !grid) {
        chart.release();
        return Status::notSupported;
    }
    // A chart of groups draws from the groups chosen for it, and one of a cross-tab from the report's first; a chart
    // without them is left out.
    bool bound = true;
    // A grid of neither kind needs no binding and passes as bound.
    if (RDGroupValueGridDefinition* groups = grid->asGroupValues()) {
        bound = bindChartToGroups(report, choices, *groups);
    } else if (RDCrossTabValueGridDefinition* values = grid->asCrossTabValues()) {
        RDCrossTabObject* crossTab = firstReportCrossTab(report);
        if (crossTab)
            values->setGridObject(crossTab);
        bound = crossTab != nullptr;
    }
    if (!bound) {
        chart.release();
        return Status::ok;
    }
    // The style takes the definition's data.
    if (chart.definition->getStyle() != chart.context)
        chart.definition->setStyle(chart.context);
    // Cleared whether or not the style had to be set, so that the choices no longer refer to a
    // style that now goes with the definition.
    chart.context = nullptr;
    // Charts already in this section make way, so the new one does not lie on top of them. Those
    // of other sections stay.
    target->deleteChartObjects();
    // Run at once and let go: a new report starts with an empty history.
    CSInsertChartCommand insert(document, std::move(chart.definition), *target, wizardChartRect);
    RETURN_IF_ERROR(insert.prepare());
    return insert.execute();
}

// Adds a sort field for each summary chosen to order its group. It relies on the report's groups
// standing in the same order as those of the choices, since both are reached by one index.
void orderGroupsBySummaries(RDReportDefinition& report, const WizardInfo& choices)
{
    RDFieldManager& fields = *report.getFieldManager();
    for (std::size_t index = 0; index < choices.groups.size(); ++index) {
        RDGroupAreaPair* pair = report.getGroupAreaPair(index);
        if (!pair)
            continue;
        for (const auto& summary : choices.groups[index]->summaries) {
            if (summary->groupSortDirection == SummaryWizardInfo::noGroupSort)
                continue;
            RDSummaryFieldDefinition* field = nullptr;
            // Asks with the percentage settings too, so that a percentage summary is told apart
            // from a plain one of the same field. A failure ends the whole pass, and sort fields
            // added before it remain.
            if (failed(fields.getSummaryField({.areaPair = pair,
                                               .field = summary->getField(),
                                               .operation = summary->operation,
                                               .secondField = summary->getSecondField(),
                                               .parameter = summary->parameter,
                                               .isPercentage = summary->option2 != 0,
                                               .percentageLevel = static_cast<std::int16_t>(summary->option1)},
                                              field)))
                return;
            // Only 1 means descending; any other value that gets this far sorts ascending.
            const auto direction =
                summary->groupSortDirection == 1 ? SortDirection::descending : SortDirection::ascending;
            // The index is the current count, so each field is appended and the sorting follows
            // the order of groups, then of summaries.
            report.setGroupSortField(report.groupSortFields().size(), std::make_unique<RDSortField>(field, direction));
        }
    }
}

} // namespace

// An empty result means that one column is enough. Otherwise, for 10 fields of line height 240 on
// a label 1000 high and 4000 wide, 4 lines fit, so (10 + 3) / 4 = 3 columns are needed, each (4000
// + 240) / 3 - 240 = 1173 wide. The gap is added once first because the last column has none after
// it.
LabelArrangement computeLabelArrangement(Twips labelHeight, Twips labelWidth, int fieldCount, Twips lineHeight)
{
    // A line height of zero or less is caught here, before it is used as a divisor. The product is
    // taken in 64 bits so that it cannot overflow.
    if (lineHeight <= 0 || std::int64_t{fieldCount} * lineHeight <= labelHeight)
        return {};
    const int linesPerColumn = std::max(1, static_cast<int>(labelHeight / lineHeight));
    const int columns = std::max(1, (fieldCount + linesPerColumn - 1) / linesPerColumn);
    return {columns, std::max<Twips>(0, (labelWidth + columnGap) / columns - columnGap)};
}

// The order of the steps matters: fields before the summaries that line up with them, and the
// queued commands before whatever searches for their groups. Failing steps are passed over and the
// rest still run.
Status applyWizardInfo(RDReportDocument& document, WizardInfo& choices)
{
    RDReportDefinition& report = *document.getReportDefinition();
    choices.rebuildReportSummaries();
    // A style outside 0 to 9 is brought to the nearer end of the range before the cast.
    report.settings().reportFormatStyle = static_cast<ReportFormatStyle>(std::clamp(choices.style, 0, 9));
    // The kind of expert that made the report.
    report.settings().dataSourceKind = static_cast<DataSourceKind>(choices.kind);

    // Collects the group and summary commands; nothing in it reaches the report until execute is
    // called below.
    CSDeferredPrepareGroup commands(&document);
    // The group fields lead the display fields, in the order of the groups.
    for (auto group = choices.groups.rbegin(); group != choices.groups.rend(); ++group) {
        // The groups are walked from last to first because each move goes to the front. With
        // groups A, B and fields C, B, A the list becomes B, C, A and then A, B, C.
        const auto& fields = choices.getFields();
        const auto found = std::find(fields.begin(), fields.end(), (*group)->getField());
        if (found != fields.end())
            choices.moveFieldToFront(static_cast<std::size_t>(found - fields.begin()));
    }
    ColumnMap columns;
    if (choices.kind == WizardKind::mailingLabels)
        ignoreStatus(layOutLabels(document, choices, columns));
    else
        ignoreStatus(layOutColumns(document, choices.getFields(), columns));
    addGroups(document, choices, commands);
    addReportSummaries(document, choices, columns, commands);
    // Labels are a label report before they are styled, so that the style keeps them where the label layout put them
    // and does not spread them out as columns past the label's width.
    if (choices.kind == WizardKind::mailingLabels)
        report.settings().reportKind = ReportKind::mailingLabel;
    // This first styling depends on the commands having succeeded; the one near the end is done in
    // any case.
    if (succeeded(commands.execute()))
        applyReportFormatStyle(document);

    if (choices.kind == WizardKind::mailingLabels) {
        PageMargins margins;
        if (report.getPageMargins(margins)) {
            // A margin that the choices never read from the report nor set keeps the report's own.
            const auto take = [](Twips& margin, Twips chosen) {
                if (chosen != unsetTwips)
                    margin = chosen;
            };
            take(margins.left, choices.margins[0]);
            take(margins.top, choices.margins[1]);
            take(margins.right, choices.margins[2]);
            take(margins.bottom, choices.margins[3]);
            report.setPageMargins(margins);
        }
        report.settings().kindLayout = choices.labelLayout;
    } else if (choices.kind == WizardKind::crossTab && !choices.crossTab.summarizedFields().empty()) {
        placeCrossTab(document, choices);
    }
    // A step that fails ends only itself.
    ignoreStatus(placeChart(document, report, choices));
    // Has to follow the commands, since it skips a group that the report does not yet have.
    orderGroupsBySummaries(report, choices);

    if (choices.kind == WizardKind::standard) {
        for (RDGroupAreaPair* group : report.getGroupAreaPairs()) {
            for (RDArea* area : {group->getHeaderArea(), group->getFooterArea()}) {
                // Toggled only when hidden, so a standard report ends with its group areas and
                // detail shown. A group may lack one of the two areas.
                if (area && !area->getOptions().showArea)
                    report.toggleHideForDrillDown(*area);
            }
        }
        if (RDArea* detail = detailAreaOf(report); detail && !detail->getOptions().showArea)
            report.toggleHideForDrillDown(*detail);
    } else if (choices.kind == WizardKind::mailingLabels) {
        for (RDSection* section : report.sectionOrder()) {
            // A label report prints nothing but its detail, so each visible section outside it is
            // hidden.
            if (section->getAreaPairKind() == AreaPairKind::detail || !section->getSectionOptions().visible)
                continue;
            RDSectionOptions options(section->getSectionOptions());
            options.visible = false;
            section->setSectionOptions(options);
        }
    }
    // Styled again now that the cross-tab, the chart and the final visibility are in place.
    applyReportFormatStyle(document);
    warnOfSeveralSources(report.getDatabaseDefinition());
    // The views are told last, when the layout is complete.
    report.updateViews(ViewHint::reportLaidOut);
    return Status::ok;
}

} // namespace zentyr
