// The server's side of the export model's records (interfaces/ExportRecords.h): each record as the module sees it,
// followed by the fields that the server keeps behind the bytes, such as the definition object the record describes
// and, for shared records, their reference count. The engine's callbacks turn the record that a module hands back into
// the definition object it stands for through these.
//
// A module only ever holds the public part; the server made every record it is given, so the cast back is safe for
// the records of the model of the running job. Records that a module hands in are checked for null and for their
// size before they are read.
#pragma once

#include "interfaces/ExportRecords.h"

#include <cstdint>
#include <vector>

namespace zentyr {

class LogicalFont;
class RDArea;
class RDFieldDefinition;
class RDFieldElement;
class RDParagraphElement;
class RDReportObject;
class RDSection;
class SubreportRole;

/// The low 16 bits of a length or position, as a record's 16-bit fields hold it.
constexpr std::uint16_t low16(std::int64_t value)
{
    return static_cast<std::uint16_t>(value);
}

/// Counted by the shared list that holds it and by each record that points to it.
struct SharedRecordCount
{
    std::uint32_t references = 1;
};

struct FontRecordData : FontRecord, SharedRecordCount
{
    const LogicalFont* logicalFont = nullptr;
    const RDReportObject* object = nullptr;
    const RDParagraphElement* element = nullptr;
};

struct FieldRecordData : FieldRecord, SharedRecordCount
{
    RDFieldDefinition* definition = nullptr; ///< null for a text pseudo-field, which is never shared
};

struct FieldFormatRecordData : FieldFormatRecord
{
    const RDFieldElement* element = nullptr;
    const RDReportObject* object = nullptr;
    RDFieldDefinition* definition = nullptr;
};

/// The kind record of a field object, or of a field element of a text.
struct FieldObjectRecordData : FieldObjectRecord, SharedRecordCount
{
    const RDReportObject* object = nullptr;
    const RDFieldElement* element = nullptr;
};

struct LineItemRecordData : LineItemRecord, SharedRecordCount
{
    const RDReportObject* object = nullptr;
    std::uint16_t systemValueType = 0;
    /// The family of `valueFormat`, so that it is freed as what it is.
    enum class ValueFormat : std::uint8_t { none, number, boolean, date, string } valueFormatKind = ValueFormat::none;
};

struct TextRecordData : TextRecord
{
    const RDReportObject* object = nullptr;
};

struct SectionFormatRecordData : SectionFormatRecord
{
    const RDSection* section = nullptr; ///< null for the format of an area
    const RDArea* area = nullptr;
};

struct ObjectFormatRecordData : ObjectFormatRecord
{
    const RDReportObject* object = nullptr;
};

struct BorderRecordData : BorderRecord
{
    const RDReportObject* object = nullptr;
};

struct ObjectRecordData : ObjectRecord
{
    RDReportObject* object = nullptr;
};

struct SectionRecordData : SectionRecord
{
    RDSection* section = nullptr;
};

struct AreaPairRecordData : AreaPairRecord
{
    std::vector<RDSection*> sectionList; ///< what beginSections enters
};

struct SubreportRecordData : SubreportRecord
{
    SubreportRole* subreport = nullptr;
    const RDReportObject* object = nullptr;
};

struct PictureRecordData : PictureRecord
{
    const RDReportObject* object = nullptr;
};

struct LineRecordData : LineRecord
{
    /// Of each object chosen for the line.
    std::vector<std::int32_t> lefts, tops, heights;
};

struct BandRecordData : BandRecord
{
    std::vector<RDSection*> sectionList; ///< every section of the band's area, exported or not
    std::vector<std::int32_t> anchors;   ///< of the section being laid out, one an object
};

struct ReportRecordData : ReportRecord
{
    std::uint16_t interfaceVersion = 0; ///< decides which arrays the record owns
};

} // namespace zentyr
