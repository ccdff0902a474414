#include "support/com/CSCOMObject.h"

#include "framework/ConnectionPoint.h"
#include "support/com/AutomationCall.h"

#include <utility>

namespace zentyr {

CSCOMObject::CSCOMObject() = default;

CSCOMObject::CSCOMObject(const CSCOMObject& other) : CSObject(other), IUnknown(other) {}

CSCOMObject::~CSCOMObject()
{
    // Only an object on a caller's stack can end while a host still counts on it; the document must not pay for that.
    if (m_lockedDocument)
        m_lockedDocument->release();
}

HRESULT CSCOMObject::QueryInterface(REFIID interfaceId, void** result)
{
    return returnInterface(interfaceId == __uuidof(IUnknown) ? identity() : findInterface(interfaceId), result);
}

ULONG CSCOMObject::AddRef()
{
    const ULONG references = ++m_references;
    if (references == 1)
        ModuleLock::acquire();
    keepDocumentAlive();
    return references;
}

ULONG CSCOMObject::Release()
{
    const ULONG references = --m_references;
    if (references == 0)
        onFinalRelease();
    return references;
}

ConnectionPointContainer& CSCOMObject::enableConnectionPoints()
{
    if (!m_connectionPoints)
        m_connectionPoints = std::make_unique<ConnectionPointContainer>(*identity());
    return *m_connectionPoints;
}

IUnknown* CSCOMObject::findInterface(REFIID interfaceId)
{
    return m_connectionPoints ? m_connectionPoints->findInterface(interfaceId) : nullptr;
}

void CSCOMObject::keepDocumentAlive()
{
    if (m_lockedDocument)
        return;
    m_lockedDocument = getDocument();
    if (m_lockedDocument)
        m_lockedDocument->addRef();
}

void CSCOMObject::onFinalRelease()
{
    const AutomationLock lock;
    ObjectDocument* document = m_lockedDocument;
    if (deleteOnFinalRelease()) {
        // Counted and locked once more, so that a destructor which lends the object out changes nothing.
        m_references = 1;
        if (document)
            document->addRef();
        delete this;
    } else {
        m_lockedDocument = nullptr;
    }

    // Last, and without touching the object: the document may take it along.
    if (document)
        document->release();
    ModuleLock::release();
}

} // namespace zentyr
