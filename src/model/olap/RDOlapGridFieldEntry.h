// A report field whose value at a group's record chooses the members of one dimension of an OLAP grid's axis, so that
// each group's grid shows its own members. The grid's definition owns its entries.
#pragma once

#include "fields/FieldUse.h"
#include "support/objects/CSObjectWithDependencies.h"

#include <memory>
#include <string>
#include <vector>

namespace zentyr {

class RDFieldDefinition;
class RDFieldManager;

class RDOlapGridFieldEntry final : public CSObjectWithDependencies
{
public:
    /// `axis` 0 stands for the rows, any other value for the columns; `dimension` names a dimension of that axis.
    RDOlapGridFieldEntry(std::int32_t axis = 0, std::wstring dimension = {}, RDFieldDefinition* field = nullptr);

    std::int32_t number() const { return m_number; }
    bool isOnRows() const { return m_number == 0; }
    const std::wstring& text() const { return m_text; }
    RDFieldDefinition* field() const { return m_field.get(); }

    /// Record 364: the field's reference, the axis (compact) and the dimension's name.
    Status writeRecords(CSRecordStream& stream) const override;
    static Status createFromRecords(CSRecordStream& stream, RDFieldManager& fields,
                                    std::unique_ptr<RDOlapGridFieldEntry>& entry);
    Status storeToArchive(CSArchive& archive) const;
    Status loadFromArchive(CSArchive& archive, RDFieldManager& fields);

private:
    std::int32_t m_number = 0;
    std::wstring m_text;
    FieldUse m_field;
};

using OlapGridFieldEntries = std::vector<std::unique_ptr<RDOlapGridFieldEntry>>;

/// New entries of the same axes, dimensions and fields.
void copyFieldEntries(OlapGridFieldEntries& target, const OlapGridFieldEntries& source);

} // namespace zentyr
