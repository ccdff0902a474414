// What a data source needs of the data source manager that owns it. DataSourceManager implements it; a data source
// reaches its manager only through it, so that neither class needs the other's body.
#pragma once

#include <cstdint>

namespace zentyr {

class DSDataSourceBase;
class DSLegacySavedRecords;
class DSDataSourceParameters;
class DSTimingStatistics;

class DSDataSourceOwner
{
public:
    /// The index of a data source that the owner does not hold.
    static constexpr std::uint16_t noDataSourceIndex = 0xFFFF;

    /// Destroys the data source, whose last use has gone.
    virtual void removeDataSource(DSDataSourceBase& dataSource) = 0;
    /// Whether the database may not be asked anything yet, so that made-up records stand in for its rows.
    virtual bool isDatabaseDeferred() const = 0;
    /// The data source's index among the owner's, for stored forms; noDataSourceIndex for a stranger.
    virtual std::uint16_t indexOfDataSource(const DSDataSourceBase* dataSource) const = 0;
    /// Whether the owner is the main report's; only then are the data sources of subreports found.
    virtual bool ownsMainReport() const = 0;
    /// The data source at `index` of the subreport document opened with `documentNumber`; null when there is none.
    virtual DSDataSourceBase* findSubreportDataSource(std::uint32_t documentNumber, std::uint16_t index) = 0;
    /// The data source that the subreport document opened with `documentNumber` has for these parameters, as older
    /// files name it; null when there is none.
    virtual DSDataSourceBase* findSubreportDataSourceFor(std::uint32_t /*documentNumber*/,
                                                         const DSDataSourceParameters& /*parameters*/)
    {
        return nullptr;
    }
    /// The owner's own data source for these parameters; null when there is none.
    virtual DSDataSourceBase* findOwnDataSource(const DSDataSourceParameters& /*parameters*/) { return nullptr; }
    /// The timing statistics of the owner's document, into which the passes record their time; null for none.
    virtual DSTimingStatistics* getTimingStatistics() { return nullptr; }
    /// The data source threw away some of what it had read, so that the saved data differs from what was saved.
    virtual void noteDataChanged() {}
    /// The data source threw its totals away (saved ones that did not load, or ones that a change made stale), so that
    /// the views and the host know that what they show of them is to be made again.
    virtual void noteTotalsDropped() {}
    /// The saved records of an oldest-version file, which the first pass reads in place of the database until the
    /// saved data is discarded; null when there are none.
    virtual DSLegacySavedRecords* getLegacySavedRecords() { return nullptr; }

protected:
    ~DSDataSourceOwner() = default;
};

} // namespace zentyr
