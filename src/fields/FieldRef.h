// The slot in which an object keeps a field: it owns a use (or a hold) of the field, and registers the object as the
// field's dependent for as long as the field is in the slot.
//
//     FieldRef<> m_field{this};                       // this object hears the field's notices
//     FieldRef<RDFormulaFieldDefinition> m_condition; // only a use
//
// When the field is removed the dependent hears Notice::senderDestroyed, with the field still in the slot. A slot that
// is not emptied then becomes empty by itself.
#pragma once

#include "fields/FieldUse.h"

namespace zentyr {

class CSObject;

/// The part of FieldRef that does not depend on the field's class.
class FieldSlot
{
public:
    explicit FieldSlot(CSObject* dependent = nullptr, FieldCount count = FieldCount::use)
        : m_dependent(dependent), m_count(count)
    {}
    /// The dependent moves with the field, so move slots only within the object that they belong to.
    FieldSlot(FieldSlot&& other) noexcept;
    FieldSlot& operator=(FieldSlot&& other) noexcept;
    ~FieldSlot() { reset(); }

    RDFieldDefinition* field() const { return m_field.get(); }
    explicit operator bool() const { return field() != nullptr; }

    /// May destroy the field.
    void reset() { setField(nullptr); }

    /// Turns the slot's use into a hold, or back.
    void setCount(FieldCount count);

protected:
    void setField(RDFieldDefinition* field);

private:
    FieldWatch m_field;
    CSObject* m_dependent;
    FieldCount m_count;
};

template <typename Field = RDFieldDefinition>
class FieldRef : public FieldSlot
{
public:
    using FieldSlot::FieldSlot;

    /// Takes the new field, which may be null, before it lets the old one go. Nothing happens when they are the same.
    void set(Field* newField) { setField(newField); }

    Field* get() const { return static_cast<Field*>(field()); }
    Field* operator->() const { return get(); }
    Field& operator*() const { return *get(); }
};

} // namespace zentyr
