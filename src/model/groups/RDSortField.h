// A field to sort on, and the direction. The report definition owns those that order its records and those that rank
// its groups; saved data and totals keep their own.
//
// When its field is removed, a sort field sends Notice::senderDestroyed, at which its owner may destroy it.
#pragma once

#include "fields/FieldRef.h"
#include "model/groups/SortDirection.h"
#include "support/com/CSObjectWithProxy.h"

#include <memory>

namespace zentyr {

class RDFieldManager;

class RDSortField final : public CSObjectWithProxy
{
    DECLARE_PERSISTENT_CLASS(RDSortField, CSObjectWithProxy)

public:
    explicit RDSortField(RDFieldDefinition* field = nullptr, SortDirection direction = SortDirection::ascending);
    /// Takes a use of the field, even if the other only holds it.
    RDSortField(const RDSortField& other) : RDSortField(other.getField(), other.getDirection()) {}
    RDSortField& operator=(const RDSortField&) = delete;

    RDFieldDefinition* getField() const { return m_field.get(); }
    void setField(RDFieldDefinition* field);
    /// Keeps the field without making it part of the report.
    void setHeldField(RDFieldDefinition* field);
    SortDirection getDirection() const { return m_direction; }
    void setDirection(SortDirection direction) { m_direction = direction; }

    /// That of the field; null without one.
    ObjectDocument* getDocument() const override;
    bool isEqual(const CSObject& other) const override;
    void onDependencyChanged(CSObject& sender, Notice notice, NoticeData data) override;

    // Stored forms

    Status writeRecords(CSRecordStream& stream) const override;
    Status readRecords(CSRecordStream& stream);
    static Status readSortField(CSRecordStream& stream, std::unique_ptr<RDSortField>& sortField);
    /// Loads the form of older report files.
    Status serialize(CSArchive& archive) override;

    // The snapshot for undo. `fields` is of the report that is read into.
    Status writeToArchive(CSArchive& archive) const;
    static Status readFromArchive(CSArchive& archive, RDFieldManager& fields, std::unique_ptr<RDSortField>& sortField);

private:
    void takeField(RDFieldDefinition* field, FieldCount count);

    FieldRef<> m_field{this};
    SortDirection m_direction;
};

} // namespace zentyr
