/*
 * Keeps a list of shared records: a lookup walks it from the newest node, adding prepends, and
 * emptying drops one node per step.
 */
#include "export/engine/ExportContext.h"

namespace zentyr {

void* ExportRecordList::find(const void* record) const
{
    for (const ExportRecordNode* node = m_head.get(); node; node = node->next.get())
        if (node->matches(record))
            return node->record();
    // Null tells the caller that no equal record exists yet.
    return nullptr;
}

void ExportRecordList::push(std::unique_ptr<ExportRecordNode> node)
{
    node->next = std::move(m_head);
    m_head = std::move(node);
}

void ExportRecordList::clear()
{
    // Unlinking first keeps a long list from destroying itself recursively.
    while (m_head) {
        // The old head has no successor left when the next line destroys it.
        std::unique_ptr<ExportRecordNode> rest = std::move(m_head->next);
        m_head = std::move(rest);
    }
}

} // namespace zentyr
