// An owner of one use of a field definition.
//
// The field belongs to its field manager; a use says that it is part of the report, and keeps it alive. Taking the
// first use of a formula compiles it, and giving back the last one releases what it refers to.
#pragma once

#include <utility>

namespace zentyr {

class RDFieldDefinition;

class FieldUse
{
public:
    FieldUse() = default;
    /// Takes a use of `field`, which may be null.
    explicit FieldUse(RDFieldDefinition* field) : m_field(field)
    {
        if (m_field)
            take(*m_field);
    }
    FieldUse(const FieldUse& other) : FieldUse(other.m_field) {}
    FieldUse(FieldUse&& other) noexcept : m_field(std::exchange(other.m_field, nullptr)) {}
    FieldUse& operator=(FieldUse other) noexcept
    {
        std::swap(m_field, other.m_field);
        return *this;
    }
    ~FieldUse()
    {
        if (m_field)
            giveBack(*m_field);
    }

    RDFieldDefinition* get() const { return m_field; }
    RDFieldDefinition* operator->() const { return m_field; }
    RDFieldDefinition& operator*() const { return *m_field; }
    explicit operator bool() const { return m_field != nullptr; }
    bool operator==(const FieldUse&) const = default;

private:
    static void take(RDFieldDefinition& field);
    static void giveBack(RDFieldDefinition& field);

    RDFieldDefinition* m_field = nullptr;
};

} // namespace zentyr
