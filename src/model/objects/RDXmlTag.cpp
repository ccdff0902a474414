/*
 * Keeps a tag's attributes unique by name and carries the tag through two stored forms, an archive
 * and a record stream. Both loaders pass what they read through setAttribute, so of two stored
 * attributes with the same name the later one stays. registerAttributes ties attributes that name
 * a field to the object that shows it. Neither form stores those pointers, so the call is needed
 * again after loading.
 */
#include "model/objects/RDXmlTag.h"

#include "fields/RDFieldDefinition.h"
#include "model/RDReportDefinition.h"
#include "model/objects/ObjectRecords.h"
#include "model/objects/RDReportObject.h"
#include "support/streams/CSArchive.h"

#include <algorithm>

namespace zentyr {
namespace {

// Gives the first match in the order of collectAllObjects when several objects show the same
// field, and null when none does.
RDReportObject* findFieldObject(const RDReportDefinition& report, std::wstring_view fieldName)
{
    for (RDReportObject* object : report.collectAllObjects()) {
        const RDFieldDefinition* field = object->getFieldDefinition();
        // An object of another kind is passed over even if it has a field definition, and so is a
        // field object without one.
        if (object->isField() && field && field->getName() == fieldName)
            return object;
    }
    return nullptr;
}

} // namespace

std::optional<std::size_t> RDXmlTag::indexOfAttribute(std::wstring_view name) const
{
    const auto found = std::ranges::find(m_attributes, name, &RDXmlAttribute::name);
    if (found == m_attributes.end())
        return std::nullopt;
    return static_cast<std::size_t>(found - m_attributes.begin());
}

void RDXmlTag::setAttribute(RDXmlAttribute attribute)
{
    // Erasing first moves a replaced attribute to the end: a, b, c with a new a becomes b, c, a.
    // An index from indexOfAttribute therefore does not hold across this call.
    std::erase_if(m_attributes, [&](const RDXmlAttribute& other) { return other.name == attribute.name; });
    m_attributes.push_back(std::move(attribute));
}

void RDXmlTag::registerAttributes(const RDReportDefinition& report)
{
    for (RDXmlAttribute& attribute : m_attributes) {
        // This also skips attributes that an earlier call turned literal, so they are not looked
        // up again.
        if (attribute.valueIsLiteral)
            continue;
        attribute.fieldObject = findFieldObject(report, attribute.value);
        attribute.valueIsLiteral = !attribute.fieldObject;
    }
}

void RDXmlTag::clear()
{
    m_name.clear();
    m_isSkipped = false;
    m_attributes.clear();
}

Status RDXmlTag::store(CSArchive& archive) const
{
    // load reads these four items in the same order. The reserved number is not among them, and is
    // 0 after loading.
    const auto storeAttribute = [&](const RDXmlAttribute& attribute) {
        return archive.write(attribute.name, asLong(attribute.valueIsLiteral), attribute.value, attribute.reservedText);
    };
    return archive.write(m_name, asWord(m_isSkipped), listOf<std::uint16_t>(m_attributes, storeAttribute),
                         asWord(m_keepsName));
}

Status RDXmlTag::load(CSArchive& archive)
{
    std::size_t count = 0;
    RETURN_IF_ERROR(archive.read(m_name, asWord(m_isSkipped)));
    RETURN_IF_ERROR(archive.readCount<std::uint16_t>(count));
    for (std::size_t i = 0; i < count; ++i) {
        RDXmlAttribute attribute;
        RETURN_IF_ERROR(
            archive.read(attribute.name, asLong(attribute.valueIsLiteral), attribute.value, attribute.reservedText));
        setAttribute(std::move(attribute));
    }
    return archive.read(asWord(m_keepsName));
}

Status RDXmlTag::writeRecords(CSRecordStream& stream) const
{
    // The attributes and the skipped mark are not saved either in this case.
    if (m_name.empty() || !m_keepsName)
        return stream.writeRecord(ObjectFileRecord::emptyXmlTag);

    // The count belongs to the tag's own record, while the attributes follow as records of their
    // own.
    RETURN_IF_ERROR(stream.writeRecord(ObjectFileRecord::xmlTag, m_name, unused<Compact16>(), asWord(m_isSkipped),
                                       [&] { return stream.writeCount<std::uint16_t>(m_attributes.size()); }));
    for (const RDXmlAttribute& attribute : m_attributes) {
        RETURN_IF_ERROR(stream.writeRecord(ObjectFileRecord::xmlAttribute, attribute.name,
                                           asCompact(attribute.valueIsLiteral), attribute.value, attribute.reservedText,
                                           asCompact(attribute.reservedNumber)));
    }
    return stream.writeRecord(ObjectFileRecord::xmlTagEnd);
}

Status RDXmlTag::readRecords(CSRecordStream& stream)
{
    RETURN_IF_ERROR(stream.openRecord(ObjectFileRecord::xmlTag));
    // An empty record stands for a tag that was not saved, and leaves this one as it is.
    if (!stream.moreInRecord())
        return stream.closeRecord();

    std::uint16_t count = 0;
    RETURN_IF_ERROR(stream.read(m_name, unused<Compact16>(), asWord(m_isSkipped), count));
    RETURN_IF_ERROR(stream.closeRecord());
    // The flag is not in the record. writeRecords writes a name only for a tag that keeps it, so
    // finding one is proof enough.
    m_keepsName = m_keepsName || !m_name.empty();

    for (std::size_t i = 0; i < count; ++i) {
        RDXmlAttribute attribute;
        // The reserved number may be missing at the end of the record, and then stays 0.
        RETURN_IF_ERROR(stream.readRecord(ObjectFileRecord::xmlAttribute, attribute.name,
                                          asCompact(attribute.valueIsLiteral), attribute.value, attribute.reservedText,
                                          ifMore(asCompact(attribute.reservedNumber))));
        setAttribute(std::move(attribute));
    }
    return stream.readRecord(ObjectFileRecord::xmlTagEnd);
}

bool isXmlNameChar(wchar_t character)
{
    constexpr std::wstring_view punctuation = L"_-:.";
    return IsCharAlphaNumericW(character) || punctuation.find(character) != std::wstring_view::npos;
}

} // namespace zentyr
