// The data nodes that read with one record layout and one report state: those of one range of group levels. When the
// report changes, the set lets its report state find out what changed, and hands that to each of its data sources.
//
// The data source manager owns the sets. A set watches its nodes; losing the last one makes the manager drop it.
#pragma once

#include "records/state/DSReportState.h"
#include "support/Status.h"
#include "support/objects/CSObject.h"
#include "support/objects/RefPtr.h"

#include <cstdint>
#include <vector>

namespace zentyr {

class DataSourceManager;
class DSDataSourceParameters;
class DSDataNode;
class DSDataSourceBase;
class RDReportDefinition;

class DSDataSet final : public CSObject, public ReportStateHost
{
public:
    /// `extraOptions` holds back the record layout's extra options (the page's areas): every set but the first.
    DSDataSet(DataSourceManager& manager, std::uint16_t firstLevel, std::uint16_t lastLevel, RDReportDefinition& report,
              bool extraOptions);
    ~DSDataSet() override;
    DSDataSet(const DSDataSet&) = delete;
    DSDataSet& operator=(const DSDataSet&) = delete;

    std::uint16_t getFirstLevel() const { return m_firstLevel; }
    std::uint16_t getLastLevel() const { return m_lastLevel; }
    /// Tells the report state too.
    void setLevels(std::uint16_t first, std::uint16_t last);

    // Nodes

    void addDataNode(DSDataNode& node);
    /// Removing the last node makes the manager drop the set, and so destroys it.
    void removeDataNode(DSDataNode& node);
    const std::vector<DSDataNode*>& nodes() const { return m_nodes; }
    /// With `mainOnly`, only data sources that are not linked subreports or are their link's main data source.
    std::size_t countDataSources(bool mainOnly) const;
    /// Counting as countDataSources does; null past the end.
    DSDataSourceBase* getDataSource(std::size_t index, bool mainOnly) const;

    // Layout and state

    /// Builds the set first when it needs it. Null only if memory runs out.
    DSRecordLayout* getRecordLayout();
    DSReportState* getReportState() const { return m_reportState.get(); }
    /// The report state of a loaded report. The set is then built.
    void setReportState(RefPtr<DSReportState> state);
    /// Makes the record layout, sets it up for the levels and makes the report state, as far as each is missing.
    Status build();
    bool needsBuilding() const;
    bool isBuilt() const { return m_built; }

    /// Drops the report state and its analysis.
    void resetReportState();
    void markReportStateChanged();
    /// The report state must be analysed again before the next check.
    void markChanged()
    {
        m_built = false;
        m_changesPending = true;
    }

    /// Lets the report state find what changed in the report since the last check, and hands that to each data
    /// source. `refresh` loads the saved data first.
    Status checkForDataSourceChanges(const AnalysisCaller* caller, std::uint16_t callerWord, bool refresh,
                                     bool recordSelectionChanged);

    /// Closes every stream of the record layout's stream table.
    Status closeStreams();

    // ReportStateHost, for the set's report state
    Status compileReportFormulas() override;
    bool isDatabaseDeferred() const override;
    std::size_t getReadingLevelCount() const override;
    bool getParameterValue(RDFieldDefinition& parameter, FLValue& value,
                           const DSDataSourceParameters* reading) override;
    Status getDrillDownConditions(std::vector<FieldCondition>& conditions) override;
    /// For a data source with drill-down parameters: each level of its group path, the condition that selects the
    /// group's value, taken from the group that the data source of its parent node holds.
    Status getDrillDownConditionsFor(const DSDataSourceParameters& reading,
                                     std::vector<FieldCondition>& conditions) override;
    bool canPushDownSorting() const override;
    bool canPushDownSelection() const override;
    void dropRecordOrderGrids() override;
    const DSLegacySavedRecords* getLegacySavedRecords() const override;

    /// The parameter values of the set's first data source; null for none.
    const DSDataSourceParameters* getParameters() const;

    /// Hears a node go.
    void onDependencyChanged(CSObject& sender, Notice notice, NoticeData data) override;

    // The report state's three queries; each builds the set first.
    Status checkRecordSelection(bool& found);
    Status needsTwoPasses(bool& found);
    Status haveTablesChanged(bool& found);

private:
    DataSourceManager& m_manager;
    bool m_extraOptions;
    bool m_changesPending = false;
    bool m_built = false;
    std::uint16_t m_firstLevel;
    std::uint16_t m_lastLevel;
    std::vector<DSDataNode*> m_nodes;
    RefPtr<DSRecordLayout> m_recordLayout;
    RDReportDefinition& m_report;
    RefPtr<DSReportState> m_reportState;
};

} // namespace zentyr
