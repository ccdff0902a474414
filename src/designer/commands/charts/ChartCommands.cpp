/*
 * Inserts a new chart, or restyles and moves an existing one, as commands that can be undone. Each
 * command checks its input and gathers what it needs in prepare, so prepare must succeed before
 * execute, undo or redo. Sections and areas are mostly remembered by index and looked up again at
 * each step. CSFormatChartCommand lets its base class trade the chart's definition and carry the
 * chart between sections, then applies the style on top. insertChartByExpert joins the dialog to
 * the insert command.
 */
#include "designer/commands/charts/ChartCommands.h"

#include "designer/commands/charts/AnalysisInstanceCommands.h"
#include "designer/commands/charts/ChartCommandMessages.h"
#include "designer/commands/objects/MoveFollowUpCommands.h"
#include "designer/commands/sections/RDFormatSectionCommand.h"
#include "designer/commands/sections/SectionCommands.h"
#include "document/RDReportDocument.h"
#include "model/RDReportDefinition.h"
#include "model/areas/RDArea.h"
#include "model/areas/RDAreaPair.h"
#include "model/areas/RDSection.h"
#include "model/areas/RDSectionOptions.h"
#include "model/chart/ChartGraphs.h"
#include "model/chart/RDChartDefinition.h"
#include "model/chart/RDChartObject.h"
#include "model/chart/RDChartStyle.h"
#include "model/groups/RDGroupAreaPair.h"
#include "support/user/DialogRegistry.h"
#include "support/NotBuiltYet.h"
#include "support/changes/CSSnapshotChangeData.h"
#include "support/files/CSMemFile.h"
#include "support/streams/CSArchive.h"

#include <algorithm>

namespace zentyr {
namespace {

// A command that was never made counts as done, so callers can pass an empty pointer without
// testing it first.
Status runIfThere(const std::unique_ptr<RDFormatSectionCommand>& command, Status (RDFormatSectionCommand::*step)())
{
    return command ? ((*command).*step)() : Status::ok;
}

/// Where the expert's chart goes, with the size it is given.
constexpr TwipsRect expertChartRect{60, 40, 7260, 4360};

} // namespace

// Inserting

CSInsertChartCommand::CSInsertChartCommand(RDReportDocument& document, std::unique_ptr<RDChartDefinition> definition,
                                           const RDSection& section, const TwipsRect& rect)
    : RDInsertObjectCommand(document, ChartCommandText::insertChart, section, rect), m_definition(std::move(definition))
{}

// The area is kept as the index of its pair and a header flag, not as a pointer. When the pair is
// not in the report, find_if stops at the end and the index equals the number of pairs, which
// getTargetArea turns into null and chooseSection into a refusal.
CSInsertChartCommand::CSInsertChartCommand(RDReportDocument& document, std::unique_ptr<RDChartDefinition> definition,
                                           const RDArea& area, const TwipsRect& rect)
    : RDInsertObjectCommand(document, ChartCommandText::insertChart, rect),
      m_definition(std::move(definition)),
      m_explicitSection(false),
      m_inHeader(area.isHeader())
{
    const auto& pairs = getReport().areaPairs();
    m_pairIndex = static_cast<std::size_t>(
        std::ranges::find_if(pairs, [&](const auto& pair) { return pair.get() == area.getAreaPair(); }) -
        pairs.begin());
}

// createObject releases the definition to the chart, so one is still held here only when no chart
// was ever built from it. Its style is cleared before the definition itself is destroyed.
CSInsertChartCommand::~CSInsertChartCommand()
{
    if (m_definition)
        m_definition->setStyle(nullptr);
}

// Looks the area up afresh at each call, since undo and redo ask for it long after the constructor
// ran. Null means that the index lies past the last pair.
RDArea* CSInsertChartCommand::getTargetArea() const
{
    const auto& pairs = getReport().areaPairs();
    return m_pairIndex < pairs.size() ? pairs[m_pairIndex]->getArea(m_inHeader) : nullptr;
}

Status CSInsertChartCommand::chooseSection()
{
    RDArea* area = getTargetArea();
    if (!area)
        return Status::notSupported;
    RDSection* section = nullptr;
    // When a section has to be made, m_newSection comes back holding a command whose insertion has
    // already been done. That is why execute never runs it, while undo and redo do.
    RETURN_IF_ERROR(chooseWritableSection(getReportDocument(), *area, section, m_newSection));
    setTargetSection(section);
    return Status::ok;
}

Status CSInsertChartCommand::prepare()
{
    RDChartStyle* style = m_definition ? m_definition->getStyle() : nullptr;
    // The chart is drawn by the document's chart interface, which must be there to take its graph and style.
    if (!style || !ChartGraphs::of(&getReport()))
        return Status::notSupported;
    style->refreshGraph();
    if (!m_explicitSection)
        RETURN_IF_ERROR(chooseSection());
    else
        RETURN_IF_ERROR(keepOutOfPageSections());
    // The steps sit in a lambda so that an early return from RETURN_IF_ERROR leaves only the
    // lambda. Every failure from here on then passes through the cleanup below, which a plain
    // return from prepare would skip.
    const auto inSection = [&] {
        RDSection* section = getTargetSection();
        if (!section || !section->getArea())
            return Status::notSupported;
        RDReportDocument& document = getReportDocument();
        // Both switches are worked out against the target section, so the section must be settled
        // by now. They are held in members for execute to run and may stay empty.
        RETURN_IF_ERROR(
            RDFormatSectionCommand::switchOn(document, *section, &RDSectionOptions::showArea, true, m_showArea));
        RETURN_IF_ERROR(
            RDFormatSectionCommand::switchOn(document, *section, &RDSectionOptions::visible, false, m_areaVisible));
        return RDInsertObjectCommand::prepare();
    };
    const Status status = inSection();
    // A command that cannot be done leaves no section of its own behind.
    if (failed(status) && m_newSection) {
        // The first failure is the one to report, so the status of this undo is dropped. Resetting
        // the pointer afterwards keeps a later undo or redo from acting on a section that is
        // already gone.
        ignoreStatus(m_newSection->undo());
        m_newSection.reset();
    }
    return status;
}

// Can build one chart only: release leaves m_definition empty, and a second call would be refused
// with notSupported.
Status CSInsertChartCommand::createObject(std::unique_ptr<RDReportObject>& object)
{
    RDSection* section = getTargetSection();
    if (!m_definition || !section)
        return Status::notSupported;
    // The chart takes the definition, and with it the style.
    object = std::make_unique<RDChartObject>(*section, m_definition.release());
    return Status::ok;
}

Status CSInsertChartCommand::execute()
{
    // The section is made to show before the chart goes in, and the first failure ends the
    // sequence. A section made for the chart needs no step here, as it has stood since prepare.
    RETURN_IF_ERROR(runIfThere(m_showArea, &RDFormatSectionCommand::execute));
    RETURN_IF_ERROR(runIfThere(m_areaVisible, &RDFormatSectionCommand::execute));
    RETURN_IF_ERROR(RDInsertObjectCommand::execute());
    return Status::ok;
}

Status CSInsertChartCommand::undo()
{
    RETURN_IF_ERROR(runIfThere(m_areaVisible, &RDFormatSectionCommand::undo));
    RETURN_IF_ERROR(runIfThere(m_showArea, &RDFormatSectionCommand::undo));
    // The chart has to leave before its section is deleted, so the new section's own undo comes
    // after this and after both format changes, which also need the section.
    RETURN_IF_ERROR(RDInsertObjectCommand::undo());
    if (!m_newSection)
        return Status::ok;
    // The section made for the chart goes with it.
    RETURN_IF_ERROR(m_newSection->undo());
    const RDArea* area = getTargetArea();
    // The target section was just deleted, so the command is pointed at the area's first section
    // instead of one that no longer exists. Redo sets the target again before it uses it.
    setTargetSection(area ? area->getSection(0) : nullptr);
    return Status::ok;
}

Status CSInsertChartCommand::redo()
{
    if (m_newSection) {
        // The section must exist before the format changes and the chart can be put back into it,
        // so it is made first.
        RETURN_IF_ERROR(m_newSection->redo());
        const RDArea* area = getTargetArea();
        // The remade section stands last in the area, and the target has to follow it there. With
        // two sections in the area before, the count is now 3 and the section at index 2 is taken.
        setTargetSection(area ? area->getSection(area->getSectionCount() - 1) : nullptr);
    }
    RETURN_IF_ERROR(runIfThere(m_areaVisible, &RDFormatSectionCommand::redo));
    RETURN_IF_ERROR(runIfThere(m_showArea, &RDFormatSectionCommand::redo));
    RETURN_IF_ERROR(RDInsertObjectCommand::redo());
    return Status::ok;
}

// Commands on one chart

CSChartObjectCommand::CSChartObjectCommand(RDReportDocument& document, StringId name, const RDChartObject& chart,
                                           const RDSection* target)
    : RDObjectCommand(document, name, chart)
{
    if (target) {
        // A target that is not found gives a negative index and leaves m_targetIndex at none,
        // which prepare reads as the chart's own section.
        if (const int index = indexOfSection(target); index >= 0)
            m_targetIndex = static_cast<std::uint16_t>(index);
    }
}

CSChartObjectCommand::~CSChartObjectCommand() = default;

RDChartObject* CSChartObjectCommand::getChart() const
{
    RDReportObject* object = getObject();
    return object ? object->asChart() : nullptr;
}

// The two flags must stay mirrored between execute and undo, because the forms with and without
// instances are read by different functions. Execute writes with instances, so undo reads with
// them; undo writes without, so the next execute reads without. On the first execute the snapshot
// is empty and the reading step is skipped.
Status CSChartObjectCommand::trade(bool readInstances, bool writeInstances)
{
    RDChartObject* chart = getChart();
    if (!chart || !chart->getAnalysisDefinition())
        return Status::notSupported;
    RDReportDocument& document = getReportDocument();
    if (!m_snapshot.isEmpty())
        RETURN_IF_ERROR(m_snapshot.read([&](CSArchive& archive) {
            return readInstances ? loadAnalysisState(archive, document, *chart)
                                 : chart->getAnalysisDefinition()->loadAnalysis(archive);
        }));
    return m_snapshot.write([&](CSArchive& archive) {
        return writeInstances ? storeAnalysisState(archive, document, *chart)
                              : chart->getAnalysisDefinition()->storeAnalysis(archive);
    });
}

Status CSChartObjectCommand::prepare()
{
    RDChartObject* chart = getChart();
    RDSection* section = chart ? chart->getSection() : nullptr;
    if (!section)
        return Status::notSupported;
    // Section and place are noted before anything moves, since undo uses them to put the chart
    // back exactly where it stood among its neighbours.
    m_sectionIndex = static_cast<std::uint16_t>(indexOfSection(section));
    m_place = static_cast<std::size_t>(section->indexOfObject(chart));
    if (m_targetIndex == RDObjectLocator::none)
        m_targetIndex = m_sectionIndex;
    RDSection* target = getSectionAt(m_targetIndex);
    if (!target)
        return Status::notSupported;
    // A chart that stays where it is needs neither a move of its instances nor a change to the
    // section, so the three helper commands stay empty and are passed over later.
    if (target == section)
        return Status::ok;
    RDReportDocument& document = getReportDocument();
    m_sectionMove = std::make_unique<RDAnalysisMoveCommand>(document, *chart, *target);
    RETURN_IF_ERROR(m_sectionMove->prepare());
    RETURN_IF_ERROR(RDFormatSectionCommand::switchOn(document, *target, &RDSectionOptions::showArea, true, m_showArea));
    return RDFormatSectionCommand::switchOn(document, *target, &RDSectionOptions::visible, false, m_areaVisible);
}

Status CSChartObjectCommand::carry(RDSection& from, RDSection& to, std::size_t place)
{
    RDChartObject* chart = getChart();
    if (!chart)
        return Status::notSupported;
    // Ownership passes through this pointer: the old section gives the chart up, and insertObject
    // takes it over. When the section gives nothing back, neither list is touched further.
    std::unique_ptr<RDReportObject> taken = from.removeObject(*chart);
    if (!taken)
        return Status::notSupported;
    RDReportObject& placed = to.insertObject(std::move(taken), place);
    // Points the command at the chart's new position. Later steps find the chart again through
    // getChart, as applyStyle does after a move, and would otherwise look in the old section.
    relocate(placed);
    CSSnapshotChangeData record(placed);
    getReportDocument().updateViews(ViewHint::objectContent, &record);
    return Status::ok;
}

Status CSChartObjectCommand::execute()
{
    // The definition is kept before anything else is changed, so that the snapshot shows the chart
    // as it was before this run of the command.
    RETURN_IF_ERROR(trade(false, true));
    RDSection* section = getSectionAt(m_sectionIndex);
    RDSection* target = getSectionAt(m_targetIndex);
    if (!section || !target)
        return Status::notSupported;
    if (section != target) {
        // The instances are kept while the chart still stands where they were drawn.
        if (m_sectionMove)
            RETURN_IF_ERROR(m_sectionMove->execute());
        // The place is the target's object count, so the chart is appended. A chart at place 1
        // that moves to a section with three objects lands at place 3, and undo returns it to
        // place 1.
        RETURN_IF_ERROR(carry(*section, *target, target->getObjectCount()));
    }
    RETURN_IF_ERROR(runIfThere(m_showArea, &RDFormatSectionCommand::execute));
    return runIfThere(m_areaVisible, &RDFormatSectionCommand::execute);
}

Status CSChartObjectCommand::undo()
{
    // Runs while the chart still stands in the target section, before it is carried home.
    RETURN_IF_ERROR(trade(true, false));
    RDSection* section = getSectionAt(m_sectionIndex);
    RDSection* target = getSectionAt(m_targetIndex);
    if (!section || !target)
        return Status::notSupported;
    if (section != target)
        RETURN_IF_ERROR(carry(*target, *section, m_place));
    RETURN_IF_ERROR(runIfThere(m_areaVisible, &RDFormatSectionCommand::undo));
    RETURN_IF_ERROR(runIfThere(m_showArea, &RDFormatSectionCommand::undo));
    // Its status is not used: the chart is home whatever its instances do.
    if (m_sectionMove)
        ignoreStatus(m_sectionMove->undo());
    return Status::ok;
}

// Formatting

CSFormatChartCommand::CSFormatChartCommand(RDReportDocument& document, const RDChartObject& chart,
                                           std::unique_ptr<RDChartStyle> style, const RDSection* target)
    : CSChartObjectCommand(document, ChartCommandText::formatChart, chart, target), m_style(std::move(style))
{}

CSFormatChartCommand::~CSFormatChartCommand() = default;

// The grid is only held here and is handed over by execute, so this must be called before the
// command is first done.
void CSFormatChartCommand::setValueGrid(std::unique_ptr<RDValueGridDefinitionBase> valueGrid)
{
    m_valueGrid = std::move(valueGrid);
}

Status CSFormatChartCommand::prepare()
{
    const RDChartObject* chart = getChart();
    const RDChartStyle* current = chart ? chart->getChartStyle() : nullptr;
    if (!current || !m_style)
        return Status::notSupported;
    if (!ChartGraphs::of(&getReport()))
        return Status::notSupported;
    // Both styles are stored as bytes during prepare, before the chart is touched. A failed save
    // therefore refuses the command with the chart unchanged.
    if (!saveSnapshot([&](CSArchive& archive) { return current->store(archive); }, m_before))
        return Status::memoryFull;
    // The graph takes the new style before it is kept; a new kind also puts titles and legend where it lays them out.
    m_style->refreshGraph();
    m_refreshMode = RDChartStyle::seriesLayoutPending | RDChartStyle::axisTitlePending;
    // Has to be compared while m_style is still alive. With the same kind two pending flags are
    // set; with a different kind defaultPlacesPending joins them.
    if (m_style->look().kind != current->look().kind)
        m_refreshMode |= RDChartStyle::defaultPlacesPending;
    if (!saveSnapshot([&](CSArchive& archive) { return m_style->store(archive); }, m_after))
        return Status::memoryFull;
    // From here on only the stored bytes count. A second prepare would find no style and be
    // refused.
    m_style.reset();
    return CSChartObjectCommand::prepare();
}

Status CSFormatChartCommand::applyStyle(HeapSnapshot& snapshot)
{
    RDChartObject* chart = getChart();
    RDChartDefinition* definition = chart ? chart->getChartDefinition() : nullptr;
    if (!definition)
        return Status::notSupported;
    auto style = std::make_unique<RDChartStyle>(&getReport());
    RETURN_IF_ERROR(style->createGraph());
    CSMemFile file;
    // The file borrows the snapshot's bytes, which leaves the snapshot empty until detach returns
    // them.
    file.attach(std::move(snapshot), false);
    Status status = Status::ok;
    {
        // The inner block ends the archive's life before the file is detached, as the archive
        // works on that file.
        CSArchive archive(file, ArchiveMode::load);
        status = style->load(archive);
    }
    // Handed back whole, to be read again.
    snapshot = file.detach();
    // Checked only after the bytes are back in the snapshot, so a failed read does not lose them.
    // The chart has not been touched yet and keeps its old style.
    RETURN_IF_ERROR(status);
    style->clearPendingLayout();
    // Replaces whatever pending layout the loaded style carried, so that exactly the flags chosen
    // in prepare remain, on undo as well as on do.
    style->addPendingLayout(m_refreshMode);
    definition->setStyle(style.release());

    RDReportDocument& document = getReportDocument();
    document.setModified();
    CSSnapshotChangeData record(*chart);
    document.updateViews(ViewHint::objectContent, &record);
    return Status::ok;
}

Status CSFormatChartCommand::execute()
{
    RETURN_IF_ERROR(CSChartObjectCommand::execute());
    // The definition from before is kept by now: a redo reads the new value grid back from the snapshot.
    if (m_valueGrid) {
        RDChartObject* chart = getChart();
        RDChartDefinition* definition = chart ? chart->getChartDefinition() : nullptr;
        if (!definition)
            return Status::notSupported;
        // The move empties m_valueGrid, so a redo skips this block.
        definition->setValueGridDefinition(std::move(m_valueGrid));
    }
    return applyStyle(m_after);
}

Status CSFormatChartCommand::undo()
{
    RETURN_IF_ERROR(CSChartObjectCommand::undo());
    // Comes after the base class has brought the chart home, so the style goes to the chart in its
    // final place.
    return applyStyle(m_before);
}

// The designer's Insert Chart

ChartExpertRequest::ChartExpertRequest(HWND owner, RDReportDocument& report, RDCrossTabObject* over,
                                       std::unique_ptr<RDChartStyle> given)
    : DialogRequest(owner), document(report), crossTab(over), style(std::move(given))
{}

ChartExpertRequest::~ChartExpertRequest() = default;

Status insertChartByExpert(RDReportDocument& document, HWND window, RDCrossTabObject* crossTab)
{
    RDReportDefinition* report = document.getReportDefinition();
    if (!report)
        return Status::notSupported;
    auto style = std::make_unique<RDChartStyle>(report);
    if (failed(style->createGraph()))
        return Status::memoryFull;
    // The request takes over the style; the expert's choice comes back in the same object.
    ChartExpertRequest request(window, document, crossTab, std::move(style));
    const Status chosen = dialogRegistry().run(DialogId::chartExpert, request);
    // Closing the dialog is an ordinary outcome, so it is reported as success and no command
    // reaches the document.
    if (chosen == Status::userCancelled)
        return Status::ok;
    RETURN_IF_ERROR(chosen);
    ChartExpertChoice& choice = request.choice;
    // Groups count from 1 in the choice but from 0 in the report: choice 3 asks for group pair 2,
    // and choice 0 for the report's own pair.
    RDAreaPair* pair = choice.group > 0 ? report->getGroupAreaPair(choice.group - 1) : report->getReportAreaPair();
    RDArea* area = pair ? pair->getArea(choice.inHeader) : nullptr;
    if (!area || !choice.definition)
        return Status::notSupported;
    // The rectangle holds edges, not a size: 7260 - 60 gives the width of 7200 and 4360 - 40 the
    // height of 4320.
    return document.doCommand(
        std::make_unique<CSInsertChartCommand>(document, std::move(choice.definition), *area, expertChartRect));
}

} // namespace zentyr
