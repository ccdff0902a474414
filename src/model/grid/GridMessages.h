// The texts of the grid bases.
#pragma once

#include "support/Status.h"

namespace zentyr::GridText {

DEFINE_STRING(total, 16909, "Total");
DEFINE_STRING(pastedAcrossReports, 17315, "The report object(s) selected cannot be pasted across reports.");

} // namespace zentyr::GridText
