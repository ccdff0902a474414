// A cross-tab's definition as its totaller sees it: the row and column groups of an RDCrossTabObject, each with the
// field that groups it and how its values compare under its group condition, the cross-tab's summaries, its group
// sorting and where its style puts the totals.
//
// It reads the definition when prepared, and must be prepared again after the definition changes. The cross-tab object
// outlives it.
//
//     CrossTabDefinitionTotalling definition(crossTab, strings);
//     RETURN_IF_ERROR(definition.prepare());
//     DSCrossTabTotaller totaller(definition, sink);
//     RETURN_IF_ERROR(totaller.init());
#pragma once

#include "fields/FieldPlaceHint.h"
#include "fields/values/TypedValue.h"
#include "totals/crosstab/DSCrossTabTotallerInfo.h"

#include <vector>

namespace zentyr {

class RDCrossTabObject;
class RDGroupOptions;

class CrossTabDefinitionTotalling final : public DSCrossTabTotallerInfo
{
public:
    CrossTabDefinitionTotalling(const RDCrossTabObject& crossTab, StringComparison strings)
        : m_crossTab(crossTab), m_strings(strings)
    {}

    /// Status::notSupported for a cross-tab whose summaries are not all summary fields.
    Status prepare();

    std::uint16_t getRowGroupCount() const override { return m_rowGroups; }
    std::uint16_t getColumnGroupCount() const override
    {
        return static_cast<std::uint16_t>(m_levels.size() - m_rowGroups);
    }
    RefPtr<DSSummaryInfoList> getSummaries() const override { return m_summaries; }
    Status getGroupValue(std::uint16_t level, TotallerRecord& record, ValueBytes& value) override;
    Status getGroupValueBytes(std::uint16_t level, TotallerRecord& record, ValueBytes& buffer, const void*& bytes,
                              std::size_t& size) override;
    int compareGroupValues(std::uint16_t level, const void* a, const void* b) const override;
    Status getHeadingExtras(std::uint16_t level, TotallerRecord& record, ValueBytes& second, ValueBytes& name) override;
    void trimHeadingValue(std::uint16_t level, ValueBytes& value) const override;
    Status keepsRecord(TotallerRecord& record, bool& keeps) override;
    GridShape getShape() const override { return m_shape; }
    CrossTabGroupSort getRowGroupSort(std::uint16_t level) const override;
    const RDCrossTabObject* getGridObject() const override { return &m_crossTab; }

private:
    struct Level
    {
        /// For a specified order, the formula that numbers the named groups; else the condition field.
        RDFieldDefinition* field = nullptr;
        ValueType type = ValueType::unknown;
        ValueOrder order;
        /// A specified order that leaves out the records of no named group.
        bool discardsOthers = false;
        CrossTabGroupSort sort;
        /// Where the records keep the field's value, kept from one record to the next.
        FieldPlaceHint hint;
        /// For a specified order whose other records keep their own groups, the condition field: such a record's
        /// value is its order number, a flag and then this field's value (the flag 0 and no value for a null).
        RDFieldDefinition* second = nullptr;
        ValueType secondType = ValueType::unknown;
        ValueOrder secondOrder;
        FieldPlaceHint secondHint;
    };

    Level levelOf(const RDGroupOptions& options) const;
    /// The order number's bytes, and for a record of its own group the flag and the condition field's value after
    /// them, in `buffer`.
    Status readOwnGroupValue(Level& group, TotallerRecord& record, ValueBytes& buffer, const void*& bytes,
                             std::size_t& size);

    const RDCrossTabObject& m_crossTab;
    StringComparison m_strings;
    std::vector<Level> m_levels;
    std::uint16_t m_rowGroups = 0;
    RefPtr<DSSummaryInfoList> m_summaries = DSSummaryInfoList::create();
    GridShape m_shape;
    std::vector<std::byte> m_scratch;
};

} // namespace zentyr
