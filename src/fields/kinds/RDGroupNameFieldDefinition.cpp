#include "fields/kinds/RDGroupNameFieldDefinition.h"

#include "fields/FieldCollector.h"
#include "fields/RDFieldManager.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "fields/kinds/GroupArguments.h"
#include "fields/kinds/GroupAxis.h"
#include "fields/kinds/KindMessages.h"
#include "model/RDReportDefinition.h"
#include "model/groups/RDGroupAreaPair.h"
#include "support/streams/CSArchive.h"
#include "support/streams/CSRecordStream.h"
#include "support/strings/StringTable.h"

namespace zentyr {
namespace {

constexpr RecordType groupNameRecord{.tag = 121, .version = fieldRecordVersion, .width = LengthWidth::word};
constexpr RecordType exportRecord{.tag = 606, .version = fieldExportVersion, .width = LengthWidth::word};

std::wstring callWith(const std::wstring& arguments)
{
    return arguments.empty() ? arguments : L"GroupName (" + arguments + L')';
}

} // namespace

RDGroupNameFieldDefinition::RDGroupNameFieldDefinition(RDFieldManager* owner, GroupNameKind kind,
                                                       std::uint16_t groupIndex)
    : RDFieldDefinition(fieldKind, owner), m_groupKind(kind), m_groupIndex(groupIndex)
{}

void RDGroupNameFieldDefinition::removeIfUnwanted()
{
    if (!isUsedOrHeld() && getOwner())
        getOwner()->removeField(*this);
}

// The group

void RDGroupNameFieldDefinition::setGroupKind(GroupNameKind kind)
{
    m_groupKind = kind;
    forgetCachedName();
}

void RDGroupNameFieldDefinition::setGroupIndex(std::uint16_t groupIndex)
{
    m_groupIndex = groupIndex;
    forgetCachedName();
}

RDFormulaFieldDefinition* RDGroupNameFieldDefinition::getGroupNameFormula() const
{
    return static_cast<RDFormulaFieldDefinition*>(m_nameFormula.get());
}

void RDGroupNameFieldDefinition::setGroupNameFormula(RDFormulaFieldDefinition* formula)
{
    m_nameFormula.reset(formula);
}

RDAreaPair* RDGroupNameFieldDefinition::findGroup() const
{
    const RDReportDefinition* report = getReportDefinition();
    return report && isReportGroupName() ? report->getGroupAreaPair(m_groupIndex) : nullptr;
}

bool RDGroupNameFieldDefinition::isNamingItsGroup() const
{
    // findGroup gives only the report's groups.
    const auto* group = static_cast<const RDGroupAreaPair*>(findGroup());
    return group && group->getGroupOptions().getGroupNameField() == this;
}

const GroupAxis* RDGroupNameFieldDefinition::findAxis() const
{
    const RDReportDefinition* report = isRowGroupName() || isColumnGroupName() ? getReportDefinition() : nullptr;
    const CrossTabRole* crossTab = report ? report->gridObjects().findCrossTabById(getGridId()) : nullptr;
    if (!crossTab)
        return nullptr;
    const GroupAxis& axis = isColumnGroupName() ? crossTab->getColumnAxis() : crossTab->getRowAxis();
    // The place in the grid counts the grand total as 0; the axis holds the user's groups alone.
    const std::size_t place = getPositionInGrid();
    return place >= 1 && place - 1 < axis.getGroupCount() ? &axis : nullptr;
}

std::size_t RDGroupNameFieldDefinition::getAxisIndex() const
{
    return static_cast<std::size_t>(getPositionInGrid()) - 1;
}

RDFieldDefinition* RDGroupNameFieldDefinition::getGroupConditionField() const
{
    const GroupAxis* axis = findAxis();
    RDFieldDefinition* field = axis ? axis->getGroupField(getAxisIndex()) : conditionFieldOf(findGroup());
    // Only a damaged file groups on a group name, which would be asked for its type without end.
    return field && field->isGroupNameField() ? nullptr : field;
}

std::wstring RDGroupNameFieldDefinition::getGroupValueText() const
{
    const GroupAxis* axis = findAxis();
    return axis ? axis->getGroupValueText(getAxisIndex()) : std::wstring();
}

ValueType RDGroupNameFieldDefinition::getValueType() const
{
    const RDFieldDefinition* field = getGroupConditionField();
    return field ? field->getValueType() : RDFieldDefinition::getValueType();
}

bool RDGroupNameFieldDefinition::isTemplateField() const
{
    const RDFieldDefinition* field = getGroupConditionField();
    return field && field->isTemplateField();
}

void RDGroupNameFieldDefinition::collectReferencedFields(FieldCollector& collector) const
{
    if (m_nameFormula &&
        (!collector.options().printTimeFormulasOnly || m_nameFormula->isEvaluatedWhilePrintingRecords()))
        collector.add(m_nameFormula.get());
}

bool RDGroupNameFieldDefinition::isEqual(const CSObject& other) const
{
    const auto* name = objectCast<RDGroupNameFieldDefinition>(&other);
    return name && name->m_groupKind == m_groupKind && name->m_groupIndex == m_groupIndex;
}

// Texts

std::wstring RDGroupNameFieldDefinition::getFullName() const
{
    const StringId name = isColumnGroupName() ? FieldText::columnName
                          : isRowGroupName()  ? FieldText::rowName
                                              : FieldText::groupName;
    return formatMessageText(name, m_groupIndex + 1);
}

void RDGroupNameFieldDefinition::getNameAndValueType(std::wstring& name, ValueType& type) const
{
    if (const RDFieldDefinition* field = getGroupConditionField()) {
        name = getFullName() + L": " + field->getDisplayName(true);
        type = field->getValueType();
    }
}

std::wstring RDGroupNameFieldDefinition::getFormulaForm() const
{
    return callWith(groupArgumentsOf(findGroup(), &RDFieldDefinition::getFormulaForm));
}

std::wstring RDGroupNameFieldDefinition::getGroupNameFormulaText() const
{
    return callWith(groupArgumentsOf(findGroup(), &RDFieldDefinition::getFullName));
}

std::wstring RDGroupNameFieldDefinition::getGroupLabel() const
{
    if (!isReportGroupName())
        return {};
    if (!findGroup())
        return formatMessageText(FieldText::groupName, 1) + L": ";

    const RDFieldDefinition* field = getGroupConditionField();
    const std::wstring fieldName = field ? field->getName() : std::wstring();
    return fieldName.empty() ? fieldName : getFullName() + L": " + fieldName;
}

// Stored forms

Status RDGroupNameFieldDefinition::writeRecords(CSRecordStream& stream) const
{
    const auto common = [&] { return RDFieldDefinition::writeRecords(stream); };
    return stream.writeRecord(groupNameRecord, common, asCompact(m_groupKind), m_groupIndex, m_storedText);
}

Status RDGroupNameFieldDefinition::readRecords(CSRecordStream& stream, PendingFieldRefs& pending)
{
    const auto common = [&] { return RDFieldDefinition::readRecords(stream, pending); };
    return stream.readRecord(groupNameRecord, common, asCompact(m_groupKind), m_groupIndex, m_storedText);
}

Status RDGroupNameFieldDefinition::writeExportRecord(CSRecordStream& stream) const
{
    const auto description = [&] { return RDFieldDefinition::writeExportRecord(stream); };
    return stream.writeRecord(exportRecord, description, asCompact(m_groupKind), asCompact(m_groupIndex), m_storedText,
                              asByte(isUsed()));
}

Status RDGroupNameFieldDefinition::store(CSArchive& archive) const
{
    RETURN_IF_ERROR(RDFieldDefinition::store(archive));
    return archive.write(asShort(m_groupKind), m_groupIndex);
}

Status RDGroupNameFieldDefinition::serialize(CSArchive& archive)
{
    RETURN_IF_ERROR(RDFieldDefinition::serialize(archive));
    RETURN_IF_ERROR(archive.readLegacyVersion(fieldLegacyVersion));
    return archive.read(asShort(m_groupKind), m_groupIndex, m_storedText);
}

} // namespace zentyr
