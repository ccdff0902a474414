#include "model/crosstab/CrossTabGroupForms.h"

#include "fields/RDFieldDefinition.h"
#include "fields/values/TypedValue.h"
#include "formats/valuetext/PeriodValue.h"
#include "model/grid/RDGridObject.h"
#include "model/grid/RDGridObjectDefinition.h"
#include "model/objects/RDReportObject.h"
#include "support/errors/ErrorChain.h"

#include <cmath>

namespace zentyr {

RDCrossTabGroupCondition& CrossTabGroupParts::condition() const
{
    return static_cast<RDCrossTabGroupCondition&>(*m_group.getCondition());
}

bool CrossTabGroupParts::getObjectRef(const RDReportObject& object, std::uint16_t& selector) const
{
    const std::optional<std::size_t> index = m_labels.indexOf(object);
    if (!index)
        return false;
    selector = static_cast<std::uint16_t>(firstLabelSelector + *index);
    return true;
}

RDReportObject* CrossTabGroupParts::getObjectByRef(std::uint16_t selector) const
{
    return selector < firstLabelSelector ? nullptr : m_labels.getLabel(selector - firstLabelSelector);
}

Status CrossTabGroupParts::setSection(RDSection* section)
{
    for (const auto& label : m_labels.all())
        RETURN_IF_ERROR(label->setContainerSection(section));
    return Status::ok;
}

Status CrossTabGroupParts::writeHeadingObjects(CSRecordStream& stream) const
{
    RETURN_IF_ERROR(condition().writeRecords(stream));
    for (const RDReportObject* object : {m_group.getLabel(), m_group.getTotalLabel()}) {
        if (object)
            RETURN_IF_ERROR(object->writeRecords(stream));
    }
    return m_labels.writeRecords(stream);
}

Status CrossTabGroupParts::writeRecords(CSRecordStream& stream, const RecordType& start, const RecordType& end,
                                        const BaseWriter& writeBase) const
{
    RETURN_IF_ERROR(stream.beginRecord(start));
    RETURN_IF_ERROR(writeBase(stream));
    RETURN_IF_ERROR(stream.write(static_cast<std::uint16_t>(m_labels.getLabelCount())));
    RETURN_IF_ERROR(stream.endRecord());
    RETURN_IF_ERROR(writeHeadingObjects(stream));
    return stream.writeRecord(end);
}

Status CrossTabGroupParts::readRecords(CSRecordStream& stream, const RecordType& start, const RecordType& end,
                                       const BaseWriter& readBase)
{
    RETURN_IF_ERROR(stream.openRecord(start));
    RETURN_IF_ERROR(readBase(stream));
    // Files written before labels existed have no count.
    std::uint16_t labelCount = 0;
    if (stream.moreInRecord() > 0)
        RETURN_IF_ERROR(stream.read(labelCount));
    RETURN_IF_ERROR(stream.closeRecord());
    RETURN_IF_ERROR(m_group.readObjects(stream));
    if (labelCount > 0) {
        RDGridObject* grid = m_group.getGridObject();
        if (!grid)
            return reportError(Status::notSupported);
        RETURN_IF_ERROR(m_labels.readRecords(stream, *grid, labelCount));
    }
    return stream.readRecord(end);
}

Status CrossTabGroupParts::loadLabels(CSArchive& archive)
{
    RDGridObject* grid = m_group.getGridObject();
    if (!grid)
        return reportError(Status::notSupported);
    return m_labels.load(archive, *grid);
}

bool CrossTabGroupParts::hasOwnTotal(std::size_t index) const
{
    const RDGridObjectDefinition* definition = m_group.getDefinition();
    if (!definition)
        return m_group.getTotalLabel() != nullptr;
    const std::size_t entries = m_axis == LabelAxis::rows ? definition->getRowCount() : definition->getColumnCount();
    return index + 1 != entries || entries < 2;
}

ValueBytes CrossTabGroupParts::makeGroupValue(const ValueBytes& value, bool others) const
{
    const RDGroupOptions& options = condition().getGroupOptions();
    const RDReportObject* label = m_group.getLabel();
    const RDFieldDefinition* shown = label ? label->getFieldDefinition() : nullptr;
    const bool specified = options.getSortDirection() == SortDirection::specified;
    // A group's name field shows a text, whatever the type of the field that the group is on: the name that a
    // report group gives the same value.
    const auto nameOfValue = [&] {
        if (!shown || !shown->isGroupNameField() || value.isNull())
            return value;
        const RDFieldDefinition* field = options.getConditionField();
        if (!field || isTextType(field->getValueType()))
            return value;
        ValueBytes named;
        named.setText(
            groupValueText(value.get(), field->getValueType(), static_cast<Period>(options.getGroupCondition())));
        return named;
    };
    if ((!specified && !others) || !shown || !isTextType(shown->getValueType()))
        return nameOfValue();
    int number = GroupOrderValue::topNOthers;
    if (!others) {
        if (value.isNull())
            return value;
        number = static_cast<int>(std::trunc(valueAs<double>(value.get()) / numberScale));
    }
    const std::optional<std::wstring> name = options.nameOfOrderValue(number);
    if (!name)
        return value;
    ValueBytes named;
    named.setText(*name);
    return named;
}

} // namespace zentyr
