// Where the values that a chart or a map shows come from: the abstract description that each kind (details, groups, a
// cross-tab, a cube) fills in. The analysis definition of the object owns it; the report totaller reads it to build
// the object's value grid.
//
// Its level follows the area pair that holds the object: 0 in the report header or footer, n in those of group n.
//
//     std::unique_ptr<RDValueGridDefinitionBase> grid;
//     RETURN_IF_ERROR(RDValueGridDefinitionBase::create(ValueGridKind::crossTab, report, grid));
//     definition.setValueGridDefinition(std::move(grid));
#pragma once

#include "model/chart/ValueGridKind.h"
#include "support/objects/CSObject.h"

#include <memory>
#include <optional>

namespace zentyr {

class CSArchive;
class ChartConditions;
class CSRecordStream;
class FieldCollector;
class RDAreaPair;
class RDCrossTabValueGridDefinition;
class RDGroupValueGridDefinition;
class RDReportDefinition;

class RDValueGridDefinitionBase : public CSObject
{
    DECLARE_CLASS(RDValueGridDefinitionBase, CSObject)

public:
    explicit RDValueGridDefinitionBase(RDReportDefinition* report) : m_report(report) {}

    /// The definition of that kind for the report; Status::notSupported for a code that is no kind.
    static Status create(std::int32_t kind, RDReportDefinition* report,
                         std::unique_ptr<RDValueGridDefinitionBase>& made);
    /// Reads the value grid whose first record comes next, by its tag.
    static Status readNext(CSRecordStream& stream, RDReportDefinition* report,
                           std::unique_ptr<RDValueGridDefinitionBase>& read);

    virtual ValueGridKind getKind() const = 0;

    // The grid as the kind that draws from a cross-tab's summaries, or from the report's groups, for code that works
    // on what only that kind has; null for another kind.

    virtual RDCrossTabValueGridDefinition* asCrossTabValues() { return nullptr; }
    const RDCrossTabValueGridDefinition* asCrossTabValues() const
    {
        return const_cast<RDValueGridDefinitionBase*>(this)->asCrossTabValues();
    }
    virtual RDGroupValueGridDefinition* asGroupValues() { return nullptr; }

    /// The values form one series.
    virtual bool isSingleSeries() const = 0;
    virtual std::int16_t getConditionLevelCount() const = 0;
    virtual bool dependsOnReportGroups() const { return false; }
    virtual bool usesPrintTimeSummaries() const { return false; }
    virtual bool hasPercentageSummaries() const { return false; }
    virtual bool isUsable() const { return true; }
    virtual bool canTotalWhileReading() const { return false; }
    /// Has all that it needs to give values.
    virtual bool isComplete() const { return true; }
    virtual std::int32_t getLayout() const { return m_layout; }
    void setStoredLayout(std::int32_t layout) { m_layout = layout; }
    std::int32_t getStoredLayout() const { return m_layout; }

    /// Completes the references that the report file gives by number, once the whole report is read.
    virtual Status resolveAfterLoad() { return Status::ok; }
    /// The level follows the pair's group, and is 0 without one.
    virtual void setAreaPair(const RDAreaPair* pair);
    /// 0 for the report's area pair or none, n for the pair of group n.
    static std::int16_t levelOf(const RDAreaPair* pair);
    /// The detail kind numbers its conditions from the definition's id.
    virtual void setId(std::uint16_t /*id*/) {}
    virtual void collectFields(FieldCollector& collector) const = 0;
    /// The conditions that a chart edits, for the kinds that hold their own; null for the others.
    virtual ChartConditions* getChartConditions() { return nullptr; }

    virtual Status storeToArchive(CSArchive& archive) const = 0;
    virtual Status loadFromArchive(CSArchive& archive) = 0;
    /// Reads the body of the kind's first record, which its reader has found.
    virtual Status readRecordBody(CSRecordStream& stream) = 0;

    std::int16_t getLevel() const { return m_level; }
    RDReportDefinition* getReportDefinition() const { return m_report; }
    void setReportDefinition(RDReportDefinition* report) { m_report = report; }

protected:
    void setLevel(std::int16_t level) { m_level = level; }

private:
    std::int32_t m_layout = 1;
    std::int16_t m_level = 0;
    RDReportDefinition* m_report;
};

} // namespace zentyr
