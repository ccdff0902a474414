// The field objects of a line of a report of version 4 and earlier: what their records give (an object format, an
// optional border, a font, a colour and a field reference), made into a field object of the field, or, for a
// reference that gives only a name, into a text object that shows the name. Both are placed at the object format's
// left edge and width, less the border's sides; the line gives them their top afterwards
// (LegacySectionConverter.h).
#pragma once

#include "document/legacy/LegacyObjectFormat.h"
#include "document/legacy/LegacySectionRecords.h"
#include "support/Status.h"
#include "support/drawing/Geometry.h"

#include <windows.h>

#include <optional>
#include <string>

namespace zentyr {

class LogicalFont;
class RDFieldDefinition;
class RDFieldFormat;
class RDReportDefinition;
class RDReportObject;
class RDSection;

struct LegacyFieldObjectRecords
{
    LegacyObjectFormat format{};
    std::optional<LegacyBorderRecord> border;
    LogicalFont* font = nullptr;
    COLORREF colour = 0;
    /// Null for a reference that gives only a name.
    RDFieldDefinition* field = nullptr;
};

/// The object format's settings, as far as the current formats of the field's value type keep them.
void convertLegacyFieldFormat(const LegacyObjectFormat& format, const RDFieldDefinition& field,
                              RDFieldFormat& fieldFormat);

/// The width of the text in the font on the printer's drawing context; "not enough free System Resources" when the
/// font cannot be selected there.
Status measureLegacyText(RDReportDefinition& definition, std::wstring_view text, LogicalFont& font, Twips& width);

/// Whether a field object of this format ends its line's section: a string or memo field whose text wraps (string
/// lines 2, or 0 for a memo), whether or not its value is wider than the object.
bool legacyFieldWrapsItsText(const LegacyObjectFormat& format, const RDFieldDefinition& field);

/// The field object of `records.field`, added to the section.
Status makeLegacyFieldObject(RDReportDefinition& definition, RDSection& section,
                             const LegacyFieldObjectRecords& records, RDReportObject*& object);

/// A text object showing the name, in which line breaks and tabs became spaces, added to the section.
Status makeLegacyTextField(RDReportDefinition& definition, RDSection& section, const LegacyFieldObjectRecords& records,
                           std::wstring_view name, RDReportObject*& object);

} // namespace zentyr
