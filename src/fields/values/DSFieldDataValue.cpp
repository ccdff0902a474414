/*
 * Compares two values by content, orders value objects by field, and archives the field reference.
 * Contents are reached through `getValue`, so a comparison may first load bytes.
 */
#include "fields/values/DSFieldDataValue.h"

#include "fields/FieldDocument.h"
#include "fields/RDFieldManager.h"
#include "support/errors/ErrorChain.h"
#include "support/streams/CSArchive.h"
#include "support/streams/StreamDocument.h"

#include <functional>

namespace zentyr {

ValueType DSFieldDataValue::getValueType() const
{
    return m_field ? m_field->getDataValueType() : ValueType::unknown;
}

int DSFieldDataValue::compareValue(const DSFieldDataValue& other) const
{
    const void* mine = nullptr;
    const void* theirs = nullptr;
    Status status = getValue(mine);
    if (succeeded(status))
        status = other.getValue(theirs);
    if (failed(status)) {
        ignoreStatus(showError(status));
        return 0;
    }
    // Type, text setting and text order all come from this value and none from `other`, so both
    // should be of the same type.
    const ValueType type = m_compareAsString ? ValueType::string : getValueType();
    ValueOrder order{exactCondition(type)};
    if (m_field && isTextType(type))
        order.strings = m_field->getStringComparison();
    return compareTypedValues(mine, theirs, type, order);
}

bool DSFieldDataValue::isEqual(const CSObject& other) const
{
    const auto* value = objectCast<DSFieldDataValue>(&other);
    return value && value->m_field == m_field;
}

bool DSFieldDataValue::isLessThan(const CSSortableObject& other) const
{
    const auto* value = objectCast<DSFieldDataValue>(&other);
    // `std::less` gives a total order even for pointers to unrelated objects, which plain `<` does
    // not promise.
    return value && std::less()(m_field, value->m_field);
}

Status DSFieldDataValue::getGlobalHandle(HGLOBAL& memory) const
{
    memory = nullptr;
    return Status::ok;
}

Status DSFieldDataValue::serialize(CSArchive& archive)
{
    RETURN_IF_ERROR(DSDataValue::serialize(archive));
    RETURN_IF_ERROR(serializeVersion(archive));

    // The field's owner comes first. The archive's document supplies the manager when there is
    // none, as when loading into a value without a field; with neither, nothing can be resolved
    // and the call fails.
    RDFieldManager* manager = m_field ? m_field->getOwner() : nullptr;
    if (const auto* document = archive.documentAs<FieldDocument>(); document && !manager)
        manager = document->getFieldManager();
    if (!manager)
        return reportError(Status::notSupported);
    return archive.isStoring() ? manager->writeFieldRef(m_field, archive)
                               : manager->readFieldRefByIndex(m_field, archive);
}

} // namespace zentyr
