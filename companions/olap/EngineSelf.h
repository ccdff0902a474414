// How the engine knows its own objects among those that it is given: an object of this module answers a private
// interface with its own address, which no other module's object does.
#pragma once

#include "framework/ComPtr.h"

#include <windows.h>

namespace zentyr::olap {

struct IEngineSelf : IUnknown
{
    /// The object when it is of the class that `kind` marks, else null.
    virtual void* STDMETHODCALLTYPE engineSelf(const void* kind) = 0;
};

} // namespace zentyr::olap

__CRT_UUID_DECL(zentyr::olap::IEngineSelf, 0x5E3A7301, 0x1B5A, 0x457A, 0x8F, 0x50, 0x22, 0x67, 0xF9, 0x04, 0xED, 0x34)

namespace zentyr::olap {

template <class Object>
class EngineSelf : public IEngineSelf
{
public:
    using ImplementedInterface = IEngineSelf;

    /// The mark of the class: one address for each class of the module.
    static inline const char kind = 0;

    void* STDMETHODCALLTYPE engineSelf(const void* wanted) override
    {
        return wanted == &kind ? static_cast<Object*>(this) : nullptr;
    }
};

/// The engine's own object of class `Object` behind an interface pointer, or null for anything else.
template <class Object>
Object* engineObject(IUnknown* unknown)
{
    ComPtr<IEngineSelf> self;
    if (!unknown || FAILED(unknown->QueryInterface(__uuidof(IEngineSelf), self.putVoid())))
        return nullptr;
    return static_cast<Object*>(self->engineSelf(&EngineSelf<Object>::kind));
}

} // namespace zentyr::olap
