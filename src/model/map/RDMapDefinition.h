// The analysis definition of a map: where its values come from (the value-grid definition), the field that holds the
// names of the regions, and its look (a style, of which it holds one use). The field is held with a use, and is let go
// when the field is deleted.
#pragma once

#include "fields/FieldUse.h"
#include "model/chart/RDAnalysisObjectDefinition.h"

namespace zentyr {

class RDFieldDefinition;
class RDMapStyle;
class RDSection;

class RDMapDefinition final : public RDAnalysisObjectDefinition
{
    DECLARE_CLASS(RDMapDefinition, RDAnalysisObjectDefinition)

public:
    explicit RDMapDefinition(RDReportDefinition* report, std::unique_ptr<RDValueGridDefinitionBase> valueGrid = nullptr,
                             RDFieldDefinition* geoField = nullptr, RDMapStyle* style = nullptr);
    ~RDMapDefinition() override;

    RDFieldDefinition* getGeoField() const { return m_geoField.get(); }
    void setGeoField(RDFieldDefinition* field) { m_geoField = FieldUse(field); }
    RDMapStyle* getStyle() const { return m_style; }
    /// Drops a use of the old style, which goes with its last, and takes one of the new.
    void setStyle(RDMapStyle* style);

    /// Records 281 with the field, the analysis definition's, the style's, and 282.
    Status writeRecords(CSRecordStream& stream) const override;
    /// With record 281 next.
    static Status readFromRecords(CSRecordStream& stream, RDReportDefinition* report,
                                  std::unique_ptr<RDMapDefinition>& definition);
    Status store(CSArchive& archive) const;
    /// A summary of the field is made for the group of `section`.
    Status load(CSArchive& archive, const RDSection* section);

private:
    Status readRecords(CSRecordStream& stream);

    FieldUse m_geoField;
    RDMapStyle* m_style = nullptr;
};

} // namespace zentyr
