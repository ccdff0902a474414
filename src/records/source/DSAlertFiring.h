// One time that a report alert fired while a data source read its records: where it fired and the message that it
// gave there. The data source keeps one for each firing, in the order of the records, beside its count of firings
// (DSDataSourceBase::addTriggeredAlert); the automation's alert instances each answer from one of them.
//
// Saved data keeps how often each alert fired, not its firings: a data source read back from a file knows its counts
// and none of these until its records are read again.
#pragma once

#include <cstdint>
#include <string>

namespace zentyr {

struct DSAlertFiring
{
    /// The record that fired it, counted from 0 over the selected records; for an alert of a group level, the last
    /// record of the group.
    std::uint32_t record = 0;
    /// The level that it was judged at: that of its group from 1, or one more than the innermost group for a record.
    std::uint16_t level = 0;
    /// The message formula's value at that record, or the default message without one.
    std::wstring message;
};

} // namespace zentyr
