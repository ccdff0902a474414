// The statuses of stored forms, beyond those that every tier meets.
#pragma once

#include "support/errors/ErrorMessages.h"

namespace zentyr::StreamError {

using FileError::recordNotFound;
DEFINE_STATUS(readPastRecord, 14566, "Read past end of TSLV record.");

/// A stored form of a version that the reader does not understand, or a record that was overrun. Never recorded.
DEFINE_STATUS(badVersion, 14598, "");

/// A stored count or code that cannot be right.
DEFINE_STATUS(invalidData, 60300, "The file contains invalid data.");
DEFINE_STATUS(cipherFailed, 60301, "The system's encryption service failed.");

} // namespace zentyr::StreamError
