// The places where the spill store of value grids and its grid records fail. They have no text of their own: each
// wraps its cause, under the title of the totaller's errors.
#pragma once

#include "support/Status.h"

namespace zentyr::SpillStoreError {

DEFINE_STATUS(fileBuffer, 30379, "");
DEFINE_STATUS(saving, 30380, "");
DEFINE_STATUS(loading, 30381, "");
DEFINE_STATUS(gridWrite, 30382, "");
DEFINE_STATUS(gridRead, 30383, "");
DEFINE_STATUS(indexWrite, 30384, "");
DEFINE_STATUS(indexRead, 30385, "");
DEFINE_STATUS(cellWrite, 30386, "");
DEFINE_STATUS(cellRead, 30387, "");
DEFINE_STATUS(headingRead, 30388, "");
DEFINE_STATUS(headingWrite, 30389, "");
DEFINE_STATUS(gridFetch, 30390, "");
DEFINE_STATUS(gridCreate, 30391, "");

} // namespace zentyr::SpillStoreError
