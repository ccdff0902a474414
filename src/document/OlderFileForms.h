// The forms in which reports older than the record form of the Contents stream were stored, one row each: how its
// first word shows it, and its reader. A report of version 4 and earlier is a tagged file, which stands as a file of
// its own or fills the Contents stream of a compound file; one of version 5 is an archive in the Contents stream.
//
// The document opens a file that is no compound file, and a Contents stream that holds no records, by its first word:
//
//     if (const OlderFileForm* form = findOlderFileForm(firstWord, OlderFormPlace::flatFile))
//         return form->read(document, file);
//     return reportError(FileError::notAnOldReport);
#pragma once

#include "support/Status.h"

#include <cstdint>

namespace zentyr {

class CSFileBase;
class RDReportDocument;

/// The first word of a tagged file.
constexpr std::uint16_t taggedFileHeader = 0x1000;

/// Where the first word was read.
enum class OlderFormPlace { flatFile, contentsStream };

struct OlderFileForm
{
    /// Whether a file or stream whose first word this is has the form.
    bool (*detect)(std::uint16_t firstWord);
    /// Reads the report from the file, which stands after its first word.
    Status (*read)(RDReportDocument& document, CSFileBase& file);
    /// Whether the form is found as a file of its own; every form may fill a Contents stream.
    bool standsAlone;
};

/// The form that the first word shows among those found in that place; null for none.
const OlderFileForm* findOlderFileForm(std::uint16_t firstWord, OlderFormPlace place);

} // namespace zentyr
