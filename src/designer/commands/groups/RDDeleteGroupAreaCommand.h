// "Delete Group Area": deletes a group with its header and footer sections and their objects. Each section goes by
// its own "Delete Section", the footer's from the last to the first and then the header's, once the subreports, grids
// and fields of them all have been cleared; undo puts the group back at its level, with its options, and the sections
// with their objects.
#pragma once

#include "designer/ReportCommand.h"
#include "designer/commands/format/FormulaPlaces.h"
#include "designer/commands/objects/MemorySnapshots.h"
#include "designer/commands/objects/ObjectGeometry.h"
#include "fields/FieldRef.h"
#include "fields/SummaryKey.h"
#include "model/groups/SortDirection.h"

#include <memory>
#include <optional>
#include <vector>

namespace zentyr {

class GroupSummaryUsers;
class RDAnalysisInstancesCommand;
class RDDeleteSectionCommand;
class RDGroupAreaPair;

class RDDeleteGroupAreaCommand final : public ReportCommand
{
    DECLARE_CLASS(RDDeleteGroupAreaCommand, ReportCommand)

public:
    RDDeleteGroupAreaCommand(RDReportDocument& document, const RDGroupAreaPair& pair);
    ~RDDeleteGroupAreaCommand() override;

    bool canUndo() const override { return true; }
    Status prepare() override;
    Status execute() override;
    Status undo() override;

private:
    RDGroupAreaPair* findPair() const;
    Status prepareDeletes(RDGroupAreaPair& pair, bool header, const std::vector<std::uint16_t>& deleted);
    Status failWith(Status status);
    void clearLeavingObjects(const RDGroupAreaPair& pair);
    void restoreSortPlace(RDReportDefinition& report, const RDGroupAreaPair& pair) const;
    void keepVerticalPlaces(const RDGroupAreaPair& pair);
    void restoreVerticalPlaces(const RDGroupAreaPair& pair) const;
    void keepEndsOutside(const RDGroupAreaPair& pair);
    void restoreEndsOutside(const RDGroupAreaPair& pair) const;
    void keepGroupSorting(const RDGroupAreaPair& pair);
    void returnOutlivingSummaries(RDReportDefinition& report, RDGroupAreaPair& pair) const;
    void restoreSummaries(RDReportDefinition& report, RDGroupAreaPair& pair) const;
    void restoreGroupSorting(RDReportDefinition& report, RDGroupAreaPair& pair) const;
    void keepSummaryFormulas(const RDGroupAreaPair& pair);
    void compileSummaryFormulas() const;

    std::uint16_t m_pairIndex;
    std::vector<std::unique_ptr<RDDeleteSectionCommand>> m_headerDeletes;
    std::vector<std::unique_ptr<RDDeleteSectionCommand>> m_footerDeletes;
    /// The subreports, grids and fields of all the group's sections, cleared before any section is stored: a grid's
    /// chart in another of them goes with the grid, and none of the stored sections keeps it as well. Its undo comes
    /// once every section is back, where the objects' places are.
    std::unique_ptr<CSCommand> m_clear;
    HeapSnapshot m_pair;
    HeapSnapshot m_options;
    /// The charts and maps that depend on the groups.
    std::unique_ptr<RDAnalysisInstancesCommand> m_instances;
    /// Which of the charts that `m_instances` lays out lie in the group's sections, and go with them.
    std::vector<bool> m_chartsInGroup;
    /// The charts as prepare found them, before the deletions cleared any, for the first execute alone.
    std::vector<const RDReportObject*> m_preparedCharts;
    /// The field that the group goes by keeps its place among the report's fields while the deletion can be undone.
    FieldRef<> m_groupField;
    /// So does the formula that orders its groups, which a stored form would make anew, after the others.
    FieldRef<> m_orderFormula{nullptr, FieldCount::hold};
    /// And the field of its group names, which the report's other group name fields are saved after.
    FieldRef<> m_groupNameField{nullptr, FieldCount::hold};
    /// Where each object of the group's sections hangs among the objects of the report's guidelines, as prepare found
    /// them with every section there: the deletions one by one see fewer.
    struct VerticalPlace
    {
        bool header = false;
        std::uint16_t section = 0; ///< Within its area.
        std::uint16_t object = 0;
        bool heading = false; ///< The place is that of the object's heading, which lies outside the group.
        GuidelinePlace place;
    };
    std::vector<VerticalPlace> m_verticalPlaces;
    /// The lines and boxes of the group's sections that end in a section outside the group, with that section's place
    /// in the section order, as prepare found them: the sections come back one by one, and an end kept by its place
    /// while some are still missing names none, or another.
    struct EndOutside
    {
        bool header = false;
        std::uint16_t section = 0; ///< Within its area.
        std::uint16_t object = 0;
        std::size_t endSection = 0; ///< In the report's section order.
    };
    std::vector<EndOutside> m_endsOutside;
    /// The report's group sorting as each do found it: the summaries of the group end with it, and take their entries
    /// with them. The undo finds those summaries again by their keys, once the group is back, and lets the others go.
    struct GroupSortEntry
    {
        FieldRef<> field{nullptr, FieldCount::hold}; ///< Of any other entry.
        std::optional<SummaryKey> summary;           ///< Of a summary of the group, whose key names no place.
        SortDirection direction = SortDirection::ascending;
    };
    std::vector<GroupSortEntry> m_groupSorting;
    /// The group's summaries, by their keys without a place, and their places among the report's summaries: those the
    /// undo makes anew go back there.
    std::vector<std::pair<SummaryKey, std::uint16_t>> m_summaries;
    /// The group's summaries as its pair went: those that something outside still uses stay, without a place, and
    /// take the group again on undo.
    std::vector<FieldWatch> m_outliving;
    /// The charts and cross-tabs outside the group's sections that still told their groups by it as its pair went (one
    /// moved to a page section keeps the group it had), by their sections' places in the section order and their own
    /// places there as the deletion left them: the undo gives them the group again.
    std::vector<std::pair<std::size_t, std::size_t>> m_analysisUsers;
    /// The formulas (the group selection, say) that used a summary of the group: its end leaves them uncompiled, and
    /// the undo compiles them again, which makes the summaries that only they used.
    std::vector<FieldWatch> m_summaryFormulas;
    /// What lies outside the group's sections and names its summaries: kept while the group is gone.
    std::unique_ptr<GroupSummaryUsers> m_summaryUsers;
    /// The places of every formatting formula among the report's formulas: the group's areas, made again from their
    /// copy, and each section that comes back make theirs anew, one section after the other.
    ReportFormulaPlaces m_formulaPlaces;
    int m_sortIndex = -1; ///< Of the group's entry in the record sorting.
    bool m_done = false;  ///< The deletions clear some objects already in prepare, and only redo them later.
};

} // namespace zentyr
