#include "designer/commands/grids/RDFormatCrossTabCommand.h"

#include "designer/commands/objects/ObjectCommandMessages.h"
#include "designer/commands/objects/ObjectStateRecords.h"
#include "document/RDReportDocument.h"
#include "document/ReportSavedData.h"
#include "fields/RDFieldManager.h"
#include "model/RDReportDefinition.h"
#include "model/areas/RDSection.h"
#include "model/changes/ObjectChanges.h"
#include "model/crosstab/RDCrossTabDefinition.h"
#include "model/crosstab/RDCrossTabObject.h"
#include "model/grid/RDGridCell.h"
#include "model/groups/RDGroupOptions.h"
#include "model/objects/field/RDFieldObject.h"
#include "model/objects/text/RDTextObject.h"
#include "support/changes/CSOwnedChangeData.h"
#include "support/changes/CSSnapshotChangeData.h"
#include "support/files/CSMemFile.h"
#include "support/streams/CSArchive.h"

#include <algorithm>

namespace zentyr {

namespace {

/// Tells the designer to select the row or column group whose field object the record names.
constexpr auto gridPartSelectedHint = static_cast<ViewHint>(1045);

/// What stands at one place of the grid's state: the record says which, so that reading meets the same kinds.
enum class StateKind : std::uint8_t { none = 0, field = 1, text = 2 };

/// Visits, in a fixed order, every object of the grid whose state the command keeps: each column group's label
/// (not the grand total's, which has none of its own) and total label, the same of each row group, then the field
/// objects of every cell, rows outer and columns inner.
template <class Visit>
Status forEachGridObject(const RDGridObject& grid, Visit visit)
{
    for (std::size_t column = 0; column < grid.getColumnCount(); ++column) {
        const RDGridGroup& group = *grid.getColumn(column);
        if (column != 0)
            RETURN_IF_ERROR(visit(group.getLabel()));
        RETURN_IF_ERROR(visit(group.getTotalLabel()));
    }
    for (std::size_t row = 0; row < grid.getRowCount(); ++row) {
        const RDGridGroup& group = *grid.getRow(row);
        RETURN_IF_ERROR(visit(group.getLabel()));
        RETURN_IF_ERROR(visit(group.getTotalLabel()));
    }
    for (std::size_t row = 0; row < grid.getRowCount(); ++row) {
        for (std::size_t column = 0; column < grid.getColumnCount(); ++column) {
            const RDGridCell* cell = grid.findCellFor(row, column);
            for (std::size_t index = 0; cell && index < cell->getFieldObjectCount(); ++index) {
                if (auto* field = dynamic_cast<RDFieldObject*>(cell->getFieldObject(index)))
                    RETURN_IF_ERROR(visit(field));
            }
        }
    }
    return Status::ok;
}

StateKind kindOf(const RDReportObject* object)
{
    if (dynamic_cast<const RDFieldObject*>(object))
        return StateKind::field;
    return dynamic_cast<const RDTextObject*>(object) ? StateKind::text : StateKind::none;
}

Status writeGridState(CSArchive& archive, const RDGridObject& grid)
{
    return forEachGridObject(grid, [&](const RDReportObject* object) {
        const StateKind kind = kindOf(object);
        RETURN_IF_ERROR(archive.write(static_cast<std::uint8_t>(kind)));
        if (kind == StateKind::field)
            return writeFieldObjectState(archive, static_cast<const RDFieldObject&>(*object));
        return kind == StateKind::text ? writeTextObjectState(archive, static_cast<const RDTextObject&>(*object))
                                       : Status::ok;
    });
}

/// The objects rebuilt at the same places take the state back; a place whose kind differs stops the reading. The
/// objects take their sizes as they were, and the grid is then laid out once around them.
Status readGridState(CSArchive& archive, RDFieldManager& fields, RDGridObject& grid)
{
    const Status status = forEachGridObject(grid, [&](RDReportObject* object) {
        std::uint8_t stored = 0;
        RETURN_IF_ERROR(archive.read(stored));
        const StateKind kind = kindOf(object);
        if (static_cast<StateKind>(stored) != kind)
            return Status::notSupported;
        if (kind == StateKind::field)
            return readFieldObjectState(archive, fields, static_cast<RDFieldObject&>(*object));
        return kind == StateKind::text ? readTextObjectState(archive, fields, static_cast<RDTextObject&>(*object))
                                       : Status::ok;
    });
    grid.recalcLayout();
    return status;
}

bool sameSummary(const SummarizedFieldValues& a, const SummarizedFieldValues& b)
{
    return a.field == b.field && a.operation == b.operation && a.parameter == b.parameter &&
           a.secondField == b.secondField && a.percentage == b.percentage && a.percentageOf == b.percentageOf;
}

/// The uses that reading a summary's block handed out.
void release(SummarizedFieldValues& values)
{
    for (RDFieldDefinition* field : {values.field, values.secondField}) {
        if (field)
            field->decrementUseCount();
    }
    values = {};
}

/// A group that was ranked by a summary that went or changed is ranked no more.
void resetSummaryRanking(RDGroupOptions& options)
{
    options.setGroupSortOptions(0, true, false);
    options.setGroupSortPercentage(0.0, true, false);
}

} // namespace

RDFormatCrossTabCommand::RDFormatCrossTabCommand(RDReportDocument& document, const RDCrossTabObject& crossTab,
                                                 const CrossTabDescription& newDescription,
                                                 const GridPartSelection& selection)
    : RDObjectCommand(document, ObjectCommandText::formatCrossTab, crossTab),
      m_newDescription(newDescription),
      m_selection(selection)
{}

RDCrossTabObject* RDFormatCrossTabCommand::getCrossTab() const
{
    RDReportObject* object = getObject();
    return object ? object->asCrossTab() : nullptr;
}

Status RDFormatCrossTabCommand::prepare()
{
    RDCrossTabObject* crossTab = getCrossTab();
    if (!crossTab)
        return Status::notSupported;
    if (!saveSnapshot([&](CSArchive& archive) { return writeGridState(archive, *crossTab); }, m_stateBefore))
        return Status::memoryFull;
    RETURN_IF_ERROR(crossTab->crossTabDefinition().fillDescription(m_oldDescription));
    return renumberSummaryReferences();
}

Status RDFormatCrossTabCommand::renumberSummaryReferences()
{
    RDFieldManager& fields = *getReport().getFieldManager();
    const auto& oldSums = m_oldDescription.getSummarizedFields();
    const auto& newSums = m_newDescription.getSummarizedFields();

    std::vector<CrossTabGroupDescription*> groups;
    for (const auto* list : {&m_newDescription.getRowGroups(), &m_newDescription.getColumnGroups()}) {
        for (const auto& group : *list)
            groups.push_back(group.get());
    }
    std::vector<RDGroupOptions> options(groups.size());
    for (std::size_t index = 0; index < groups.size(); ++index)
        RETURN_IF_ERROR(groups[index]->restoreGroupOptions(fields, options[index]));

    std::vector<bool> matched(oldSums.size(), false);
    std::vector<std::pair<std::int32_t, std::int32_t>> moves; // old index, new index
    for (std::size_t j = 0; j < newSums.size(); ++j) {
        SummarizedFieldValues wanted;
        RETURN_IF_ERROR(newSums[j]->restore(fields, wanted));
        bool changed = false;
        for (std::size_t i = 0; i < oldSums.size(); ++i) {
            SummarizedFieldValues had;
            if (matched[i] || failed(oldSums[i]->restore(fields, had)))
                continue;
            const bool sameField = had.field == wanted.field;
            if (sameField) {
                if (!sameSummary(had, wanted))
                    changed = true;
                else if (i != j)
                    moves.emplace_back(static_cast<std::int32_t>(i), static_cast<std::int32_t>(j));
                matched[i] = true;
            }
            release(had);
            if (sameField)
                break;
        }
        release(wanted);
        if (changed) {
            for (RDGroupOptions& group : options) {
                if (group.usesSummaryPosition(static_cast<std::int32_t>(j)))
                    resetSummaryRanking(group);
            }
        }
    }

    for (RDGroupOptions& group : options) {
        std::vector<SummarySort> sorts = group.summarySorts();
        for (std::size_t i = 0; i < oldSums.size(); ++i) {
            if (matched[i])
                continue;
            // A summary that went takes its references, and the ranking by it, along.
            for (std::size_t at = sorts.size(); at-- > 0;) {
                if (sorts[at].summaryPosition == static_cast<std::int32_t>(i)) {
                    resetSummaryRanking(group);
                    sorts.erase(sorts.begin() + static_cast<std::ptrdiff_t>(at));
                }
            }
        }
        for (SummarySort& sort : sorts) {
            const auto move =
                std::ranges::find_if(moves, [&](const auto& each) { return each.first == sort.summaryPosition; });
            if (move != moves.end())
                sort.summaryPosition = move->second;
        }
        group.setSummarySorts(std::move(sorts));
    }
    for (std::size_t index = 0; index < groups.size(); ++index)
        RETURN_IF_ERROR(groups[index]->storeGroupOptions(options[index]));
    return Status::ok;
}

void RDFormatCrossTabCommand::announcePart(RDCrossTabObject& crossTab, GridPartKind kind, std::uint16_t index,
                                           bool before) const
{
    RDReportDefinition& report = getReport();
    if (!m_selection.selected) {
        if (before) {
            CSSnapshotChangeData change(crossTab);
            report.updateViews(ViewHint::objectContent, &change);
        }
        return;
    }
    // The designer numbers the groups of the expert, as the description does: the grand totals are none of them.
    const RDGridGroup* group = nullptr;
    if (kind == GridPartKind::rowGroup)
        group = crossTab.getRowGroup(index);
    else if (kind == GridPartKind::columnGroup)
        group = crossTab.getColumnGroup(index);
    RDReportObject* label = group ? group->getLabel() : nullptr;
    if (!label)
        return;
    if (before) {
        RDObjectRemoveChange change(*label, false);
        report.updateViews(ViewHint::objectDeleted, &change);
    } else {
        CSOwnedChangeData change(*label);
        report.updateViews(gridPartSelectedHint, &change);
    }
}

Status RDFormatCrossTabCommand::apply(Step step)
{
    RDCrossTabObject* crossTab = getCrossTab();
    RDSection* section = crossTab ? crossTab->getSection() : nullptr;
    if (!section)
        return Status::notSupported;
    RDReportDefinition& report = getReport();
    const bool forwards = step != Step::undoing;
    if (step == Step::doing) {
        m_oldOuterRect = crossTab->getOuterRect();
        m_oldSectionHeight = section->getHeight();
        m_layoutBefore.keepGrid(*crossTab);
    }

    announcePart(*crossTab, forwards ? m_selection.oldKind : m_selection.newKind,
                 forwards ? m_selection.oldIndex : m_selection.newIndex, true);
    const CrossTabDescription& description = forwards ? m_newDescription : m_oldDescription;
    // The description is applied whatever the state's bytes give afterwards.
    Status status = crossTab->crossTabDefinition().applyDescription(description);

    if (step == Step::doing) {
        m_newOuterRect = crossTab->getOuterRect();
        m_newSectionHeight = std::max(m_oldSectionHeight, m_newOuterRect.bottom);
    }
    sendOldRect(*section, forwards ? m_oldOuterRect : m_newOuterRect);
    // Going back, the section takes its old height even where the grid stuck out below it before.
    if (m_newSectionHeight != m_oldSectionHeight)
        report.setSectionHeight(*section, forwards ? m_newSectionHeight : m_oldSectionHeight, !forwards);
    announcePart(*crossTab, forwards ? m_selection.newKind : m_selection.oldKind,
                 forwards ? m_selection.newIndex : m_selection.oldIndex, false);
    if (!crossTab->isTotalledInPass())
        getReportDocument().savedData().forgetObject(*crossTab);
    if (failed(status))
        return status;

    if (step == Step::doing) {
        if (!saveSnapshot([&](CSArchive& archive) { return writeGridState(archive, *crossTab); }, m_stateAfter))
            return Status::memoryFull;
        m_layoutAfter.keepGrid(*crossTab);
    } else {
        RETURN_IF_ERROR(loadSnapshot(forwards ? m_stateAfter : m_stateBefore, [&](CSArchive& archive) {
            return readGridState(archive, *report.getFieldManager(), *crossTab);
        }));
        // Laid out again from the objects' states, the grid need not take the sizes that it had.
        (forwards ? m_layoutAfter : m_layoutBefore).putBackGrid(report, *crossTab);
    }
    report.setModified();
    return Status::ok;
}

} // namespace zentyr
