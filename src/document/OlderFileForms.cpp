/*
 * Picks the reader for an older report by its first word. The forms stand in a table of function
 * pointers, which is searched in order, passing over a form that cannot occur in the place asked
 * about. The two tests accept separate values, so at most one row fits a word. Both readers take
 * from the document's open mode whether saved data are to be dropped.
 */
#include "document/OlderFileForms.h"

#include "document/ArchiveContents.h"

#include "document/RDReportDocument.h"
#include "document/legacy/LegacyReportFiles.h"
#include "support/errors/ErrorChain.h"
#include "support/errors/ErrorMessages.h"
#include "support/files/CSFileBase.h"
#include "support/streams/TLVFileKinds.h"

#include <algorithm>
#include <iterator>

namespace zentyr {
namespace {

/// The schemas of the archives of version 5.
constexpr std::uint16_t firstArchiveSchema = 0x500;
constexpr std::uint16_t lastArchiveSchema = 0x502;

bool isTaggedFile(std::uint16_t firstWord)
{
    return firstWord == taggedFileHeader;
}

bool isArchive(std::uint16_t firstWord)
{
    return firstWord >= firstArchiveSchema && firstWord <= lastArchiveSchema;
}

Status readTaggedFile(RDReportDocument& document, CSFileBase& file)
{
    // Detection has already consumed the first word, but the tagged records are read from the
    // start of the file.
    RETURN_IF_ERROR(file.seekToBegin());
    DiskTLVFile records(file);
    IStorage* storage = document.getRootStorage();
    const Status status = loadLegacyReport(document, records, storage, file.getLength(),
                                           document.getOpenMode() == OpenMode::discardSavedData);
    // A flat file can only be a legacy file: one that is not is damaged.
    return status == FileError::notAnOldReport && !storage ? reportError(FileError::invalidTlvRecord) : status;
}

Status readArchive(RDReportDocument& document, CSFileBase& file)
{
    return ArchiveContentsReader::read(document, file, document.getOpenMode() == OpenMode::discardSavedData);
}

constexpr OlderFileForm olderFileForms[] = {
    {.detect = isTaggedFile, .read = readTaggedFile, .standsAlone = true},
    {.detect = isArchive, .read = readArchive, .standsAlone = false},
};

} // namespace

const OlderFileForm* findOlderFileForm(std::uint16_t firstWord, OlderFormPlace place)
{
    // Word 0x501 finds nothing for a flat file, since the archive row does not stand alone; for a
    // Contents stream it finds that row. 0x1000 finds the tagged row in both places.
    const auto found = std::ranges::find_if(olderFileForms, [&](const OlderFileForm& form) {
        return (form.standsAlone || place == OlderFormPlace::contentsStream) && form.detect(firstWord);
    });
    // The search gives a pointer into the static table, so a caller may keep the result.
    return found == std::end(olderFileForms) ? nullptr : found;
}

} // namespace zentyr
