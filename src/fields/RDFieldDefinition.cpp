/*
 * Keeps the state that the kinds of report field share: name, value type, length, heading, owner
 * and counts. Names change through assignName, which clears the cached name and tells the owner;
 * telling the dependents is a separate step, so loading a field sends them nothing from here. A
 * notice or a hint may destroy the field, so methods that go on afterwards hold a FieldWatch and
 * test it first. writeRecords and readRecords must keep the same order of values, and the older
 * archive form is only read here.
 */
#include "fields/RDFieldDefinition.h"

#include "fields/RDFieldManager.h"
#include "support/errors/ErrorChain.h"
#include "support/streams/CSArchive.h"
#include "support/streams/CSRecordStream.h"

#include <algorithm>

namespace zentyr {
namespace {

constexpr RecordType commonRecord{.tag = 113, .version = fieldRecordVersion, .width = LengthWidth::word};

/// Older readers know only the short length, in which a string counts its characters.
constexpr std::int32_t greatestShortLength = 255;

constexpr std::int32_t shortLengthUnit(ValueType type)
{
    // Lengths are held in bytes, so writing divides by this and reading multiplies by it.
    return type == ValueType::string ? sizeof(wchar_t) : 1;
}

} // namespace

RDFieldDefinition::RDFieldDefinition(FieldKind kind, RDFieldManager* owner, std::wstring name)
    : m_kind(kind), m_name(std::move(name))
{
    setOwner(owner);
}

RDFieldDefinition::~RDFieldDefinition()
{
    // Does nothing if the removal was announced earlier. Otherwise the dependents are told here,
    // when the subclass part is already gone and virtual calls reach only this class.
    announceRemoval();
    // Each reset must take its watch off the front of the list, or the loop would not end.
    while (m_firstWatch)
        m_firstWatch->reset();
}

void RDFieldDefinition::announceRemoval()
{
    // The flag is set before the notice goes out, so a dependent that calls this again, or
    // releases its counts, sets off nothing more.
    if (!std::exchange(m_isBeingRemoved, true))
        notifyDependents(Notice::senderDestroyed);
}

// The report

void RDFieldDefinition::setOwner(RDFieldManager* owner)
{
    // Giving the same owner again keeps the ordinal, and clearing the owner leaves the old number
    // in place.
    if (std::exchange(m_owner, owner) != owner && owner)
        m_ordinal = owner->takeOrdinal();
}

RDReportDefinition* RDFieldDefinition::getReportDefinition() const
{
    return m_owner ? m_owner->getReportDefinition() : nullptr;
}

ObjectDocument* RDFieldDefinition::getDocument() const
{
    // A manager can exist without a host, so both links are tested.
    return m_owner && m_owner->getHost() ? m_owner->getHost()->getDocument() : nullptr;
}

bool RDFieldDefinition::isInStructureChange() const
{
    return m_owner && m_owner->isInStructureChange();
}

StringComparison RDFieldDefinition::getStringComparison() const
{
    return m_owner && m_owner->getHost() ? m_owner->getHost()->getStringComparison() : StringComparison{};
}

// Value

void RDFieldDefinition::assignValueType(ValueType type, std::int32_t length)
{
    m_valueType = type;
    m_length = length;
}

void RDFieldDefinition::notifyOfTypeAndLength(ValueType oldType, std::int32_t oldLength)
{
    const FieldWatch self(this);
    // Decided before any notice, since a dependent may change the length again or destroy the
    // field.
    const bool isNewLength = m_length != oldLength;
    if (m_valueType != oldType) {
        notifyDependents(Notice::valueTypeChanged, static_cast<NoticeData>(oldType));
        if (self)
            notifyDependents(Notice::fieldNameChanged);
    }
    if (self && isNewLength)
        notifyDependents(FieldNotice::lengthChanged, oldLength);
}

// Names

void RDFieldDefinition::assignName(std::wstring name)
{
    m_name = std::move(name);
    // Cleared before the owner is told, so that an owner that asks for the name gets the new one.
    forgetCachedName();
    if (m_owner)
        m_owner->onNameChanged(*this);
}

void RDFieldDefinition::setName(std::wstring name)
{
    if (name == m_name)
        return;
    assignName(std::move(name));
    notifyDependents(Notice::fieldNameChanged);
}

std::wstring RDFieldDefinition::getName() const
{
    if (!m_owner || !m_owner->isNameCaching())
        return buildFullName();
    // Empty means not cached yet, so a field whose full name is empty builds it at each call.
    if (m_cachedName.empty())
        m_cachedName = buildFullName();
    return m_cachedName;
}

std::wstring RDFieldDefinition::buildFullName() const
{
    // The qualified call is not virtual: a kind that overrides only getFullName does not change
    // what getName gives.
    return RDFieldDefinition::getFullName();
}

std::wstring RDFieldDefinition::getFullName() const
{
    return std::wstring(namePrefix(m_kind)) + m_name;
}

std::wstring RDFieldDefinition::getFormulaForm() const
{
    const std::wstring name = getName();
    return name.empty() ? name : L'{' + name + L'}';
}

std::wstring RDFieldDefinition::getDisplayName(bool /*forceBoth*/) const
{
    return getName();
}

void RDFieldDefinition::getNameAndValueType(std::wstring& name, ValueType& type) const
{
    name = getDisplayName(true);
    type = m_valueType;
}

std::wstring RDFieldDefinition::getHeading() const
{
    if (!m_heading.empty())
        return m_heading;
    return namePrefix(m_kind).empty() ? getFullName() : m_name;
}

void RDFieldDefinition::setHeading(std::wstring heading)
{
    const std::wstring describedName = getDescribedName(false, false);
    // A heading equal to the default is stored as empty, so it follows later renames: "Total" on
    // formula Total is not kept, and after a rename to Sum the heading is "Sum".
    const bool isDefault = heading == (describedName.empty() ? m_name : describedName);
    m_heading = isDefault ? std::wstring() : std::move(heading);
}

void RDFieldDefinition::assignStoredHeading(std::wstring heading)
{
    // Compares with the stored name, so assignName must come first when loading.
    m_heading = heading == m_name ? std::wstring() : std::move(heading);
}

// Counts

void RDFieldDefinition::incrementUseCount()
{
    if (++m_useCount > 1 || m_isBeingRemoved)
        return;

    const FieldWatch self(this);
    if (m_owner && notifiesOwnerOfUse())
        m_owner->sendHint(FieldHint::fieldFirstUsed, this);
    if (self)
        onFirstUse();
}

void RDFieldDefinition::decrementUseCount()
{
    // A count of zero stays zero instead of wrapping round.
    if (m_useCount == 0 || --m_useCount > 0 || m_isBeingRemoved)
        return;

    const FieldWatch self(this);
    if (m_owner && notifiesOwnerOfUse())
        m_owner->sendHint(FieldHint::fieldLastUsed, this);
    // The hint may have led to a new use. Testing the count again keeps a kind that removes itself
    // on last use from destroying a field that is in use.
    if (self && m_useCount == 0)
        onLastUse();
}

void RDFieldDefinition::incrementHoldCount()
{
    if (++m_holdCount == 1 && !m_isBeingRemoved)
        onFirstHold();
}

void RDFieldDefinition::decrementHoldCount()
{
    // No watch is needed, since nothing touches the field after the hook.
    if (m_holdCount > 0 && --m_holdCount == 0 && !m_isBeingRemoved)
        onLastHold();
}

bool RDFieldDefinition::dependsOnAny(std::span<RDFieldDefinition* const> fields) const
{
    return std::ranges::find(fields, this) != fields.end();
}

// Stored forms

Status RDFieldDefinition::writeRecords(CSRecordStream& stream) const
{
    // With a two-byte wchar_t, a string of 600 bytes has 300 characters and is written as 255; the
    // full 600 follows at the end of the record. A negative length becomes 0.
    const std::int32_t shortLength = std::clamp(m_length / shortLengthUnit(m_valueType), 0, greatestShortLength);
    return stream.writeRecord(commonRecord, m_name, asCompact(m_valueType), asWord(shortLength), m_heading, m_length);
}

Status RDFieldDefinition::readRecords(CSRecordStream& stream, PendingFieldRefs& /*pending*/)
{
    std::wstring name;
    std::wstring heading;
    std::uint16_t shortLength = 0;
    RETURN_IF_ERROR(stream.openRecord(commonRecord));
    RETURN_IF_ERROR(stream.read(name, asCompact(m_valueType), shortLength, heading));
    // From here on a failure leaves the field partly read, with its new name already known to the
    // owner.
    assignName(std::move(name));
    assignStoredHeading(std::move(heading));

    // Stands when the record ends without the full length. It needs the value type, which was read
    // just before: 20 characters of two bytes give 40.
    m_length = static_cast<std::uint16_t>(shortLength * shortLengthUnit(m_valueType));
    RETURN_IF_ERROR(stream.read(ifMore(m_length)));
    if (m_valueType == ValueType::string && m_length < 0)
        return reportError(StreamError::invalidData);
    return stream.closeRecord();
}

Status RDFieldDefinition::writeExportRecord(CSRecordStream& stream) const
{
    return stream.write(getName(), getFullName(), asCompact(m_valueType), asCompact(m_length), getHeading());
}

Status RDFieldDefinition::store(CSArchive& archive) const
{
    return archive.write(asShort(m_kind));
}

Status RDFieldDefinition::serialize(CSArchive& archive)
{
    std::wstring name;
    std::uint16_t shortLength = 0;
    RETURN_IF_ERROR(archive.readLegacyVersion(fieldLegacyVersion));
    RETURN_IF_ERROR(archive.read(name, asShort(m_valueType), shortLength));
    assignName(std::move(name));
    // This form has no full length after the short one, so the product is final.
    m_length = shortLength * shortLengthUnit(m_valueType);

    RDFieldManager* owner = nullptr;
    RETURN_IF_ERROR(archive.readObject(owner));
    // Replaces whatever owner the field had, and takes a new ordinal if the owner differs.
    setOwner(owner);

    std::wstring heading;
    RETURN_IF_ERROR(archive.read(heading));
    assignStoredHeading(std::move(heading));
    return Status::ok;
}

Status RDFieldDefinition::writeOptionalField(CSArchive& archive, const RDFieldDefinition* field)
{
    RETURN_IF_ERROR(archive.write(asWord(field != nullptr)));
    return field ? field->store(archive) : Status::ok;
}

Status RDFieldDefinition::readOptionalField(CSArchive& archive, FieldRef<>& slot, RDFieldManager& manager)
{
    bool isPresent = false;
    RETURN_IF_ERROR(archive.read(asWord(isPresent)));
    if (!isPresent)
        return Status::ok;

    RDFieldDefinition* field = nullptr;
    RETURN_IF_ERROR(manager.readFieldDefinition(archive, field));
    // Reached only after a successful read, so a failure leaves the slot as it was too.
    slot.set(field);
    return Status::ok;
}

FormatFormulaValueKind RDFieldDefinition::getFormatFormulaValueKind(FormatPropertyId property)
{
    // Any option set other than that of sections counts as an object's.
    return getFormatPropertyOptionSet(property) == FormatOptionSet::section ? FormatFormulaValueKind::sectionOptions
                                                                            : FormatFormulaValueKind::objectOptions;
}

} // namespace zentyr
