// An object that tells others, its dependents, about its changes.
//
// Neither side owns the other. A dependent unregisters before it is destroyed, and a sender whose dependents point to
// it sends Notice::senderDestroyed from its own destructor: this base sends nothing by itself. For one thread only.
#pragma once

#include "support/objects/CSObject.h"

#include <span>
#include <vector>

namespace zentyr {

class CSObjectWithDependencies : public CSObject
{
    DECLARE_CLASS(CSObjectWithDependencies, CSObject)

public:
    CSObjectWithDependencies() = default;
    ~CSObjectWithDependencies() override;

    /// Dependents watch one particular object, so they are never copied.
    CSObjectWithDependencies(const CSObjectWithDependencies& other) : CSObject(other) {}
    CSObjectWithDependencies& operator=(const CSObjectWithDependencies&) { return *this; }

    /// A dependent registered twice hears everything twice, and must be removed twice.
    void addDependent(CSObject& dependent) { m_dependents.push_back(&dependent); }

    /// Removes the dependent's oldest registration, if it has one.
    void removeDependent(const CSObject& dependent);

    /// In order of registration.
    std::span<CSObject* const> dependents() const { return m_dependents; }

    /// Calls each dependent once, the newest first. A dependent may add or remove dependents, send further notices or
    /// destroy the sender: those that were added, or removed before their turn, are not called.
    void notifyDependents(Notice notice, NoticeData data = 0);

private:
    struct Walk;

    std::vector<CSObject*> m_dependents;
    Walk* m_innermostWalk = nullptr;
};

} // namespace zentyr
