#include "model/crosstab/RDCrossTabRow.h"

#include "model/crosstab/CrossTabRecords.h"

namespace zentyr {

RDCrossTabRow::RDCrossTabRow()
{
    setCondition(std::make_unique<RDCrossTabGroupCondition>());
}

RDCrossTabRow::RDCrossTabRow(RDGridObjectDefinition* definition, std::uint8_t position)
    : RDGridRow(definition, position)
{
    setCondition(std::make_unique<RDCrossTabGroupCondition>());
}

void RDCrossTabRow::setPosition(std::uint8_t position)
{
    RDGridRow::setPosition(position);
    crossTabCondition().attach(*this);
}

bool RDCrossTabRow::ownsObject(const RDReportObject& object) const
{
    return labels().contains(object) || RDGridRow::ownsObject(object);
}

bool RDCrossTabRow::getObjectRef(const RDReportObject& object, std::uint16_t& selector) const
{
    return m_parts.getObjectRef(object, selector) || RDGridRow::getObjectRef(object, selector);
}

RDReportObject* RDCrossTabRow::getObjectByRef(std::uint16_t selector) const
{
    RDReportObject* label = m_parts.getObjectByRef(selector);
    return label ? label : RDGridRow::getObjectByRef(selector);
}

Status RDCrossTabRow::setSection(RDSection* section)
{
    RETURN_IF_ERROR(m_parts.setSection(section));
    return RDGridRow::setSection(section);
}

Status RDCrossTabRow::writeRecords(CSRecordStream& stream) const
{
    return m_parts.writeRecords(stream, CrossTabRecord::row, CrossTabRecord::rowEnd,
                                [this](CSRecordStream& out) { return RDGridRow::writeRecords(out); });
}

Status RDCrossTabRow::readRecords(CSRecordStream& stream)
{
    return m_parts.readRecords(stream, CrossTabRecord::row, CrossTabRecord::rowEnd,
                               [this](CSRecordStream& in) { return RDGridRow::readRecords(in); });
}

Status RDCrossTabRow::store(CSArchive& archive) const
{
    RETURN_IF_ERROR(RDGridRow::store(archive));
    return m_parts.storeLabels(archive);
}

Status RDCrossTabRow::load(CSArchive& archive)
{
    RETURN_IF_ERROR(RDGridRow::load(archive));
    return m_parts.loadLabels(archive);
}

Status RDCrossTabRow::serialize(CSArchive& archive)
{
    return serializeLegacyWithOptions(archive, crossTabCondition().groupOptions());
}

} // namespace zentyr
