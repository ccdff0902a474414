// One set of values for the parameters of a report and its subreports, and the data source whose records were read with
// them. The main document's registry owns the entries that it lists. An entry sends Notice::senderDestroyed.
#pragma once

#include "model/parameters/ParameterDataSources.h"

#include <functional>
#include <memory>
#include <utility>

namespace zentyr {

class DSReportParameters;
class GroupPath;
class RDReportDocument;

class RDReportParametersEntry final : public CSObjectWithDependencies
{
    DECLARE_CLASS(RDReportParametersEntry, CSObjectWithDependencies)

public:
    explicit RDReportParametersEntry(std::unique_ptr<DSReportParameters>&& parameters);
    RDReportParametersEntry(const RDReportParametersEntry&) = delete;
    RDReportParametersEntry& operator=(const RDReportParametersEntry&) = delete;
    ~RDReportParametersEntry() override;

    /// For the values that the report's parameters have now. With `prompt` the user is asked for them.
    static Status createReportParametersEntry(RDReportDocument& document,
                                              std::unique_ptr<RDReportParametersEntry>& entry, bool prompt = false,
                                              bool storedProceduresOnly = false);
    static std::unique_ptr<RDReportParametersEntry> createEntryForCopy(const DSReportParameters& parameters);
    /// An entry like `original` with a data source of its own, after `change` has altered the values of its document.
    static Status createEntryWithRecord(const RDReportParametersEntry& original,
                                        const std::function<void(DSDataSourceParameters&)>& change,
                                        std::unique_ptr<RDReportParametersEntry>& entry);
    /// The entry of the drill-down view of one group below `entry`: the one that the registry lists for the same values
    /// and path, or a new one, listed, whose data source selects the group's records.
    static Status findOrCreateDrillEntry(RDReportParametersEntry& entry, const GroupPath& path,
                                         RDReportParametersEntry*& found);

    // Both may be null.
    DSReportParameters* getParameters() const { return m_parameters.get(); }
    RDReportDocument* getDocument() const;
    bool hasValues(const DSReportParameters& parameters) const;
    /// That of the values; 0 without them.
    std::uint16_t getId() const;
    void setId(std::uint16_t id);
    /// Lets go of the data source too.
    void setParameters(std::unique_ptr<DSReportParameters> parameters);
    /// Replaces the values of one of the documents.
    Status replaceValues(const DSDataSourceParameters& values);
    Status promptForValues(bool prompt, bool storedProceduresOnly);

    /// Looks for one that fits the values if the entry has none yet; null when there is none.
    ParameterDataSource* getDataSource() const;
    /// The same, but makes one if need be. Null only for an entry without values.
    Status prepareDataSource(ParameterDataSource*& dataSource);
    void setDataSource(ParameterDataSource* dataSource);
    void dropDataSource() { setDataSource(nullptr); }

    bool hasSavedData() const;
    bool isDrillDown() const;
    /// Whether the values are those of a view of triggered alerts.
    bool hasOpenItems() const;
    /// The plain set of a document: neither of those two.
    bool isActive() const { return getDocument() && !isDrillDown() && !hasOpenItems(); }

    /// An entry in use is never removed from the registry.
    bool isInUse() const { return m_hasUserHold || m_hasScopeHold; }
    void setUserHold(bool hold) { m_hasUserHold = hold; }

    /// The same document, equal values and the same data source.
    bool isEqual(const CSObject& other) const override;
    void onDependencyChanged(CSObject& sender, Notice notice, NoticeData data) override;

private:
    friend class RDReportParametersHold;

    const DSDataSourceParameters* ownValues() const;
    void forgetPages() const;

    std::unique_ptr<DSReportParameters> m_parameters;
    RefPtr<ParameterDataSource> m_dataSource;
    bool m_isResolving = false; ///< Finding or making a data source sends notices, which may lead back here.
    bool m_hasUserHold = false;
    bool m_hasScopeHold = false;
};

/// Keeps an entry in its registry for the length of a scope.
class RDReportParametersHold
{
public:
    explicit RDReportParametersHold(RDReportParametersEntry& entry)
        : m_entry(entry), m_wasHeld(std::exchange(entry.m_hasScopeHold, true))
    {}
    RDReportParametersHold(const RDReportParametersHold&) = delete;
    RDReportParametersHold& operator=(const RDReportParametersHold&) = delete;
    ~RDReportParametersHold() { m_entry.m_hasScopeHold = m_wasHeld; }

private:
    RDReportParametersEntry& m_entry;
    bool m_wasHeld;
};

} // namespace zentyr
