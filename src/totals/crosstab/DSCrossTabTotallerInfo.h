// What the cross-tab totaller needs of a cross-tab's definition: its row and column groups, what group a record falls
// into at each of them, the order of the groups, and the summaries that every cell keeps. The cross-tab definition
// implements it and outlives the totallers that it describes.
//
// Levels are numbered as the totaller numbers them: 1 .. R for the row groups, outermost first, and R + 1 .. R + C for
// the column groups. A record's value at a level is the value that stands for its group there (for a date grouped by
// month, the first day of its month), so that two records of one group give equal values.
//
//     DSCrossTabTotaller totaller(description);
//     RETURN_IF_ERROR(totaller.init());
//     RETURN_IF_ERROR(totaller.addRecord(record)); // for each record
//     RETURN_IF_ERROR(totaller.buildGrid());
#pragma once

#include "fields/values/ValueBytes.h"
#include "grids/CrossTabGroupSort.h"
#include "grids/GridShape.h"
#include "support/Status.h"
#include "totals/summaries/DSSummaryInfoList.h"
#include "totals/totallers/TotallerRecord.h"

#include <cstdint>

namespace zentyr {

class RDCrossTabObject;

class DSCrossTabTotallerInfo
{
public:
    virtual std::uint16_t getRowGroupCount() const = 0;
    virtual std::uint16_t getColumnGroupCount() const = 0;

    /// The summaries of every cell, subtotal and total, in the order that the grid shows them.
    virtual RefPtr<DSSummaryInfoList> getSummaries() const = 0;

    /// The value that stands for the record's group at `level`, under the group's condition; null for a record
    /// without one (the group of nulls).
    virtual Status getGroupValue(std::uint16_t level, TotallerRecord& record, ValueBytes& value) = 0;
    /// The same value's bytes, `size` of them, where they lie when they can be read in place (good until the record
    /// is read again), else in `buffer`; null with no size for the group of nulls. The group of each record at each
    /// level is looked up by them, and a copy is made only for a new group.
    virtual Status getGroupValueBytes(std::uint16_t level, TotallerRecord& record, ValueBytes& buffer,
                                      const void*& bytes, std::size_t& size)
    {
        RETURN_IF_ERROR(getGroupValue(level, record, buffer));
        bytes = buffer.get();
        size = buffer.size();
        return Status::ok;
    }
    /// Negative, zero or positive as the group of `a` comes before, with or after that of `b` at `level`, in the
    /// group's sort direction. Either may be null.
    virtual int compareGroupValues(std::uint16_t level, const void* a, const void* b) const = 0;

    /// False when a group in specified order that discards the other records leaves the record out of the whole
    /// cross-tab: it is then in no cell and no total.
    virtual Status keepsRecord(TotallerRecord& record, bool& keeps) = 0;

    /// The second and third values of a new group's heading: the value of its second condition field and its name,
    /// from the first record of the group; null where the group has none. Asked once a group, not once a record.
    virtual Status getHeadingExtras(std::uint16_t /*level*/, TotallerRecord& /*record*/, ValueBytes& second,
                                    ValueBytes& name)
    {
        second.setNull();
        name.setNull();
        return Status::ok;
    }

    /// A heading's value from the value that its group was found by, where the two differ.
    virtual void trimHeadingValue(std::uint16_t /*level*/, ValueBytes& /*value*/) const {}

    /// The grid object's kinds of level and where its totals stand.
    virtual GridShape getShape() const
    {
        return {.rowGroupCount = getRowGroupCount(), .columnGroupCount = getColumnGroupCount()};
    }
    /// How the groups of row level `level` (1 .. the row group count) are sorted and cut.
    virtual CrossTabGroupSort getRowGroupSort(std::uint16_t /*level*/) const { return {}; }

    /// The cross-tab object described; null where the description stands for none.
    virtual const RDCrossTabObject* getGridObject() const { return nullptr; }

    /// True once the report's totals are being discarded: the totaller then stops quietly.
    virtual bool checkDataSourceState() const { return false; }

protected:
    ~DSCrossTabTotallerInfo() = default;
};

} // namespace zentyr
