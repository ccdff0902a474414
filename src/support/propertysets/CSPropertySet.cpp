/*
 * Holds the sections of a property set and moves the whole set to and from an IStream. The stream
 * has a header, a section count, a table of format ids and offsets, and then the sections. Writing
 * builds everything in memory, filling in the table as sections are placed; reading loads the
 * stream into memory and follows the table.
 */
#include "support/propertysets/CSPropertySet.h"

#include "support/propertysets/PropertyStream.h"

#include <algorithm>
#include <utility>

namespace zentyr {

namespace {

/// The high word of the header's OS version.
constexpr WORD win32SystemKind = 2;

struct SectionLocation
{
    GUID formatId;
    std::uint32_t offset;
};

/// What the stream holds from its position on, or as much of it as can be read.
std::vector<std::uint8_t> readRest(IStream& stream)
{
    constexpr ULONG chunkSize = 16 * 1024;
    std::vector<std::uint8_t> bytes;
    // A count of 0 ends the loop, at the end of the stream or on a failure. 40000 bytes come as
    // 16384, 16384 and 7232, then 0.
    for (ULONG count = chunkSize; count != 0;) {
        const std::size_t filled = bytes.size();
        bytes.resize(filled + chunkSize);
        if (FAILED(stream.Read(&bytes[filled], chunkSize, &count)))
            count = 0;
        // Cuts off the part of the chunk that was not filled, so the next read goes right behind
        // the data.
        bytes.resize(filled + count);
    }
    return bytes;
}

} // namespace

CSPropertySet::CSPropertySet()
{
    // The low word is the version that Windows reports, the high word the system kind.
    m_header.osVersion = MAKELONG(LOWORD(GetVersion()), win32SystemKind);
}

const CSPropertySection* CSPropertySet::findSection(const GUID& formatId) const
{
    const auto found = std::ranges::find_if(
        m_sections, [&](const CSPropertySection& section) { return section.formatId() == formatId; });
    return found == m_sections.end() ? nullptr : &*found;
}

CSPropertySection* CSPropertySet::findSection(const GUID& formatId)
{
    return const_cast<CSPropertySection*>(std::as_const(*this).findSection(formatId));
}

CSPropertySection& CSPropertySet::getSection(const GUID& formatId)
{
    CSPropertySection* section = findSection(formatId);
    // Format ids are compared here alone; addSection takes a second section with the same id, and
    // findSection then gives the first.
    return section ? *section : addSection(CSPropertySection(formatId));
}

CSPropertySection& CSPropertySet::addSection(CSPropertySection section)
{
    return m_sections.emplace_back(std::move(section));
}

void CSPropertySet::removeUnstorableProperties()
{
    for (CSPropertySection& section : m_sections)
        section.removeUnstorable();
}

bool CSPropertySet::writeToStream(IStream& stream)
{
    static_assert(sizeof(Header) == 24 && sizeof(SectionLocation) == 20, "These are written as they lie in memory.");

    PropertyWriter writer;
    writer.write(m_header);
    writer.write(static_cast<std::uint32_t>(m_sections.size()));
    std::size_t tableEntry = writer.position();
    writer.writeZeros(m_sections.size() * sizeof(SectionLocation));
    for (CSPropertySection& section : m_sections) {
        // Offsets count from the start of the header. With one section the table ends at 24 + 4 +
        // 20 = 48, where the section begins.
        writer.writeAt(tableEntry, SectionLocation{section.formatId(), writer.position()});
        tableEntry += sizeof(SectionLocation);
        if (!section.writeToStream(writer))
            return false;
    }

    ULONG written = 0;
    // Nothing reaches the stream until the sections have succeeded. A short write counts as a
    // failure.
    return SUCCEEDED(stream.Write(writer.bytes().data(), writer.position(), &written)) && written == writer.position();
}

bool CSPropertySet::readFromStream(IStream& stream)
{
    removeAllSections();
    const std::vector<std::uint8_t> bytes = readRest(stream);
    PropertyReader reader(bytes);
    std::uint32_t sectionCount = 0;
    if (!reader.read(m_header) || !reader.read(sectionCount))
        return false;

    const std::uint64_t table = reader.position();
    for (std::uint64_t i = 0; i < sectionCount; ++i) {
        SectionLocation location{};
        // Reading a section moves the reader, so the table entry is sought afresh.
        reader.seek(table + i * sizeof location);
        if (!reader.read(location))
            return false;
        reader.seek(location.offset);
        // A damaged section still yields the properties before the damage.
        addSection(CSPropertySection(location.formatId)).readFromStream(reader);
    }
    return true;
}

} // namespace zentyr
