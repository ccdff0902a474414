// The root of every object that is stored, watches another object, or is asked for its kind. It holds no data.
//
// A class that is none of these needs no root. One that is tested for with isKindOf or objectCast, or that archives
// name, opens with DECLARE_CLASS or DECLARE_PERSISTENT_CLASS (see RuntimeClass.h).
#pragma once

#include "support/Status.h"
#include "support/objects/Notice.h"
#include "support/objects/RuntimeClass.h"

#include <memory>
#include <type_traits>

namespace zentyr {

class CSArchive;
class CSRecordStream;

class CSObject
{
public:
    using DeclaredClass = CSObject;
    static constexpr RuntimeClass classRecord{"CSObject"};

    virtual ~CSObject() = default;

    virtual const RuntimeClass& getRuntimeClass() const { return classRecord; }

    bool isKindOf(const RuntimeClass& record) const { return getRuntimeClass().isDerivedFrom(record); }

    template <typename Class>
    bool isKindOf() const
    {
        static_assert(std::is_same_v<typename Class::DeclaredClass, Class>, "The class lacks DECLARE_CLASS.");
        return isKindOf(Class::classRecord);
    }

    /// Called by each CSObjectWithDependencies that this object is registered with.
    virtual void onDependencyChanged(CSObject& /*sender*/, Notice /*notice*/, NoticeData /*data*/) {}

    virtual bool isSortable() const { return false; }

    /// Identity here; value classes compare their contents.
    virtual bool isEqual(const CSObject& other) const { return this == &other; }

    /// Stores or loads the object, as the archive's direction says.
    virtual Status serialize(CSArchive& /*archive*/) { return Status::ok; }

    /// Writes the object as tagged records.
    virtual Status writeRecords(CSRecordStream& /*stream*/) const { return Status::ok; }

protected:
    CSObject() = default;
    CSObject(const CSObject&) = default;
    CSObject& operator=(const CSObject&) = default;
};

/// The object as a `Class`; null when it is null or of another kind.
template <typename Class>
Class* objectCast(CSObject* object)
{
    return object && object->isKindOf<std::remove_const_t<Class>>() ? static_cast<Class*>(object) : nullptr;
}

template <typename Class>
const Class* objectCast(const CSObject* object)
{
    return object && object->isKindOf<std::remove_const_t<Class>>() ? static_cast<const Class*>(object) : nullptr;
}

/// Takes over the object when it is a `Class`; otherwise gives null and leaves it with its owner.
template <typename Class, typename Base>
std::unique_ptr<Class> objectCast(std::unique_ptr<Base>&& object)
{
    if (!objectCast<Class>(object.get()))
        return nullptr;
    return std::unique_ptr<Class>(static_cast<Class*>(object.release()));
}

} // namespace zentyr
