// An OLE property set in memory, such as the summary information of a report file. All numbers are little-endian:
//
//     set        byte order 0xFFFE, format version, OS version, class id, section count   (28 bytes)
//                for each section: format id, offset from the set's start                 (20 bytes)
//     section    size, property count; for each property: id, offset from the section's start
//     property   type, value, zeros up to a multiple of four bytes
//     dictionary (property 0) entry count; for each entry: id, length, ANSI name; no padding
//
// Failures are told by the result alone: nothing goes to the error chain.
#pragma once

#include "support/propertysets/CSPropertySection.h"

#include <windows.h>
#include <ole2.h>

#include <cstdint>
#include <list>

namespace zentyr {

class CSPropertySet
{
public:
    CSPropertySet();

    void setFormatVersion(std::uint16_t version) { m_header.formatVersion = version; }
    void setOsVersion(std::uint32_t version) { m_header.osVersion = version; }
    void setClassId(const GUID& classId) { m_header.classId = classId; }

    /// Sections stay where they are until they are removed or the set is read.
    CSPropertySection* findSection(const GUID& formatId);
    const CSPropertySection* findSection(const GUID& formatId) const;

    /// Adds the section when absent.
    CSPropertySection& getSection(const GUID& formatId);
    CSPropertySection& addSection(CSPropertySection section);
    void removeAllSections() { m_sections.clear(); }
    /// Removes from every section what a write would refuse (CSPropertySection::removeUnstorable).
    void removeUnstorableProperties();
    const std::list<CSPropertySection>& sections() const { return m_sections; }

    /// Writes nothing when a property cannot be stored.
    bool writeToStream(IStream& stream);

    /// Reads from the stream's position on. After a failure the sections read so far remain.
    bool readFromStream(IStream& stream);

private:
    struct Header
    {
        std::uint16_t byteOrder = 0xFFFE;
        std::uint16_t formatVersion = 0;
        std::uint32_t osVersion = 0;
        GUID classId{};
    };

    Header m_header;
    std::list<CSPropertySection> m_sections;
};

} // namespace zentyr
