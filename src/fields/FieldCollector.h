// Gathers fields together with all the fields that they are computed from, each once, in the order of meeting.
//
//     FieldCollector collector({.includeFormatting = false});
//     collector.add(object.getFieldDefinition());
//     for (RDFieldDefinition* field : collector.fields()) ...
//
// It takes no uses: read the result before the report is changed.
#pragma once

#include <unordered_set>
#include <vector>

namespace zentyr {

class RDFieldDefinition;

struct FieldCollectorOptions
{
    /// Keeps only the formula fields that are evaluated while printing; the others are still looked into.
    bool printTimeFormulasOnly = false;
    /// Looks into summaries for their summarised fields. Running totals are always looked into.
    bool intoSummaries = true;
    /// Without this a formatting formula is passed over, with all that only it refers to.
    bool includeFormatting = true;
};

class FieldCollector
{
public:
    explicit FieldCollector(FieldCollectorOptions options = {}) : m_options(options) {}

    const FieldCollectorOptions& options() const { return m_options; }
    const std::vector<RDFieldDefinition*>& fields() const { return m_fields; }

    /// Adds the field, which may be null, and what it refers to.
    void add(RDFieldDefinition* field);

private:
    bool keeps(const RDFieldDefinition& field) const;

    FieldCollectorOptions m_options;
    std::vector<RDFieldDefinition*> m_fields;
    std::unordered_set<const RDFieldDefinition*> m_seen;
};

} // namespace zentyr
