// The special fields that keep, in the saved data, the value that they had when the records were read: print date and
// time, the document's dates, the data's date and time, the file's title, comments, name, author and creation date,
// the texts of the selection formulas. A data source places them in its formula record, after the formula values, when
// reading begins, and they are stored and printed as they were.
#pragma once

#include "support/Status.h"

namespace zentyr {

class DSDataSource;

/// Lays out and fills the special fields' part of the data source's formula record. 29743 wraps any failure, after
/// which the part is empty.
Status fillSpecialValues(DSDataSource& dataSource);

/// Puts the document's present print date and time in place of those in the formula record, and leaves every other
/// special value as it was.
Status refreshPrintDateTime(DSDataSource& dataSource);

} // namespace zentyr
