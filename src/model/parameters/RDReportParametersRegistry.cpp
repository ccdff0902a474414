/*
 * Keeps a list of owned entries, which the lookups scan, and a counter for their ids. Both ways of
 * adding search for an equal entry first, and neither sets an id; here that is left to renumber,
 * which purge runs once the unused entries are gone. A pointer from a lookup stays good while its
 * entry is listed, even when the list grows, as each entry has an allocation of its own.
 */
#include "model/parameters/RDReportParametersRegistry.h"

#include "support/collections/Collections.h"
#include "support/tracing/CSTraceScope.h"

namespace zentyr {
namespace {

/// A little short of what a file can hold, which leaves ids for the sets that a save itself makes.
constexpr std::int32_t idLimit = 65530;

} // namespace

using Entry = RDReportParametersEntry;

RDReportParametersRegistry::~RDReportParametersRegistry()
{
    clear();
}

void RDReportParametersRegistry::clear()
{
    deleteAll(m_entries);
    m_nextId = 0;
}

template <class Test>
Entry* RDReportParametersRegistry::find(Test test) const
{
    const auto found = std::ranges::find_if(m_entries, [&](const auto& entry) { return test(*entry); });
    return found != m_entries.end() ? found->get() : nullptr;
}

Entry* RDReportParametersRegistry::findByParameters(const DSReportParameters& parameters) const
{
    return find([&](const Entry& entry) { return entry.hasValues(parameters); });
}

Entry* RDReportParametersRegistry::findByDataSource(const ParameterDataSource& dataSource) const
{
    return find([&](const Entry& entry) { return entry.getDataSource() == &dataSource; });
}

Entry* RDReportParametersRegistry::findEntry(const RDReportDocument& document, bool skipDrillDown, bool skipOpen) const
{
    return find([&](const Entry& entry) {
        return entry.getDocument() == &document && !(skipDrillDown && entry.isDrillDown()) &&
               !(skipOpen && entry.hasOpenItems());
    });
}

Entry* RDReportParametersRegistry::findEqual(const Entry& entry) const
{
    return zentyr::findEqual(m_entries, entry);
}

Entry& RDReportParametersRegistry::findOrCreate(std::unique_ptr<DSReportParameters>&& parameters)
{
    // An equal set leaves the argument unmoved, so the caller still owns its parameters then. The
    // pointer must not be null, as it is read before anything else.
    if (Entry* listed = findByParameters(*parameters))
        return *listed;
    return *m_entries.emplace_back(std::make_unique<Entry>(std::move(parameters)));
}

Entry& RDReportParametersRegistry::addOrMerge(std::unique_ptr<Entry> entry)
{
    Entry* listed = findEqual(*entry);
    return listed ? *listed : *m_entries.emplace_back(std::move(entry));
}

std::unique_ptr<Entry> RDReportParametersRegistry::remove(const Entry& entry)
{
    return entry.isInUse() ? nullptr : takeObject(m_entries, &entry);
}

void RDReportParametersRegistry::purge()
{
    // A removal invalidates iterators into the list, so each round searches again from the front.
    // The entry that remove hands over is not kept, which destroys it.
    while (const Entry* unused = find(std::not_fn(&Entry::isInUse)))
        remove(*unused);
    renumber();
}

void RDReportParametersRegistry::dropDataSource(const ParameterDataSource& dataSource)
{
    // The holders are gathered first, so no walk over the list is under way while they change.
    std::vector<Entry*> holders;
    for (const auto& entry : m_entries) {
        if (entry->getDataSource() == &dataSource)
            holders.push_back(entry.get());
    }
    for (Entry* holder : holders)
        holder->dropDataSource();
}

bool RDReportParametersRegistry::noteId(std::uint16_t id)
{
    // The counter only moves up: with 3 as the next id, 7 makes it 8 and 2 leaves it. Id 65529
    // gives 65530, which still passes; 65530 gives 65531, which does not.
    m_nextId = std::max(m_nextId, id + 1);
    return m_nextId <= idLimit;
}

bool RDReportParametersRegistry::isIdSpaceExhausted() const
{
    return m_nextId > idLimit || find([](const Entry& entry) { return entry.getId() >= idLimit; });
}

void RDReportParametersRegistry::renumber()
{
    CSTraceScope trace;
    trace.start(L"Reset reportParametersIDs");
    trace.logLong(L"nextReportParametersID before resetting", m_nextId);
    // Entries with the ids 3, 7 and 9 get 0, 1 and 2, and the counter ends at 3. An id noted
    // elsewhere before this may now belong to another entry.
    m_nextId = 0;
    for (const auto& entry : m_entries)
        entry->setId(allocateId());
    trace.logLong(L"Current nextReportParametersID", m_nextId);
}

} // namespace zentyr
