// The fields that one data source's slice of a report uses, in the same lists as the report's field manager.
//
// It is a second registry: the report's RDFieldManager (its source) owns every field, and this one only lists those
// that the slice uses, directly or through the fields that they name. It also holds the extra summaries that the record
// layout makes for its own level, each with one use. Its record layout (DSRecordLayout) owns it.
#pragma once

#include "fields/FieldUse.h"
#include "fields/RDFieldManagerInterface.h"

#include <unordered_set>

namespace zentyr {

class RDFieldManager;

class DSFieldManagerInterface final : public RDFieldManagerInterface
{
    DECLARE_CLASS(DSFieldManagerInterface, RDFieldManagerInterface)

public:
    explicit DSFieldManagerInterface(RDFieldManager& source);
    /// Lets go of the extra summaries, with the document's field manager locked meanwhile.
    ~DSFieldManagerInterface() override;

    RDFieldManager& getSource() const { return m_source; }
    int getDatabaseFieldIndex(const RDFieldDefinition& field) const override;
    /// The source's database field at that position, whether this registry lists it or not.
    RDFieldDefinition* getNthSourceDatabaseField(std::size_t position) const;
    /// The n-th database field of the source that is a memo or a BLOB and is used or held.
    RDFieldDefinition* getNthSourceMemoOrBlobField(std::size_t position) const;

    /// Registers a used field in the list of its kind, once; with `recurse`, the fields it names as well (but not
    /// theirs). `detail` tells a field's collection whether the slice covers the details.
    void addField(RDFieldDefinition* field, bool recurse, bool detail);
    void removeField(RDFieldDefinition* field, bool recurse, bool detail);
    bool isRegistered(const RDFieldDefinition& field) const { return m_registered.contains(&field); }
    bool hasDatabaseField(const RDFieldDefinition& field) const;
    bool hasSQLExpressionField(const RDFieldDefinition& field) const;

    /// Lists every special field and parameter of the source.
    void copySpecialAndParameterFields();
    /// Puts each list in the order of the source's list of that kind; fields that the source lacks go.
    void reorderLikeSource();
    /// Takes out the fields that only grids and charts use, unless the report has a cross-tab.
    void removeFieldsOfGridsAndCharts();
    /// Empties every list; nothing is released.
    void clear();

    // Extra summaries

    /// Takes a use of the summary.
    void addExtraSummary(RDSummaryFieldDefinition& summary);
    void releaseExtraSummaries();
    /// Those that still exist: a summary's use is given back even when the report's fields went first.
    std::vector<RDSummaryFieldDefinition*> extraSummaries() const;
    /// The summaries, then the extra summaries unless `ownOnly`.
    std::size_t getNumberOfSummaryFieldsEx(bool ownOnly) const;
    RDSummaryFieldDefinition* getNthSummaryFieldEx(std::size_t position, bool ownOnly) const;

private:
    void file(RDFieldDefinition& field, FieldKind list);
    void unfile(RDFieldDefinition& field, FieldKind list);
    /// The list that addField puts the field in; FieldKind::none for registered fields that go in none.
    static FieldKind listFor(const RDFieldDefinition& field, bool& registers);

    std::vector<FieldUse> m_extraSummaries;
    RDFieldManager& m_source;
    std::unordered_set<const RDFieldDefinition*> m_registered;
};

} // namespace zentyr
