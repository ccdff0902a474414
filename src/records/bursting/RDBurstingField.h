// A field by whose values a report's saved records are indexed, so that a viewer can select on it without reading them
// all. The report definition owns it.
#pragma once

#include "fields/FieldRef.h"
#include "support/objects/CSObjectWithDependencies.h"

namespace zentyr {

class RDFieldManager;

class RDBurstingField final : public CSObjectWithDependencies
{
    DECLARE_PERSISTENT_CLASS(RDBurstingField, CSObjectWithDependencies)

public:
    explicit RDBurstingField(RDFieldDefinition* field = nullptr) { setField(field); }

    RDFieldDefinition* getField() const { return m_field.field(); }
    void setField(RDFieldDefinition* field) { m_field.set(field); }
    /// The condition under which the index compares the values (see ValueOrder): date-times to the second.
    std::int32_t getCompareOption() const;

    /// Sends Notice::senderDestroyed when its field is removed.
    void onDependencyChanged(CSObject& sender, Notice notice, NoticeData data) override;
    bool isEqual(const CSObject& other) const override;

    using CSObjectWithDependencies::writeRecords;
    Status writeRecords(CSRecordStream& stream, RDFieldManager& fields) const;
    Status readRecords(CSRecordStream& stream, const RDFieldManager& fields);

private:
    FieldRef<> m_field{this};
};

} // namespace zentyr
