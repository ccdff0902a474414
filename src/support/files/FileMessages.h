// The statuses and strings of files, beyond those that every tier meets.
#pragma once

#include "support/errors/ErrorMessages.h"

namespace zentyr::FileError {

DEFINE_STATUS(alreadyExists, 14561, "File already exists.");

} // namespace zentyr::FileError

namespace zentyr::FileText {

DEFINE_STRING(tempFilePrefix, 4357, "ztr");

} // namespace zentyr::FileText
