// The special fields that keep, in the saved data, the value that they had when the records were read: print date and
// time, the document's dates, the data's date and time, the file's title, comments, name, author and creation date,
// the texts of the selection formulas. A data source places them in its formula record when reading begins, so that
// they are stored with the saved data and printed as they were.
#pragma once

#include "support/Status.h"

#include <cstdint>

namespace zentyr {

class DSDataSourceRecord;
class DSRecordBuffer;
class RDReportDocument;

/// What the data source gives: its document, and the date and time of its data, which the fill may set.
struct SpecialValueSource
{
    static constexpr std::int32_t unset = -1;

    RDReportDocument& document;
    std::int32_t savedDataDate = unset;
    std::int32_t savedDataTime = unset;
    /// The pass reads fresh records from the database: the data is of today and now.
    bool readsFreshRecords = false;
};

/// Sets the value of every special field of the table that the report holds; where the report has no value, the
/// field reads as null. ManagerError::specialValues wraps any failure.
Status fillSpecialValues(DSRecordBuffer& formulaRecord, SpecialValueSource& source);
/// The same into the values of a data source's record, for the special fields of its specials; it keeps them by the
/// slots that it was given (DSDataSourceRecord::setFields), and a field without one takes no value.
Status fillSpecialValues(DSDataSourceRecord& sourceRecord, SpecialValueSource& source);

/// Puts the document's present print date and time in place of those in the formula record, and leaves every other
/// special value as it was.
Status refreshPrintDateTime(DSRecordBuffer& formulaRecord, RDReportDocument& document);
Status refreshPrintDateTime(DSDataSourceRecord& sourceRecord, RDReportDocument& document);

} // namespace zentyr
