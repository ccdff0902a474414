#include "model/chart/RDChartDefinition.h"

#include "document/RDReportDocument.h"
#include "model/chart/ChartRecords.h"
#include "model/chart/ChartStyleRules.h"
#include "model/chart/RDDetailValueGridDefinition.h"
#include "model/chart/RDGroupValueGridDefinition.h"
#include "fields/kinds/RDSummaryFieldDefinitionBase.h"
#include "fields/kinds/RDSummaryFieldDefinition.h"
#include "support/errors/ErrorChain.h"
#include "support/streams/CSArchive.h"
#include "support/streams/StreamMessages.h"

#include "model/chart/RDChartStyle.h"

namespace zentyr {

RDChartDefinition::RDChartDefinition(RDReportDefinition* report, std::unique_ptr<RDValueGridDefinitionBase> valueGrid,
                                     RDChartStyle* style)
    : RDAnalysisObjectDefinition(report, std::move(valueGrid))
{
    setStyle(style);
}

RDChartDefinition::~RDChartDefinition()
{
    setStyle(nullptr);
}

void RDChartDefinition::setStyle(RDChartStyle* style)
{
    if (style == m_style)
        return;
    RDChartStyle::releaseUse(m_style);
    m_style = style;
    if (m_style)
        m_style->addUse();
}

void RDChartDefinition::setValueGridDefinition(std::unique_ptr<RDValueGridDefinitionBase> valueGrid)
{
    RDAnalysisObjectDefinition::setValueGridDefinition(std::move(valueGrid));
    if (m_style && getValueGridDefinition())
        m_style->pruneHighlightingItems(*getValueGridDefinition());
}

void RDChartDefinition::adjustSinglePieData(bool removeCondition)
{
    auto* detail = dynamic_cast<RDDetailValueGridDefinition*>(getValueGridDefinition());
    if (!detail || !m_style || !m_style->look().isSinglePieChart())
        return;
    // Read from a file that did not say whether the summaries form the groups: one pie of several values on one
    // condition shows them as its slices, unless every one of them is a summary of another operation than a sum.
    if (!detail->isSummariesAsGroupsUnset() || detail->getConditionCount() != 1 || detail->getSummaryCount() < 2)
        return;
    bool noneSums = true;
    for (std::size_t i = 0; i < detail->getSummaryCount(); ++i) {
        const auto* summary = dynamic_cast<const RDSummaryFieldDefinitionBase*>(detail->getSummaryField(i));
        noneSums = noneSums && summary && summary->getOperation() != SummaryOperation::sum;
    }
    if (noneSums)
        return;
    detail->setSummariesAsGroups(true);
    if (removeCondition)
        detail->removeCondition(0);
}

void RDChartDefinition::layOut() const
{
    if (m_style && getValueGridDefinition())
        m_style->applyValueGridShape(*getValueGridDefinition());
}

Status RDChartDefinition::writeRecords(CSRecordStream& stream) const
{
    if (!m_style)
        return Status::notSupported;
    RETURN_IF_ERROR(stream.writeRecord(ChartRecord::chartDefinition));
    RETURN_IF_ERROR(RDAnalysisObjectDefinition::writeRecords(stream));
    RETURN_IF_ERROR(m_style->writeRecords(stream));
    return stream.writeRecord(ChartRecord::chartDefinitionEnd);
}

Status RDChartDefinition::readDefinitionRecords(CSRecordStream& stream, RDReportDefinition* report,
                                                std::unique_ptr<RDChartDefinition>& definition)
{
    definition.reset();
    auto read = std::make_unique<RDChartDefinition>(report);
    RETURN_IF_ERROR(stream.openRecord(ChartRecord::chartDefinition));
    RETURN_IF_ERROR(read->readRecords(stream));
    definition = std::move(read);
    return Status::ok;
}

Status RDChartDefinition::readRecords(CSRecordStream& stream)
{
    RETURN_IF_ERROR(stream.closeRecord());
    RETURN_IF_ERROR(readAnalysisRecords(stream, getReportDefinition()));
    std::unique_ptr<RDChartStyle> style;
    RETURN_IF_ERROR(RDChartStyle::readStyleRecord(stream, getReportDefinition(), style));
    setStyle(style.release());
    m_style->setReportDefinition(getReportDefinition());
    bindDetailHighlighting();
    return stream.readRecord(ChartRecord::chartDefinitionEnd);
}

void RDChartDefinition::bindDetailHighlighting()
{
    // The items of a chart of the details colour by its summaries, which they do not store.
    const RDValueGridDefinitionBase* valueGrid = getValueGridDefinition();
    if (m_style && valueGrid && valueGrid->getKind() == ValueGridKind::detail)
        m_style->bindHighlightingItems(*valueGrid);
}

Status RDChartDefinition::store(CSArchive& archive) const
{
    if (!m_style)
        return Status::notSupported;
    RETURN_IF_ERROR(storeAnalysis(archive));
    return m_style->store(archive);
}

Status RDChartDefinition::load(CSArchive& archive)
{
    RETURN_IF_ERROR(loadAnalysis(archive));
    auto style = std::make_unique<RDChartStyle>(getReportDefinition());
    RETURN_IF_ERROR(style->createGraph());
    RETURN_IF_ERROR(style->load(archive));
    setStyle(style.release());
    bindDetailHighlighting();
    return Status::ok;
}

// The form of reports of version 5

namespace {

constexpr std::uint16_t olderFormVersion = 0x500;

} // namespace

Status RDChartDefinition::serialize(CSArchive& archive)
{
    if (archive.isStoring())
        return Status::notSupported;
    RETURN_IF_ERROR(archive.readLegacyVersion(olderFormVersion));
    auto* document = dynamic_cast<RDReportDocument*>(archive.getDocument());
    RDReportDefinition* report = document ? document->getReportDefinition() : nullptr;
    setReportDefinition(report);
    auto style = std::make_unique<RDChartStyle>(report);
    std::uint32_t chartId = 0;
    std::uint16_t unused = 0;
    std::uint16_t option = 0;
    int oldType = 0;
    int firstOption = 0;
    RETURN_IF_ERROR(archive.read(chartId, unused, option));
    RETURN_IF_ERROR(archive.readInt(oldType));
    RETURN_IF_ERROR(archive.readInt(firstOption));
    ChartLook& look = style->look();
    RETURN_IF_ERROR(ChartStyleRules::mapLegacyGraphType(oldType, look.kind, look.subtype));
    style->setChartId(chartId);

    double minimum = 0.0;
    double maximum = 0.0;
    RETURN_IF_ERROR(archive.read(minimum, maximum));
    ChartStyleRules::applyOlderScale(look, minimum, maximum);

    CSObject* stored = nullptr;
    RETURN_IF_ERROR(archive.readObject(stored));
    // An object that only the chart stored goes with it.
    const std::unique_ptr<CSObject> owned = stored ? adoptIfUnowned(archive, *stored) : nullptr;
    std::unique_ptr<RDValueGridDefinitionBase> valueGrid;
    RETURN_IF_ERROR(makeOlderValueGrid(option, stored, valueGrid));
    valueGrid->setStoredLayout(firstOption);
    setValueGridDefinition(std::move(valueGrid));

    std::wstring dropped;
    RETURN_IF_ERROR(archive.read(look.title(ChartTitle::title), look.title(ChartTitle::subtitle),
                                 look.title(ChartTitle::footnote), look.title(ChartTitle::series),
                                 look.title(ChartTitle::group), dropped, look.title(ChartTitle::data), dropped));
    setStyle(style.release());
    RETURN_IF_ERROR(serializeOlderTail(archive));
    // A report file is read before its document holds it: the chart's object binds it to its report then.
    return report ? bindOlderToReport(*report, document) : Status::ok;
}

std::unique_ptr<CSObject> RDChartDefinition::adoptIfUnowned(CSArchive& archive, CSObject& object)
{
    // The archive refuses to give an object twice; that answer is no error of the file's.
    const CSErrorRef before = getCurrentError();
    if (succeeded(archive.adopt(object)))
        return std::unique_ptr<CSObject>(&object);
    ignoreStatus(setCurrentError(before));
    return nullptr;
}

Status RDChartDefinition::bindOlderToReport(RDReportDefinition& report, RDReportDocument* document)
{
    if (getReportDefinition() == &report && (!m_style || m_style->getGraph()))
        return Status::ok;
    setReportDefinition(&report);
    if (!m_style)
        return Status::ok;
    m_style->setReportDefinition(&report);
    // A graph that the older stream does not give is the kind's template.
    ChartGraphs* graphs = ChartGraphs::of(&report);
    if (!graphs || m_style->getGraph())
        return Status::ok;
    RETURN_IF_ERROR(m_style->createGraph());
    const ChartLook& look = m_style->look();
    if (document && graphs->loadOlderChartFromDocument(m_style->getGraph(), m_style->getChartId(), *document)) {
        // The older graph holds the look as the user last left it, but for the titles, which the file keeps apart
        // from it and which are the chart's own; a pie's legend of values is laid out again.
        ChartLook& own = m_style->look();
        const auto titles = own.titles;
        const auto byDefault = own.titleByDefault;
        m_style->addPendingLayout(RDChartStyle::legendLayoutPending);
        graphs->readStyle(m_style->getGraph(), own);
        own.titles = titles;
        own.titleByDefault = byDefault;
        return Status::ok;
    }
    // Only a chart whose stream is missing takes the template: a damaged one would be replaced by it at the next save.
    if (document && graphs->hasChartStream(m_style->getChartId(), *document))
        return reportError(StreamError::invalidData);
    graphs->chooseTemplate(m_style->getGraph(), look.kind, look.subtype, look.graphColor != 0);
    graphs->setStyleTitles(m_style->getGraph(), look);
    return Status::ok;
}

Status RDChartDefinition::makeOlderValueGrid(std::uint16_t option, CSObject* stored,
                                             std::unique_ptr<RDValueGridDefinitionBase>& valueGrid)
{
    auto made = std::make_unique<RDGroupValueGridDefinition>(getReportDefinition());
    made->setPendingConditionCount(option == olderFormOneCondition ? 1 : 2);
    if (const auto* summary = objectCast<RDSummaryFieldDefinition>(stored))
        made->setStoredSummary(summary->getKey());
    valueGrid = std::move(made);
    return Status::ok;
}

} // namespace zentyr
