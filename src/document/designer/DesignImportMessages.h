// The texts of the import of a data report's designer file: the lines of its log and its closing message.
#pragma once

#include "support/streams/StreamMessages.h"

namespace zentyr {

namespace DesignImportError {

/// The import stopped early; its log says why, and the status has no message of its own.
inline constexpr Status stopped = StreamError::badVersion;

} // namespace DesignImportError

namespace DesignImportText {

DEFINE_STRING(couldNotOpen, 22703, "Could not open %1s\n");
DEFINE_STRING(notADataReport, 22704, "%1s isn't a Data Report file.\n");
DEFINE_STRING(noDataEnvironment, 22705, "%1s doesn't have a valid Data Environment.\n");
DEFINE_STRING(missingFile, 22706, "Missing %1s File %2s.\n");
DEFINE_STRING(noDatabaseAccess, 22707,
              "Could not access the database from the Data Environment. Check your Data Environment.\n");
DEFINE_STRING(graphicNotConverted, 22708, "Included graphic '%1s' in section '%2s' couldn't be converted.\n");
DEFINE_STRING(unboundTextBox, 22709, "Unbound TextBox '%1s' in section '%2s'.\n");
DEFINE_STRING(invalidField, 22710, "Invalid field %1s.%2s in TextBox '%3s'  in section '%4s'.\n");
DEFINE_STRING(unboundFunction, 22711, "Function '%1s' has unbound field in section '%2s'.\n");
DEFINE_STRING(invalidFunction, 22712, "Function '%1s'  is invalid in section '%2s'.\n");
DEFINE_STRING(foundProblems, 22713, "DSR Import found problems. Check log file for details.\n");
DEFINE_STRING(finished, 22714, "DSR Import finished successfully.");

} // namespace DesignImportText

} // namespace zentyr
