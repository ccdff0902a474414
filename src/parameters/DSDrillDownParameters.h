// What picks the records of a drill-down view out of those of its data source. A DSDataSourceParameters owns it; the
// record engine says what its numbers mean.
#pragma once

#include "fields/FieldRef.h"
#include "fields/values/ValueBytes.h"
#include "records/GroupPath.h"
#include "support/objects/CSObject.h"

#include <array>

namespace zentyr {

struct DrillDownTarget
{
    std::int16_t level = -1;
    std::int32_t numberOne = -1;
    std::int32_t numberTwo = -1;
    std::int16_t kind = 0;
    GroupPath groupPath = {};

    bool operator==(const DrillDownTarget&) const = default;
};

class DSDrillDownParameters final : public CSObject
{
    DECLARE_CLASS(DSDrillDownParameters, CSObject)

public:
    explicit DSDrillDownParameters(const DrillDownTarget& target = {}) : m_target(target) {}
    DSDrillDownParameters(const DSDrillDownParameters& other);
    DSDrillDownParameters& operator=(const DSDrillDownParameters&) = delete;

    const DrillDownTarget& getTarget() const { return m_target; }
    const GroupPath& getGroupPath() const { return m_target.groupPath; }

    // Up to two fields, which are held, each with a copy of the value that was drilled down on. Any may be null.

    RDFieldDefinition* getFieldOne() const { return m_keys[0].field.get(); }
    const void* getValueOne() const { return m_keys[0].value.get(); }
    void setFieldOne(RDFieldDefinition* field, const void* value) { m_keys[0].set(field, value); }
    RDFieldDefinition* getFieldTwo() const { return m_keys[1].field.get(); }
    const void* getValueTwo() const { return m_keys[1].value.get(); }
    void setFieldTwo(RDFieldDefinition* field, const void* value) { m_keys[1].set(field, value); }

    /// By the group paths alone.
    bool isEqual(const CSObject& other) const override;
    /// By the whole targets.
    bool isSame(const DSDrillDownParameters& other) const { return m_target == other.m_target; }
    void onDependencyChanged(CSObject& sender, Notice notice, NoticeData data) override;

    // Stored forms. The fields are those of the stream's document.

    Status writeRecords(CSRecordStream& stream) const override;
    Status readRecords(CSRecordStream& stream);
    /// Loads the form of older report files.
    Status serialize(CSArchive& archive) override;

private:
    struct Key
    {
        explicit Key(CSObject* owner) : field(owner, FieldCount::hold) {}

        void set(RDFieldDefinition* newField, const void* bytes);
        ValueType valueType() const;

        FieldRef<> field;
        ValueBytes value;
    };

    Status loadLegacy(CSArchive& archive, std::uint16_t version);

    DrillDownTarget m_target;
    std::array<Key, 2> m_keys{Key(this), Key(this)};
};

} // namespace zentyr
