// The report object that charts and maps share: a picture frame that prints no field of its own and shows the values
// of a grid, which its analysis definition describes. It keeps the area pair whose section holds it, for only a
// report or a group area has the totals that it shows, and levels its value grid by that pair's group.
//
// Copies of an object share its definition, which counts them. The object's section owns the object.
#pragma once

#include "model/chart/RDAnalysisObjectDefinition.h"
#include "model/objects/picture/RDGraphicObject.h"

namespace zentyr {

class RDAreaPair;
class RDChartStyle;
class RDMapStyle;
class RDReportDefinition;

/// What the page record of a chart or a map says of where its values come from.
enum class ChartPageDataKind : std::uint8_t { none = 0, group = 1, crossTab = 2, detail = 4, olap = 8 };

class RDAnalysisObject : public RDGraphicObject
{
    DECLARE_CLASS(RDAnalysisObject, RDGraphicObject)

public:
    /// An area pair of a group says so to its watchers when its group number changes.
    static constexpr Notice groupNumberChanged{11};

    RDAnalysisObject() = default;
    explicit RDAnalysisObject(RDSection* section) : RDGraphicObject(section) {}
    ~RDAnalysisObject() override;
    using RDReportObject::asAnalysis;
    RDAnalysisObject* asAnalysis() final { return this; }
    /// The style of a chart, and that of a map; each kind answers its own and null for the other.
    virtual RDChartStyle* getChartStyle() const { return nullptr; }
    virtual RDMapStyle* getMapStyle() const { return nullptr; }

    RDAnalysisObjectDefinition* getAnalysisDefinition() const { return m_definition; }
    /// Releases the old definition and holds the new one.
    void setDefinition(RDAnalysisObjectDefinition* definition);
    RDValueGridDefinitionBase* getValueGridDefinition() const
    {
        return m_definition ? m_definition->getValueGridDefinition() : nullptr;
    }
    /// The value grid when it draws from a cross-tab's summaries, else null.
    RDCrossTabValueGridDefinition* getCrossTabValues() const
    {
        RDValueGridDefinitionBase* grid = getValueGridDefinition();
        return grid ? grid->asCrossTabValues() : nullptr;
    }
    std::optional<ValueGridKind> getAnalysisValueGridKind() const;
    bool isDetailKind() const { return getAnalysisValueGridKind() == ValueGridKind::detail; }
    bool isCrossTabKind() const { return getAnalysisValueGridKind() == ValueGridKind::crossTab; }
    bool isOlapKind() const { return getAnalysisValueGridKind() == ValueGridKind::olap; }

    /// Where the object has been placed anew: a kind that cannot stand there moves, and finds what its values come from
    /// again (the status given). A map has nothing to do.
    virtual Status fixUpPlacement() { return Status::ok; }
    /// Lays the object out again for values that may have changed; a map draws as it stands.
    virtual void layOutValues() const {}

    RDAreaPair* getAreaPair() const { return m_areaPair; }
    /// Only a report or group pair is taken, or none; another kind leaves the one held.
    void setAreaPair(RDAreaPair* pair);
    /// The level of the pair (0 for the report's, n for group n), or -1 without a pair.
    std::int16_t getAreaPairGroupNumber() const;
    /// Takes the pair of that level of the report again, or none for -1: a page section keeps the pair that an object
    /// brought along, which its section cannot give back after an undo.
    void setAreaPairGroupNumber(const RDReportDefinition& report, std::int16_t level);

    Status setContainerSection(RDSection* section) override;
    void onDependencyChanged(CSObject& sender, Notice notice, NoticeData data) override;
    bool isUsableInSection() const override;
    void collectFieldReferences(FieldCollector& collector) const override;
    bool canTotalWhileReading() const { return m_definition && m_definition->canTotalWhileReading(); }
    /// Any kind but a cube's has its data at hand; a cube's is ready once its grid has logged on to the cube.
    Status prepareInstanceData(DSDataSource& source, DSRecordWindow* window, bool& ready) override;

    /// The stored per-group instances of the object in its copies, after its own parts: the copy takes them along, and
    /// a paste or an undo that makes the object again from its copy gives them to it, in place of any that it had. A
    /// report without a document keeps none, and its copies hold none.
    Status storeInstances(CSArchive& archive) const;
    Status loadInstances(CSArchive& archive, const RDReportDefinition& report);
    /// A copy that is not pasted after all lets go of the instances that it took.
    void dropInstances(const RDReportDefinition& report);

    /// Record 179 around the picture object's records.
    Status writeRecords(CSRecordStream& stream) const override;
    Status readRecords(CSRecordStream& stream) override;
    /// The page record of the kind, with where its values come from.
    Status writePageRecord(CSRecordStream& stream) override;

private:
    RDAreaPair* m_areaPair = nullptr;
    RDAnalysisObjectDefinition* m_definition = nullptr;
};

/// Whether the object is a chart or map whose values are those of the grid object (a cross-tab).
bool drawsFrom(const RDReportObject& object, const RDReportObject& grid);

} // namespace zentyr
