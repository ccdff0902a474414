// Small calculations that the designer, the wizard and the automation objects share when they place objects.
#pragma once

#include "support/drawing/Geometry.h"

#include <cstdint>
#include <string>

namespace zentyr {

class RDFieldDefinition;
class RDReportDefinition;
class RDReportObject;
class RDSection;

/// The size of a new object for a field: that of a sample value in the default font. A `characterCount` of 0 stands for
/// the field's own length. An inch each way for a BLOB, and whenever the sample cannot be measured.
TwipsSize getFieldDefaultSize(RDReportDefinition& report, const RDFieldDefinition& field, int characterCount = 0);

struct ColumnLayout
{
    int fieldsPerLine = 1;
    int lines = 1;
    Twips lineHeight = 0;

    bool operator==(const ColumnLayout&) const = default;
};

/// How fields of one width are spread over the room; the defaults above if they all fit side by side.
ColumnLayout computeColumnLayout(TwipsSize room, int fieldCount, Twips fieldWidth);

/// Leaves out `except` and the objects of OLAP generations, which are laid out by themselves. 0 for an empty section.
Twips getLowestObjectBottom(const RDSection& section, const RDReportObject* except = nullptr);

/// A formula whose value names the instance of the object's group: "/Europe/France". Empty outside groups. With
/// `wholeNumbers`, integer fields are written without decimals.
std::wstring buildDataContextFormula(const RDReportObject* object, bool wholeNumbers);

/// A part of a report that has been copied, so that a link to it can be pasted.
struct ReportPartInfo
{
    std::wstring reportUri;
    std::wstring objectName;
    std::wstring dataContext;
    std::wstring previewDataContext;
    std::wstring reportIdentifier;
    std::int32_t packageId = -1;
};

/// Keeps it in the user's options.
void storePasteReportPartInfo(const ReportPartInfo& part);

} // namespace zentyr
