// The handles by which fields are kept. The field itself belongs to its field manager.
//
// A use says that the field is part of the report: taking the first use of a formula compiles it, and giving back the
// last one releases what it refers to. A hold only keeps a field from removing itself. A watch does neither.
//
// No handle can stop the user from deleting a field, so every handle becomes null when its field is destroyed. To be
// told when that happens, keep the field in a FieldRef.
#pragma once

#include <utility>

namespace zentyr {

class RDFieldDefinition;

enum class FieldCount { use, hold };

/// A pointer to a field that cannot dangle.
class FieldWatch
{
public:
    FieldWatch() = default;
    explicit FieldWatch(RDFieldDefinition* field) noexcept { reset(field); }
    FieldWatch(const FieldWatch& other) noexcept : FieldWatch(other.m_field) {}
    FieldWatch& operator=(const FieldWatch& other) noexcept
    {
        reset(other.m_field);
        return *this;
    }
    ~FieldWatch()
    {
        if (m_field)
            reset();
    }

    /// Gives the field that was watched until now.
    RDFieldDefinition* reset(RDFieldDefinition* field = nullptr) noexcept;

    RDFieldDefinition* get() const { return m_field; }
    RDFieldDefinition* operator->() const { return m_field; }
    explicit operator bool() const { return m_field != nullptr; }

private:
    RDFieldDefinition* m_field = nullptr;
    // The watches of one field form a list.
    FieldWatch* m_previous = nullptr;
    FieldWatch* m_next = nullptr;
};

// Both do nothing for null. Giving back may destroy the field.
void takeCount(RDFieldDefinition* field, FieldCount count);
void giveBackCount(RDFieldDefinition* field, FieldCount count);

/// Owns one use or one hold.
template <FieldCount count>
class CountedField
{
public:
    CountedField() = default;
    /// `field` may be null.
    explicit CountedField(RDFieldDefinition* field) : m_field(field) { takeCount(field, count); }
    CountedField(const CountedField& other) : CountedField(other.get()) {}
    CountedField(CountedField&& other) noexcept : m_field(other.m_field.reset()) {}
    CountedField& operator=(CountedField other) noexcept
    {
        other.m_field.reset(m_field.reset(other.get()));
        return *this;
    }
    ~CountedField()
    {
        if (m_field)
            giveBackCount(m_field.reset(), count);
    }

    /// Takes the new field before it lets the old one go.
    void reset(RDFieldDefinition* field = nullptr) { *this = CountedField(field); }

    RDFieldDefinition* get() const { return m_field.get(); }
    RDFieldDefinition* operator->() const { return get(); }
    RDFieldDefinition& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const CountedField& other) const { return get() == other.get(); }

private:
    FieldWatch m_field;
};

using FieldUse = CountedField<FieldCount::use>;
using FieldHold = CountedField<FieldCount::hold>;

} // namespace zentyr
