// The analysis definition of a chart: where its values come from (the value-grid definition) and how it looks (its
// style, of which it holds one use). Copies of a chart share it. Report files always store a plain chart definition,
// whatever the value grid's kind.
#pragma once

#include "model/chart/RDAnalysisObjectDefinition.h"

#include <cstdint>
#include <memory>

namespace zentyr {

class RDChartStyle;
class RDReportDocument;

/// The second word of the older form when the chart shows no second condition.
inline constexpr std::uint16_t olderFormOneCondition = 0xFFFF;

class RDChartDefinition : public RDAnalysisObjectDefinition
{
    DECLARE_PERSISTENT_CLASS(RDChartDefinition, RDAnalysisObjectDefinition)

public:
    /// For a reader of the older form, which takes the report of its document.
    RDChartDefinition() : RDChartDefinition(nullptr) {}
    explicit RDChartDefinition(RDReportDefinition* report,
                               std::unique_ptr<RDValueGridDefinitionBase> valueGrid = nullptr,
                               RDChartStyle* style = nullptr);
    ~RDChartDefinition() override;

    RDChartStyle* getStyle() const { return m_style; }
    /// Drops a use of the old style, which goes with its last, and takes one of the new.
    void setStyle(RDChartStyle* style);

    /// Lays the chart out again for its value grid as it is now: the graph's series follow the grid's shape.
    void layOut() const;

    /// Takes the value grid, and keeps the style's highlighting items only where they still fit its data.
    void setValueGridDefinition(std::unique_ptr<RDValueGridDefinitionBase> valueGrid) override;
    /// A single pie of the details, read from a file that did not say whether its summaries form its groups, that
    /// shows several values on one condition and not only summaries of other operations than sums, shows its values
    /// as its slices (its summaries become its groups); with `removeCondition`, its condition then goes.
    void adjustSinglePieData(bool removeCondition);
    /// The kind of data that a chart of the oldest report files named, kept as it was read (0 for any other chart).
    std::int32_t getLegacyDataKind() const { return m_legacyDataKind; }
    void setLegacyDataKind(std::int32_t kind) { m_legacyDataKind = kind; }

    /// Records 296, the analysis definition's, the style's 289 and 297.
    Status writeRecords(CSRecordStream& stream) const override;
    /// Makes a definition for the report from the records that follow, with 296 next.
    static Status readDefinitionRecords(CSRecordStream& stream, RDReportDefinition* report,
                                        std::unique_ptr<RDChartDefinition>& definition);
    /// The analysis definition's form, then the style's.
    Status store(CSArchive& archive) const;
    Status load(CSArchive& archive);
    /// The form of the reports of version 5, which is only ever loaded: the style, the old chart kind, the axis's
    /// range, the titles and the value grid that the definition's class makes. Then the class's own part.
    Status serialize(CSArchive& archive) override;
    /// A definition of the older form takes the report that its chart is in, and its graph: the one that the document
    /// kept under the chart's id, or the template of its kind.
    Status bindOlderToReport(RDReportDefinition& report, RDReportDocument* document);

protected:
    /// The value grid of the older form, made by each class of definition in its own way: `option` is the old form's
    /// second word, `stored` the object that it stored, or null. This class's charts are charts of the groups, which
    /// show two of them unless the option is `olderFormOneCondition`.
    virtual Status makeOlderValueGrid(std::uint16_t option, CSObject* stored,
                                      std::unique_ptr<RDValueGridDefinitionBase>& valueGrid);
    /// Takes an object that only the chart stored from the archive; one met before, such as a summary of the
    /// report's, is its owner's, and null is given.
    static std::unique_ptr<CSObject> adoptIfUnowned(CSArchive& archive, CSObject& object);
    /// What the class stores after the common part.
    virtual Status serializeOlderTail(CSArchive& /*archive*/) { return Status::ok; }

private:
    Status readRecords(CSRecordStream& stream);
    void bindDetailHighlighting();

    RDChartStyle* m_style = nullptr;
    std::int32_t m_legacyDataKind = 0;
};

} // namespace zentyr
