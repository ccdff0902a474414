#include "grids/DSMapInstance.h"

#include "grids/ObjectInstanceRecords.h"
#include "grids/ReportKeyPlaces.h"
#include "model/map/RDMapStyle.h"
#include "support/errors/ErrorChain.h"
#include "support/streams/CSArchive.h"

namespace zentyr {

namespace {

std::uint64_t pictureBytes(HENHMETAFILE picture)
{
    ENHMETAHEADER header{};
    if (!picture || GetEnhMetaFileHeader(picture, sizeof(header), &header) == 0)
        return 0;
    return header.nBytes;
}

void replacePicture(HENHMETAFILE& slot, HENHMETAFILE picture)
{
    if (slot && slot != picture)
        DeleteEnhMetaFile(slot);
    slot = picture;
}

} // namespace

DSMapInstance::DSMapInstance(DSObjectInstanceKey key) : DSObjectInstance(std::move(key)) {}

DSMapInstance::~DSMapInstance()
{
    releaseDrawing();
}

void DSMapInstance::setValueGrid(RefPtr<DSGridValueBase> grid)
{
    releaseDrawing();
    m_valueGrid = std::move(grid);
}

void DSMapInstance::setMapPicture(HENHMETAFILE picture)
{
    replacePicture(m_mapPicture, picture);
}

void DSMapInstance::setLegendPicture(HENHMETAFILE picture)
{
    replacePicture(m_legendPicture, picture);
}

std::uint64_t DSMapInstance::getMemorySize() const
{
    return pictureBytes(m_mapPicture) + pictureBytes(m_legendPicture);
}

void DSMapInstance::releaseDrawing()
{
    replacePicture(m_mapPicture, nullptr);
    replacePicture(m_legendPicture, nullptr);
}

void DSMapInstance::setOwnStyle(std::unique_ptr<RDMapStyle> style)
{
    m_mapStyle = std::move(style);
}

void DSMapInstance::setView(double legendShare, POINT origin, double ratioX, double ratioY)
{
    m_legendShare = legendShare;
    m_viewOrigin = origin;
    m_viewRatioX = ratioX;
    m_viewRatioY = ratioY;
}

void DSMapInstance::setNameReplacements(std::vector<std::wstring> sources, std::vector<std::wstring> replacements)
{
    m_sourceNames = std::move(sources);
    m_replacementNames = std::move(replacements);
}

Status DSMapInstance::writeRecords(CSRecordStream& stream, const ReportKeyPlaces& places) const
{
    RETURN_IF_ERROR(stream.beginRecord(InstanceRecord::map));
    RETURN_IF_ERROR(stream.writeDouble(m_legendShare));
    RETURN_IF_ERROR(stream.writeLong(static_cast<std::uint32_t>(m_viewOrigin.x)));
    RETURN_IF_ERROR(stream.writeLong(static_cast<std::uint32_t>(m_viewOrigin.y)));
    RETURN_IF_ERROR(stream.writeWord(m_mapStyle ? 1 : 0));
    RETURN_IF_ERROR(writeTextList(stream, m_sourceNames));
    RETURN_IF_ERROR(writeTextList(stream, m_replacementNames));
    RETURN_IF_ERROR(stream.writeDouble(m_viewRatioX));
    RETURN_IF_ERROR(stream.writeDouble(m_viewRatioY));
    RETURN_IF_ERROR(stream.endRecord());
    RETURN_IF_ERROR(m_geoset.writeRecords(stream));
    if (m_mapStyle)
        RETURN_IF_ERROR(m_mapStyle->writeRecords(stream));
    RETURN_IF_ERROR(writeObjectInstanceKey(stream, getKey(), places));
    RETURN_IF_ERROR(stream.beginRecord(InstanceRecord::mapEnd));
    return stream.endRecord();
}

Status DSMapInstance::readRecords(CSRecordStream& stream, const ReportKeyPlaces& places)
{
    double legendShare = 0.25;
    std::int32_t originX = 0;
    std::int32_t originY = 0;
    std::uint16_t hasStyle = 0;
    std::vector<std::wstring> sources;
    std::vector<std::wstring> replacements;
    double ratioX = 1.0;
    double ratioY = 1.0;
    RETURN_IF_ERROR(stream.openRecord(InstanceRecord::map));
    RETURN_IF_ERROR(stream.readDouble(legendShare));
    RETURN_IF_ERROR(stream.readLong(originX));
    RETURN_IF_ERROR(stream.readLong(originY));
    RETURN_IF_ERROR(stream.readWord(hasStyle));
    if (stream.moreInRecord() > 0) {
        RETURN_IF_ERROR(readTextList(stream, sources));
        RETURN_IF_ERROR(readTextList(stream, replacements));
    }
    if (stream.moreInRecord() > 0) {
        RETURN_IF_ERROR(stream.readDouble(ratioX));
        RETURN_IF_ERROR(stream.readDouble(ratioY));
    }
    RETURN_IF_ERROR(stream.closeRecord());

    DSGeoset geoset;
    RETURN_IF_ERROR(geoset.readRecords(stream));
    std::unique_ptr<RDMapStyle> style;
    if (hasStyle != 0)
        RETURN_IF_ERROR(RDMapStyle::readStyleFromRecords(stream, style));
    RETURN_IF_ERROR(readObjectInstanceKey(stream, places, key()));
    RETURN_IF_ERROR(stream.readRecord(InstanceRecord::mapEnd));
    m_geoset = std::move(geoset);
    m_mapStyle = std::move(style);
    setView(legendShare, POINT{originX, originY}, ratioX, ratioY);
    setNameReplacements(std::move(sources), std::move(replacements));
    setStored(true);
    return Status::ok;
}

Status DSMapInstance::writeArchive(CSArchive& archive) const
{
    RETURN_IF_ERROR(writeObjectInstanceKey(archive, getKey()));
    RETURN_IF_ERROR(archive.writeDouble(m_legendShare));
    RETURN_IF_ERROR(archive.writeLong(m_viewOrigin.x));
    RETURN_IF_ERROR(archive.writeLong(m_viewOrigin.y));
    RETURN_IF_ERROR(archive.writeShort(m_mapStyle ? 1 : 0));
    RETURN_IF_ERROR(writeTextList(archive, m_sourceNames));
    RETURN_IF_ERROR(writeTextList(archive, m_replacementNames));
    RETURN_IF_ERROR(archive.writeDouble(m_viewRatioX));
    RETURN_IF_ERROR(archive.writeDouble(m_viewRatioY));
    RETURN_IF_ERROR(m_geoset.storeToArchive(archive));
    return m_mapStyle ? m_mapStyle->storeToArchive(archive) : Status::ok;
}

Status DSMapInstance::readArchive(CSArchive& archive, RDReportObject& object, const ReportKeyPlaces& places)
{
    RETURN_IF_ERROR(readObjectInstanceKey(archive, object, places, key()));
    double legendShare = 0.25;
    std::int32_t originX = 0;
    std::int32_t originY = 0;
    std::int16_t hasStyle = 0;
    std::vector<std::wstring> sources;
    std::vector<std::wstring> replacements;
    double ratioX = 1.0;
    double ratioY = 1.0;
    RETURN_IF_ERROR(archive.readDouble(legendShare));
    RETURN_IF_ERROR(archive.readLong(originX));
    RETURN_IF_ERROR(archive.readLong(originY));
    RETURN_IF_ERROR(archive.readShort(hasStyle));
    RETURN_IF_ERROR(readTextList(archive, sources));
    RETURN_IF_ERROR(readTextList(archive, replacements));
    RETURN_IF_ERROR(archive.readDouble(ratioX));
    RETURN_IF_ERROR(archive.readDouble(ratioY));
    DSGeoset geoset;
    RETURN_IF_ERROR(geoset.loadFromArchive(archive));
    std::unique_ptr<RDMapStyle> style;
    if (hasStyle != 0) {
        style = std::make_unique<RDMapStyle>();
        RETURN_IF_ERROR(style->loadFromArchive(archive));
    }
    m_geoset = std::move(geoset);
    m_mapStyle = std::move(style);
    setView(legendShare, POINT{originX, originY}, ratioX, ratioY);
    setNameReplacements(std::move(sources), std::move(replacements));
    setStored(true);
    return Status::ok;
}

} // namespace zentyr
