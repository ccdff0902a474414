/*
 * Fills one constant row for each kind of report object and finds a row from the tag of a report
 * file's record. The rows are built at compile time, with whatever a row leaves out at the
 * defaults of ObjectKindRow, and a table of pointers gathers them in a fixed order.
 * RDReportObject::readReportObject peeks a tag, gets the row from findKindByReportFileTag and
 * calls the row's reader, which makes the object and reads its records. The lookup passes over
 * grid members and takes the first match, so the order of the table decides between rows that
 * share a tag.
 */
#include "model/objects/ObjectKinds.h"

#include "interfaces/ExportRecords.h"
#include "model/objects/ObjectClassIds.h"
#include "model/objects/ObjectMessages.h"
#include "model/objects/ObjectRecordTags.h"
#include "model/objects/RDBoxObject.h"
#include "model/objects/RDLineObject.h"
#include "model/objects/field/RDFieldObject.h"
#include "model/objects/picture/RDBlobFieldObject.h"
#include "model/objects/picture/RDOleObject.h"
#include "model/objects/subreport/RDSubreportObject.h"
#include "model/objects/text/RDTextObject.h"

#include "model/chart/RDChartObject.h"
#include "model/map/RDMapObject.h"
#include "model/crosstab/RDCrossTabObject.h"
#include "model/olap/RDOlapGridObject.h"

#include <algorithm>

namespace zentyr {
namespace {

// The reader for a kind whose class is settled by the tag alone. Each instantiation has the
// signature of ObjectReader, so a row can hold its address. A kind whose class has to be learnt
// from the record itself needs a reader of its own.
template <class Object>
Status readObjectOfClass(CSRecordStream& stream, RDSection& section, std::unique_ptr<RDReportObject>& object)
{
    // The object is handed over before it is read, so after a failed status `object` holds one
    // that is only partly read. readReportObject therefore reads into a local pointer and passes
    // it on only on success.
    object = std::make_unique<Object>();
    return object->readObjectRecords(stream, section);
}

/// ZTObjectKind of the type library, whose header the model does not see; the automation layer checks that both agree.
namespace TypeLibraryKind {
// Numbering starts at 1 because 0 in a row means that the type library does not name the kind.
// These are not the ObjectKind codes: a box is 4 here and 6 there, and the two agree on 9 for a
// blob field only by coincidence.
constexpr std::int32_t field = 1;
constexpr std::int32_t text = 2;
constexpr std::int32_t line = 3;
constexpr std::int32_t box = 4;
constexpr std::int32_t subreport = 5;
constexpr std::int32_t ole = 6;
constexpr std::int32_t chart = 7;
constexpr std::int32_t crossTab = 8;
constexpr std::int32_t blobField = 9;
constexpr std::int32_t map = 10;
constexpr std::int32_t olapGrid = 11;
} // namespace TypeLibraryKind

} // namespace

namespace ObjectKinds {

// The one row without a page tag. Its reportFileTags are all zero, which is why the lookup must
// turn away tag 0 before it searches.
extern constexpr ObjectKindRow plain{
    .code = ObjectKind::plain,
    .className = "RDReportObject",
    .displayName = ObjectText::reportObject,
    .xmlName = ObjectXmlName::unknown,
};

// No nameKey and no baseName, so the document keeps no counter for the names of fields. `xmlName`
// serves only as the name for a value, since xmlNameByField is set.
extern constexpr ObjectKindRow field{
    .code = ObjectKind::field,
    .family = KindFamily::field,
    .className = "RDFieldObject",
    .reportFileTags = {ObjectRecordTag::field},
    .pageTag = EpfTag::fieldDefinitionObject,
    .exportKind = ExportObjectKind::field,
    .classId = &ObjectClassId::field,
    .typeLibraryKind = TypeLibraryKind::field,
    .displayName = ObjectText::field,
    .xmlName = ObjectXmlName::field,
    .read = readObjectOfClass<RDFieldObject>,
    .traits = {.bandLine = true, .transferable = true, .xmlNameByField = true, .clearedOnItsOwn = true},
};

// Shares its page tag, export kind and class id with `field`, so those codes cannot tell the two
// apart; `code`, `className` and the file tag can. It has no reader, and gridMember keeps the
// lookup from returning it: a record 161 met outside its grid ends in Status::notSupported.
extern constexpr ObjectKindRow fieldInCrossTab{
    .code = ObjectKind::fieldInCrossTab,
    .family = KindFamily::field,
    .className = "RDFieldObjectInCrossTab",
    .reportFileTags = {ObjectRecordTag::fieldInCrossTab},
    .pageTag = EpfTag::fieldDefinitionObject,
    .exportKind = ExportObjectKind::field,
    .classId = &ObjectClassId::field,
    .typeLibraryKind = TypeLibraryKind::field,
    .displayName = ObjectText::field,
    .xmlName = ObjectXmlName::field,
    .traits = {.bandLine = true, .gridMember = true, .xmlNameByField = true, .clearedOnItsOwn = true},
};

// The tag 165 also begins a stored field heading, and the lookup returns this row for both. That
// is why the reader is readTextObject and not readObjectOfClass, which would fix the class before
// any record is read.
extern constexpr ObjectKindRow text{
    .code = ObjectKind::text,
    .family = KindFamily::text,
    .className = "RDTextObject",
    .reportFileTags = {ObjectRecordTag::text},
    .pageTag = EpfTag::textDefinitionObject,
    .exportKind = ExportObjectKind::text,
    .nameKey = ObjectNameKey::text,
    .baseName = L"Text",
    .classId = &ObjectClassId::text,
    .typeLibraryKind = TypeLibraryKind::text,
    .displayName = ObjectText::text,
    .xmlName = ObjectXmlName::text,
    .read = RDTextObject::readTextObject,
    .traits = {.bandLine = true, .transferable = true},
};

/// Stored as a text, whose record says that it is a heading.
extern constexpr ObjectKindRow fieldHeading{
    .code = ObjectKind::fieldHeading,
    .family = KindFamily::text,
    .className = "RDFieldHeadingObject",
    .reportFileTags = {ObjectRecordTag::text},
    .pageTag = EpfTag::textDefinitionObject,
    .exportKind = ExportObjectKind::text,
    .nameKey = ObjectNameKey::text,
    .baseName = L"Text",
    .classId = &ObjectClassId::text,
    .typeLibraryKind = TypeLibraryKind::text,
    .displayName = ObjectText::text,
    .xmlName = ObjectXmlName::text,
    .read = RDTextObject::readTextObject,
    .traits = {.bandLine = true, .transferable = true},
};

// Counts with the same nameKey as `text` and `fieldHeading` but has no baseName, so the stem of
// its names has to come from the object.
extern constexpr ObjectKindRow textInCrossTab{
    .code = ObjectKind::textInCrossTab,
    .family = KindFamily::text,
    .className = "RDTextObjectInCrossTab",
    .reportFileTags = {ObjectRecordTag::textInCrossTab},
    .pageTag = EpfTag::textDefinitionObject,
    .exportKind = ExportObjectKind::text,
    .nameKey = ObjectNameKey::text,
    .classId = &ObjectClassId::text,
    .typeLibraryKind = TypeLibraryKind::text,
    .displayName = ObjectText::text,
    .xmlName = ObjectXmlName::text,
    .traits = {.bandLine = true, .gridMember = true},
};

// Lines and boxes have the same traits. Without bandLine they give no height to the lines of a
// band layout, and spansSections has the page draw them across sections.
extern constexpr ObjectKindRow line{
    .code = ObjectKind::line,
    .family = KindFamily::drawing,
    .className = "RDLineObject",
    .reportFileTags = {ObjectRecordTag::line},
    .pageTag = EpfTag::lineDefinitionObject,
    .exportKind = ExportObjectKind::line,
    .nameKey = ObjectNameKey::line,
    .baseName = L"Line",
    .classId = &ObjectClassId::line,
    .typeLibraryKind = TypeLibraryKind::line,
    .displayName = ObjectText::line,
    .xmlName = ObjectXmlName::unknown,
    .read = readObjectOfClass<RDLineObject>,
    .traits = {.transferable = true, .spansSections = true, .silentInXml = true},
};

// RDBoxObject::kind() returns this row, and its record tag, 172, is the one that RDBoxObject
// writes and reads through ObjectFileRecord::box.
extern constexpr ObjectKindRow box{
    .code = ObjectKind::box,
    .family = KindFamily::drawing,
    .className = "RDBoxObject",
    .reportFileTags = {ObjectRecordTag::box},
    .pageTag = EpfTag::boxDefinitionObject,
    .exportKind = ExportObjectKind::box,
    .nameKey = ObjectNameKey::box,
    .baseName = L"Box",
    .classId = &ObjectClassId::box,
    .typeLibraryKind = TypeLibraryKind::box,
    .displayName = ObjectText::box,
    .xmlName = ObjectXmlName::unknown,
    .read = readObjectOfClass<RDBoxObject>,
    .traits = {.transferable = true, .spansSections = true, .silentInXml = true},
};

// Shares the code `plain` with the rows `plain` and `grid`, so is(ObjectKind::plain) holds for all
// three. Use `family` to tell them apart.
extern constexpr ObjectKindRow picture{
    .code = ObjectKind::plain,
    .family = KindFamily::picture,
    .className = "RDGraphicObject",
    .pageTag = EpfTag::graphicDefinitionObject,
    .displayName = ObjectText::reportObject,
    .xmlName = ObjectXmlName::unknown,
};

// Has a counter but no baseName, unlike `ole`. It also goes by the general display name and the
// unknown XML name, and is not marked silent in XML.
extern constexpr ObjectKindRow blobField{
    .code = ObjectKind::blobField,
    .family = KindFamily::picture,
    .className = "RDBlobFieldObject",
    .reportFileTags = {ObjectRecordTag::blobField},
    .pageTag = EpfTag::blobDefinitionObject,
    .exportKind = ExportObjectKind::blobField,
    .pictureKind = ExportPictureKind::blobField,
    .nameKey = ObjectNameKey::blobField,
    .classId = &ObjectClassId::blobField,
    .typeLibraryKind = TypeLibraryKind::blobField,
    .displayName = ObjectText::reportObject,
    .xmlName = ObjectXmlName::unknown,
    .read = RDBlobFieldObject::readBlobFieldObject,
    .traits = {.picture = true},
};

// Both codes for export are needed: exportKind names the object, while pictureKind goes into the
// picture's record in band layouts. Generated names start with "Picture", though the kind is
// displayed as "OLE".
extern constexpr ObjectKindRow ole{
    .code = ObjectKind::ole,
    .family = KindFamily::picture,
    .className = "RDOleObject",
    .reportFileTags = {ObjectRecordTag::ole},
    .pageTag = EpfTag::oleDefinitionObject,
    .exportKind = ExportObjectKind::ole,
    .pictureKind = ExportPictureKind::ole,
    .nameKey = ObjectNameKey::ole,
    .baseName = L"Picture",
    .classId = &ObjectClassId::ole,
    .typeLibraryKind = TypeLibraryKind::ole,
    .displayName = ObjectText::ole,
    .xmlName = ObjectXmlName::picture,
    .read = RDOleObject::readOleObject,
    .traits = {.picture = true, .silentInXml = true},
};

// The only gridLike row without hasOwnData: it grows like a grid, but its data does not come from
// the first pass over the records of the report that holds it.
extern constexpr ObjectKindRow subreport{
    .code = ObjectKind::subreport,
    .family = KindFamily::subreport,
    .className = "RDSubreportObject",
    .reportFileTags = {ObjectRecordTag::subreport},
    .pageTag = EpfTag::subreportDefinitionObject,
    .exportKind = ExportObjectKind::subreport,
    .nameKey = ObjectNameKey::subreport,
    .baseName = L"Subreport",
    .classId = &ObjectClassId::subreport,
    .typeLibraryKind = TypeLibraryKind::subreport,
    .displayName = ObjectText::subreport,
    .xmlName = ObjectXmlName::subreport,
    .read = readObjectOfClass<RDSubreportObject>,
    .traits = {.gridLike = true, .clearedOnItsOwn = true},
};

// The only row with keptOutOfPageSections; a map, otherwise alike in its traits, may stay in a
// page header or footer. Generated names use "Graph" while the display name is "Chart", so neither
// can be derived from the other.
extern constexpr ObjectKindRow chart{
    .code = ObjectKind::chart,
    .family = KindFamily::analysis,
    .className = "RDChartObject",
    .reportFileTags = {ObjectRecordTag::chart},
    .pageTag = EpfTag::chartDefinitionObject,
    .exportKind = ExportObjectKind::chart,
    .pictureKind = ExportPictureKind::chart,
    .nameKey = ObjectNameKey::chart,
    .baseName = L"Graph",
    .classId = &ObjectClassId::chart,
    .typeLibraryKind = TypeLibraryKind::chart,
    .displayName = ObjectText::chart,
    .xmlName = ObjectXmlName::picture,
    .read = readObjectOfClass<RDChartObject>,
    .traits =
        {.picture = true, .gridLike = true, .hasOwnData = true, .silentInXml = true, .keptOutOfPageSections = true},
};

// Belongs to the analysis family but is exported as a picture, so code that asks for
// traits.picture covers it together with charts, OLE objects and blob fields.
extern constexpr ObjectKindRow map{
    .code = ObjectKind::map,
    .family = KindFamily::analysis,
    .className = "RDMapObject",
    .reportFileTags = {ObjectRecordTag::map},
    .pageTag = EpfTag::mapDefinitionObject,
    .exportKind = ExportObjectKind::map,
    .pictureKind = ExportPictureKind::map,
    .nameKey = ObjectNameKey::map,
    .baseName = L"Map",
    .classId = &ObjectClassId::map,
    .typeLibraryKind = TypeLibraryKind::map,
    .displayName = ObjectText::map,
    .xmlName = ObjectXmlName::picture,
    .read = readObjectOfClass<RDMapObject>,
    .traits = {.picture = true, .gridLike = true, .hasOwnData = true, .silentInXml = true},
};

// Has no file tag and no reader, so the lookup never yields it; records of grids lead to
// `crossTab` or `olapGrid`.
extern constexpr ObjectKindRow grid{
    .code = ObjectKind::plain,
    .family = KindFamily::grid,
    .className = "RDGridObject",
    .pageTag = EpfTag::gridDefinitionObject,
    .exportKind = ExportObjectKind::grid,
    .displayName = ObjectText::reportObject,
    .xmlName = ObjectXmlName::grid,
    .traits = {.gridLike = true, .hasOwnData = true, .sizedByValues = true, .clearedOnItsOwn = true},
};

// The only row with needsTotals. Its other traits equal those of `grid` and `olapGrid`.
extern constexpr ObjectKindRow crossTab{
    .code = ObjectKind::crossTab,
    .family = KindFamily::grid,
    .className = "RDCrossTabObject",
    .reportFileTags = {ObjectRecordTag::crossTab},
    .pageTag = EpfTag::gridDefinitionObject,
    .exportKind = ExportObjectKind::grid,
    .nameKey = ObjectNameKey::crossTab,
    .baseName = L"CrossTab",
    .classId = &ObjectClassId::crossTab,
    .typeLibraryKind = TypeLibraryKind::crossTab,
    .displayName = ObjectText::crossTab,
    .xmlName = ObjectXmlName::grid,
    .read = readObjectOfClass<RDCrossTabObject>,
    .traits =
        {.gridLike = true, .hasOwnData = true, .needsTotals = true, .sizedByValues = true, .clearedOnItsOwn = true},
};

// Its three tags, 187, 351 and 353, fill the whole array and lead to the same reader, so that
// reader has to cope with each of them. A fourth tag would need a larger array in ObjectKindRow.
// There is no classId, so users of the row must expect null there.
extern constexpr ObjectKindRow olapGrid{
    .code = ObjectKind::olapGrid,
    .family = KindFamily::grid,
    .className = "RDOlapGridObject",
    .reportFileTags = {ObjectRecordTag::olapGrid[0], ObjectRecordTag::olapGrid[1], ObjectRecordTag::olapGrid[2]},
    .pageTag = EpfTag::gridDefinitionObject,
    .exportKind = ExportObjectKind::grid,
    .nameKey = ObjectNameKey::olapGrid,
    .baseName = L"OlapGrid",
    .typeLibraryKind = TypeLibraryKind::olapGrid,
    .displayName = ObjectText::olap,
    .xmlName = ObjectXmlName::grid,
    .read = readObjectOfClass<RDOlapGridObject>,
    .traits = {.gridLike = true, .hasOwnData = true, .sizedByValues = true, .clearedOnItsOwn = true},
};

// With neither tag nor reader, this row serves for the codes of pages and exports and for the
// gridMember trait.
extern constexpr ObjectKindRow olapGridSectionHeading{
    .code = ObjectKind::olapGridSectionHeading,
    .family = KindFamily::gridPart,
    .className = "RDOlapGridSectionHeadingObject",
    .pageTag = EpfTag::gridHeadingDefinitionObject,
    .exportKind = ExportObjectKind::gridHeading,
    .displayName = ObjectText::reportObject,
    .xmlName = ObjectXmlName::unknown,
    .traits = {.gridMember = true},
};

namespace {

// Keep `text` before `fieldHeading`: both have tag 165 and the first match wins. The entries point
// to the rows themselves, so a row found here has the same address as the one that an object's
// kind() returns.
constexpr const ObjectKindRow* rows[] = {
    &plain,     &field,        &fieldInCrossTab,
    &text,      &fieldHeading, &textInCrossTab,
    &line,      &box,          &picture,
    &blobField, &ole,          &subreport,
    &chart,     &map,          &grid,
    &crossTab,  &olapGrid,     &olapGridSectionHeading,
};

} // namespace

std::span<const ObjectKindRow* const> all()
{
    // The span refers to an array of static storage, so callers may keep it.
    return rows;
}

} // namespace ObjectKinds

const ObjectKindRow* findKindByReportFileTag(std::uint16_t tag)
{
    // Unused places in reportFileTags hold this same 0. Without the check a tag of 0 would match
    // `plain`, the first row.
    if (tag == noReportFileTag)
        return nullptr;
    for (const ObjectKindRow* kind : ObjectKinds::all()) {
        // Tag 351 is compared with each place of each row until the second place of `olapGrid`
        // matches. Tag 167 belongs only to a grid member, so the search runs to the end and gives
        // null.
        if (!kind->traits.gridMember && std::ranges::find(kind->reportFileTags, tag) != kind->reportFileTags.end())
            return kind;
    }
    return nullptr;
}

} // namespace zentyr
