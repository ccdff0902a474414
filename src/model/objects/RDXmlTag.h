// The XML element that a part of the report becomes when it is exported as XML. The report, each area pair, area,
// section and report object owns one. The report definition names the tags and keeps the names unique.
#pragma once

#include "support/Status.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zentyr {

class CSArchive;
class CSRecordStream;
class RDReportDefinition;
class RDReportObject;

struct RDXmlAttribute
{
    std::wstring name = {};
    std::wstring value = {}; ///< The text itself, or the name of a field.
    bool valueIsLiteral = true;

    // Both are only carried through the stored forms.
    std::wstring reservedText = {};
    std::int32_t reservedNumber = 0;

    /// The object that shows the field named. It holds from registerAttributes until the report is changed.
    RDReportObject* fieldObject = nullptr;
};

class RDXmlTag
{
public:
    const std::wstring& getName() const { return m_name; }
    void setName(std::wstring name) { m_name = std::move(name); }

    /// Whether the element is left out of the export.
    bool isSkipped() const { return m_isSkipped; }
    void setSkipped(bool skipped) { m_isSkipped = skipped; }

    /// Only a tag that keeps its name is saved in the report file; the others are named afresh for each export.
    bool keepsName() const { return m_keepsName; }
    void setKeepsName(bool keeps) { m_keepsName = keeps; }

    std::span<const RDXmlAttribute> attributes() const { return m_attributes; }

    /// Names are compared exactly.
    std::optional<std::size_t> indexOfAttribute(std::wstring_view name) const;

    /// Appends the attribute, and removes an earlier one of its name.
    void setAttribute(RDXmlAttribute attribute);

    /// Finds the field object of each attribute that names a field. One that has none becomes literal.
    void registerAttributes(const RDReportDefinition& report);

    /// Resets everything but keepsName.
    void clear();

    Status store(CSArchive& archive) const;
    Status load(CSArchive& archive);
    Status writeRecords(CSRecordStream& stream) const;
    Status readRecords(CSRecordStream& stream);

private:
    std::wstring m_name;
    std::vector<RDXmlAttribute> m_attributes;
    bool m_isSkipped = false;
    bool m_keepsName = false;
};

/// A letter or digit of any script, or one of `_-:.`.
bool isXmlNameChar(wchar_t character);

} // namespace zentyr
