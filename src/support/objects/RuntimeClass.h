// The record that describes a class while the program runs, and the one-line declarations that give a class one.
//
//     class RDSection : public CSObjectWithDependencies
//     {
//         DECLARE_PERSISTENT_CLASS(RDSection, CSObjectWithDependencies)
//     public:
//         ...
//
// Records are constants, one a class, so they are compared by address.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <type_traits>

namespace zentyr {

class CSObject;

struct RuntimeClass
{
    using Factory = std::unique_ptr<CSObject> (*)();

    static constexpr std::uint16_t identifiedSchema = 0xFFFF;
    static constexpr std::uint16_t persistentSchema = 0;

    std::string_view name; ///< As archives store it.
    const RuntimeClass* base = nullptr;
    std::uint16_t schema = identifiedSchema;
    Factory factory = nullptr;

    /// The persistent class of that name, or null.
    static const RuntimeClass* find(std::string_view name);

    /// A default-constructed object; null unless the class is persistent and has a public default constructor.
    std::unique_ptr<CSObject> createObject() const;

    /// True for `ancestor` itself and for every class derived from it.
    constexpr bool isDerivedFrom(const RuntimeClass& ancestor) const
    {
        for (const RuntimeClass* record = this; record; record = record->base) {
            if (record == &ancestor)
                return true;
        }
        return false;
    }
};

/// Makes a persistent class known to RuntimeClass::find. Allocates nothing: it runs while the module loads.
class RuntimeClassRegistration
{
public:
    explicit RuntimeClassRegistration(const RuntimeClass& record) noexcept;

private:
    friend struct RuntimeClass;

    const RuntimeClass& m_record;
    const RuntimeClassRegistration* m_next;
};

/// The factory of a persistent class.
template <typename Class>
std::unique_ptr<CSObject> createDefaultObject()
{
    if constexpr (std::is_default_constructible_v<Class>)
        return std::make_unique<Class>();
    else
        return nullptr;
}

} // namespace zentyr

#define ZENTYR_CLASS_RECORD(Class, ...)                                                                                \
public:                                                                                                                \
    using DeclaredClass = Class;                                                                                       \
    static constexpr ::zentyr::RuntimeClass classRecord{__VA_ARGS__};                                                  \
    const ::zentyr::RuntimeClass& getRuntimeClass() const override                                                     \
    {                                                                                                                  \
        return classRecord;                                                                                            \
    }

/// Lets isKindOf and objectCast recognise a class. Goes first in the class, and leaves the access public.
#define DECLARE_CLASS(Class, Base) ZENTYR_CLASS_RECORD(Class, #Class, &Base::classRecord)

/// As DECLARE_CLASS, for a class that archives name and that is created from its record.
#define DECLARE_PERSISTENT_CLASS(Class, Base)                                                                          \
    ZENTYR_CLASS_RECORD(Class, #Class, &Base::classRecord, ::zentyr::RuntimeClass::persistentSchema,                   \
                        &::zentyr::createDefaultObject<Class>)                                                         \
    static inline const ::zentyr::RuntimeClassRegistration classRegistration{classRecord};
