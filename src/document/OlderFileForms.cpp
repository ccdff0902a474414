#include "document/OlderFileForms.h"

#include "support/NotBuiltYet.h"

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

Status readTaggedFile(RDReportDocument&, CSFileBase&)
{
    return notBuiltYet("reading reports of version 4 and earlier");
}

Status readArchive(RDReportDocument&, CSFileBase&)
{
    return notBuiltYet("reading reports of version 5");
}

constexpr OlderFileForm olderFileForms[] = {
    {.detect = isTaggedFile, .read = readTaggedFile, .standsAlone = true},
    {.detect = isArchive, .read = readArchive, .standsAlone = false},
};

} // namespace

const OlderFileForm* findOlderFileForm(std::uint16_t firstWord, OlderFormPlace place)
{
    const auto found = std::ranges::find_if(olderFileForms, [&](const OlderFileForm& form) {
        return (form.standsAlone || place == OlderFormPlace::contentsStream) && form.detect(firstWord);
    });
    return found == std::end(olderFileForms) ? nullptr : found;
}

} // namespace zentyr
