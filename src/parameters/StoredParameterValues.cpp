#include "parameters/StoredParameterValues.h"

#include "support/errors/ErrorChain.h"

#include <algorithm>

namespace zentyr {

ValueSizeWidth valueSizeWidthOf(const CSRecordStream& stream)
{
    return stream.currentRecord().version >= longValuesVersion ? ValueSizeWidth::bits32 : ValueSizeWidth::bits16;
}

Status readLegacyVersionUpTo(CSArchive& archive, std::uint16_t highest, std::uint16_t& version)
{
    if (archive.isStoring())
        return Status::notSupported;
    RETURN_IF_ERROR(archive.read(version));
    return version >= legacyParametersVersion && version <= highest ? Status::ok : StreamError::badVersion;
}

bool canReferToDocument(const CSRecordStream& stream, const RDReportDocument* document)
{
    const auto* current = stream.documentAs<RDReportDocument>();
    return document == current || (current && std::ranges::count(current->getSubreportDocuments(), document) > 0);
}

Status writeDocumentReference(CSRecordStream& stream, const RDReportDocument* document)
{
    if (!canReferToDocument(stream, document))
        return reportError(Status::notSupported);

    const bool isCurrent = document == stream.documentAs<RDReportDocument>();
    RETURN_IF_ERROR(stream.write(asWord(isCurrent)));
    return isCurrent ? Status::ok : stream.write(document->getSubdocumentNumber());
}

Status readLegacySlot(CSArchive& archive, bool& hasObject)
{
    constexpr std::int16_t expectedClass = 1;
    bool isEmpty = false;
    std::int16_t classCode = expectedClass;
    RETURN_IF_ERROR(archive.read(asWord(isEmpty)));
    hasObject = !isEmpty;
    if (hasObject)
        RETURN_IF_ERROR(archive.read(classCode));
    return classCode == expectedClass ? Status::ok : reportError(StreamError::invalidData);
}

} // namespace zentyr
