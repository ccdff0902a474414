#include "fields/FieldRef.h"

#include "fields/RDFieldDefinition.h"

namespace zentyr {

FieldSlot::FieldSlot(FieldSlot&& other) noexcept
    : m_field(other.m_field.reset()), m_dependent(other.m_dependent), m_count(other.m_count)
{}

FieldSlot& FieldSlot::operator=(FieldSlot&& other) noexcept
{
    if (this != &other) {
        const FieldSlot old(std::move(*this));
        m_field.reset(other.m_field.reset());
        m_dependent = other.m_dependent;
        m_count = other.m_count;
    }
    return *this;
}

void FieldSlot::setCount(FieldCount count)
{
    if (count == m_count)
        return;
    takeCount(field(), count);
    giveBackCount(field(), std::exchange(m_count, count));
}

void FieldSlot::setField(RDFieldDefinition* newField)
{
    if (newField == field())
        return;

    const FieldWatch old(m_field.reset(newField));
    if (old && m_dependent)
        old->removeDependent(*m_dependent);

    // Registered after the use is taken, so that the dependent does not hear the notices of a first compile.
    takeCount(newField, m_count);
    if (m_dependent && newField && field() == newField)
        newField->addDependent(*m_dependent);
    giveBackCount(old.get(), m_count);
}

} // namespace zentyr
