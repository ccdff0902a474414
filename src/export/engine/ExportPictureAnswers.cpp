/*
 * Answers an export module's request for the picture of an object with a packed bitmap in a global
 * memory handle. Both entry points check their arguments, take the definition object from behind
 * the public record and pass it to pictureOf, which picks a maker by picture kind. A maker stores
 * the handle only once nothing more can fail, so a failure in it leaves the handle null. Makers
 * that need the current record use the scope's window without testing it, since the entry points
 * already have.
 */
#include "export/engine/ExportPictureAnswers.h"

#include "document/RDReportDocument.h"
#include "export/engine/ExportModelRecords.h"
#include "export/engine/ExportPictures.h"
#include "model/RDReportDefinition.h"
#include "model/objects/ObjectKinds.h"
#include "model/objects/RDReportObject.h"
#include "model/objects/picture/RDGraphicObject.h"
#include "model/objects/picture/RDOleObject.h"
#include "support/drawing/CSDrawContext.h"
#include "support/pictures/DrawnBitmap.h"
#include "records/window/DSRecordWindow.h"
#include "pages/formatted/PFFormattedGraphicObject.h"
#include "support/errors/ErrorChain.h"

#include <memory>
#include <optional>

namespace zentyr {
namespace {

/// The picture kind of `object` in the export model, or none for an object that shows no picture.
std::optional<ExportPictureKind> pictureKindOf(const RDReportObject& object)
{
    return object.kind().pictureKind;
}

} // namespace

// The last column marks a maker that dereferences the object's field definition, so pictureOf
// refuses an object without one before calling it.
const ExportPictureAnswers::Row ExportPictureAnswers::rows[] = {
    {ExportPictureKind::blobField, &ExportPictureAnswers::databasePicture, true},
    {ExportPictureKind::ole, &ExportPictureAnswers::embeddedPicture, false},
    {ExportPictureKind::chart, &ExportPictureAnswers::chartPicture, false},
    {ExportPictureKind::map, &ExportPictureAnswers::mapPicture, false},
};

CallbackResult ExportPictureAnswers::getObjectPicture(const PictureRecord* picture, HANDLE* handle)
{
    // The size is tested before anything behind the public part is read. A refusal here leaves
    // *handle as the caller had it, whereas pictureOf nulls it first.
    if (!m_scope.window() || !picture || !handle || picture->size < sizeof(PictureRecord))
        return CallbackResult::badArgument;
    const RDReportObject* object = static_cast<const PictureRecordData*>(picture)->object;
    if (!object)
        return CallbackResult::badArgument;
    return pictureOf(*object, handle, false);
}

// Differs from getObjectPicture in taking the object record itself and in having a failure also
// reported to the report definition.
CallbackResult ExportPictureAnswers::getObjectPictureChecked(const ObjectRecord* object, HANDLE* handle)
{
    if (!m_scope.window() || !object || !handle || object->size < sizeof(ObjectRecord))
        return CallbackResult::badArgument;
    const RDReportObject* definition = static_cast<const ObjectRecordData*>(object)->object;
    if (!definition)
        return CallbackResult::badArgument;
    return pictureOf(*definition, handle, true);
}

CallbackResult ExportPictureAnswers::pictureOf(const RDReportObject& object, HANDLE* handle, bool reportFailure)
{
    *handle = nullptr;
    const Row* row = nullptr;
    if (const std::optional<ExportPictureKind> kind = pictureKindOf(object))
        for (const Row& each : rows)
            if (each.kind == *kind)
                row = &each;
    if (row && row->readsField && !object.getFieldDefinition())
        return CallbackResult::badArgument;
    // A kind of picture without a row gives the picture that its object makes by itself. An object that shows no
    // picture has none to give: the module asked for what the model never offered, and that is what the failure says.
    Status status = Status::ok;
    if (row)
        status = (this->*row->make)(object, *handle);
    else if (object.kind().pictureKind && object.kind().family == KindFamily::picture)
        status = ownPicture(static_cast<const RDGraphicObject&>(object), *handle);
    else
        status = reportError(Status::notSupported);
    // Success may still come with a null handle: databasePicture returns ok for a record without a
    // picture.
    if (succeeded(status))
        return CallbackResult::ok;
    if (reportFailure)
        m_scope.document().getReportDefinition()->reportError(status);
    return CallbackResult::failed;
}

Status ExportPictureAnswers::databasePicture(const RDReportObject& object, HANDLE& bitmap)
{
    // A record without a picture gives none, and that is no failure.
    FieldValueRef value;
    RETURN_IF_ERROR(m_scope.window()->getCurrentValue(*object.getFieldDefinition(), value));
    HGLOBAL block = nullptr;
    if (value)
        RETURN_IF_ERROR(value->getGlobalHandle(block));
    if (!block)
        return Status::ok;
    GlobalMemory packed;
    RETURN_IF_ERROR(
        packedBitmapOfBlob(block, {object.getWidth(), object.getHeight()}, m_scope.memoryContext(), packed));
    // detach hands the block over to the caller, so `packed` no longer frees it on return.
    bitmap = packed.detach();
    return Status::ok;
}

Status ExportPictureAnswers::embeddedPicture(const RDReportObject& object, HANDLE& bitmap)
{
    // The item's own bitmap, or its presentation drawn at the object's size.
    const auto& ole = static_cast<const RDOleObject&>(object);
    // The cast rests on the table, which sends only objects of kind ole here. Without an item
    // `packed` stays empty, and the call fails instead of returning ok with no bitmap.
    GlobalMemory packed = ole.getItem() ? ole.getItem()->packedBitmap(object.getSize()) : GlobalMemory();
    if (!packed)
        return reportError(Status::memoryFull);
    bitmap = packed.detach();
    return Status::ok;
}

Status ExportPictureAnswers::ownPicture(const RDGraphicObject& object, HANDLE& bitmap)
{
    // An object that makes no picture is a failure here, unlike an empty database field.
    GlobalMemory packed = object.ownPicture();
    if (!packed)
        return reportError(Status::notSupported);
    bitmap = packed.detach();
    return Status::ok;
}

// Gives the table a maker for charts and leaves the work to analysisPicture, as mapPicture does
// for maps.
Status ExportPictureAnswers::chartPicture(const RDReportObject& object, HANDLE& bitmap)
{
    return analysisPicture(object, bitmap);
}

Status ExportPictureAnswers::mapPicture(const RDReportObject& object, HANDLE& bitmap)
{
    return analysisPicture(object, bitmap);
}

Status ExportPictureAnswers::analysisPicture(const RDReportObject& object, HANDLE& bitmap)
{
    // The chart or map is formatted for the current record, then drawn on white at the screen's resolution.
    std::unique_ptr<PFFormattedReportObject> formatted;
    RETURN_IF_ERROR(const_cast<RDReportObject&>(object).createFormattedObject(formatted, *m_scope.window()));
    bool dropped = false;
    RETURN_IF_ERROR(formatted->format(PFFormatRequest{.window = m_scope.window()}, dropped));
    const auto& picture = static_cast<const PFFormattedGraphicObject&>(*formatted);
    constexpr int dotsPerInch = 96, twipsPerInch = 1440;
    // MulDiv rounds to the nearest pixel: a width of 2880 twips gives 2880 * 96 / 1440 = 192
    // pixels, and 1000 twips give 67 rather than 66.
    const SIZE pixels{MulDiv(picture.getWidth(), dotsPerInch, twipsPerInch),
                      MulDiv(picture.getHeight(), dotsPerInch, twipsPerInch)};
    Status drawn = Status::ok;
    GlobalMemory packed = drawPackedBitmap(pixels, dotsPerInch, [&](HDC dc, const RECT& rect) {
        CSDrawContext context{DeviceContext(dc)};
        drawn = picture.drawShownPart(context, rect);
        return succeeded(drawn);
    });
    // The callback can return only a bool, so its status is kept in `drawn`. Testing that before
    // `packed` returns a failed drawing as its own status and not as memory full.
    RETURN_IF_ERROR(drawn);
    if (!packed)
        return reportError(Status::memoryFull);
    bitmap = packed.detach();
    return Status::ok;
}

} // namespace zentyr
