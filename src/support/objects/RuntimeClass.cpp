#include "support/objects/RuntimeClass.h"

#include "support/objects/CSObject.h"

namespace zentyr {
namespace {

constinit const RuntimeClassRegistration* lastRegistration = nullptr;

} // namespace

RuntimeClassRegistration::RuntimeClassRegistration(const RuntimeClass& record) noexcept
    : m_record(record), m_next(lastRegistration)
{
    lastRegistration = this;
}

const RuntimeClass* RuntimeClass::find(std::string_view name)
{
    for (const RuntimeClassRegistration* entry = lastRegistration; entry; entry = entry->m_next) {
        if (entry->m_record.name == name)
            return &entry->m_record;
    }
    return nullptr;
}

std::unique_ptr<CSObject> RuntimeClass::createObject() const
{
    return factory ? factory() : nullptr;
}

} // namespace zentyr
