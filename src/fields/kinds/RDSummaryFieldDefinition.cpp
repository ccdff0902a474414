#include "fields/kinds/RDSummaryFieldDefinition.h"

#include "fields/RDFieldManager.h"
#include "fields/kinds/GroupArguments.h"
#include "fields/kinds/GroupAxis.h"
#include "fields/kinds/SummaryOperations.h"
#include "model/RDReportDefinition.h"
#include "model/groups/RDGroupAreaPair.h"
#include "model/objects/RDReportObject.h"
#include "support/errors/ErrorChain.h"
#include "support/streams/CSArchive.h"
#include "support/streams/CSRecordStream.h"

namespace zentyr {
namespace {

constexpr RecordType summaryRecord{.tag = 127, .version = fieldRecordVersion};
constexpr RecordType exportRecord{.tag = 604, .version = fieldExportVersion, .width = LengthWidth::word};

constexpr std::uint16_t noPlace = 0xFFFF;

/// A chart has series and groups; any further condition of its grid takes no part in percentages.
constexpr std::size_t chartedConditionCount = 2;

std::vector<const RDFieldDefinition*> fieldsAlong(const GroupAxis& axis)
{
    std::vector<const RDFieldDefinition*> fields;
    for (std::size_t i = 0; i < axis.getGroupCount(); ++i)
        fields.push_back(axis.getGroupField(i));
    return fields;
}

/// Empty if the call is, or if the pair is not a group's that formulas can name.
std::wstring withGroup(const std::wstring& openCall, const RDAreaPair* group)
{
    const std::wstring arguments = groupArgumentsOf(group, &RDFieldDefinition::getFormulaForm);
    return openCall.empty() || arguments.empty() ? std::wstring() : openCall + L", " + arguments;
}

} // namespace

RDSummaryFieldDefinition::RDSummaryFieldDefinition(RDFieldManager* owner, const SummaryKey& key)
    : RDSummaryFieldDefinitionBase(fieldKind, owner, {}, key)
{
    setPlace(key.areaPair, key.crossTab);
}

RDSummaryFieldDefinition::RDSummaryFieldDefinition(RDFieldManager* owner, const GroupAxis& valueGrid,
                                                   const SummaryKey& key)
    : RDSummaryFieldDefinitionBase(fieldKind, owner, {}, key),
      m_valueGrid(&valueGrid),
      m_placement(SummaryPlacement::valueGrid)
{}

RDSummaryFieldDefinition::~RDSummaryFieldDefinition()
{
    announceRemoval();
    setPlace(nullptr, nullptr);
}

void RDSummaryFieldDefinition::removeIfUnwanted()
{
    if (!isUsedOrHeld() && getOwner())
        getOwner()->removeField(*this);
}

// The place

CSObjectWithDependencies* RDSummaryFieldDefinition::getPlace() const
{
    if (m_crossTab)
        return m_crossTab;
    return m_areaPair;
}

void RDSummaryFieldDefinition::setPlace(RDAreaPair* areaPair, RDReportObject* crossTab)
{
    if (CSObjectWithDependencies* oldPlace = getPlace())
        oldPlace->removeDependent(*this);

    m_crossTab = crossTab;
    m_areaPair = crossTab ? nullptr : areaPair;
    m_crossTabGone = false;
    if (CSObjectWithDependencies* place = getPlace()) {
        place->addDependent(*this);
        m_placement = crossTab ? SummaryPlacement::crossTab : SummaryPlacement::areaPair;
    }
}

void RDSummaryFieldDefinition::returnToAreaPair(RDAreaPair& areaPair)
{
    if (m_placement == SummaryPlacement::areaPair && !getPlace())
        setPlace(&areaPair, nullptr);
}

void RDSummaryFieldDefinition::returnToCrossTab(RDReportObject& crossTab, std::uint16_t gridId)
{
    if (m_crossTabGone && m_storedPlacementNumber == gridId)
        setPlace(nullptr, &crossTab);
}

void RDSummaryFieldDefinition::onDependencyChanged(CSObject& sender, Notice notice, NoticeData data)
{
    if (&sender != getPlace()) {
        RDSummaryFieldDefinitionBase::onDependencyChanged(sender, notice, data);
    } else if (notice == Notice::senderDestroyed) {
        const auto* crossTab = dynamic_cast<const CrossTabRole*>(m_crossTab);
        const std::uint16_t gridId = crossTab ? crossTab->getGridId() : 0;
        setPlace(nullptr, nullptr);
        if (crossTab) {
            m_storedPlacementNumber = gridId;
            m_crossTabGone = true;
        }
        announceEnd();
    } else if (m_areaPair && (notice == groupNumberChanged || notice == Notice::groupOptionsChanged)) {
        notifyDependents(notice, data);
    }
}

SummaryKey RDSummaryFieldDefinition::getKey() const
{
    SummaryKey key = RDSummaryFieldDefinitionBase::getKey();
    key.areaPair = m_areaPair;
    key.crossTab = m_crossTab;
    return key;
}

int RDSummaryFieldDefinition::getGroupLevel() const
{
    return m_areaPair ? m_areaPair->getGroupLevel() : RDAreaPair::noGroupLevel;
}

bool RDSummaryFieldDefinition::isAvailableAt(const SummaryPosition& position) const
{
    if (m_placement != SummaryPlacement::areaPair || position.isAfterTotalling)
        return true;
    const int level = getGroupLevel();
    return position.kind == AreaPairKind::group && level >= 0 && level <= position.groupNumber;
}

bool RDSummaryFieldDefinition::isEqual(const CSObject& other) const
{
    const auto* summary = objectCast<RDSummaryFieldDefinition>(&other);
    if (!summary || summary->m_valueGrid != m_valueGrid)
        return false;

    SummaryKey key = summary->getKey();
    if (!isPercentage())
        key.percentageLevel = getPercentageLevel();
    return key == getKey();
}

// Names

std::wstring RDSummaryFieldDefinition::buildName(const std::wstring& fieldName) const
{
    const RDFieldDefinition* second = getSecondSummarizedField();
    return describe(fieldName, second ? second->getDisplayName() : std::wstring());
}

std::wstring RDSummaryFieldDefinition::buildFullName() const
{
    return getSummarizedField() ? buildName(getSummarizedField()->getName()) : std::wstring();
}

std::wstring RDSummaryFieldDefinition::getPlainName() const
{
    return getSummarizedField() ? buildName(getSummarizedField()->getFullName()) : std::wstring();
}

std::wstring RDSummaryFieldDefinition::getDisplayName(bool /*forceBoth*/) const
{
    return getSummarizedField() ? buildName(getSummarizedField()->getDisplayName()) : std::wstring();
}

std::wstring RDSummaryFieldDefinition::getPlainDisplayName() const
{
    const std::wstring place = m_areaPair ? m_areaPair->getLongName() : std::wstring();
    return place.empty() ? getDisplayName() : place + L':' + getDisplayName();
}

std::wstring RDSummaryFieldDefinition::getBareListName() const
{
    const RDFieldDefinition* field = getSummarizedField();
    if (!field)
        return {};
    return field->isDatabaseField() ? field->getDescribedName(false, false) : field->getFullName();
}

std::wstring RDSummaryFieldDefinition::getListName() const
{
    const RDFieldDefinition* second = getSecondSummarizedField();
    return describe(getBareListName(), second ? second->getStoredName() : std::wstring());
}

// Formula texts

std::wstring RDSummaryFieldDefinition::getOpenPercentageCall() const
{
    const SummaryOperationTraits* operation = findSummaryOperation(getOperation());
    const std::wstring call = getOpenCall();
    return call.empty() || !operation->hasPercentageForm ? std::wstring() : L"PercentOf" + call;
}

std::wstring RDSummaryFieldDefinition::getFormulaForm() const
{
    if (!m_areaPair)
        return {};

    std::wstring call = isPercentageFlagSet() ? getOpenPercentageCall() : getOpenCall();
    if (isGroupSummary())
        call = withGroup(call, m_areaPair);
    if (isPercentageFlagSet() && getPercentageLevel() > 0) {
        const RDReportDefinition* report = getReportDefinition();
        call = withGroup(call, report ? report->getAreaPairAtLevel(getPercentageLevel()) : nullptr);
    }
    return call.empty() ? call : call + L')';
}

std::vector<const RDFieldDefinition*> RDSummaryFieldDefinition::getScopeFields(Term term) const
{
    if (m_valueGrid)
        return fieldsAlong(*m_valueGrid);
    if (const auto* crossTab = dynamic_cast<const CrossTabRole*>(m_crossTab)) {
        // A share of the column's total divides by the total of a group of the rows.
        const bool ofColumn = getCrossTabPercentage() == CrossTabPercentage::shareOfColumn;
        return fieldsAlong(ofColumn == (term == Term::denominator) ? crossTab->getRowAxis()
                                                                   : crossTab->getColumnAxis());
    }

    std::vector<const RDFieldDefinition*> fields;
    for (int level = 1; level <= getGroupLevel(); ++level)
        fields.push_back(conditionFieldOf(m_areaPair->getReportDefinition()->getAreaPairAtLevel(level)));
    return fields;
}

std::wstring RDSummaryFieldDefinition::closeCall(const RDFieldDefinition* groupField) const
{
    const std::wstring call = getOpenCall();
    if (call.empty() || !isPercentageFlagSet())
        return {};
    const std::wstring group = groupField ? groupField->getFormulaForm() : std::wstring();
    return group.empty() ? call + L')' : call + L", " + group + L')';
}

std::wstring RDSummaryFieldDefinition::getPercentNumeratorForm() const
{
    const std::vector<const RDFieldDefinition*> fields = getScopeFields(Term::numerator);
    const std::size_t level = m_valueGrid ? std::min(fields.size(), chartedConditionCount) : fields.size();
    return closeCall(level > 0 ? fields[level - 1] : nullptr);
}

std::wstring RDSummaryFieldDefinition::getPercentDenominatorForm() const
{
    const std::vector<const RDFieldDefinition*> fields = getScopeFields(Term::denominator);
    const std::size_t level = std::max<int>(getPercentageLevel(), 0);
    if (level >= fields.size())
        return {};
    const bool hasField = level > 0 && (!m_valueGrid || level <= chartedConditionCount);
    return closeCall(hasField ? fields[level - 1] : nullptr);
}

// Stored forms

std::uint16_t RDSummaryFieldDefinition::getPlacementNumber() const
{
    if (m_placement == SummaryPlacement::valueGrid || m_crossTabGone)
        return m_storedPlacementNumber;
    if (const auto* crossTab = dynamic_cast<const CrossTabRole*>(m_crossTab))
        return crossTab->getGridId();
    if (!m_areaPair)
        return noPlace;
    const int level = getGroupLevel();
    return level == RDAreaPair::noGroupLevel ? m_storedPlacementNumber : static_cast<std::uint16_t>(level);
}

Status RDSummaryFieldDefinition::writeRecords(CSRecordStream& stream) const
{
    const auto base = [&] { return RDSummaryFieldDefinitionBase::writeRecords(stream); };
    return stream.writeRecord(summaryRecord, base, asShort(m_placement), getPlacementNumber());
}

Status RDSummaryFieldDefinition::readRecords(CSRecordStream& stream, PendingFieldRefs& pending)
{
    const auto base = [&] { return RDSummaryFieldDefinitionBase::readRecords(stream, pending); };
    const auto placement = asShort(m_placement).within(SummaryPlacement::crossTab, SummaryPlacement::valueGrid);
    return stream.readRecord(summaryRecord, base, placement, m_storedPlacementNumber);
}

Status RDSummaryFieldDefinition::resolvePlacement()
{
    if (m_placement == SummaryPlacement::valueGrid)
        return reportError(Status::notSupported);

    // A summary that a formula has made since the loading has its place already.
    const RDReportDefinition* report = getReportDefinition();
    const std::uint16_t number = m_storedPlacementNumber;
    if (!report || getPlace() || number == noPlace)
        return Status::ok;

    if (m_placement == SummaryPlacement::areaPair)
        setPlace(number == 0 ? report->getReportAreaPair() : report->getGroupAreaPair(number - 1), nullptr);
    else if (CrossTabRole* crossTab =
                 std::in_range<GridId>(number) ? report->gridObjects().findCrossTabById(number) : nullptr)
        setPlace(nullptr, &crossTab->asReportObject());
    return Status::ok;
}

Status RDSummaryFieldDefinition::writeExportRecord(CSRecordStream& stream) const
{
    const auto description = [&] { return RDFieldDefinition::writeExportRecord(stream); };
    return stream.writeRecord(exportRecord, description, asByte(isUsed()));
}

Status RDSummaryFieldDefinition::store(CSArchive& archive) const
{
    RETURN_IF_ERROR(RDSummaryFieldDefinitionBase::store(archive));
    if (isPercentageFlagSet())
        RETURN_IF_ERROR(archive.write(getPercentageLevel()));
    const bool isOutsideGroups = getGroupLevel() <= 0;
    return archive.write(asWord(isOutsideGroups));
}

Status RDSummaryFieldDefinition::serialize(CSArchive& archive)
{
    RDAreaPair* areaPair = nullptr;
    RDReportObject* crossTab = nullptr;
    RDFieldDefinition* field = nullptr;
    SummaryOperation operation{};
    RETURN_IF_ERROR(RDFieldDefinition::serialize(archive));
    RETURN_IF_ERROR(archive.readLegacyVersion(fieldLegacyVersion));
    RETURN_IF_ERROR(archive.readObject(areaPair));
    RETURN_IF_ERROR(archive.readObject(crossTab));
    RETURN_IF_ERROR(archive.readObject(field));
    RETURN_IF_ERROR(archive.read(asShort(operation).within(SummaryOperation::sum, SummaryOperation::nthMostFrequent),
                                 unused<std::uint16_t>()));

    setPlace(areaPair, crossTab);
    setOperation(operation, false);
    return resolvePendingReferences(std::array<RDFieldDefinition*, storedFieldCount>{field});
}

Status RDSummaryFieldDefinition::storeGridSummary(CSArchive& archive) const
{
    if (!getSummarizedField())
        return reportError(Status::notSupported);

    RETURN_IF_ERROR(archive.write(asShort(getOperation()), asWord(isPercentageFlagSet())));
    RETURN_IF_ERROR(getSummarizedField()->store(archive));
    RETURN_IF_ERROR(writeOptionalField(archive, isPercentageFlagSet() ? nullptr : getSecondSummarizedField()));
    return archive.write(getOperationParameter(), getPercentageLevel());
}

Status RDSummaryFieldDefinition::loadGridSummary(CSArchive& archive, const GroupAxis& valueGrid,
                                                 RDFieldManager& manager,
                                                 std::unique_ptr<RDSummaryFieldDefinition>& summary)
{
    SummaryKey key;
    FieldRef<> secondField;
    RETURN_IF_ERROR(archive.read(asShort(key.operation), asWord(key.isPercentage)));
    RETURN_IF_ERROR(manager.readFieldDefinition(archive, key.field));
    const FieldHold field(key.field);
    RETURN_IF_ERROR(readOptionalField(archive, secondField, manager));
    RETURN_IF_ERROR(archive.read(key.parameter, key.percentageLevel));

    key.field = field.get();
    key.secondField = secondField.get();
    summary = std::make_unique<RDSummaryFieldDefinition>(&manager, valueGrid, key);
    return summary->refresh();
}

} // namespace zentyr
