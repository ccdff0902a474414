/*
 * Reads, edits and writes one section: a header, a table of ids and offsets, then the values.
 * Offsets count from the section's start; the writer reserves header and table as zeros and fills
 * them in once the positions are known. The dictionary is property 0, held in the list as an empty
 * marker for writing, while its bytes come from the names.
 */
#include "support/propertysets/CSPropertySection.h"

#include "support/propertysets/PropertyStream.h"
#include "support/strings/Strings.h"

#include <algorithm>

namespace zentyr {

namespace {

// Copied to and from the stream as it lies in memory, like the two structures below, so the order
// and width of the members are the format.
struct SectionHeader
{
    std::uint32_t size;
    std::uint32_t propertyCount;
};

struct PropertyLocation
{
    CSProperty::Id id;
    std::uint32_t offset;
};

struct NameHeader
{
    CSProperty::Id id;
    std::uint32_t length; ///< In bytes, with the terminator.
};

constexpr std::size_t maxWrittenNameLength = 255;
constexpr std::size_t maxReadNameLength = 256;

void writeName(PropertyWriter& writer, CSProperty::Id id, std::wstring_view name)
{
    // Cut by characters, so that a double-byte one is not split.
    name = name.substr(0, maxWrittenNameLength - 1);
    std::string bytes = toMultiByte(name);
    // The limit is 254 bytes and a terminator. 254 double-byte characters make 508 bytes, and the
    // loop removes characters until 127 are left.
    while (bytes.size() >= maxWrittenNameLength) {
        name.remove_suffix(1);
        bytes = toMultiByte(name);
    }
    const std::size_t length = bytes.size() + 1;
    writer.write(NameHeader{id, static_cast<std::uint32_t>(length)});
    writer.writeBytes({reinterpret_cast<const std::uint8_t*>(bytes.c_str()), length});
}

} // namespace

CSProperty::Bytes CSPropertySection::getValue(Id id) const
{
    const CSProperty* property = find(id);
    return property ? property->getValue() : CSProperty::Bytes();
}

const CSProperty* CSPropertySection::find(Id id) const
{
    // Ids can repeat, since neither add nor readFromStream checks for them; the first one is
    // found.
    const auto found = std::ranges::find(m_properties, id, &CSProperty::id);
    return found == m_properties.end() ? nullptr : &*found;
}

CSProperty& CSPropertySection::findOrAdd(Id id)
{
    const auto found = std::ranges::find(m_properties, id, &CSProperty::id);
    // A list does not move its elements, so the reference survives later additions.
    return found == m_properties.end() ? add(CSProperty(id)) : *found;
}

void CSPropertySection::remove(Id id)
{
    if (const auto found = std::ranges::find(m_properties, id, &CSProperty::id); found != m_properties.end())
        m_properties.erase(found);
}

void CSPropertySection::removeUnstorable()
{
    m_properties.remove_if([](const CSProperty& property) {
        // A trial write applies the same test as the real one.
        PropertyWriter scratch;
        return !property.writeToStream(scratch);
    });
}

bool CSPropertySection::setPropertyName(Id id, std::wstring_view name)
{
    // An existing entry is left alone, so a taken name keeps its old id. One id may have several
    // names.
    return m_names.emplace(toLower(name), id).second;
}

bool CSPropertySection::writeToStream(PropertyWriter& writer)
{
    set(dictionaryId, VT_EMPTY, CSProperty::Bytes());

    const std::uint32_t start = writer.position();
    std::size_t tableEntry = start + sizeof(SectionHeader);
    // The marker for property 0 is added before this, because the table's size depends on the
    // count: 3 properties take 8 + 3 * 8 = 32 bytes, so the first value has offset 32.
    writer.writeZeros(sizeof(SectionHeader) + m_properties.size() * sizeof(PropertyLocation));
    for (const CSProperty& property : m_properties) {
        writer.writeAt(tableEntry, PropertyLocation{property.id(), writer.position() - start});
        tableEntry += sizeof(PropertyLocation);
        if (property.id() == dictionaryId)
            writeDictionary(writer);
        else if (!property.writeToStream(writer))
            return false;
    }
    writer.writeAt(start, SectionHeader{writer.position() - start, static_cast<std::uint32_t>(m_properties.size())});
    return true;
}

bool CSPropertySection::readFromStream(PropertyReader& reader)
{
    removeAll();
    const std::uint64_t start = reader.position();
    SectionHeader header{};
    if (!reader.read(header))
        return false;

    for (std::uint64_t i = 0; i < header.propertyCount; ++i) {
        PropertyLocation location{};
        // Reading a value moves the position, so the table is sought again: entry 2 lies 8 + 2 * 8
        // = 24 bytes from the start.
        reader.seek(start + sizeof header + i * sizeof location);
        if (!reader.read(location))
            return false;
        reader.seek(start + location.offset);
        if (location.id == dictionaryId)
            readDictionary(reader);
        else
            add(CSProperty(location.id)).readFromStream(reader);
    }
    return true;
}

void CSPropertySection::writeDictionary(PropertyWriter& writer) const
{
    // One more than the names, for the section's own name, which goes first under id 0.
    writer.write(static_cast<std::uint32_t>(m_names.size() + 1));
    writeName(writer, dictionaryId, m_name);
    for (const auto& [name, id] : m_names)
        writeName(writer, id, name);
}

/// Stops at the first entry that cannot be read.
void CSPropertySection::readDictionary(PropertyReader& reader)
{
    std::uint32_t entryCount = 0;
    if (!reader.read(entryCount))
        return;
    for (std::uint32_t i = 0; i < entryCount; ++i) {
        NameHeader header{};
        if (!reader.read(header) || header.length > maxReadNameLength)
            return;
        const auto bytes = reader.readBytes(header.length);
        if (!bytes)
            return;
        // The text ends at the first zero byte, or with the bytes if there is none.
        const std::wstring name = toWide(std::string(bytes->begin(), std::ranges::find(*bytes, 0)));
        if (i == 0 && header.id == dictionaryId)
            m_name = name;
        else
            setPropertyName(header.id, name);
    }
}

} // namespace zentyr
