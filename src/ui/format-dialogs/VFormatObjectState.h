// The working record of a Format Editor sheet: copies of the edited object's (or the merged selection's) object
// format, border, font and colour and field format, and what the pages must know of the object or selection. The
// sheet builds it before any page exists and owns it; the pages edit it while the sheet is open; nothing in it reaches
// the report except through the sheet's one command.
//
// A clear bit of a copy's option mask says that the objects of a selection disagree on that option: its page shows it
// indeterminate, and leaves it out of the command unless the user chooses a value.
//
//     std::unique_ptr<VFormatObjectState> state = VFormatObjectState::createForObject(object, fontColour);
//     state->format->canGrow = true;
//     state->format->markOption(ObjectOption::canGrow);
#pragma once

#include "formats/field/RDFieldFormat.h"
#include "formats/object/RDAdornmentType.h"
#include "formats/object/RDFontColour.h"
#include "formats/object/RDReportObjectFormat.h"
#include "model/objects/RDReportPartLink.h"
#include "model/objects/text/RDTextObjectOptions.h"
#include "support/strings/StringTable.h"

#include <cstdint>
#include <memory>
#include <string>

namespace zentyr {
class RDReportObject;
enum class ValueType : std::int32_t;
} // namespace zentyr

namespace zentyr::ui {

/// What a sheet edits, as the pages and the sample ask it.
enum class FormatObjectKind : std::int32_t {
    field = 0,               ///< field objects, default formats and embedded fields
    text = 1,                ///< one text object
    subreport = 2,           ///< one subreport
    subreportsAndFields = 3, ///< a selection of subreports and field objects
    subreportsOnly = 4,      ///< a selection of subreports only
    blobField = 5,
    grid = 9,            ///< one cross-tab or OLAP grid
    selection = 13,      ///< a selection of other objects
    textsAndFields = 14, ///< a selection of text and field objects
    other = 15,          ///< any other single object: charts, maps, OLE objects, OLAP headings
};

/// A value type that no page of values is shown for.
inline constexpr std::int32_t noValueType = 255;

class VFormatObjectState
{
public:
    std::unique_ptr<RDReportObjectFormat> format;
    std::unique_ptr<RDAdornmentType> border;
    std::unique_ptr<RDFontColour> fontColour;
    /// None for objects that show no field.
    std::unique_ptr<RDFieldFormat> fieldFormat;
    std::int32_t valueType = noValueType;
    /// The number of characters of the string sample.
    std::int32_t valueLength = 0;
    /// The Hyperlink page's report-part link, and whether it must be written.
    std::unique_ptr<RDReportPartLink> reportPartLink;
    bool linkChanged = false;
    /// A text sheet's text options; the mask marks those that the objects agree on.
    std::unique_ptr<RDTextObjectOptions> textOptions;
    /// The maximum number of lines that the Common page last gave a string.
    std::uint16_t maxLines = 0;
    /// What the sample shows for objects without a value.
    std::wstring kindName;
    bool canGrowAllowed = true;
    FormatObjectKind kind = FormatObjectKind::other;
    /// Shown and edited on the Common page.
    std::wstring objectName;
    bool repeatAllowed = false;
    /// Every object shows the special field Horizontal Page Number.
    bool horizontalPageNumber = false;

    /// The kind and its name from the object's kind: a text, a subreport, a blob field, a grid, or another.
    static std::unique_ptr<VFormatObjectState> createForObject(const RDReportObject& object,
                                                               const RDFontColour& fontColour);
    /// A field object's formats, field format, value type and length.
    static std::unique_ptr<VFormatObjectState> createForFieldObject(const RDReportObject& object);
    /// The merged formats of a selection.
    static std::unique_ptr<VFormatObjectState> createForSelection(const RDReportObjectFormat& format,
                                                                  const RDAdornmentType& border,
                                                                  const RDFontColour& fontColour, FormatObjectKind kind,
                                                                  bool canGrowAllowed);

    void setKindName(FormatObjectKind code);
    void setKindNameFromObject(const RDReportObject& object);
    /// A copy of the object's report-part link, or a new empty one.
    void setReportPartLinkFor(const RDReportObject& object);

    bool isPictureLike() const { return kind == FormatObjectKind::blobField; }
    bool isGridLike() const { return kind == FormatObjectKind::grid; }
};

} // namespace zentyr::ui
