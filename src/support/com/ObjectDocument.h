// ObjectDocument is what the objects of a document know of it: it names them, and it must stay alive while a host holds
// the automation object of any of them. The document implements it.
#pragma once

#include <windows.h>

namespace zentyr {

class NameRegistry;

class ObjectDocument
{
public:
    /// A subdocument passes both on to its parent. The last release destroys the document. Each gives the new count.
    virtual ULONG addRef() = 0;
    virtual ULONG release() = 0;

    virtual NameRegistry& getNameRegistry() = 0;

protected:
    ~ObjectDocument() = default;
};

} // namespace zentyr
