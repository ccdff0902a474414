// What names one printed instance of a chart, map, cross-tab or OLAP grid: the report object, and the group position
// of the record being printed. A cross-tab placed in a group section has one instance for each group there, named by
// the group's number; charts and maps are named by the values of their enclosing groups, OLAP-based objects by their
// slice members.
//
// Two keys are equal when they name the same object, data source, numbers and texts (texts compared exactly, case
// included); the display names of the groups only title charts and take no part.
//
//     DSObjectInstanceKey key(crossTab, dataSource);
//     key.setGroupSortValues({groupNumber});
//     const std::wstring lookup = key.getSpillKey(); // ";7;"
#pragma once

#include "fields/ValueType.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zentyr {

class DSDataSource;
class RDReportObject;

class DSObjectInstanceKey
{
public:
    DSObjectInstanceKey() = default;
    DSObjectInstanceKey(RDReportObject* object, DSDataSource* dataSource) : m_object(object), m_dataSource(dataSource)
    {}

    RDReportObject* getObject() const { return m_object; }
    DSDataSource* getDataSource() const { return m_dataSource; }
    const std::vector<std::uint32_t>& getGroupSortValues() const { return m_groupSortValues; }
    const std::vector<std::wstring>& getGroupValueTexts() const { return m_groupValueTexts; }
    const std::vector<std::wstring>& getGroupNames() const { return m_groupNames; }

    void setObject(RDReportObject* object) { m_object = object; }
    void setDataSource(DSDataSource* dataSource) { m_dataSource = dataSource; }
    void setGroupSortValues(std::vector<std::uint32_t> values) { m_groupSortValues = std::move(values); }
    void setGroupValueTexts(std::vector<std::wstring> texts) { m_groupValueTexts = std::move(texts); }
    void setGroupNames(std::vector<std::wstring> names) { m_groupNames = std::move(names); }

    bool equals(const DSObjectInstanceKey& other) const
    {
        return m_object == other.m_object && m_dataSource == other.m_dataSource &&
               m_groupSortValues == other.m_groupSortValues && m_groupValueTexts == other.m_groupValueTexts;
    }

    /// The key's texts, each followed by ";" (";" alone for none), then its numbers, each followed by ";": the key of
    /// the instance's grid in the grid store.
    std::wstring getSpillKey() const;

private:
    RDReportObject* m_object = nullptr;
    std::vector<std::uint32_t> m_groupSortValues;
    std::vector<std::wstring> m_groupValueTexts;
    std::vector<std::wstring> m_groupNames;
    DSDataSource* m_dataSource = nullptr;
};

/// A group value as a key holds it: "NULL" for none; whole numbers in decimal; numbers and money with two decimals;
/// "TRUE" or "FALSE"; a date as "y = 2005 m = 3 d = 1", a time as "h = 14 m = 5", a date and time as the two run
/// together; texts as they stand; "unknown type" for the rest.
std::wstring formatValueForKey(ValueType type, const void* bytes);

} // namespace zentyr
