// A field that a command names until it runs. A field that goes with its last use is held, so that it is still there;
// a database field stays in the report's list while nothing uses it, and is only watched: a held one is a field that
// the report saves, so an undone command waiting to be redone would change what the report saves.
#pragma once

#include "fields/FieldRef.h"
#include "fields/RDFieldDefinition.h"

namespace zentyr {

class KeptField
{
public:
    void set(RDFieldDefinition* field)
    {
        m_watch.reset(field);
        m_hold.set(field && !field->isDatabaseField() ? field : nullptr);
    }
    /// Once the report uses the field itself.
    void releaseHold() { m_hold.set(nullptr); }

    /// Null once the field has gone.
    RDFieldDefinition* get() const { return m_watch.get(); }
    RDFieldDefinition* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }

private:
    FieldWatch m_watch;
    FieldRef<RDFieldDefinition> m_hold{nullptr, FieldCount::hold};
};

} // namespace zentyr
