// The sets of parameter values for which a report keeps saved data, and the counter that gives them their ids. The main
// document owns it. Lookups give the first entry that fits, or null.
#pragma once

#include "model/parameters/RDReportParametersEntry.h"

#include <cstdint>
#include <vector>

namespace zentyr {

class RDReportParametersRegistry
{
public:
    using Entry = RDReportParametersEntry;

    RDReportParametersRegistry() = default;
    RDReportParametersRegistry(const RDReportParametersRegistry&) = delete;
    RDReportParametersRegistry& operator=(const RDReportParametersRegistry&) = delete;
    ~RDReportParametersRegistry();

    const std::vector<std::unique_ptr<Entry>>& entries() const { return m_entries; }

    Entry* findByParameters(const DSReportParameters& parameters) const;
    Entry* findByDataSource(const ParameterDataSource& dataSource) const;
    Entry* findEntry(const RDReportDocument& document, bool skipDrillDown = true, bool skipOpen = true) const;
    Entry* findEqual(const Entry& entry) const;

    // Where an equal one is listed already, these two give that, and do not list what they were given.
    Entry& findOrCreate(std::unique_ptr<DSReportParameters>&& parameters);
    Entry& addOrMerge(std::unique_ptr<Entry> entry);

    /// Hands the entry over; null, with nothing changed, for one that is in use or not listed.
    std::unique_ptr<Entry> remove(const Entry& entry);
    /// Destroys every entry that is not in use, and renumbers the rest.
    void purge();
    /// Destroys them all, as the report goes.
    void clear();
    void dropDataSource(const ParameterDataSource& dataSource);

    // Ids. Files store them in 16 bits.

    std::uint16_t allocateId() { return static_cast<std::uint16_t>(m_nextId++); }
    /// Keeps an id that was read from a file from being given out. False when the ids have run out.
    bool noteId(std::uint16_t id);
    bool isIdSpaceExhausted() const;
    /// From 0, in the order of the list.
    void renumber();

private:
    template <class Test>
    Entry* find(Test test) const;

    std::vector<std::unique_ptr<Entry>> m_entries;
    std::int32_t m_nextId = 0;
};

} // namespace zentyr
