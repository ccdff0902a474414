#include "support/objects/CSObjectWithDependencies.h"

#include <algorithm>

namespace zentyr {

/// A notification under way. The sender knows its walks, so that it can keep their places right when the list changes.
struct CSObjectWithDependencies::Walk
{
    explicit Walk(CSObjectWithDependencies& source)
        : sender(&source), outer(source.m_innermostWalk), remaining(source.m_dependents.size())
    {
        source.m_innermostWalk = this;
    }

    ~Walk()
    {
        if (sender)
            sender->m_innermostWalk = outer;
    }

    Walk(const Walk&) = delete;
    Walk& operator=(const Walk&) = delete;

    CSObjectWithDependencies* sender; ///< Null once a dependent has destroyed it.
    Walk* outer;
    std::size_t remaining; ///< The dependents below this index have not been called yet.
};

CSObjectWithDependencies::~CSObjectWithDependencies()
{
    for (Walk* walk = m_innermostWalk; walk; walk = walk->outer) {
        walk->sender = nullptr;
        walk->remaining = 0;
    }
}

void CSObjectWithDependencies::removeDependent(const CSObject& dependent)
{
    const auto found = std::ranges::find(m_dependents, &dependent);
    if (found == m_dependents.end())
        return;

    const auto index = static_cast<std::size_t>(found - m_dependents.begin());
    m_dependents.erase(found);
    for (Walk* walk = m_innermostWalk; walk; walk = walk->outer) {
        if (index < walk->remaining)
            --walk->remaining;
    }
}

void CSObjectWithDependencies::notifyDependents(Notice notice, NoticeData data)
{
    Walk walk(*this);
    while (walk.remaining > 0)
        m_dependents[--walk.remaining]->onDependencyChanged(*this, notice, data);
}

} // namespace zentyr
