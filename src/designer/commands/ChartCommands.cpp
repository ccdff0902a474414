/*
 * Inserts charts and restyles them so that each step can be taken back. An insertion first runs up
 * to two section format commands, then lets its base class place the chart that createObject
 * builds. A command on an existing chart holds one snapshot of the analysis definition, which
 * execute and undo read and rewrite in turn, so the form one of them writes must be the form the
 * other reads. Restyling adds two style snapshots that are written once in prepare and read at
 * each change.
 */
#include "designer/commands/ChartCommands.h"

#include "designer/commands/AnalysisInstanceCommands.h"
#include "designer/commands/ChartCommandMessages.h"
#include "designer/commands/RDFormatSectionCommand.h"
#include "document/RDReportDocument.h"
#include "model/RDReportDefinition.h"
#include "model/areas/RDArea.h"
#include "model/areas/RDSection.h"
#include "model/areas/RDSectionOptions.h"
#include "model/chart/ChartGraphs.h"
#include "model/chart/RDChartDefinition.h"
#include "model/chart/RDChartObject.h"
#include "model/chart/RDChartStyle.h"
#include "support/changes/CSSnapshotChangeData.h"
#include "support/files/CSMemFile.h"
#include "support/streams/CSArchive.h"

namespace zentyr {
namespace {

// A step without a command counts as done, so callers need not ask which of the two section
// commands exist.
Status runIfThere(const std::unique_ptr<RDFormatSectionCommand>& command, Status (RDFormatSectionCommand::*step)())
{
    return command ? ((*command).*step)() : Status::ok;
}

} // namespace

// Inserting

CSInsertChartCommand::CSInsertChartCommand(RDReportDocument& document, std::unique_ptr<RDChartDefinition> definition,
                                           const RDSection& section, const TwipsRect& rect)
    : RDInsertObjectCommand(document, ChartCommandText::insertChart, section, rect), m_definition(std::move(definition))
{}

CSInsertChartCommand::~CSInsertChartCommand()
{
    // The definition is still here only if createObject never released it to a chart; after that
    // this does nothing.
    if (m_definition)
        m_definition->setStyle(nullptr);
}

Status CSInsertChartCommand::prepare()
{
    // Everything the insertion needs is tested before any section command is made, so an
    // unsuitable target or a missing style leaves the command with nothing prepared.
    RDSection* section = getTargetSection();
    RDChartStyle* style = m_definition ? m_definition->getStyle() : nullptr;
    if (!section || !section->getArea() || !style)
        return Status::notSupported;
    // The chart is drawn by the document's chart interface, which must be there to take its graph.
    if (!ChartGraphs::of(&getReport()))
        return Status::notSupported;
    RDReportDocument& document = getReportDocument();
    RETURN_IF_ERROR(
        RDFormatSectionCommand::switchOn(document, *section, &RDSectionOptions::showArea, true, m_showArea));
    RETURN_IF_ERROR(
        RDFormatSectionCommand::switchOn(document, *section, &RDSectionOptions::visible, false, m_areaVisible));
    return RDInsertObjectCommand::prepare();
}

Status CSInsertChartCommand::createObject(std::unique_ptr<RDReportObject>& object)
{
    RDSection* section = getTargetSection();
    // The definition can be given away only once. A second call finds it null and fails instead of
    // building a chart without one.
    if (!m_definition || !section)
        return Status::notSupported;
    // The chart takes the definition, and with it the style.
    object = std::make_unique<RDChartObject>(*section, m_definition.release());
    return Status::ok;
}

Status CSInsertChartCommand::execute()
{
    // The section is made to show first. If either switch fails, the command ends before the chart
    // is inserted.
    RETURN_IF_ERROR(runIfThere(m_showArea, &RDFormatSectionCommand::execute));
    RETURN_IF_ERROR(runIfThere(m_areaVisible, &RDFormatSectionCommand::execute));
    return RDInsertObjectCommand::execute();
}

Status CSInsertChartCommand::undo()
{
    // The two switches are taken back last first: execute ran m_showArea before m_areaVisible.
    RETURN_IF_ERROR(runIfThere(m_areaVisible, &RDFormatSectionCommand::undo));
    RETURN_IF_ERROR(runIfThere(m_showArea, &RDFormatSectionCommand::undo));
    return RDInsertObjectCommand::undo();
}

Status CSInsertChartCommand::redo()
{
    RETURN_IF_ERROR(runIfThere(m_areaVisible, &RDFormatSectionCommand::redo));
    RETURN_IF_ERROR(runIfThere(m_showArea, &RDFormatSectionCommand::redo));
    return RDInsertObjectCommand::redo();
}

// Commands on one chart

CSChartObjectCommand::CSChartObjectCommand(RDReportDocument& document, StringId name, const RDChartObject& chart)
    : RDObjectCommand(document, name, chart)
{}

CSChartObjectCommand::~CSChartObjectCommand() = default;

RDChartObject* CSChartObjectCommand::getChart() const
{
    return dynamic_cast<RDChartObject*>(getObject());
}

// The flags name the archive form: with the per-group instances or without. What is read must
// match what the previous call wrote. Execute writes with instances, undo reads with them and
// writes without, and the next execute reads without.
Status CSChartObjectCommand::trade(bool readInstances, bool writeInstances)
{
    RDChartObject* chart = getChart();
    if (!chart || !chart->getAnalysisDefinition())
        return Status::notSupported;
    RDReportDocument& document = getReportDocument();
    // On the first execute nothing is held yet, so the chart is only written down, not changed.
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

Status CSChartObjectCommand::execute()
{
    return trade(false, true);
}

Status CSChartObjectCommand::undo()
{
    return trade(true, false);
}

// Formatting

CSFormatChartCommand::CSFormatChartCommand(RDReportDocument& document, const RDChartObject& chart,
                                           std::unique_ptr<RDChartStyle> style)
    : CSChartObjectCommand(document, ChartCommandText::formatChart, chart), m_style(std::move(style))
{}

CSFormatChartCommand::~CSFormatChartCommand() = default;

// Checks that the chart has a style to go back to, then writes both styles as bytes. The present
// style must be stored here, before execute replaces it.
Status CSFormatChartCommand::prepare()
{
    const auto* chart = dynamic_cast<const RDChartObject*>(getObject());
    const RDChartStyle* current = chart ? chart->getChartStyle() : nullptr;
    if (!current || !m_style)
        return Status::notSupported;
    if (!ChartGraphs::of(&getReport()))
        return Status::notSupported;
    if (!saveSnapshot([&](CSArchive& archive) { return current->store(archive); }, m_before))
        return Status::memoryFull;
    if (!saveSnapshot([&](CSArchive& archive) { return m_style->store(archive); }, m_after))
        return Status::memoryFull;
    // The bytes in m_after now stand for the new style, so the live one is no longer needed.
    m_style.reset();
    return Status::ok;
}

Status CSFormatChartCommand::applyStyle(HeapSnapshot& snapshot)
{
    auto* chart = dynamic_cast<RDChartObject*>(getObject());
    RDChartDefinition* definition = chart ? chart->getChartDefinition() : nullptr;
    if (!definition)
        return Status::notSupported;
    auto style = std::make_unique<RDChartStyle>(&getReport());
    // The graph is made before the load, which reads the archived state into the style.
    RETURN_IF_ERROR(style->createGraph());
    CSMemFile file;
    file.attach(std::move(snapshot), false);
    Status status = Status::ok;
    {
        CSArchive archive(file, ArchiveMode::load);
        status = style->load(archive);
    }
    // Handed back whole, to be read again.
    snapshot = file.detach();
    RETURN_IF_ERROR(status);
    // Ownership passes to the chart's definition, and only after a complete load; a failed one
    // leaves the chart's present style in place.
    definition->setStyle(style.release());

    RDReportDocument& document = getReportDocument();
    document.setModified();
    CSSnapshotChangeData record(*chart);
    document.updateViews(ViewHint::objectContent, &record);
    return Status::ok;
}

Status CSFormatChartCommand::execute()
{
    // The base class runs first, so that its snapshot holds the analysis definition as it was
    // before the new style came in.
    RETURN_IF_ERROR(CSChartObjectCommand::execute());
    return applyStyle(m_after);
}

Status CSFormatChartCommand::undo()
{
    // The analysis definition is read back before the old style is set. If that fails, the style
    // is left as it is.
    RETURN_IF_ERROR(CSChartObjectCommand::undo());
    return applyStyle(m_before);
}

} // namespace zentyr
