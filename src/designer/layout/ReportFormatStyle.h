// The report format styles: ten looks that restyle a whole columnar report. A style takes the report's lines and
// boxes away, puts the report title, the print date, the page number and the "Grand Total:" label in their places,
// gives the objects of the group and report footers their fonts, colours and borders, draws the grid or the rules of
// the style, places the group name fields and lets the column layout arrange the columns.
//
// The functions change the report directly; `RDReportFormatStyleCommand` makes one undoable step of them.
//
//     report.settings().reportFormatStyle = ReportFormatStyle::table;
//     applyReportFormatStyle(document);
#pragma once

#include "support/Status.h"
#include "support/drawing/Geometry.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

namespace zentyr {

class LogicalFont;
class RDAdornmentType;
class RDFieldDefinition;
class RDFieldHeadingObject;
class RDFieldObject;
class RDGuideline;
class RDReportDocument;
class RDReportObject;
class RDSection;
class RDTextObject;
struct CSCharFormat;

/// Told of each object that a style deletes, just before it goes.
using ObjectRemoval = std::function<void(RDReportObject&)>;

/// Restyles the report in the style that its settings hold; the summaries and group name fields of the groups and of
/// the report footer end under the detail columns of the fields they go by. Label and multiple-column reports, and
/// the reports of two of the other experts, only get their guidelines made afresh.
void applyReportFormatStyle(RDReportDocument& document, const ObjectRemoval& removing = {});

// The steps of a style, which the report wizard uses too.

/// Attaches the object to the guideline, by its baseline, unless it hangs there already.
void attachToGuideline(RDReportObject& object, RDGuideline& guideline);
/// Inserts the object at `x` with its natural width, its baseline on the guideline; the section grows to hold it.
RDReportObject& placeObjectOnGuideline(RDReportDocument& document, std::unique_ptr<RDReportObject> object,
                                       RDSection& section, RDGuideline& guideline, Twips x);
/// A field object with the defaults of new objects, on the guideline; null when the defaults cannot be had.
RDFieldObject* createFieldObject(RDReportDocument& document, RDFieldDefinition* field, RDSection& section,
                                 RDGuideline& guideline, Twips x);
RDTextObject* createTextObject(RDReportDocument& document, std::wstring_view text, RDSection& section,
                               RDGuideline& guideline, Twips x);
/// A heading with the text, that names the field object `fieldName`, on the guideline.
RDFieldHeadingObject* createHeadingObject(RDReportDocument& document, std::wstring_view fieldName,
                                          std::wstring_view text, RDSection& section, RDGuideline& guideline, Twips x);
/// A section without guidelines gets them for its rows; then guidelines are added, at the bottom or the top, until
/// it has `minimum`.
void ensureGuidelines(RDSection& section, bool atBottom, std::size_t minimum);

/// The colour (unless noColourChange) and then the format's attributes, merged into the object's font; the object is
/// resized for the font. False when no font results.
inline constexpr std::uint32_t noColourChange = 0xFFFFFFFF;
bool applyCharFormat(RDReportDocument& document, RDReportObject& object, const CSCharFormat& format,
                     std::uint32_t colour);
/// Gives the object the font and resizes it for it: widths scale with the average character width, heights with the
/// line, and an object that hangs on a baseline keeps its baseline. False when the object cannot take the font.
bool applyFontToObject(RDReportDocument& document, RDReportObject& object, LogicalFont& font);
/// Gives the object the border; an object whose border would reach above or left of its section moves inside it.
bool applyBorder(RDReportDocument& document, RDReportObject& object, const RDAdornmentType& border);

} // namespace zentyr
