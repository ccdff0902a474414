/*
 * Keeps one slice condition of an OLAP grid in one of two states, a single member or a list of
 * level fields with an optional selection, and moves it to and from its stored forms. The setters
 * switch between the states, and the storage methods take their branch from whether the level list
 * is empty rather than from m_usesLevels. Three forms exist: records, an archive snapshot, and an
 * older archive form that is loaded only. Writer and reader of a form must agree field by field,
 * so a change to one needs the same change in the other.
 */
#include "model/olap/RDOlapGridQualifyDimCondition.h"

#include "fields/RDFieldManager.h"
#include "fields/kinds/RDPromptingVarFieldDefinition.h"
#include "framework/Bstr.h"
#include "model/olap/OlapRecords.h"
#include "olap/OlapMessages.h"
#include "support/collections/ArchivedLists.h"
#include "support/errors/ErrorChain.h"
#include "support/strings/Strings.h"
#include "support/streams/CSArchive.h"
#include "support/streams/CSRecordStream.h"

#include <algorithm>

namespace zentyr {
namespace {

using Condition = RDOlapGridQualifyDimCondition;

/// A field reference of a record takes at least its name's end, its kind and its index.
constexpr std::size_t leastFieldRefBytes = 4;

// A null field, or one that no manager owns, is written as "no field", so the reference still
// takes its place in the record and a count written before it stays right.
Status writeFieldRef(CSRecordStream& stream, const RDFieldDefinition* field)
{
    RDFieldManager* owner = field ? field->getOwner() : nullptr;
    return owner ? owner->writeFieldDefinition(field, stream) : RDFieldManager::writeNoField(stream);
}

/// A snapshot names a field by the field's own reference, which has no form for a missing field.
Status storeFieldRef(CSArchive& archive, const RDFieldDefinition* field)
{
    return field ? field->store(archive) : Status::notSupported;
}

Status loadFieldRef(CSArchive& archive, RDFieldManager& fields, RDFieldDefinition*& field)
{
    return fields.readFieldDefinition(archive, field);
}

} // namespace

// The level slots were built with a pointer to this condition. Clearing them here lets them go
// before the other members, which the language destroys after this body has run.
Condition::~RDOlapGridQualifyDimCondition()
{
    clearLevelFields();
}

// The dimension is asked for its current member, and having none counts as a failure like any
// failed call. The caller's pointer is emptied first and filled last, so after an error it is
// null, never a half-built condition.
Status Condition::createForEngineDimension(IOlapDimension& dimension, RDFieldManager& fields, RDOlapCubeInfo* cube,
                                           std::unique_ptr<Condition>& condition)
{
    condition.reset();
    ComPtr<IOlapDescriptor> descriptor;
    Bstr name;
    Bstr uniqueName;
    ComPtr<IOlapMember> current;
    Bstr member;
    if (FAILED(dimension.descriptor(descriptor.put())) || FAILED(descriptor->name(name.put())) ||
        FAILED(descriptor->uniqueName(uniqueName.put())) || FAILED(dimension.getCurrentMember(current.put())) ||
        !current || FAILED(current->uniqueName(member.put())))
        return reportError(OlapError::readingMetaDataFailed);
    auto made = std::make_unique<Condition>();
    made->setDimensionField(&fields.getOlapDimensionField(cube, name.view(), uniqueName.str()));
    made->setEngineDimension(&dimension);
    made->setMember(member.str());
    condition = std::move(made);
    return Status::ok;
}

// The copy is bound to the same engine dimension and refers to the same report fields, but with
// levels it gets a selection object of its own, so a later change to one condition's selection
// does not reach the other.
Status Condition::clone(std::unique_ptr<Condition>& copy) const
{
    auto made = std::make_unique<Condition>();
    made->m_engineDimension = m_engineDimension;
    made->m_parameterName = m_parameterName;
    made->m_parameterValue = m_parameterValue;
    made->setParameterField(getParameterField());
    made->setDimensionField(getDimensionField());
    if (!m_levelFields.empty()) {
        made->m_usesLevels = 1;
        for (const auto& level : m_levelFields)
            made->addLevelField(level->get());
        if (m_selection) {
            RDOlapDimensionSelection* selection =
                RDOlapDimensionSelection::createForDimension(m_selection->dimensionName());
            selection->copyFrom(*m_selection);
            made->setSelection(selection);
            selection->release();
        }
    } else {
        made->setMember(m_memberName, m_memberValue);
        made->m_usesLevels = 0;
    }
    copy = std::move(made);
    return Status::ok;
}

std::wstring Condition::getDimensionName() const
{
    return getDimensionField() ? getDimensionField()->getStoredName() : std::wstring();
}

std::wstring Condition::getDimensionKey() const
{
    return getDimensionField() ? getDimensionField()->getDimensionKey() : std::wstring();
}

void Condition::setMemberName(std::wstring name, std::uint32_t value)
{
    clearLevelFields();
    m_memberValue = value;
    m_selection.reset();
    m_memberName = std::move(name);
}

void Condition::setMember(OptionalText name, std::uint32_t value)
{
    clearLevelFields();
    m_memberValue = value;
    m_memberName = std::move(name);
}

// The fields come in list order, and an entry can be null, because a slot is added for a null
// field too.
std::vector<RDFieldDefinition*> Condition::getLevelFields() const
{
    std::vector<RDFieldDefinition*> fields;
    for (const auto& level : m_levelFields)
        fields.push_back(level->get());
    return fields;
}

// The new fields are plain pointers, not slots, so a list obtained from getLevelFields can be
// passed back although the slots are cleared first. An empty span still sets m_usesLevels and
// drops the member name, but leaves the parameter field alone.
void Condition::setLevelFields(std::span<RDFieldDefinition* const> fields)
{
    m_usesLevels = 1;
    m_memberName.reset();
    clearLevelFields();
    for (RDFieldDefinition* field : fields)
        addLevelField(field);
    // Just the field reference goes. The parameter's name and value stay and are still stored,
    // while its field is stored only for a condition without levels.
    if (!m_levelFields.empty())
        setParameterField(nullptr);
}

// The comparison is exact: setting "Region" over "Region" keeps the value, but "region" over
// "Region" counts as a new name and empties it.
void Condition::setParameterName(std::wstring name)
{
    if (name == m_parameterName)
        return;
    m_parameterName = std::move(name);
    m_parameterValue.clear();
}

void Condition::renameParameter(std::wstring_view oldName, std::wstring_view newName)
{
    // Parameters are found by their names without regard to case.
    if (!m_parameterName.empty() && equalsNoCase(m_parameterName, oldName))
        m_parameterName = newName;
}

void Condition::getEngineDimension(ComPtr<IOlapDimension>& dimension) const
{
    if (m_engineDimension)
        dimension = m_engineDimension;
}

void Condition::clearLevelFields()
{
    m_levelFields.clear();
}

// Each slot is allocated on its own, so its address holds while the vector grows or loses an
// entry. It is given this condition so that the field's deletion is reported to
// onDependencyChanged.
void Condition::addLevelField(RDFieldDefinition* field)
{
    auto slot = std::make_unique<FieldRef<>>(this);
    slot->set(field);
    m_levelFields.push_back(std::move(slot));
}

RDFieldManager* Condition::fieldManager() const
{
    return getDimensionField() ? getDimensionField()->getOwner() : nullptr;
}

// Only the deletion of a level field concerns the condition: it drops the field's first place in the list.
void Condition::onDependencyChanged(CSObject& sender, Notice notice, NoticeData /*data*/)
{
    if (notice != Notice::senderDestroyed)
        return;
    // The sender arrives as a plain CSObject, so the fields are compared by that base address.
    // Erasing keeps the order of the rest: with levels A, B, C, the loss of B leaves A, C.
    const auto place = std::ranges::find_if(
        m_levelFields, [&](const auto& level) { return static_cast<CSObject*>(level->get()) == &sender; });
    if (place != m_levelFields.end())
        m_levelFields.erase(place);
}

// Stored forms

Status Condition::writeRecords(CSRecordStream& stream) const
{
    RETURN_IF_ERROR(stream.beginRecord(OlapRecord::sliceCondition));
    RETURN_IF_ERROR(writeFieldRef(stream, getDimensionField()));
    RETURN_IF_ERROR(stream.writeCount<std::uint16_t>(m_levelFields.size()));
    for (const auto& level : m_levelFields)
        RETURN_IF_ERROR(writeFieldRef(stream, level->get()));
    // The member's name and value take the place of the level references, so the count just
    // written tells the reader which of the two follows.
    if (m_levelFields.empty())
        RETURN_IF_ERROR(stream.write(m_memberName, asCompact(m_memberValue)));
    RETURN_IF_ERROR(
        stream.write(asWord(m_selection.get() != nullptr), asCompact(m_usesLevels), m_parameterName, m_parameterValue));
    if (m_levelFields.empty() && !m_parameterName.empty())
        RETURN_IF_ERROR(writeFieldRef(stream, getParameterField()));
    RETURN_IF_ERROR(stream.endRecord());
    // The selection has records of its own and must come after this one is ended. The flag written
    // above tells the reader to expect them.
    return m_selection ? m_selection->writeRecords(stream) : Status::ok;
}

Status Condition::readRecords(CSRecordStream& stream, RDFieldManager& fields)
{
    RDFieldDefinition* dimension = nullptr;
    std::size_t levelCount = 0;
    bool hasSelection = false;
    std::uint32_t unusedLevelsFlag = 0;
    RETURN_IF_ERROR(stream.openRecord(OlapRecord::sliceCondition));
    RETURN_IF_ERROR(fields.readFieldRefEx(dimension, stream));
    // A missing dimension is accepted and leaves the condition without one, but a field of another
    // kind is refused before anything in the condition changes.
    auto* dimensionField = objectCast<RDOlapDimensionFieldDefinition>(dimension);
    if (dimension && !dimensionField)
        return reportError(StreamError::invalidData);
    setDimensionField(dimensionField);
    RETURN_IF_ERROR(stream.readCount<std::uint16_t>(levelCount, leastFieldRefBytes));
    clearLevelFields();
    for (std::size_t i = 0; i < levelCount; ++i) {
        RDFieldDefinition* level = nullptr;
        RETURN_IF_ERROR(fields.readFieldRefEx(level, stream));
        addLevelField(level);
    }
    if (levelCount == 0)
        RETURN_IF_ERROR(stream.read(m_memberName, asCompact(m_memberValue)));
    // The tail from the selection flag on may be absent from a record. Clearing both texts first
    // keeps old ones from surviving when it is.
    m_parameterName.clear();
    m_parameterValue.clear();
    RETURN_IF_ERROR(
        stream.read(ifMore(asWord(hasSelection), asCompact(unusedLevelsFlag), m_parameterName, m_parameterValue)));
    // The stored flag is read just to step over it. The count decides: a stored 1 with no levels
    // gives 0.
    m_usesLevels = levelCount != 0 ? 1 : 0;
    if (levelCount == 0 && !m_parameterName.empty()) {
        RDFieldDefinition* parameter = nullptr;
        // A record may end before the parameter's field reference. The prompting field is then
        // looked up by the parameter's name.
        if (stream.moreInRecord() > 0)
            RETURN_IF_ERROR(fields.readFieldRefEx(parameter, stream));
        else
            parameter = fields.findPromptingVarField(m_parameterName);
        setParameterField(parameter);
    }
    // The record must be closed before the selection's records can be read, as they follow it in
    // the stream.
    RETURN_IF_ERROR(stream.closeRecord());
    if (!hasSelection)
        return Status::ok;
    RDOlapDimensionSelection* selection = nullptr;
    RETURN_IF_ERROR(RDOlapDimensionSelection::createFromRecords(stream, selection));
    setSelection(selection);
    return Status::ok;
}

// The condition is handed over only once it has been read whole. On failure the caller's pointer
// is null.
Status Condition::createFromRecords(CSRecordStream& stream, RDFieldManager& fields,
                                    std::unique_ptr<Condition>& condition)
{
    condition.reset();
    auto read = std::make_unique<Condition>();
    RETURN_IF_ERROR(read->readRecords(stream, fields));
    condition = std::move(read);
    return Status::ok;
}

// Unlike the records, a snapshot holds the selection inside the levels branch and carries no
// member value. A missing dimension, level or needed parameter field makes it fail with
// notSupported.
Status Condition::storeToArchive(CSArchive& archive) const
{
    RETURN_IF_ERROR(storeFieldRef(archive, getDimensionField()));
    RETURN_IF_ERROR(archive.writeCount<std::uint16_t>(m_levelFields.size()));
    if (!m_levelFields.empty()) {
        for (const auto& level : m_levelFields)
            RETURN_IF_ERROR(storeFieldRef(archive, level->get()));
        RETURN_IF_ERROR(archive.write(asShort(m_selection.get() != nullptr)));
        if (m_selection)
            RETURN_IF_ERROR(m_selection->storeToArchive(archive));
    } else {
        RETURN_IF_ERROR(storeOptionalText(archive, m_memberName));
    }
    RETURN_IF_ERROR(archive.write(asShort(m_usesLevels), m_parameterName, m_parameterValue));
    if (m_levelFields.empty() && !m_parameterName.empty())
        RETURN_IF_ERROR(storeFieldRef(archive, getParameterField()));
    return Status::ok;
}

Status Condition::loadFromArchive(CSArchive& archive, RDFieldManager& fields)
{
    RDFieldDefinition* dimension = nullptr;
    std::size_t levelCount = 0;
    RETURN_IF_ERROR(loadFieldRef(archive, fields, dimension));
    auto* dimensionField = objectCast<RDOlapDimensionFieldDefinition>(dimension);
    if (dimension && !dimensionField)
        return reportError(StreamError::invalidData);
    setDimensionField(dimensionField);
    RETURN_IF_ERROR(archive.readCount<std::uint16_t>(levelCount, sizeof(std::uint16_t)));
    clearLevelFields();
    if (levelCount != 0) {
        for (std::size_t i = 0; i < levelCount; ++i) {
            RDFieldDefinition* level = nullptr;
            RETURN_IF_ERROR(loadFieldRef(archive, fields, level));
            addLevelField(level);
        }
        bool hasSelection = false;
        RETURN_IF_ERROR(archive.read(asShort(hasSelection)));
        if (hasSelection) {
            RDOlapDimensionSelection* selection = nullptr;
            RETURN_IF_ERROR(RDOlapDimensionSelection::createFromArchive(archive, selection));
            setSelection(selection);
            selection->release();
        }
    } else {
        RETURN_IF_ERROR(loadOptionalText(archive, m_memberName));
    }
    // Here the flag is taken as stored, whereas readRecords derives it from the level count.
    RETURN_IF_ERROR(archive.read(asShort(m_usesLevels), m_parameterName, m_parameterValue));
    // The condition must mirror the one in storeToArchive. The reference is always present in this
    // case, so no lookup by name is needed.
    if (levelCount == 0 && !m_parameterName.empty()) {
        RDFieldDefinition* parameter = nullptr;
        RETURN_IF_ERROR(loadFieldRef(archive, fields, parameter));
        setParameterField(parameter);
    }
    return Status::ok;
}

Status Condition::serialize(CSArchive& archive)
{
    std::uint16_t version = 0;
    RETURN_IF_ERROR(readOlapLegacyVersion(archive, version));
    RDOlapDimensionFieldDefinition* dimension = nullptr;
    RETURN_IF_ERROR(archive.readObject(dimension));
    setDimensionField(dimension);
    bool usesLevels = false;
    RETURN_IF_ERROR(archive.read(asShort(usesLevels)));
    if (!usesLevels) {
        OptionalText name;
        std::int16_t value = 0;
        RETURN_IF_ERROR(loadOptionalText(archive, name));
        // Only this version stores a value after the name. For the others it stays 0.
        if (version == OlapRecord::legacyVersionWithList)
            RETURN_IF_ERROR(archive.read(value));
        m_memberName = std::move(name);
        // The signed 16-bit value is widened with its sign before it becomes unsigned: -1 turns
        // into 0xFFFFFFFF, not 0x0000FFFF.
        m_memberValue = static_cast<std::uint32_t>(static_cast<std::int32_t>(value));
        return Status::ok;
    }
    // The levels are read into a local list first, so a failed read leaves the condition's own
    // list as it was.
    std::vector<RDFieldDefinition*> levels;
    RETURN_IF_ERROR(serializeObjects(archive, levels));
    clearLevelFields();
    for (RDFieldDefinition* level : levels)
        addLevelField(level);
    m_usesLevels = 1;
    return Status::ok;
}

} // namespace zentyr
