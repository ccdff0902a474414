/*
 * Keeps a picture's crops and scales in step with its frame, and moves them through report
 * records, archives, the clipboard and repository objects. It all turns on m_cropping: setSize
 * refits the scales to a new frame, while setCropAndScaling goes the other way and derives the
 * frame from the cropping. Where the object knows no natural size, one is worked back from the
 * frame and the present cropping, so the cropping must not be replaced before that is done. The
 * methods that write values and those that read them back must agree on their order.
 */
#include "model/objects/picture/RDGraphicObject.h"

#include "formats/object/RDAdornmentType.h"
#include "model/areas/RDSection.h"
#include "model/changes/ObjectChanges.h"
#include "model/objects/ObjectKinds.h"
#include "model/objects/ObjectRecords.h"
#include "model/objects/picture/PictureRecords.h"
#include "formats/object/ExternalProperties.h"
#include "interfaces/RepositoryObjects.h"
#include "support/com/CSProxy.h"
#include "support/com/ComErrors.h"
#include "support/streams/CSArchive.h"

namespace zentyr {
namespace {

/// The dispatch ids of LeftCropping, RightCropping, TopCropping, BottomCropping, XScaling and YScaling.
constexpr DISPID croppingMembers[] = {237, 238, 239, 240, 241, 242};

TwipsRect cropsOf(const CSPictureCropping& cropping)
{
    // These are four distances cut off at the edges, not corners, so right may well be smaller
    // than left.
    return {cropping.cropLeft, cropping.cropTop, cropping.cropRight, cropping.cropBottom};
}

} // namespace

RDGraphicObject::RDGraphicObject(RDSection* section) : RDReportObject(section)
{
    designAdornment().dropShadow = false;
}

void RDGraphicObject::notifyCroppingChanged()
{
    if (CSProxy* proxy = existingProxy())
        for (const DISPID member : croppingMembers)
            proxy->onTargetPropertyChanged(member);
}

// Geometry

TwipsSize RDGraphicObject::naturalSizeOrFromFrame() const
{
    // value_or has its argument worked out even when a natural size is known, so
    // naturalSizeFromFrame runs in both cases.
    return getNaturalSize().value_or(m_cropping.naturalSizeFromFrame(getSize()));
}

// Steps back from the frame's corner by the scaled left and top crops, then lays out the whole
// natural size from there. With scaleX at half of naturalScale, frame.left 1000, cropLeft 200 and
// a natural width of 1440, left is 1000 - 100 = 900 and the right edge is 900 + 720 = 1620.
TwipsRect RDGraphicObject::pictureRect(const TwipsRect& frame) const
{
    const TwipsSize natural = naturalSizeOrFromFrame();
    // The product is formed in 64 bits, as a length times a scale can exceed 32; adding half of
    // naturalScale rounds a positive length to the nearest twip instead of down.
    const auto scaled = [](std::int64_t length, std::int32_t scale) {
        return static_cast<Twips>((length * scale + CSPictureCropping::naturalScale / 2) /
                                  CSPictureCropping::naturalScale);
    };
    const Twips left = frame.left - scaled(m_cropping.cropLeft, m_cropping.scaleX);
    const Twips top = frame.top - scaled(m_cropping.cropTop, m_cropping.scaleY);
    return {left, top, left + scaled(natural.width, m_cropping.scaleX),
            top + scaled(natural.height, m_cropping.scaleY)};
}

void RDGraphicObject::setSize(TwipsSize size)
{
    // The clamp comes first, so that scaleToFit starts from crops already fitted to the natural
    // size. Without a natural size only the frame changes, and crops and scales stay.
    if (const std::optional<TwipsSize> natural = getNaturalSize()) {
        m_cropping.clampTo(*natural);
        m_cropping.scaleToFit(*natural, size);
    }
    RDReportObject::setSize(size);
}

Status RDGraphicObject::setCropAndScaling(const CSPictureCropping& cropping)
{
    // The natural size is taken while m_cropping still holds the old values; worked back from the
    // old frame with the new cropping, it would come out wrong.
    return setCropAndScaling(cropping, cropping.frameSize(naturalSizeOrFromFrame()));
}

Status RDGraphicObject::setCropAndScaling(const CSPictureCropping& cropping, TwipsSize newSize)
{
    // Size, variability and outer rectangle are read before anything changes, because the
    // announcement describes the object as it was.
    const TwipsSize oldSize = getSize();
    const bool isVariable = isLayoutVariable();
    const TwipsRect oldOuter = getOuterRect();

    m_cropping = cropping;
    // With an unchanged frame the new cropping is kept, but no rectangle change is announced.
    // notifyCroppingChanged is not called here in either case.
    if (newSize == oldSize)
        return Status::ok;
    setWidth(newSize.width);
    setHeight(newSize.height);
    if (RDSection* section = getSection())
        announceChange(ViewHint::objectRect, RDObjectRectChange(*this, *section, oldOuter, false, isVariable));
    return Status::ok;
}

void RDGraphicObject::setPictureGeometry(TwipsSize naturalSize, const TwipsRect& crops, const TwipsRect& rect)
{
    // In this class setNaturalSize does nothing; a derived class that keeps the size has it, along
    // with the new crops, before setRect runs.
    setNaturalSize(naturalSize);
    m_cropping.cropLeft = crops.left;
    m_cropping.cropTop = crops.top;
    m_cropping.cropRight = crops.right;
    m_cropping.cropBottom = crops.bottom;
    setRect(rect);
}

// Report files

Status RDGraphicObject::writeRecords(CSRecordStream& stream) const
{
    return stream.writeRecord(
        PictureRecord::picture, [&] { return RDReportObject::writeRecords(stream); }, m_graphicValue);
}

Status RDGraphicObject::readRecords(CSRecordStream& stream)
{
    // A record that ends after the nested one leaves m_graphicValue as it was.
    return stream.readRecord(
        PictureRecord::picture, [&] { return RDReportObject::readRecords(stream); }, ifMore(m_graphicValue));
}

Status RDGraphicObject::writePartRecords(CSRecordStream& stream) const
{
    RETURN_IF_ERROR(RDReportObject::writePartRecords(stream));
    const CSPictureCropping& c = m_cropping;
    return stream.writeRecord(PictureRecord::cropping, asCompactLong(cropsOf(c)), c.scaleX, c.scaleY, c.cropLeft,
                              c.cropTop, c.cropRight, c.cropBottom);
}

Status RDGraphicObject::readPartRecords(CSRecordStream& stream, RDSection& section)
{
    RETURN_IF_ERROR(RDReportObject::readPartRecords(stream, section));
    CSPictureCropping& c = m_cropping;
    TwipsRect crops;
    // Older files have only the compact rectangle; the longs, which may be negative, replace it where they follow.
    const auto takeCompact = [&] {
        c.cropLeft = crops.left;
        c.cropTop = crops.top;
        c.cropRight = crops.right;
        c.cropBottom = crops.bottom;
        return Status::ok;
    };
    // The arguments are handled in order, so takeCompact has to stand before the longs: placed
    // after them, it would overwrite a negative crop with the compact rectangle's value.
    return stream.readRecord(PictureRecord::cropping, asCompactLong(crops), c.scaleX, c.scaleY, takeCompact,
                             ifMore(c.cropLeft, c.cropTop, c.cropRight, c.cropBottom));
}

Status RDGraphicObject::writePageRecord(CSRecordStream& stream)
{
    // kind() is virtual, so the tag is that of the derived class; a kind written to pages must
    // have a pageTag to dereference.
    return stream.writeRecord(
        ObjectFileRecord::inPages(*kind().pageTag), [&] { return RDReportObject::writePageRecord(stream); },
        getToolTipText(), getName());
}

// Older report files and copies

Status RDGraphicObject::loadCropping(CSArchive& archive)
{
    CSPictureCropping& c = m_cropping;
    RETURN_IF_ERROR(archive.readLegacyVersion(ObjectFileRecord::legacyVersion));
    // Here the crops come before the scales, whereas in the cropping record the scales precede the
    // long crops.
    return archive.read(c.cropLeft, c.cropTop, c.cropRight, c.cropBottom, c.scaleX, c.scaleY);
}

Status RDGraphicObject::storeCropping(CSArchive& archive) const
{
    const CSPictureCropping& c = m_cropping;
    return archive.write(ObjectFileRecord::legacyVersion, c.cropLeft, c.cropTop, c.cropRight, c.cropBottom, c.scaleX,
                         c.scaleY);
}

Status RDGraphicObject::serialize(CSArchive& archive)
{
    RETURN_IF_ERROR(RDReportObject::serialize(archive));
    // This version word belongs to the class's own level; loadCropping then reads another for the
    // cropping. No graphicValue is read in this form.
    RETURN_IF_ERROR(archive.readLegacyVersion(ObjectFileRecord::legacyVersion));
    return loadCropping(archive);
}

// Writes the layout that loadFromClipboard reads: the base class, the cropping with its single
// version word, then graphicValue. serialize expects a different one, so a change here goes
// together with loadFromClipboard.
Status RDGraphicObject::store(CSArchive& archive) const
{
    RETURN_IF_ERROR(RDReportObject::store(archive));
    RETURN_IF_ERROR(storeCropping(archive));
    return archive.write(m_graphicValue);
}

Status RDGraphicObject::loadFromClipboard(CSArchive& archive, IDataObject* data, RDSection& section)
{
    RETURN_IF_ERROR(RDReportObject::loadFromClipboard(archive, data, section));
    RETURN_IF_ERROR(loadCropping(archive));
    return archive.read(m_graphicValue);
}

// The repository

HRESULT RDGraphicObject::applyRepositoryObject(IUnknown* metadata, bool isNewObject)
{
    if (!metadata)
        return E_INVALIDARG;
    RETURN_IF_FAILED(RDReportObject::applyRepositoryObject(metadata, isNewObject));
    // An object of the repository that is no picture has no cropping to give.
    const auto picture = queryInterface<IExternalPicture>(metadata);
    if (!picture)
        return S_OK;
    ComPtr<IExternalCropping> source;
    RETURN_IF_FAILED(picture->get_Cropping(source.put()));
    // A call that succeeds without giving an object counts as a failure.
    if (!source)
        return E_POINTER;
    // The values are gathered in a copy, so a getter that fails halfway leaves m_cropping whole,
    // although the base class's part has been applied by then. The copy also carries the present
    // scales over, as the source is asked for crops only.
    CSPictureCropping cropping = m_cropping;
    RETURN_IF_FAILED(getExternal(source, &IExternalCropping::get_Left, cropping.cropLeft));
    RETURN_IF_FAILED(getExternal(source, &IExternalCropping::get_Top, cropping.cropTop));
    RETURN_IF_FAILED(getExternal(source, &IExternalCropping::get_Right, cropping.cropRight));
    RETURN_IF_FAILED(getExternal(source, &IExternalCropping::get_Bottom, cropping.cropBottom));
    m_cropping = cropping;
    return S_OK;
}

HRESULT RDGraphicObject::fillRepositoryObject(IUnknown* metadata) const
{
    if (!metadata)
        return E_INVALIDARG;
    RETURN_IF_FAILED(RDReportObject::fillRepositoryObject(metadata));
    const auto picture = queryInterface<IExternalPicture>(metadata);
    if (!picture)
        return S_OK;
    ComPtr<IExternalCropping> cropping;
    RETURN_IF_FAILED(cropping.createInstance(ExternalClass::cropping, externalClassContext));
    RETURN_IF_FAILED(cropping->put_Left(m_cropping.cropLeft));
    RETURN_IF_FAILED(cropping->put_Top(m_cropping.cropTop));
    RETURN_IF_FAILED(cropping->put_Right(m_cropping.cropRight));
    RETURN_IF_FAILED(cropping->put_Bottom(m_cropping.cropBottom));
    RETURN_IF_FAILED(picture->put_Cropping(cropping.get()));
    // Width and height given here are those of the uncropped picture, not of the frame; an object
    // that knows no natural size leaves them unset.
    if (const std::optional<TwipsSize> natural = getNaturalSize()) {
        RETURN_IF_FAILED(picture->put_Width(natural->width));
        RETURN_IF_FAILED(picture->put_Height(natural->height));
    }
    return S_OK;
}

const ObjectKindRow& RDGraphicObject::kind() const
{
    return ObjectKinds::picture;
}

} // namespace zentyr
