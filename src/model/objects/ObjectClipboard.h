// Copying a report object to the clipboard or into a drag, and making one from what the clipboard or a drop holds.
//
// The object travels as its `store` form. Beside it goes a descriptor, from which the receiver can draw the outline of
// a drop, and decide whether to accept it, without making the object.
#pragma once

#include "model/objects/RDReportObject.h"

namespace zentyr {

CLIPFORMAT getObjectClipboardFormat();
CLIPFORMAT getObjectDescriptorFormat();
CLIPFORMAT getRepositoryObjectFormat();
CLIPFORMAT getOleObjectDescriptorFormat();
/// What OLE's descriptor names as the source of a copied object: the title of its main report's document, or the
/// name of the format.
std::wstring sourceOfCopy(const RDReportObject& object);

struct ObjectDescriptor
{
    static constexpr std::uint16_t noDataSource = 0xFFFF;

    TwipsSize size;
    TwipsSize outerSize;
    TwipsPoint offsetInOuterRect;
    TwipsPoint dragPoint;
    std::optional<Twips> baseline;
    /// A summary field or a cross-tab, which only some sections can hold.
    bool needsTotals = false;
    // Of a chart or a map: see RDReportObject::describeData.
    std::uint16_t dataDefinition = 0;
    std::uint16_t dataSource = noDataSource;
    bool isTransferable = true;
    bool isField = false;
    ObjectKind kind = ObjectKind::none;

    bool operator==(const ObjectDescriptor&) const = default;
};

/// Offers the object and its descriptors. The drag point is in HIMETRIC.
Status copyToClipboard(const RDReportObject& object, DataObject& data, std::optional<POINT> dragPoint = std::nullopt);

/// From our own descriptor, or else from OLE's; with neither, all sizes are 0. Nothing if ours is too short.
std::optional<ObjectDescriptor> readObjectDescriptor(IDataObject& data);

/// Makes an object for the section out of the best format on offer; Status::notImplemented when none will do. The
/// caller places the object, and adds it to the section.
Status createFromClipboardData(IDataObject& data, RDSection& section, std::unique_ptr<RDReportObject>& object);

/// The number of the OLE item that the object holds, kept with a copy by which it is made again once removed; none for
/// an object that holds none.
std::optional<std::uint32_t> itemNumberOfCopy(const RDReportObject& object);

/// createFromClipboardData for the copy of an object that was removed: an OLE object made again takes back its item's
/// number (from itemNumberOfCopy) where the document can give it, so that the report saves as it did.
Status recreateFromClipboardData(IDataObject& data, RDSection& section, std::optional<std::uint32_t> itemNumber,
                                 std::unique_ptr<RDReportObject>& object);

/// The same for one format, which must be that of report objects.
Status pasteReportObject(IDataObject& data, CLIPFORMAT format, RDSection& section,
                         std::unique_ptr<RDReportObject>& object);

} // namespace zentyr
