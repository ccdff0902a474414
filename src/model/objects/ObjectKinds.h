// The kinds of report object, one row each. A row holds every code by which another part of the system knows the kind
// (the clipboard's descriptor, the report file, the page file, the export modules, the type library), what the kind
// calls itself to the user and in XML, how a report file's record of it is read, and the traits that the rest of the
// system asks about. Each class of report object answers RDReportObject::kind() with its row; code elsewhere asks the
// row for a trait or a code rather than asking which kind an object is and inferring one.
//
//     if (object.kind().traits.picture) ...                    // not: if (object.isOle() || object.isChart() ...)
//     const ObjectKindRow* kind = findKindByReportFileTag(header.tag);
//
// A new kind adds its row here and to `all` below, and answers kind() with it. A kind that is not built yet (the
// section heading of an OLAP grid) has a row with the codes that files and modules already give it and no reader, so
// that a report that holds one is refused through notBuiltYet rather than opened without it (which would lose the
// object on saving).
#pragma once

#include "interfaces/EpfRecords.h"
#include "model/objects/ObjectKind.h"
#include "support/Status.h"

#include <guiddef.h>

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

namespace zentyr {

class CSRecordStream;
class RDReportObject;
class RDSection;

// The codes of the export modules' interface (interfaces/ExportRecords.h has their values).
enum class ExportObjectKind : std::uint16_t;
enum class ExportPictureKind : std::uint16_t;

/// The class of which a kind's class derives, where the system treats the family alike.
enum class KindFamily : std::uint8_t {
    plain,
    field,     ///< shows a field's value: the field object and the field of a grid's cell
    text,      ///< a text object: also a field heading and the text of a grid
    drawing,   ///< a line or a box, which may run through several sections
    picture,   ///< a frame that shows a picture: a database picture or an OLE object
    subreport, ///< runs a report of its own where it stands
    grid,      ///< a cross-tab or an OLAP grid, which lays out the fields and texts that it owns
    analysis,  ///< a chart or a map, drawn from the data of the report or of a grid
    gridPart,  ///< a section heading of an OLAP grid
};

/// What the system asks of a kind. Each is false unless the row says otherwise.
struct KindTraits
{
    /// Shown as a picture, which export modules receive by its picture kind.
    bool picture = false;
    /// Has data of its own and always counts as growing: it is not a free object, and is never repeated on horizontal
    /// pages.
    bool gridLike = false;
    /// Its data comes from the first pass over the report's records, where it stands (a subreport runs its own).
    bool hasOwnData = false;
    /// Gives the lines of a band layout their height, and lies in them.
    bool bandLine = false;
    /// Can stand by itself in a section of any report, a subreport included, and so be pasted anywhere.
    bool transferable = false;
    /// Needs the report's totals where it is pasted.
    bool needsTotals = false;
    /// May run from one section through others; the page draws it across the sections rather than in one.
    bool spansSections = false;
    /// Owned by a grid, which reads, places, sizes and removes it.
    bool gridMember = false;
    /// As wide as its values make it, and kept together while its least height fits on the page.
    bool sizedByValues = false;
    /// Has nothing to say in XML: it is marked to be skipped.
    bool silentInXml = false;
    /// Named in XML after the type of the field that it shows; `xmlName` is then that of a value.
    bool xmlNameByField = false;
    /// Not put into a page header or footer: it goes to the last section of the report header or footer instead.
    bool keptOutOfPageSections = false;
    /// Holds more of the report than its bytes in a section (a field its definition's use and heading, a subreport its
    /// report, a grid its members): a section or area that goes clears it through its own clear first, which gives
    /// that back on undo.
    bool clearedOnItsOwn = false;
};

/// The element names of objects in XML, where the report does not use display names.
namespace ObjectXmlName {
inline constexpr std::wstring_view unknown = L"UnknownObject";
inline constexpr std::wstring_view field = L"FormattedField";
inline constexpr std::wstring_view text = L"FormattedText";
inline constexpr std::wstring_view picture = L"FormattedPicture";
inline constexpr std::wstring_view subreport = L"FormattedSubreport";
inline constexpr std::wstring_view grid = L"FormattedGrid";
} // namespace ObjectXmlName

/// What a row without a record in report files has in their place.
inline constexpr std::uint16_t noReportFileTag = 0;

/// Makes the object that the next record of a report file describes, and reads all of it.
using ObjectReader = Status (*)(CSRecordStream& stream, RDSection& section, std::unique_ptr<RDReportObject>& object);

struct ObjectKindRow
{
    /// As the clipboard's descriptor has it; `plain` for the bare base classes, which have no code of their own.
    ObjectKind code = ObjectKind::none;
    KindFamily family = KindFamily::plain;
    /// The class, as archives name it.
    std::string_view className;
    /// The first record of the kind in report files, or noReportFileTag. The OLAP grid's has changed twice.
    std::array<std::uint16_t, 3> reportFileTags{};
    /// The record that describes the kind in page files. A text with embedded fields writes the one after it.
    std::optional<EpfTag> pageTag;
    /// ObjectRecord::objectKind in the export modules' model.
    std::optional<ExportObjectKind> exportKind;
    /// PictureRecord::pictureKind of a picture's record in band layouts.
    std::optional<ExportPictureKind> pictureKind;
    /// The document's counter that numbers generated names (ObjectNameKey), or 0 for none.
    std::uint16_t nameKey = 0;
    /// The stem of generated names; empty where the object makes its own.
    std::wstring_view baseName;
    /// The class of the type library that stands for the kind, if it has one of its own.
    const CLSID* classId = nullptr;
    /// The type library's ZTObjectKind, or 0 for a kind that it does not name.
    std::int32_t typeLibraryKind = 0;
    /// What the kind is called: "Text", "Field" ...
    StringId displayName = StringId::none;
    /// The element name of its objects in XML where the report does not use display names.
    std::wstring_view xmlName;
    /// Null for a kind that is not built yet, or that its grid reads.
    ObjectReader read = nullptr;
    KindTraits traits;

    bool is(ObjectKind kind) const { return code == kind; }
};

namespace ObjectKinds {

extern const ObjectKindRow plain;
extern const ObjectKindRow field;
extern const ObjectKindRow fieldInCrossTab;
extern const ObjectKindRow text;
extern const ObjectKindRow fieldHeading;
extern const ObjectKindRow textInCrossTab;
extern const ObjectKindRow line;
extern const ObjectKindRow box;
extern const ObjectKindRow picture; ///< a picture frame of no more particular kind
extern const ObjectKindRow blobField;
extern const ObjectKindRow ole;
extern const ObjectKindRow subreport;
extern const ObjectKindRow chart;
extern const ObjectKindRow map;
extern const ObjectKindRow grid; ///< a grid of no more particular kind
extern const ObjectKindRow crossTab;
extern const ObjectKindRow olapGrid;
extern const ObjectKindRow olapGridSectionHeading;

/// Every row, in the order in which a report file's reader looks for a record's tag.
std::span<const ObjectKindRow* const> all();

} // namespace ObjectKinds

/// The row whose report-file record begins with `tag`, or null. A grid's members are not found: their grid reads them.
const ObjectKindRow* findKindByReportFileTag(std::uint16_t tag);

} // namespace zentyr
