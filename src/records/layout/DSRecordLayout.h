// A data source's view of its slice of a report: a range of group levels, from a first level to a last one that may
// be the details. It gathers in report order the area pairs and sections of the slice, its cross-tabs, OLAP grids and
// subreports, the sort fields that apply to it, and in a DSFieldManagerInterface every field that the slice uses; it
// makes the extra summaries that records of its level carry, and passes on the report-wide values that the data source
// reads. The record engine keeps one for each data source, shares it by reference count and builds it again when the
// report changes.
#pragma once

#include "records/layout/DSFieldManagerInterface.h"
#include "model/AreaPairKind.h"
#include "support/objects/CSObject.h"

#include <memory>
#include <set>
#include <vector>

namespace zentyr {

class CrossTabRole;
class DBDatabaseDefinition;
class DSStreamTable;
class DSTempFileCache;
class OlapGridRole;
class RDArea;
class RDAreaPair;
class RDFormulaFieldDefinition;
class RDGroupAreaPair;
class RDReportDefinition;
class RDReportDocument;
struct RDReportOptions;
class RDSection;
class RDSortField;
class SubreportRole;
struct TotallerLayout;

/// The levels of a slice: 0 is the report, 1 to n the groups from the outermost in, n + 1 the details.
struct LevelRange
{
    std::uint16_t first = 0;
    std::uint16_t last = 0;
    bool coversDetail = false;
};

class DSRecordLayout final : public CSObject
{
    DECLARE_CLASS(DSRecordLayout, CSObject)

public:
    explicit DSRecordLayout(RDReportDefinition& report);

    void addRef() { ++m_referenceCount; }
    /// The last release destroys the layout.
    void release();

    /// Fills the layout for the levels; may be called again with others.
    Status build(LevelRange range, bool includePagePair);
    void clearLayout();

    RDReportDefinition& getReportDefinition() const { return m_report; }
    /// Null until the first build.
    DSFieldManagerInterface* getFieldManager() const { return m_fields.get(); }
    LevelRange getLevelRange() const { return m_range; }
    bool coversDetail() const { return m_range.coversDetail; }

    // What build gathered

    /// Page pair, report pair, the slice's groups from the outermost in, details: each where the slice has it.
    const std::vector<RDAreaPair*>& areaPairs() const { return m_areaPairs; }
    /// Page header, report header, group headers outer to inner, details, group footers inner to outer, report
    /// footer, page footer.
    const std::vector<RDSection*>& sections() const { return m_sections; }
    const std::vector<OlapGridRole*>& olapGrids() const { return m_olapGrids; }
    const std::vector<SubreportRole*>& subreports() const { return m_subreports; }
    const std::vector<CrossTabRole*>& crossTabs() const { return m_crossTabs; }
    /// Only when the slice covers the details.
    const std::vector<RDSortField*>& recordSortFields() const { return m_recordSortFields; }
    /// Those whose summary belongs to a group of the slice.
    const std::vector<RDSortField*>& groupSortFields() const { return m_groupSortFields; }
    RDFormulaFieldDefinition* getRecordSelection() const { return m_recordSelection; }
    const std::vector<RDGroupAreaPair*>& groupAreaPairs() const { return m_groupPairs; }
    RDAreaPair* getDetailAreaPair() const { return m_detailPair; }
    RDAreaPair* getPageAreaPair() const { return m_pagePair; }
    RDAreaPair* getReportAreaPair() const { return m_reportPair; }

    /// Level 0 the report pair, a level above the groups the details, else that group's pair.
    RDAreaPair* getAreaPairForLevel(std::size_t level) const;
    /// Null when the layout has no such pair or section.
    RDSection* getSection(AreaPairKind kind, std::size_t sectionIndex, std::size_t level, bool header) const;
    int getSectionIndex(const RDSection& section) const;
    std::size_t getNumberOfSortedGroupPairs() const;
    RDGroupAreaPair* getNthSortedGroupPair(std::size_t position) const;

    // Summaries

    /// Makes again the summaries that records of a slice of groups must carry for the inner groups' totals.
    Status addExtraSummariesForLevel(std::uint16_t firstNeededLevel);
    bool needsExtraSummaries(std::uint16_t firstNeededLevel) const;
    /// Used summaries of a group pair at the level (or, at the detail level, the level before it).
    std::vector<RDSummaryFieldDefinition*> getGroupSummariesAtLevel(std::size_t level, bool ownOnly) const;
    /// Every summary that a formula, a running total or a group sort names.
    void collectSummariesOfFormulas(std::set<RDSummaryFieldDefinition*>& summaries) const;
    /// Every summary that the objects of the area's sections use or show.
    void collectAreaSummaries(const RDArea& area, std::set<RDSummaryFieldDefinition*>& summaries) const;

    /// The caches of saved-data streams of the data source, made on first request over the report's document.
    DSStreamTable& getStreamTable();
    DSTempFileCache& getTempFileCache();

    /// What the totallers of the slice need to know of it.
    void fillTotallerLayout(TotallerLayout& layout) const;

    // Questions

    bool usesTotalPageCount() const;
    bool hasChartOrMap() const;
    bool hasPercentageSummary() const;

    // The report's own values that the data source reads

    RDReportDocument* getReportDocument() const;
    DBDatabaseDefinition* getDatabaseDefinition() const;
    const RDReportOptions& getReportOptions() const;
    /// Groups plus 1.
    std::uint16_t getNumberOfGroupLevels() const;
    RDFormulaFieldDefinition* getGroupSelection() const;
    RDFormulaFieldDefinition* getViewTimeSelection() const;

private:
    ~DSRecordLayout() override;

    RDAreaPair* getAreaPairForLevelOfReport(std::size_t level) const;
    void addAreaPair(RDAreaPair& pair);
    void addSection(RDSection& section);
    void addUsedFields(RDFieldDefinition* field);
    void orderPairsAndSections();
    bool isCounterpartOf(const RDSummaryFieldDefinition& summary,
                         const std::vector<RDSummaryFieldDefinition*>& collected) const;

    std::uint32_t m_referenceCount = 0;
    LevelRange m_range;
    std::unique_ptr<DSStreamTable> m_streamTable;
    std::unique_ptr<DSTempFileCache> m_tempFileCache;
    std::unique_ptr<DSFieldManagerInterface> m_fields;
    RDReportDefinition& m_report;
    std::vector<RDAreaPair*> m_areaPairs;
    std::vector<RDSection*> m_sections;
    std::vector<OlapGridRole*> m_olapGrids;
    std::vector<SubreportRole*> m_subreports;
    std::vector<CrossTabRole*> m_crossTabs;
    std::vector<RDSortField*> m_recordSortFields;
    std::vector<RDSortField*> m_groupSortFields;
    RDFormulaFieldDefinition* m_recordSelection = nullptr;
    std::vector<RDGroupAreaPair*> m_groupPairs;
    RDAreaPair* m_detailPair = nullptr;
    RDAreaPair* m_pagePair = nullptr;
    RDAreaPair* m_reportPair = nullptr;
    bool m_detailPairStands = false;
};

} // namespace zentyr
