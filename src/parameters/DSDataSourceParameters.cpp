#include "parameters/DSDataSourceParameters.h"

#include "fields/RDFieldManager.h"
#include "formula/variables/FLFormulaVariableValues.h"
#include "model/RDReportDefinition.h"
#include "model/RDReportFormulaInterface.h"
#include "model/alerts/RDReportAlert.h"
#include "parameters/ParameterMessages.h"
#include "parameters/StoredParameterValues.h"
#include "database/DBDatabaseDefinition.h"
#include "document/RDReportDocument.h"
#include "support/errors/ErrorChain.h"
#include "support/strings/Strings.h"

#include <algorithm>
#include <ranges>

namespace zentyr {
namespace {

constexpr std::uint16_t setVersion = 0x0701;
constexpr RecordType headerRecord{.tag = 48, .version = setVersion, .stopTag = parameterStopTag};
constexpr RecordType endRecord{
    .tag = 51, .version = setVersion, .width = LengthWidth::none, .stopTag = parameterStopTag};
constexpr RecordType alertsRecord{.tag = 119, .version = setVersion, .stopTag = endRecord.tag};

auto passing(ValueFilter filter)
{
    return [filter](const std::unique_ptr<DSPromptingVarValue>& values) {
        const RDPromptingVarFieldDefinition* parameter = values->getPromptingVarField();
        return filter == ValueFilter::all || !parameter || parameter->isUsed() ||
               (filter == ValueFilter::usedOrOfDatabase && parameter->isDatabaseParameter());
    };
}

bool hasParameter(const std::unique_ptr<DSPromptingVarValue>& values)
{
    return values->getPromptingVarField() != nullptr;
}

} // namespace

DSDataSourceParameters::DSDataSourceParameters(RDReportDocument* document,
                                               std::unique_ptr<DSDrillDownParameters> drillDown)
    : m_document(document)
{
    setDrillDown(std::move(drillDown));
}

DSDataSourceParameters::DSDataSourceParameters(const DSDataSourceParameters& other)
    : CSObjectWithDependencies(other), m_document(nullptr)
{
    copyFrom(other);
}

DSDataSourceParameters::~DSDataSourceParameters() = default;

void DSDataSourceParameters::copyFrom(const DSDataSourceParameters& other)
{
    ValueSets valueSets;
    for (const auto& values : other.m_valueSets)
        valueSets.push_back(std::make_unique<DSPromptingVarValue>(*values));

    m_document = other.m_document;
    m_valueSets = std::move(valueSets);
    m_drillDown = other.m_drillDown ? std::make_unique<DSDrillDownParameters>(*other.m_drillDown) : nullptr;
    m_groupPath = other.m_groupPath;
    setFormulaVariables(other.m_variables.get());
    m_isIndependentOfVariables = other.m_isIndependentOfVariables;
    m_alerts = other.m_alerts;
    m_isForAlerts = other.m_isForAlerts;
}

// Comparing

bool DSDataSourceParameters::isEqual(const CSObject& other) const
{
    const auto* parameters = objectCast<DSDataSourceParameters>(&other);
    return parameters && isEqual(*parameters, {});
}

bool DSDataSourceParameters::isEqual(const DSDataSourceParameters& other, IgnoredParameters ignored) const
{
    if (this == &other)
        return true;
    return m_document == other.m_document && (ignored.drillDown ? !other.m_drillDown : hasSameDrillDown(other)) &&
           hasSameValues(other) && hasSameVariables(other) &&
           (ignored.alerts ? other.m_alerts.empty() : hasSameAlerts(other));
}

bool DSDataSourceParameters::hasSameDrillDown(const DSDataSourceParameters& other) const
{
    if (!m_drillDown || !other.m_drillDown)
        return !m_drillDown && !other.m_drillDown;
    return m_groupPath.empty() ? m_drillDown->isSame(*other.m_drillDown) : m_drillDown->isEqual(*other.m_drillDown);
}

bool DSDataSourceParameters::hasSameValues(const DSDataSourceParameters& other) const
{
    const auto hasEqualInOther = [&](const auto& values) {
        const RDPromptingVarFieldDefinition* parameter = values->getPromptingVarField();
        const DSPromptingVarValue* theirs = parameter ? other.findPromptingVarValue(parameter->getNumber()) : nullptr;
        return theirs && values->isEqualTo(*theirs);
    };
    return countValues(ValueFilter::used) == other.countValues(ValueFilter::used) &&
           std::ranges::all_of(std::views::filter(m_valueSets, passing(ValueFilter::used)), hasEqualInOther);
}

bool DSDataSourceParameters::hasSameVariables(const DSDataSourceParameters& other) const
{
    return m_isIndependentOfVariables || other.m_isIndependentOfVariables || m_variables == other.m_variables ||
           (m_variables && other.m_variables && m_variables->isEqual(*other.m_variables));
}

bool DSDataSourceParameters::hasSameAlerts(const DSDataSourceParameters& other) const
{
    return m_isForAlerts == other.m_isForAlerts && m_alerts.size() == other.m_alerts.size() &&
           std::ranges::all_of(other.m_alerts, [this](const auto& alert) { return findAlert(alert->getName()); });
}

// The values

DSPromptingVarValue* DSDataSourceParameters::findPromptingVarValue(std::uint16_t parameterNumber) const
{
    const auto found = std::ranges::find_if(m_valueSets, [=](const auto& values) {
        return hasParameter(values) && values->getPromptingVarField()->getNumber() == parameterNumber;
    });
    return found == m_valueSets.end() ? nullptr : found->get();
}

DSPromptingVarValue& DSDataSourceParameters::valuesOf(RDPromptingVarFieldDefinition& parameter)
{
    if (DSPromptingVarValue* values = findPromptingVarValue(parameter.getNumber()))
        return *values;
    return *m_valueSets.emplace_back(std::make_unique<DSPromptingVarValue>(&parameter));
}

std::size_t DSDataSourceParameters::countValues(ValueFilter filter) const
{
    return std::ranges::count_if(m_valueSets, passing(filter));
}

DSPromptingVarValue* DSDataSourceParameters::nthValue(std::size_t position, ValueFilter filter) const
{
    for (const auto& values : std::views::filter(m_valueSets, passing(filter))) {
        if (position-- == 0)
            return values.get();
    }
    return nullptr;
}

DSCachedDataValue* DSDataSourceParameters::firstDiscreteValue(std::uint16_t parameterNumber) const
{
    const DSPromptingVarValue* values = findPromptingVarValue(parameterNumber);
    return values ? values->getDiscreteValueObject(0) : nullptr;
}

void DSDataSourceParameters::setFromDefaults()
{
    for (const auto& values : std::views::filter(m_valueSets, hasParameter))
        values->setDiscreteValue(values->getPromptingVarField()->getNthDefaultValue(0));
}

void DSDataSourceParameters::setDrillDown(std::unique_ptr<DSDrillDownParameters> drillDown)
{
    m_drillDown = std::move(drillDown);
    m_groupPath = m_drillDown ? m_drillDown->getGroupPath() : GroupPath();
}

void DSDataSourceParameters::setFormulaVariables(const FLFormulaVariableValues* variables)
{
    m_variables = variables ? FLFormulaVariableValues::create(*variables, VariableValuesKind::sharedOnly) : nullptr;
}

// Alerts

RDReportAlert* DSDataSourceParameters::nthAlert(std::size_t position) const
{
    return position < m_alerts.size() ? m_alerts[position].get() : nullptr;
}

RDReportAlert* DSDataSourceParameters::findAlert(std::wstring_view name) const
{
    const auto found =
        std::ranges::find_if(m_alerts, [name](const auto& alert) { return equalsNoCase(alert->getName(), name); });
    return found == m_alerts.end() ? nullptr : found->get();
}

void DSDataSourceParameters::addAlert(RDReportAlert& alert)
{
    if (findAlert(alert.getName()))
        return;
    m_alerts.emplace_back(&alert);
    m_isForAlerts = true;
}

void DSDataSourceParameters::clearAlerts()
{
    m_alerts.clear();
    m_isForAlerts = false;
}

// Stored forms

Status DSDataSourceParameters::writeRecords(CSRecordStream& stream) const
{
    RETURN_IF_ERROR(stream.beginRecord(headerRecord));
    RETURN_IF_ERROR(writeDocumentReference(stream, m_document));
    RETURN_IF_ERROR(stream.writeCount<std::uint16_t>(std::ranges::count_if(m_valueSets, hasParameter)));
    RETURN_IF_ERROR(stream.write(asWord(m_drillDown != nullptr)));
    RETURN_IF_ERROR(m_groupPath.write(stream));
    RETURN_IF_ERROR(stream.write(asWord(m_variables != nullptr), asWord(m_isIndependentOfVariables)));
    RETURN_IF_ERROR(stream.endRecord());

    const CurrentDocumentScope scope(stream, m_document);
    for (const auto& values : std::views::filter(m_valueSets, hasParameter))
        RETURN_IF_ERROR(values->writeRecords(stream));
    if (m_drillDown)
        RETURN_IF_ERROR(m_drillDown->writeRecords(stream));
    if (m_variables)
        RETURN_IF_ERROR(m_variables->writeRecords(stream));

    const auto name = [&](const RefPtr<RDReportAlert>& alert) { return stream.write(alert->getName()); };
    RETURN_IF_ERROR(stream.writeRecord(alertsRecord, listOf<std::uint16_t>(m_alerts, name), asWord(m_isForAlerts)));
    return stream.writeRecord(endRecord);
}

Status DSDataSourceParameters::readRecords(CSRecordStream& stream)
{
    std::uint16_t valueSetCount = 0;
    bool hasDrillDown = false;
    bool hasVariables = false;
    RETURN_IF_ERROR(stream.openRecord(headerRecord));
    RETURN_IF_ERROR(readDocumentReference(stream, m_document));
    RETURN_IF_ERROR(stream.read(valueSetCount, asWord(hasDrillDown)));
    RETURN_IF_ERROR(m_groupPath.read(stream));
    // The versions that did not store variables did not tell data sources apart by them.
    m_isIndependentOfVariables = !stream.moreInRecord();
    RETURN_IF_ERROR(stream.read(ifMore(asWord(hasVariables), asWord(m_isIndependentOfVariables))));
    RETURN_IF_ERROR(stream.closeRecord());

    const CurrentDocumentScope scope(stream, m_document);
    for (std::size_t i = 0; i < valueSetCount; ++i)
        RETURN_IF_ERROR(m_valueSets.emplace_back(std::make_unique<DSPromptingVarValue>())->readRecords(stream));
    if (hasDrillDown) {
        m_drillDown = std::make_unique<DSDrillDownParameters>();
        RETURN_IF_ERROR(m_drillDown->readRecords(stream));
    }
    // Without a document, the search for the next record passes over those of the variables.
    if (hasVariables && m_document)
        RETURN_IF_ERROR(readVariables(stream));
    if (const Status status = readAlerts(stream); status != StreamError::recordNotFound)
        RETURN_IF_ERROR(status);
    return stream.readRecord(endRecord);
}

Status DSDataSourceParameters::readVariables(CSRecordStream& stream)
{
    // They are what the enclosing report hands to a subreport.
    RDReportDocument* owner = m_document->isSubdocument() ? m_document->getParentDocument() : m_document;
    if (!owner->getFormulaInterface())
        return StreamError::badVersion;

    // A table that no longer fits the report only fails to equal any other.
    bool isOutdated = false;
    const CurrentDocumentScope scope(stream, owner);
    m_variables = makeRef<FLFormulaVariableValues>();
    return m_variables->readRecords(stream, owner->getFormulaInterface()->variables(), isOutdated);
}

Status DSDataSourceParameters::readAlerts(CSRecordStream& stream)
{
    std::vector<std::wstring> names;
    RETURN_IF_ERROR(stream.openRecord(alertsRecord));
    RETURN_IF_ERROR(stream.read(listOf<std::uint16_t>(names)));

    const RDReportDefinition* report = m_document ? m_document->getReportDefinition() : nullptr;
    for (const std::wstring& name : names) {
        if (RDReportAlert* alert = report ? report->findAlert(name) : nullptr)
            addAlert(*alert);
    }
    RETURN_IF_ERROR(stream.read(ifMore(asWord(m_isForAlerts))));
    return stream.closeRecord();
}

Status DSDataSourceParameters::serialize(CSArchive& archive)
{
    std::uint16_t version = 0;
    RETURN_IF_ERROR(readLegacyVersionUpTo(archive, legacyVersionWithGroupPath, version));
    const Status status = loadLegacy(archive, version);
    return failed(status) ? reportError(ParameterError::storedSets, status) : status;
}

Status DSDataSourceParameters::loadLegacy(CSArchive& archive, std::uint16_t version)
{
    RETURN_IF_ERROR(readDocumentReference(archive, m_document));
    const CurrentDocumentScope scope(archive, m_document);
    RETURN_IF_ERROR(loadLegacySlot(archive, m_drillDown));
    RETURN_IF_ERROR(loadLegacySlots(archive, m_valueSets));
    if (version >= legacyVersionWithGroupPath)
        RETURN_IF_ERROR(m_groupPath.read(archive));

    // Those files keep the values of a stored procedure's parameters with the database, under their creation names.
    const RDFieldManager* fields = fieldManagerOf(archive);
    const RDReportDefinition* report = m_document ? m_document->getReportDefinition() : nullptr;
    const DBDatabaseDefinition* database = report ? report->getDatabaseDefinition() : nullptr;
    if (!fields || !database)
        return Status::ok;
    for (RDPromptingVarFieldDefinition* parameter : fields->fields<RDPromptingVarFieldDefinition>()) {
        ValueBytes value;
        if (parameter->isDatabaseParameter() && database->lookupSavedLegacyValue(parameter->getCreationName(), value))
            valuesOf(*parameter).setDiscreteValue(value.get());
    }
    return Status::ok;
}

} // namespace zentyr
