#include "model/crosstab/RDCrossTabColumn.h"

#include "model/crosstab/CrossTabRecords.h"

namespace zentyr {

RDCrossTabColumn::RDCrossTabColumn()
{
    setCondition(std::make_unique<RDCrossTabGroupCondition>());
}

RDCrossTabColumn::RDCrossTabColumn(RDGridObjectDefinition* definition, std::uint8_t position)
    : RDGridColumn(definition, position)
{
    setCondition(std::make_unique<RDCrossTabGroupCondition>());
}

void RDCrossTabColumn::setPosition(std::uint8_t position)
{
    RDGridColumn::setPosition(position);
    crossTabCondition().attach(*this);
}

bool RDCrossTabColumn::ownsObject(const RDReportObject& object) const
{
    return labels().contains(object) || RDGridColumn::ownsObject(object);
}

bool RDCrossTabColumn::getObjectRef(const RDReportObject& object, std::uint16_t& selector) const
{
    return m_parts.getObjectRef(object, selector) || RDGridColumn::getObjectRef(object, selector);
}

RDReportObject* RDCrossTabColumn::getObjectByRef(std::uint16_t selector) const
{
    RDReportObject* label = m_parts.getObjectByRef(selector);
    return label ? label : RDGridColumn::getObjectByRef(selector);
}

Status RDCrossTabColumn::setSection(RDSection* section)
{
    RETURN_IF_ERROR(m_parts.setSection(section));
    return RDGridColumn::setSection(section);
}

Status RDCrossTabColumn::writeRecords(CSRecordStream& stream) const
{
    return m_parts.writeRecords(stream, CrossTabRecord::column, CrossTabRecord::columnEnd,
                                [this](CSRecordStream& out) { return RDGridColumn::writeRecords(out); });
}

Status RDCrossTabColumn::readRecords(CSRecordStream& stream)
{
    return m_parts.readRecords(stream, CrossTabRecord::column, CrossTabRecord::columnEnd,
                               [this](CSRecordStream& in) { return RDGridColumn::readRecords(in); });
}

Status RDCrossTabColumn::store(CSArchive& archive) const
{
    RETURN_IF_ERROR(RDGridColumn::store(archive));
    return m_parts.storeLabels(archive);
}

Status RDCrossTabColumn::load(CSArchive& archive)
{
    RETURN_IF_ERROR(RDGridColumn::load(archive));
    return m_parts.loadLabels(archive);
}

Status RDCrossTabColumn::serialize(CSArchive& archive)
{
    return serializeLegacyWithOptions(archive, crossTabCondition().groupOptions());
}

} // namespace zentyr
