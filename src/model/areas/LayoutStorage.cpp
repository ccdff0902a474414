/*
 * Handles the version word of the archive form and finds the report or field manager behind a
 * stream's document, so that loaders can stop before they use a missing one.
 */
#include "model/areas/LayoutStorage.h"

#include "document/RDReportDocument.h"

namespace zentyr {

Status transferLayoutVersion(CSArchive& archive)
{
    return archive.isStoring() ? archive.write(layoutArchiveVersion) : archive.readLegacyVersion(layoutArchiveVersion);
}

Status readEitherLayoutVersion(CSArchive& archive, bool& isSecond)
{
    if (archive.isStoring())
        return Status::notSupported;
    std::uint16_t version = 0;
    RETURN_IF_ERROR(archive.read(version));
    // 0x0501 is the second version and 0x0500 the first; any other word fails with badVersion.
    isSecond = version == layoutArchiveVersion + 1;
    return isSecond || version == layoutArchiveVersion ? Status::ok : StreamError::badVersion;
}

Status reportOf(const StreamDocument* document, RDReportDefinition*& report)
{
    // The cast gives null for a null document as well as for one of another class, so both end in
    // notSupported with `report` set to null.
    const auto* reportDocument = dynamic_cast<const RDReportDocument*>(document);
    report = reportDocument ? reportDocument->getReportDefinition() : nullptr;
    return report ? Status::ok : Status::notSupported;
}

Status fieldManagerOf(const StreamDocument* document, RDFieldManager*& fields)
{
    const auto* fieldDocument = dynamic_cast<const FieldDocument*>(document);
    fields = fieldDocument ? fieldDocument->getFieldManager() : nullptr;
    return fields ? Status::ok : Status::notSupported;
}

} // namespace zentyr
