// What the stored forms of the parameter values share.
#pragma once

#include "document/RDReportDocument.h"
#include "fields/values/TypedValue.h"
#include "support/streams/CSArchive.h"
#include "support/streams/CSRecordStream.h"

namespace zentyr {

/// From this version on, a value in a record has a 32-bit size.
inline constexpr std::uint16_t longValuesVersion = 0x0702;
/// The searches for the records of parameter values give up at this tag.
inline constexpr std::uint16_t parameterStopTag = 2;

inline constexpr std::uint16_t legacyParametersVersion = 0x0500;
inline constexpr std::uint16_t legacyVersionWithGroupPath = 0x0650;

/// Of the values in the record that is open.
ValueSizeWidth valueSizeWidthOf(const CSRecordStream& stream);

/// Begins a form that is only ever loaded, and that has any version up to this one.
Status readLegacyVersionUpTo(CSArchive& archive, std::uint16_t highest, std::uint16_t& version);

/// Null without a document.
template <class Stream>
RDFieldManager* fieldManagerOf(const Stream& stream)
{
    const auto* document = stream.template documentAs<RDReportDocument>();
    return document ? document->getFieldManager() : nullptr;
}

/// Whether the document is the stream's, or a subreport of that. It may be one that no longer exists.
bool canReferToDocument(const CSRecordStream& stream, const RDReportDocument* document);
/// A flag for the stream's own document, and otherwise the number of its subreport.
Status writeDocumentReference(CSRecordStream& stream, const RDReportDocument* document);

/// Gives null for a subreport that the report no longer has.
template <class Stream>
Status readDocumentReference(Stream& stream, RDReportDocument*& document)
{
    bool isCurrent = false;
    std::uint32_t number = 0;
    document = stream.template documentAs<RDReportDocument>();
    RETURN_IF_ERROR(stream.read(asWord(isCurrent)));
    if (isCurrent)
        return Status::ok;

    RETURN_IF_ERROR(stream.read(number));
    document = document ? static_cast<RDReportDocument*>(document->findSubdocument(number)) : nullptr;
    return Status::ok;
}

/// Makes a document the stream's own for the length of a scope.
template <class Stream>
class CurrentDocumentScope
{
public:
    CurrentDocumentScope(Stream& stream, RDReportDocument* document)
        : m_stream(stream), m_previous(stream.getDocument())
    {
        stream.setDocument(document);
    }
    CurrentDocumentScope(const CurrentDocumentScope&) = delete;
    CurrentDocumentScope& operator=(const CurrentDocumentScope&) = delete;
    ~CurrentDocumentScope() { m_stream.setDocument(m_previous); }

private:
    Stream& m_stream;
    StreamDocument* m_previous;
};

/// Reads what comes before an object in older files.
Status readLegacySlot(CSArchive& archive, bool& hasObject);

/// Null for an empty slot.
template <class Object>
Status loadLegacySlot(CSArchive& archive, std::unique_ptr<Object>& object)
{
    bool hasObject = false;
    RETURN_IF_ERROR(readLegacySlot(archive, hasObject));
    object = hasObject ? std::make_unique<Object>() : nullptr;
    return hasObject ? object->serialize(archive) : Status::ok;
}

/// A count and that many slots, of which the empty ones are left out.
template <class Object>
Status loadLegacySlots(CSArchive& archive, std::vector<std::unique_ptr<Object>>& objects)
{
    const auto slot = [&](std::unique_ptr<Object>& object) { return loadLegacySlot(archive, object); };
    const Status status = archive.read(listOf<std::uint16_t>(objects, slot));
    std::erase(objects, nullptr);
    return status;
}

} // namespace zentyr
