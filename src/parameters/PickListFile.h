// The text files in which pick lists are exchanged: a line for each entry, with a tab before its description.
//
//     %%%%Sort            aa     (then ad, na, nd, da or dd: alphabetical, numerical or date-time, up or down)
//     %%%%ShowDescOnly    0
//     CA                  California
//
// Options apply to the entries that follow them. Files are written in UTF-16, and read in that or in 8-bit text.
#pragma once

#include "support/Status.h"

#include <string>

namespace zentyr {

class CPickList;

/// Adds to the list, which after a failure is as it was.
Status readPickListFile(const std::wstring& path, CPickList& list);
Status writePickListFile(const std::wstring& path, const CPickList& list);

} // namespace zentyr
