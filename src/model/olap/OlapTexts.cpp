/*
 * Archives optional texts behind a word that marks a missing one, and checks the version of older
 * archived forms. Storing and loading must keep the same order, flag first, since the flag tells
 * the loader whether a text follows.
 */
#include "model/olap/OlapTexts.h"

#include "model/olap/OlapRecords.h"

namespace zentyr {

Status storeOptionalText(CSArchive& archive, const OptionalText& text)
{
    RETURN_IF_ERROR(archive.write(asWord(!text.has_value())));
    return text ? archive.writeString(*text) : Status::ok;
}

Status loadOptionalText(CSArchive& archive, OptionalText& text)
{
    bool missing = false;
    RETURN_IF_ERROR(archive.read(asWord(missing)));
    if (missing) {
        text.reset();
        return Status::ok;
    }
    // The text is read into a local first, so a failed read leaves the caller's value as it was.
    std::wstring loaded;
    RETURN_IF_ERROR(archive.readString(loaded));
    text = std::move(loaded);
    return Status::ok;
}

Status readOlapLegacyVersion(CSArchive& archive, std::uint16_t& version)
{
    if (archive.isStoring())
        return Status::notSupported;
    RETURN_IF_ERROR(archive.read(version));
    if (version != OlapRecord::legacyVersion && version != OlapRecord::legacyVersionWithList)
        return StreamError::badVersion;
    return Status::ok;
}

} // namespace zentyr
