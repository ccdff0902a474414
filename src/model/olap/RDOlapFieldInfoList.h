// The members that a member selection of an OLAP dimension names, in the order that the user chose them. Each entry is
// a member path (the levels' keys separated by two backslashes) and a mode: 0 shows the member alone, 1 its children
// too, 2 all that lies below it.
//
// The selection that holds the list owns it (RDOlapDimensionSelection).
#pragma once

#include "support/objects/CSObject.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zentyr {

struct OlapMemberEntry
{
    std::wstring name;
    std::uint32_t value = 0;

    bool operator==(const OlapMemberEntry&) const = default;
};

class RDOlapFieldInfoList final : public CSObject
{
    DECLARE_PERSISTENT_CLASS(RDOlapFieldInfoList, CSObject)

public:
    const std::vector<OlapMemberEntry>& entries() const { return m_entries; }
    std::size_t size() const { return m_entries.size(); }
    void clear() { m_entries.clear(); }
    void add(OlapMemberEntry entry) { m_entries.push_back(std::move(entry)); }
    void copyFrom(const RDOlapFieldInfoList& other) { m_entries = other.m_entries; }

    /// Record 227: the count (word), then each entry's name and value (compact).
    Status writeRecords(CSRecordStream& stream) const override;
    Status readRecords(CSRecordStream& stream);
    /// The snapshot form: the count (word), then each entry's name (missing-or-text) and value (word).
    Status store(CSArchive& archive) const;
    Status load(CSArchive& archive);
    /// The form of older report files, loaded only: a version word, the count and the entries.
    Status serialize(CSArchive& archive) override;
    /// The entries alone, as an old hierarchy holds them after its name.
    Status loadLegacyEntries(CSArchive& archive);

private:
    std::vector<OlapMemberEntry> m_entries;
};

} // namespace zentyr
