// The names of the commands on charts, for the Undo and Redo menu entries.
#pragma once

#include "support/Status.h"

namespace zentyr::ChartCommandText {

DEFINE_STRING(insertChart, 17377, "Insert Chart");
DEFINE_STRING(formatChart, 17700, "Format Chart");

} // namespace zentyr::ChartCommandText
