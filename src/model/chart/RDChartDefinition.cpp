#include "model/chart/RDChartDefinition.h"

#include "model/chart/ChartRecords.h"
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
    return stream.readRecord(ChartRecord::chartDefinitionEnd);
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
    return Status::ok;
}

} // namespace zentyr
