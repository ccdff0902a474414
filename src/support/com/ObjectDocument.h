// ObjectDocument is what the objects of a document know of it: it names them, and it must stay alive while a host holds
// the automation object of any of them. The document implements it.
#pragma once

#include <ole2.h>

#include <optional>
#include <string_view>

namespace zentyr {

class NameRegistry;

class ObjectDocument
{
public:
    /// A subdocument passes both on to its parent. The last release destroys the document. Each gives the new count.
    virtual ULONG addRef() = 0;
    virtual ULONG release() = 0;

    virtual NameRegistry& getNameRegistry() = 0;

    /// The id under which the document's dispatch interface answers to the name, if it does.
    virtual std::optional<DISPID> findMemberId(std::wstring_view /*name*/) { return std::nullopt; }

protected:
    ~ObjectDocument() = default;
};

} // namespace zentyr
