// A group accessor stands for one group of a finished group tree, in memory (DSMemoryGroupAccessor) or spilled
// (DSSpilledGroupAccessor), and lets a caller walk the tree without knowing which: read the group's name, value,
// record range and summaries, and step to its children, its siblings, its neighbours at the same level and its parent.
//
// A totaller hands accessors out (DSTotallerBase::getGroupAccessor); the caller owns each one it receives. An operation
// that gives another accessor gives Status::ok and null when there is no such group.
#pragma once

#include "fields/values/ValueBytes.h"
#include "records/GroupPath.h"
#include "support/Status.h"
#include "totals/summaries/DSSummaryValues.h"
#include "totals/totallers/TotallerRecord.h"

#include <memory>
#include <string>

namespace zentyr {

class DSGroupAccessor;
using GroupAccessorPtr = std::unique_ptr<DSGroupAccessor>;

/// What a drill-down into a group needs to find its records again.
struct GroupDrillDown
{
    std::uint16_t level = 0;
    std::uint32_t firstRecordNumber = 0;
    std::uint32_t recordCount = 0;
    RDFieldDefinition* conditionField = nullptr;
    ValueBytes conditionValue;
    RDFieldDefinition* secondField = nullptr;
    ValueBytes secondValue;
    GroupPath path;
    bool isOthers = false;
    /// A spilled group tells whether it merges several ranges of records.
    bool isMerged = false;
};

class DSGroupAccessor
{
public:
    DSGroupAccessor(const DSGroupAccessor&) = delete;
    DSGroupAccessor& operator=(const DSGroupAccessor&) = delete;
    virtual ~DSGroupAccessor() = default;

    virtual Status getName(std::wstring& name) = 0;
    /// The text and the value that stand for the group; empty for the report.
    virtual Status getGroupValue(std::wstring& text, ValueBytes& value) = 0;

    /// In report order; relative to the accessor's base unless `absolute`.
    virtual std::uint32_t getFirstRecordNumber(bool absolute = true) const = 0;
    virtual std::uint32_t getRecordCount() const = 0;
    /// In the order in which the data view delivers records.
    virtual std::uint32_t getFirstPosition() const = 0;
    /// A merged group has several ranges of positions, any other group one.
    virtual std::uint32_t getRangeCount() const = 0;
    virtual void getRange(std::uint32_t index, std::uint32_t& firstPosition, std::uint32_t& count) const = 0;
    virtual bool isOthers() const = 0;
    /// Whether the level's group condition leaves the group's first record out. Only spilled groups can tell.
    virtual bool isExcluded() { return false; }

    virtual bool hasChildren() = 0;
    virtual std::uint32_t getChildCount() = 0;
    /// An index at or beyond the count is TotallerError::groupNotFound (in memory) or groupLookup (spilled).
    virtual Status getChild(std::uint32_t index, GroupAccessorPtr& child) = 0;
    virtual Status getChildForRecord(std::uint32_t recordNumber, GroupAccessorPtr& child) = 0;
    virtual Status getNextSibling(GroupAccessorPtr& sibling) = 0;
    virtual Status getPreviousSibling(GroupAccessorPtr& sibling) = 0;
    /// The neighbours at the same level, across parents.
    virtual Status getNextGroup(GroupAccessorPtr& group) = 0;
    virtual Status getPreviousGroup(GroupAccessorPtr& group) = 0;
    virtual Status getParent(GroupAccessorPtr& parent) = 0;
    virtual std::uint16_t getLevel() const = 0;
    const GroupPath& getPath() const { return m_path; }

    /// A new set with the group's summary values.
    virtual Status copySummaryValues(std::unique_ptr<DSSummaryValues>& values) = 0;
    /// Stores each finished summary result in the record as the value of its summary field.
    virtual Status putSummariesIntoRecord(TotallerRecord& record) = 0;
    /// The finished result's bytes, null for no value; good until the group tree or the record buffer changes.
    virtual Status getSummaryResult(RDFieldDefinition& summary, const void*& bytes) = 0;
    virtual Status createDrillDownParameters(GroupDrillDown& parameters) = 0;

    virtual std::uint16_t getHierarchyLevel() const = 0;
    virtual std::uint32_t getHierarchyChildCount() const = 0;

    void setRecordNumberBase(std::uint32_t base) { m_recordNumberBase = base; }

protected:
    explicit DSGroupAccessor(const GroupPath& path) : m_path(path) {}

    std::uint32_t m_recordNumberBase = 0;
    GroupPath m_path;
};

/// The first child whose name equals `text` exactly, right-trimmed of blanks first with `trim`; null when none does.
Status findChildByName(DSGroupAccessor& accessor, std::wstring_view text, GroupAccessorPtr& child, bool trim);
/// The first child whose value's text, right-trimmed of blanks, equals `text`; null when none does.
Status findChildByValue(DSGroupAccessor& accessor, std::wstring_view text, GroupAccessorPtr& child);

/// The path extended by one level with `index`; a path of the deepest level stays so.
GroupPath extendPath(const GroupPath& path, std::uint32_t index);
/// The path with its last level's entry replaced.
GroupPath withLastEntry(const GroupPath& path, std::uint32_t index);
/// The path with its last level dropped.
GroupPath parentPath(const GroupPath& path);

} // namespace zentyr
