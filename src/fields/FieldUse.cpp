#include "fields/FieldUse.h"

#include "fields/RDFieldDefinition.h"

namespace zentyr {

RDFieldDefinition* FieldWatch::reset(RDFieldDefinition* field) noexcept
{
    RDFieldDefinition* const old = std::exchange(m_field, field);
    if (old) {
        (m_previous ? m_previous->m_next : old->m_firstWatch) = m_next;
        if (m_next)
            m_next->m_previous = m_previous;
    }
    m_previous = nullptr;
    m_next = field ? std::exchange(field->m_firstWatch, this) : nullptr;
    if (m_next)
        m_next->m_previous = this;
    return old;
}

void takeCount(RDFieldDefinition* field, FieldCount count)
{
    if (field)
        count == FieldCount::use ? field->incrementUseCount() : field->incrementHoldCount();
}

void giveBackCount(RDFieldDefinition* field, FieldCount count)
{
    if (field)
        count == FieldCount::use ? field->decrementUseCount() : field->decrementHoldCount();
}

} // namespace zentyr
