/*
 * Ties a chart or map to a counted definition with its value grid, and to an area pair. Both
 * setDefinition and setAreaPair hand the pair on to the value grid, so the two may be called in
 * either order. Notices from the pair arrive in onDependencyChanged, which clears or refreshes the
 * grid's pair. Stored instances go through the saved data of the report's document, and the record
 * methods wrap those of the base classes.
 */
#include "model/chart/RDAnalysisObject.h"

#include "document/RDReportDocument.h"
#include "document/ReportSavedData.h"
#include "grids/DSObjectInstanceManager.h"
#include "model/RDReportDefinition.h"
#include "model/areas/RDAreaPair.h"
#include "model/areas/RDSection.h"
#include "model/chart/ChartRecords.h"
#include "model/chart/RDCrossTabValueGridDefinition.h"
#include "model/crosstab/RDCrossTabObject.h"
#include "model/objects/ObjectKinds.h"
#include "model/objects/ObjectRecords.h"
#include "records/manager/DataSourceManager.h"
#include "model/chart/RDOlapValueGridDefinition.h"
#include "model/olap/OlapAxisBinding.h"
#include "model/olap/RDOlapGridObject.h"
#include "support/streams/CSArchive.h"

namespace zentyr {

RDAnalysisObject::~RDAnalysisObject()
{
    // The pair goes first, while the definition is still held: setAreaPair reaches the value grid
    // through m_definition to clear its pair, and signs this object off as the pair's dependent.
    setAreaPair(nullptr);
    setDefinition(nullptr);
}

void RDAnalysisObject::setDefinition(RDAnalysisObjectDefinition* definition)
{
    // Without this check, setting the definition already held would release it first, and a sole
    // reference would delete it before it is counted again.
    if (definition == m_definition)
        return;
    RDAnalysisObjectDefinition::release(m_definition);
    m_definition = definition;
    if (m_definition) {
        m_definition->addReference();
        // The object may have got its pair before its definition, so the new value grid is given
        // it here; a null pair is passed on too.
        if (RDValueGridDefinitionBase* valueGrid = m_definition->getValueGridDefinition())
            valueGrid->setAreaPair(m_areaPair);
    }
}

bool drawsFrom(const RDReportObject& object, const RDReportObject& grid)
{
    const RDAnalysisObject* analysis = object.asAnalysis();
    const RDValueGridDefinitionBase* valueGrid = analysis ? analysis->getValueGridDefinition() : nullptr;
    const RDCrossTabValueGridDefinition* values = valueGrid ? valueGrid->asCrossTabValues() : nullptr;
    return values && values->getGridObject() == &grid;
}

std::optional<ValueGridKind> RDAnalysisObject::getAnalysisValueGridKind() const
{
    return m_definition ? m_definition->getValueGridKind() : std::nullopt;
}

void RDAnalysisObject::setAreaPair(RDAreaPair* pair)
{
    if (pair && pair->getKind() != AreaPairKind::report && pair->getKind() != AreaPairKind::group)
        return;
    if (pair == m_areaPair)
        return;
    // Being a dependent brings the pair's notices to onDependencyChanged, so the registration
    // moves with the pointer; otherwise the pair could be destroyed while m_areaPair still points
    // to it.
    if (m_areaPair)
        m_areaPair->removeDependent(*this);
    m_areaPair = pair;
    if (m_areaPair)
        m_areaPair->addDependent(*this);
    if (RDValueGridDefinitionBase* valueGrid = getValueGridDefinition())
        valueGrid->setAreaPair(m_areaPair);
}

std::int16_t RDAnalysisObject::getAreaPairGroupNumber() const
{
    return m_areaPair ? RDValueGridDefinitionBase::levelOf(m_areaPair) : std::int16_t{-1};
}

void RDAnalysisObject::setAreaPairGroupNumber(const RDReportDefinition& report, std::int16_t level)
{
    setAreaPair(level < 0 ? nullptr : report.getAreaPairAtLevel(static_cast<std::size_t>(level)));
}

Status RDAnalysisObject::setContainerSection(RDSection* section)
{
    // A null section skips this, and setAreaPair ignores a pair that is neither the report's nor a
    // group's, so in both cases the earlier pair stays.
    if (section)
        setAreaPair(section->getAreaPair());
    return RDGraphicObject::setContainerSection(section);
}

void RDAnalysisObject::onDependencyChanged(CSObject& sender, Notice notice, NoticeData data)
{
    if (&sender != m_areaPair) {
        RDGraphicObject::onDependencyChanged(sender, notice, data);
        return;
    }
    if (notice == Notice::senderDestroyed) {
        m_areaPair->removeDependent(*this);
        m_areaPair = nullptr;
        if (RDValueGridDefinitionBase* valueGrid = getValueGridDefinition())
            valueGrid->setAreaPair(nullptr);
    } else if (notice == groupNumberChanged) {
        // The pair is the same and only its number has changed. setAreaPair would return early for
        // it, so the grid is handed the pair directly.
        if (RDValueGridDefinitionBase* valueGrid = getValueGridDefinition())
            valueGrid->setAreaPair(m_areaPair);
    }
}

bool RDAnalysisObject::isUsableInSection() const
{
    const RDValueGridDefinitionBase* valueGrid = getValueGridDefinition();
    return !valueGrid || valueGrid->isUsable();
}

void RDAnalysisObject::collectFieldReferences(FieldCollector& collector) const
{
    RDGraphicObject::collectFieldReferences(collector);
    if (m_definition)
        m_definition->collectFields(collector);
}

Status RDAnalysisObject::prepareInstanceData(DSDataSource& /*source*/, DSRecordWindow* /*window*/, bool& ready)
{
    ready = true;
    if (!isOlapKind())
        return Status::ok;
    // A chart over a cube is ready once its grid has logged on to the cube; one without a grid shows nothing.
    auto* values = static_cast<RDOlapValueGridDefinition*>(getValueGridDefinition());
    // isOlapKind has shown that there is a value grid and that it is of the OLAP kind, so only the
    // grid object itself may be absent.
    RDOlapGridObject* grid = values->getGridObject();
    return grid ? openOlapGridViewpoint(*grid) : Status::ok;
}

Status RDAnalysisObject::storeInstances(CSArchive& archive) const
{
    const RDReportDefinition* report = getReportDefinition();
    const RDReportDocument* document = report ? report->getReportDocument() : nullptr;
    // The zero word stands for an empty count, which loadInstances reads back when it has no
    // document either.
    if (!document)
        return archive.writeWord(0);
    return document->savedData().storeInstancesOf(archive, *this);
}

Status RDAnalysisObject::loadInstances(CSArchive& archive, const RDReportDefinition& report)
{
    RDReportDocument* document = report.getReportDocument();
    if (!document) {
        std::uint16_t count = 0;
        RETURN_IF_ERROR(archive.readWord(count));
        // Without a document there is nowhere to put instances, so a count other than zero is
        // refused rather than leaving their data unread in the archive.
        return count == 0 ? Status::ok : Status::notSupported;
    }
    return document->savedData().loadInstancesOf(archive, *this);
}

void RDAnalysisObject::dropInstances(const RDReportDefinition& report)
{
    if (RDReportDocument* document = report.getReportDocument())
        document->savedData().forgetObject(*this);
}

Status RDAnalysisObject::writePageRecord(CSRecordStream& stream)
{
    ChartPageDataKind dataKind = ChartPageDataKind::none;
    // An object without a value grid gives -1, which matches no case, so dataKind stays none.
    switch (getAnalysisValueGridKind().value_or(static_cast<ValueGridKind>(-1))) {
    case ValueGridKind::group: dataKind = ChartPageDataKind::group; break;
    case ValueGridKind::crossTab: dataKind = ChartPageDataKind::crossTab; break;
    case ValueGridKind::detail: dataKind = ChartPageDataKind::detail; break;
    case ValueGridKind::olap: dataKind = ChartPageDataKind::olap; break;
    }
    return stream.writeRecord(
        ObjectFileRecord::inPages(*kind().pageTag), [&] { return RDReportObject::writePageRecord(stream); },
        asByte(dataKind), getToolTipText(), getName());
}

Status RDAnalysisObject::writeRecords(CSRecordStream& stream) const
{
    return stream.writeRecord(ChartRecord::analysisObject, [&] { return RDGraphicObject::writeRecords(stream); });
}

Status RDAnalysisObject::readRecords(CSRecordStream& stream)
{
    return stream.readRecord(ChartRecord::analysisObject, [&] { return RDGraphicObject::readRecords(stream); });
}

} // namespace zentyr
