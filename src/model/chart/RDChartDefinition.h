// The analysis definition of a chart: where its values come from (the value-grid definition) and how it looks (its
// style, of which it holds one use). Copies of a chart share it. Report files always store a plain chart definition,
// whatever the value grid's kind.
#pragma once

#include "model/chart/RDAnalysisObjectDefinition.h"

namespace zentyr {

class RDChartStyle;

class RDChartDefinition final : public RDAnalysisObjectDefinition
{
    DECLARE_CLASS(RDChartDefinition, RDAnalysisObjectDefinition)

public:
    explicit RDChartDefinition(RDReportDefinition* report,
                               std::unique_ptr<RDValueGridDefinitionBase> valueGrid = nullptr,
                               RDChartStyle* style = nullptr);
    ~RDChartDefinition() override;

    RDChartStyle* getStyle() const { return m_style; }
    /// Drops a use of the old style, which goes with its last, and takes one of the new.
    void setStyle(RDChartStyle* style);

    /// Records 296, the analysis definition's, the style's 289 and 297.
    Status writeRecords(CSRecordStream& stream) const override;
    /// Makes a definition for the report from the records that follow, with 296 next.
    static Status readDefinitionRecords(CSRecordStream& stream, RDReportDefinition* report,
                                        std::unique_ptr<RDChartDefinition>& definition);
    /// The analysis definition's form, then the style's.
    Status store(CSArchive& archive) const;
    Status load(CSArchive& archive);

private:
    Status readRecords(CSRecordStream& stream);

    RDChartStyle* m_style = nullptr;
};

} // namespace zentyr
