// The root of every object that the server hands to a host.
//
// It starts without a reference, and belongs to whoever made it: a definition object, or a caller's stack. From its
// first reference to its last it keeps its document alive and the module loaded. The last release then deletes it only
// if it says so; otherwise it may be handed out again. A class adds interfaces through Implements:
//
//     class RDSectionChange : public Implements<CSChangeData, ISectionChange> { ... };
#pragma once

#include "framework/ComObject.h"
#include "support/com/ObjectDocument.h"
#include "support/objects/CSObject.h"

#include <atomic>
#include <memory>

namespace zentyr {

class ConnectionPointContainer;

class CSCOMObject : public CSObject, public IUnknown
{
    DECLARE_CLASS(CSCOMObject, CSObject)

public:
    static constexpr bool startsUnreferenced = true;

    CSCOMObject();
    /// A copy is a new object: it has no references and no connection points.
    CSCOMObject(const CSCOMObject& other);
    CSCOMObject& operator=(const CSCOMObject&) = delete;
    ~CSCOMObject() override;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID interfaceId, void** result) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    IUnknown* identity() { return this; }
    ULONG referenceCount() const { return m_references; }

    /// Empty if the object has no such interface.
    template <class Interface>
    ComPtr<Interface> getInterface()
    {
        return queryInterface<Interface>(identity());
    }

    ComPtr<IDispatch> getIDispatch() { return getInterface<IDispatch>(); }

    /// The document that the object's references keep alive, or null.
    virtual ObjectDocument* getDocument() const { return nullptr; }

    /// Makes the object answer IConnectionPointContainer. Each CSConnectionHolder does so for its owner.
    ConnectionPointContainer& enableConnectionPoints();

protected:
    /// The interface with this id, or null. Adds no reference.
    virtual IUnknown* findInterface(REFIID interfaceId);

    virtual bool deleteOnFinalRelease() const { return false; }

private:
    void keepDocumentAlive();
    void onFinalRelease();

    std::atomic<ULONG> m_references = 0;
    ObjectDocument* m_lockedDocument = nullptr;
    std::unique_ptr<ConnectionPointContainer> m_connectionPoints;
};

/// `Base`, a CSCOMObject, with more interfaces. They are looked for before those of the base.
template <class Base, class... Interfaces>
class Implements : public Base, public Interfaces...
{
public:
    using Base::Base;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID interfaceId, void** result) override
    {
        return CSCOMObject::QueryInterface(interfaceId, result);
    }

    ULONG STDMETHODCALLTYPE AddRef() override { return CSCOMObject::AddRef(); }
    ULONG STDMETHODCALLTYPE Release() override { return CSCOMObject::Release(); }

protected:
    IUnknown* findInterface(REFIID interfaceId) override
    {
        IUnknown* found = findInterfaceAmong<Interfaces...>(*this, interfaceId);
        return found ? found : Base::findInterface(interfaceId);
    }
};

} // namespace zentyr
