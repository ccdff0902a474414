/*
 * Ties a map's field of region names, its value grid and its style together, and moves them to and
 * from report files and archives. Both forms keep one order, the field and the analysis
 * definition's part before the style, though records put the field first and archives put it
 * second. Reading needs the report's field manager to find the field, and a style that has been
 * read is handed to setStyle, which takes the use that the destructor gives back.
 */
#include "model/map/RDMapDefinition.h"

#include "fields/RDFieldDefinition.h"
#include "fields/RDFieldManager.h"
#include "model/RDReportDefinition.h"
#include "model/map/MapRecords.h"
#include "model/map/RDMapStyle.h"
#include "support/streams/CSArchive.h"

namespace zentyr {

RDMapDefinition::RDMapDefinition(RDReportDefinition* report, std::unique_ptr<RDValueGridDefinitionBase> valueGrid,
                                 RDFieldDefinition* geoField, RDMapStyle* style)
    : RDAnalysisObjectDefinition(report, std::move(valueGrid)), m_geoField(geoField)
{
    setStyle(style);
}

RDMapDefinition::~RDMapDefinition()
{
    setStyle(nullptr);
}

void RDMapDefinition::setStyle(RDMapStyle* style)
{
    // Setting the same style again must do nothing: if this definition held the only use,
    // releaseUse would delete the style before addUse could reach it.
    if (style == m_style)
        return;
    RDMapStyle::releaseUse(m_style);
    m_style = style;
    if (m_style)
        m_style->addUse();
}

Status RDMapDefinition::writeRecords(CSRecordStream& stream) const
{
    RDFieldManager* fields = getReportDefinition() ? getReportDefinition()->getFieldManager() : nullptr;
    // Checked before the first record is begun, so that a definition without a style or a field
    // manager leaves nothing half written in the stream.
    if (!m_style || !fields)
        return Status::notSupported;
    RETURN_IF_ERROR(stream.beginRecord(MapRecord::definition));
    RETURN_IF_ERROR(fields->writeFieldDefinition(m_geoField.get(), stream));
    RETURN_IF_ERROR(stream.endRecord());
    RETURN_IF_ERROR(RDAnalysisObjectDefinition::writeRecords(stream));
    RETURN_IF_ERROR(m_style->writeRecords(stream));
    return stream.writeRecord(MapRecord::definitionEnd);
}

Status RDMapDefinition::readFromRecords(CSRecordStream& stream, RDReportDefinition* report,
                                        std::unique_ptr<RDMapDefinition>& definition)
{
    definition.reset();
    // The new definition reaches the caller only when every record was read; on a failure it is
    // deleted here and `definition` stays null.
    auto read = std::make_unique<RDMapDefinition>(report);
    RETURN_IF_ERROR(read->readRecords(stream));
    definition = std::move(read);
    return Status::ok;
}

Status RDMapDefinition::readRecords(CSRecordStream& stream)
{
    RDFieldManager* fields = getReportDefinition() ? getReportDefinition()->getFieldManager() : nullptr;
    if (!fields)
        return Status::notSupported;
    RDFieldDefinition* field = nullptr;
    RETURN_IF_ERROR(fields->readFieldRefEx(field, stream));
    setGeoField(field);
    // Closes record 281, which the caller opened; the analysis definition's records come after it,
    // not inside it.
    RETURN_IF_ERROR(stream.closeRecord());
    RETURN_IF_ERROR(readAnalysisRecords(stream, getReportDefinition()));
    std::unique_ptr<RDMapStyle> style;
    RETURN_IF_ERROR(RDMapStyle::readStyleFromRecords(stream, style));
    setStyle(style.release());
    return stream.readRecord(MapRecord::definitionEnd);
}

Status RDMapDefinition::store(CSArchive& archive) const
{
    if (!m_style)
        return Status::notSupported;
    RETURN_IF_ERROR(storeAnalysis(archive));
    // A cube's map names its regions by the cube's own dimension.
    if (!isOlapKind()) {
        // A 16-bit flag says whether a field follows, since an archive has no record tags to tell
        // by. load tests the same flag, and both sides leave out flag and field alike for a cube's
        // map.
        RETURN_IF_ERROR(archive.write(static_cast<std::int16_t>(m_geoField.get() != nullptr)));
        if (m_geoField)
            RETURN_IF_ERROR(m_geoField.get()->store(archive));
    }
    return m_style->storeToArchive(archive);
}

Status RDMapDefinition::load(CSArchive& archive, const RDSection* section)
{
    RETURN_IF_ERROR(loadAnalysis(archive));
    if (!isOlapKind()) {
        std::int16_t hasField = 0;
        RETURN_IF_ERROR(archive.read(hasField));
        if (hasField) {
            // The field manager is needed only when a field follows, so a map stored without one
            // loads even where there is no manager.
            RDFieldManager* fields = getReportDefinition() ? getReportDefinition()->getFieldManager() : nullptr;
            if (!fields)
                return Status::notSupported;
            RDFieldDefinition* field = nullptr;
            RETURN_IF_ERROR(fields->readFieldDefinition(archive, field, section));
            setGeoField(field);
        }
    }
    auto style = std::make_unique<RDMapStyle>();
    RETURN_IF_ERROR(style->loadFromArchive(archive));
    setStyle(style.release());
    return Status::ok;
}

} // namespace zentyr
