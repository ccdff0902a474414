/*
 * Works out which area pairs, sections, fields, sorts and grid objects of a report belong to one
 * range of group levels, and answers questions about that slice. Level 0 is the whole report,
 * levels from 1 up to the group count are the groups, and the next one is the details. build must
 * run first: it fills the field registry from selections, sorts, alerts and area pairs, then puts
 * everything in its final order. The lookups and the summary methods read that state. Extra
 * summaries are added after build, and fillTotallerLayout then hands the result on to the
 * totalling.
 */
#include "records/layout/DSRecordLayout.h"

#include "fields/FieldCollector.h"
#include "fields/RDFieldManager.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "fields/kinds/RDRunningTotalFieldDefinition.h"
#include "fields/kinds/RDSpecialVarFieldDefinition.h"
#include "fields/kinds/RDSummaryFieldDefinition.h"
#include "model/ObjectRoles.h"
#include "model/RDReportDefinition.h"
#include "model/alerts/RDReportAlert.h"
#include "model/areas/RDArea.h"
#include "model/areas/RDAreaPair.h"
#include "model/areas/RDSection.h"
#include "model/groups/RDGroupAreaPair.h"
#include "model/groups/RDSortField.h"
#include "model/objects/RDReportObject.h"
#include "records/bursting/RDBurstingField.h"
#include "support/files/CSOleStreamFile.h"
#include "support/files/CSTempFile.h"
#include "document/RDReportDocument.h"
#include "records/manager/DSStreamTable.h"
#include "records/manager/DSTempFileCache.h"
#include "totals/totallers/TotallerLayout.h"

#include <algorithm>
#include <unordered_set>

namespace zentyr {

namespace {

/// Keeps the roles, in the report's order, whose objects the layout found.
template <typename Role>
std::vector<Role*> inReportOrder(const std::vector<Role*>& roles,
                                 const std::unordered_set<const RDReportObject*>& found)
{
    // Walking the report's roles and only testing against the set gives an order that does not
    // depend on hashing. Objects are matched by address.
    std::vector<Role*> kept;
    for (Role* role : roles) {
        if (found.contains(&role->asReportObject()))
            kept.push_back(role);
    }
    return kept;
}

bool belongsToGroupPair(const RDSummaryFieldDefinition& summary)
{
    // A summary without an area pair counts as belonging to no group.
    return summary.getAreaPair() && summary.getAreaPair()->getKind() == AreaPairKind::group;
}

} // namespace

DSRecordLayout::DSRecordLayout(RDReportDefinition& report) : m_report(report) {}

DSRecordLayout::~DSRecordLayout() = default;

void DSRecordLayout::release()
{
    // The last release deletes the layout, so nothing may touch the object after this call.
    if (--m_referenceCount == 0)
        delete this;
}

DSStreamTable& DSRecordLayout::getStreamTable()
{
    // Made on the first request and then kept. The report must have its document by then, since
    // the pointer is dereferenced.
    if (!m_streamTable)
        m_streamTable = std::make_unique<DSStreamTable>(*m_report.getReportDocument());
    return *m_streamTable;
}

DSTempFileCache& DSRecordLayout::getTempFileCache()
{
    if (!m_tempFileCache)
        m_tempFileCache = std::make_unique<DSTempFileCache>(*m_report.getReportDocument());
    return *m_tempFileCache;
}

// Building

void DSRecordLayout::clearLayout()
{
    m_areaPairs.clear();
    m_sections.clear();
    m_olapGrids.clear();
    m_subreports.clear();
    m_crossTabs.clear();
    m_recordSortFields.clear();
    m_groupSortFields.clear();
    m_groupPairs.clear();
    // orderPairsAndSections sets these pointers only for the kinds it meets, so without the reset
    // a narrower second build would keep the pairs of the first.
    m_detailPair = nullptr;
    m_pagePair = nullptr;
    m_reportPair = nullptr;
    m_recordSelection = nullptr;
    // The registry itself is kept from one build to the next, and so are the extra summaries it
    // holds.
    if (m_fields)
        m_fields->clear();
}

void DSRecordLayout::addUsedFields(RDFieldDefinition* field)
{
    // Null is allowed, because addField returns on it; a report without a given formula needs no
    // check by the caller. m_range must already hold the new range.
    m_fields->addField(field, true, m_range.coversDetail);
}

// Can be called again with another range. The order matters: all fields and pairs are gathered
// first, then charted summaries are taken out, then pairs and lists are ordered, and last the
// object lists are drawn from the ordered sections.
Status DSRecordLayout::build(LevelRange range, bool includePagePair)
{
    if (!m_fields) {
        RDFieldManager* source = m_report.getFieldManager();
        if (!source)
            return Status::memoryFull;
        // The registry keeps a reference to the source, so the report's field manager must outlive
        // it.
        m_fields = std::make_unique<DSFieldManagerInterface>(*source);
    }
    m_range = range;
    RDAreaPair* detail = m_report.getDetailArea();
    // Details that nobody sees add their fields only to a slice that covers them.
    m_detailPairStands = detail && detail->isHiddenOrSuppressed();
    clearLayout();

    m_recordSelection = m_report.getRecordSelection();
    // The selection formula is remembered for every range, but the fields it names are needed only
    // where the slice holds the detail records.
    if (range.coversDetail)
        addUsedFields(m_recordSelection);
    addUsedFields(m_report.getGroupSelection());
    addUsedFields(getViewTimeSelection());
    // A viewer's search by formula asks each record, which must hold what the search names.
    if (range.coversDetail)
        addUsedFields(m_report.getSpecialFormula(FormulaKind::recordSearch));

    if (range.coversDetail) {
        for (const auto& sortField : m_report.recordSortFields()) {
            m_recordSortFields.push_back(sortField.get());
            addUsedFields(sortField->getField());
        }
    }
    for (const auto& sortField : m_report.groupSortFields()) {
        auto* summary = dynamic_cast<RDSummaryFieldDefinition*>(sortField->getField());
        // Only a sort by a group's summary can order groups here; other sort fields are passed
        // over.
        if (!summary || !belongsToGroupPair(*summary))
            continue;
        const int level = summary->getGroupLevel();
        // A sort belongs to the slice that holds its group. For the range 1 to 2, a sort on a
        // summary of group 3 is skipped, and its fields are not added for it.
        if (level >= range.first && level <= range.last) {
            m_groupSortFields.push_back(sortField.get());
            addUsedFields(summary);
        }
    }
    for (const auto& bursting : m_report.getBurstingFields())
        addUsedFields(bursting->getField());
    // Disabled alerts add nothing. For enabled ones addField walks both formulas for the fields
    // they name, without listing the formulas.
    for (std::size_t i = 0; i < m_report.getAlertCount(false); ++i) {
        const RDReportAlert* alert = m_report.getAlertAt(i, false);
        if (alert && alert->isEnabled()) {
            addUsedFields(alert->getConditionFormula());
            addUsedFields(alert->getMessageFormula());
        }
    }

    if (includePagePair) {
        if (RDAreaPair* page = m_report.getPageAreaPair())
            addAreaPair(*page);
    }
    const std::uint16_t levels = getNumberOfGroupLevels();
    // Both ends of the range are included. A level above the group count yields the detail pair,
    // so a range that reaches the details picks it up in this loop.
    for (std::size_t level = range.first; level <= range.last; ++level) {
        if (RDAreaPair* pair = getAreaPairForLevelOfReport(level))
            addAreaPair(*pair);
    }
    // A range that ends above the details still takes the detail pair when it is visible. With 2
    // groups `levels` is 3, so the range 0 to 1 gets here, while a range ending at 3 has had its
    // detail pair from the loop.
    if (range.last < levels && detail && !m_detailPairStands)
        addAreaPair(*detail);

    m_fields->copySpecialAndParameterFields();
    // This has to follow the area pairs, since walking them can register the summaries that charts
    // show.
    m_fields->removeFieldsOfGridsAndCharts();
    orderPairsAndSections();
    m_fields->reorderLikeSource();

    // Only objects in the slice's own sections count, so a subreport or cross-tab elsewhere in the
    // report is left out.
    std::unordered_set<const RDReportObject*> found;
    for (const RDSection* section : m_sections) {
        for (const auto& object : section->objects())
            found.insert(object.get());
    }
    m_olapGrids = inReportOrder(m_report.gridObjects().olapGrids(), found);
    m_subreports = inReportOrder(m_report.subreportObjects(), found);
    m_crossTabs = inReportOrder(m_report.gridObjects().crossTabs(), found);
    return Status::ok;
}

// Answers from the whole report, whatever the slice holds, so build can use it before any pair is
// taken. Levels count groups from 1 and the report counts them from 0: with 2 groups, level 2 asks
// for group pair 1 and level 3 gives the detail pair.
RDAreaPair* DSRecordLayout::getAreaPairForLevelOfReport(std::size_t level) const
{
    if (level == 0)
        return m_report.getReportAreaPair();
    if (level > m_report.getGroupCount())
        return m_report.getDetailArea();
    return m_report.getGroupAreaPair(level - 1);
}

void DSRecordLayout::addAreaPair(RDAreaPair& pair)
{
    // A pair is taken once; a repeated one would bring its sections in twice.
    if (std::ranges::find(m_areaPairs, &pair) != m_areaPairs.end())
        return;
    m_areaPairs.push_back(&pair);
    FieldCollector collector;
    pair.collectFieldReferences(collector);
    // The collector's list is taken as complete, so addField is told not to walk any further.
    for (RDFieldDefinition* field : collector.fields())
        m_fields->addField(field, false, m_range.coversDetail);
    for (RDArea* area : {pair.getHeaderArea(), pair.getFooterArea()}) {
        if (!area)
            continue;
        for (const auto& section : area->sections())
            addSection(*section);
    }
}

void DSRecordLayout::addSection(RDSection& section)
{
    m_sections.push_back(&section);
}

void DSRecordLayout::orderPairsAndSections()
{
    // The pairs move to a local list, from which `take` refills the member one kind at a time.
    // Within a kind the gathered order stays, so groups run from outer to inner as build visited
    // their levels.
    const std::vector<RDAreaPair*> collected = std::move(m_areaPairs);
    m_areaPairs.clear();
    const auto take = [&](AreaPairKind kind) {
        for (RDAreaPair* pair : collected) {
            if (pair->getKind() == kind)
                m_areaPairs.push_back(pair);
        }
    };
    take(AreaPairKind::page);
    take(AreaPairKind::report);
    take(AreaPairKind::group);
    take(AreaPairKind::detail);
    // The shortcuts for each kind are set here and nowhere else in a build, so getAreaPairForLevel
    // and getSection work only after this step.
    for (RDAreaPair* pair : m_areaPairs) {
        switch (pair->getKind()) {
        case AreaPairKind::page: m_pagePair = pair; break;
        case AreaPairKind::report: m_reportPair = pair; break;
        case AreaPairKind::group: m_groupPairs.push_back(static_cast<RDGroupAreaPair*>(pair)); break;
        case AreaPairKind::detail: m_detailPair = pair; break;
        default: break;
        }
    }

    // Outer headers before inner ones, the details in the middle, inner footers before outer ones.
    std::vector<RDSection*> headers;
    std::vector<RDSection*> footers;
    std::vector<RDSection*> details;
    for (RDAreaPair* pair : m_areaPairs) {
        const auto append = [](std::vector<RDSection*>& to, const RDArea* area) {
            if (area) {
                for (const auto& section : area->sections())
                    to.push_back(section.get());
            }
        };
        // Both areas of the detail pair go in the middle, header first, so its footer is not
        // reversed with the others.
        if (pair->getKind() == AreaPairKind::detail) {
            append(details, pair->getHeaderArea());
            append(details, pair->getFooterArea());
            continue;
        }
        append(headers, pair->getHeaderArea());
        std::vector<RDSection*> own;
        append(own, pair->getFooterArea());
        // Inserting each pair's footers as a block at the front reverses the pairs but not the
        // sections within a pair. After page, report, group 1 and group 2, the footers run group
        // 2, group 1, report, page.
        footers.insert(footers.begin(), own.begin(), own.end());
    }
    // This replaces the order in which addSection gathered the sections. getSectionIndex counts
    // positions in this final list.
    m_sections = std::move(headers);
    m_sections.insert(m_sections.end(), details.begin(), details.end());
    m_sections.insert(m_sections.end(), footers.begin(), footers.end());
}

// Lookups

RDAreaPair* DSRecordLayout::getAreaPairForLevel(std::size_t level) const
{
    if (level == 0)
        return m_reportPair;
    // Both tests are needed, because the slice may hold fewer groups than the report. With 3
    // groups in the report and groups 1 and 2 in the slice, level 3 is not taken for the details
    // but falls through to null, while level 4 gives the detail pair.
    if (level > m_groupPairs.size() && level > m_report.getGroupCount())
        return m_detailPair;
    for (RDGroupAreaPair* pair : m_groupPairs) {
        if (static_cast<std::size_t>(pair->getGroupLevel()) == level)
            return pair;
    }
    return nullptr;
}

RDSection* DSRecordLayout::getSection(AreaPairKind kind, std::size_t sectionIndex, std::size_t level, bool header) const
{
    RDAreaPair* pair = nullptr;
    switch (kind) {
    case AreaPairKind::page: pair = m_pagePair; break;
    case AreaPairKind::report: pair = m_reportPair; break;
    case AreaPairKind::group:
        // The bounds keep level 0 and the detail level from answering a question about a group
        // with the report or detail pair.
        pair = level > 0 && level <= m_report.getGroupCount() ? getAreaPairForLevel(level) : nullptr;
        break;
    case AreaPairKind::detail: pair = m_detailPair; break;
    default: break;
    }
    RDArea* area = pair ? pair->getArea(header) : nullptr;
    return area ? area->getSection(sectionIndex) : nullptr;
}

int DSRecordLayout::getSectionIndex(const RDSection& section) const
{
    const auto found = std::ranges::find(m_sections, &section);
    // A section outside the slice gives -1, which callers must check before using the result as an
    // index.
    return found == m_sections.end() ? -1 : static_cast<int>(found - m_sections.begin());
}

std::size_t DSRecordLayout::getNumberOfSortedGroupPairs() const
{
    // This test must stay the same as the one in getNthSortedGroupPair, so that every position
    // below the count finds a pair.
    return static_cast<std::size_t>(std::ranges::count_if(m_groupPairs, [](const RDGroupAreaPair* pair) {
        return pair->getGroupOptions().getSortDirection() == SortDirection::original;
    }));
}

RDGroupAreaPair* DSRecordLayout::getNthSortedGroupPair(std::size_t position) const
{
    for (RDGroupAreaPair* pair : m_groupPairs) {
        // The position counts down only on pairs that pass the direction test, as the other pairs
        // stop the condition before the decrement.
        if (pair->getGroupOptions().getSortDirection() == SortDirection::original && position-- == 0)
            return pair;
    }
    return nullptr;
}

// Summaries

std::vector<RDSummaryFieldDefinition*> DSRecordLayout::getGroupSummariesAtLevel(std::size_t level, bool ownOnly) const
{
    std::vector<RDSummaryFieldDefinition*> summaries;
    if (!m_fields)
        return summaries;
    // The details have no group summaries of their own, so their level stands for the innermost
    // group: with 2 groups there are 3 levels, and level 3 looks for summaries of group 2. Level 0
    // is below the number of levels, so the subtraction does not wrap.
    const std::size_t wanted = level < getNumberOfGroupLevels() ? level : level - 1;
    for (std::size_t i = 0; i < m_fields->getNumberOfSummaryFieldsEx(ownOnly); ++i) {
        RDSummaryFieldDefinition* summary = m_fields->getNthSummaryFieldEx(i, ownOnly);
        if (summary && belongsToGroupPair(*summary) && summary->isUsed() &&
            static_cast<std::size_t>(summary->getGroupLevel()) == wanted)
            summaries.push_back(summary);
    }
    return summaries;
}

bool DSRecordLayout::isCounterpartOf(const RDSummaryFieldDefinition& summary,
                                     const std::vector<RDSummaryFieldDefinition*>& collected) const
{
    // The group level is deliberately not compared: the question is whether another level already
    // computes the same operation over the same fields.
    return std::ranges::any_of(collected, [&](const RDSummaryFieldDefinition* other) {
        return other->getSummarizedField() == summary.getSummarizedField() &&
               other->getSecondSummarizedField() == summary.getSecondSummarizedField() &&
               other->getOperation() == summary.getOperation() && other->getAreaPair();
    });
}

namespace {

/// The summaries that records of the slice must carry for the inner groups' totals, in the registry's order.
template <typename Visit>
void forEachMissingSummary(const DSFieldManagerInterface& fields, std::uint16_t lastLevel,
                           std::uint16_t firstNeededLevel, const Visit& visit)
{
    // Extra summaries are left out of the walk, so the answer depends only on what the report
    // itself uses.
    for (std::size_t i = 0; i < fields.getNumberOfSummaryFieldsEx(true); ++i) {
        RDSummaryFieldDefinition* summary = fields.getNthSummaryFieldEx(i, true);
        if (!summary || !summary->getAreaPair())
            continue;
        const int level = summary->getGroupLevel();
        // These are only candidates; the callers still test them with isCounterpartOf. With last
        // level 1 and first needed level 2, summaries of groups 2 and 3 are visited and those of
        // level 1 or the whole report are not. A visitor ends the walk by returning false.
        if (level != lastLevel && level >= firstNeededLevel && !visit(*summary))
            return;
    }
}

} // namespace

bool DSRecordLayout::needsExtraSummaries(std::uint16_t firstNeededLevel) const
{
    if (m_range.coversDetail || !m_fields)
        return false;
    const std::vector<RDSummaryFieldDefinition*> collected = getGroupSummariesAtLevel(m_range.last, true);
    bool needed = false;
    forEachMissingSummary(*m_fields, m_range.last, firstNeededLevel, [&](const RDSummaryFieldDefinition& summary) {
        // The walk stops at the first summary without a counterpart, since one is enough for the
        // answer.
        needed = !isCounterpartOf(summary, collected);
        return !needed;
    });
    return needed;
}

Status DSRecordLayout::addExtraSummariesForLevel(std::uint16_t firstNeededLevel)
{
    if (m_range.coversDetail || !m_fields)
        return Status::ok;
    // Earlier extras go first, so calling this again replaces them instead of piling them up.
    m_fields->releaseExtraSummaries();
    std::vector<RDSummaryFieldDefinition*> collected = getGroupSummariesAtLevel(m_range.last, true);
    RDAreaPair* lastPair = getAreaPairForLevel(m_range.last);
    RDFieldManager* manager = m_report.getFieldManager();
    // Without a pair at the last level there is nothing to hang a summary on, and the call
    // succeeds with no extras.
    if (!lastPair || !manager)
        return Status::ok;

    std::vector<RDSummaryFieldDefinition*> missing;
    forEachMissingSummary(*m_fields, m_range.last, firstNeededLevel, [&](RDSummaryFieldDefinition& summary) {
        // Testing against `missing` as well makes one extra serve several inner groups. If groups
        // 2 and 3 both sum the same field and the slice ends at group 1, only the first is kept.
        if (!isCounterpartOf(summary, collected) && !isCounterpartOf(summary, missing))
            missing.push_back(&summary);
        return true;
    });
    for (RDSummaryFieldDefinition* summary : missing) {
        // The key repeats the inner summary but names the slice's last pair, which moves the same
        // calculation to that group.
        const SummaryKey key{.areaPair = lastPair,
                             .field = summary->getSummarizedField(),
                             .operation = summary->getOperation(),
                             .secondField = summary->getSecondSummarizedField(),
                             .parameter = summary->getOperationParameter()};
        RDSummaryFieldDefinition* extra = nullptr;
        // A failure here leaves the extras made so far in the registry; the next call or the
        // registry's end releases them.
        RETURN_IF_ERROR(manager->getSummaryField(key, extra));
        RETURN_IF_ERROR(extra->refresh());
        m_fields->addExtraSummary(*extra);
        collected.push_back(extra);
    }
    return Status::ok;
}

// Adds to the caller's set without emptying it, so results from several calls can be joined. The
// set is ordered by address, not by the report's order.
void DSRecordLayout::collectSummariesOfFormulas(std::set<RDSummaryFieldDefinition*>& summaries) const
{
    if (!m_fields)
        return;
    FieldCollector collector;
    for (RDFieldDefinition* formula : m_fields->fieldsOfKind(FieldKind::formula))
        collector.add(formula);
    for (RDFieldDefinition* total : m_fields->fieldsOfKind(FieldKind::runningTotal))
        collector.add(total);
    for (const RDSortField* sortField : m_groupSortFields)
        collector.add(sortField->getField());
    for (RDFieldDefinition* field : collector.fields()) {
        if (field->isSummaryField())
            summaries.insert(static_cast<RDSummaryFieldDefinition*>(field));
    }
}

void DSRecordLayout::collectAreaSummaries(const RDArea& area, std::set<RDSummaryFieldDefinition*>& summaries) const
{
    FieldCollector collector;
    for (const auto& section : area.sections()) {
        // Only the references of the objects in the area are asked for, not those of the area or
        // its sections.
        for (const auto& object : section->objects())
            object->collectFieldReferences(collector);
    }
    for (RDFieldDefinition* field : collector.fields()) {
        if (field->isSummaryField())
            summaries.insert(static_cast<RDSummaryFieldDefinition*>(field));
    }
}

// Questions

bool DSRecordLayout::usesTotalPageCount() const
{
    if (m_fields) {
        for (RDFieldDefinition* special : m_fields->fieldsOfKind(FieldKind::specialVar)) {
            // The type alone is not enough: the registry lists every special field of the source,
            // used or not.
            if (static_cast<RDSpecialVarFieldDefinition*>(special)->getType() == SpecialVarType::totalPageCount &&
                special->isUsed())
                return true;
        }
    }
    return std::ranges::any_of(m_subreports, [](SubreportRole* subreport) {
        const RDReportDocument* document = subreport->getSubreportDocument();
        // A subreport may have no document or definition, and then it asks for no page count.
        const RDReportDefinition* definition = document ? document->getReportDefinition() : nullptr;
        return definition && definition->requiresTotalPageCount();
    });
}

bool DSRecordLayout::hasChartOrMap() const
{
    return std::ranges::any_of(m_sections, [](const RDSection* section) {
        return std::ranges::any_of(section->objects(), [](const auto& object) { return object->isAnalysisObject(); });
    });
}

bool DSRecordLayout::hasPercentageSummary() const
{
    if (!m_fields)
        return false;
    for (std::size_t i = 0; i < m_fields->getNumberOfSummaryFieldsEx(false); ++i) {
        // Extra summaries are included, and one that is gone comes back as null, hence the check.
        const RDSummaryFieldDefinition* summary = m_fields->getNthSummaryFieldEx(i, false);
        if (summary && summary->isPercentageFlagSet())
            return true;
    }
    return false;
}

void DSRecordLayout::fillTotallerLayout(TotallerLayout& layout) const
{
    // With the details, every group of the report is totalled; otherwise only those down to the
    // last level of the range. One more slot is made for level 0: 3 groups with details give slots
    // 0 to 3, and a range ending at 1 gives slots 0 and 1.
    const std::size_t groupLevels = m_range.coversDetail ? m_report.getGroupCount() : m_range.last;
    layout.groups.assign(groupLevels + 1, nullptr);
    layout.levelSummaries.assign(groupLevels + 1, {});
    for (RDGroupAreaPair* pair : m_groupPairs) {
        const auto level = static_cast<std::size_t>(pair->getGroupLevel());
        // Levels that the slice has no pair for keep their null entry, so readers of `groups` must
        // allow for it.
        if (level <= groupLevels)
            layout.groups[level] = pair;
    }
    if (m_fields) {
        for (std::size_t i = 0; i < m_fields->getNumberOfSummaryFieldsEx(false); ++i) {
            RDSummaryFieldDefinition* summary = m_fields->getNthSummaryFieldEx(i, false);
            if (!summary || !summary->isUsed() || !summary->getAreaPair())
                continue;
            // A negative level is counted as level 0, the whole report, and so cannot turn into a
            // huge index. Levels beyond the last slot are dropped.
            const auto level = static_cast<std::size_t>(std::max(0, summary->getGroupLevel()));
            if (level <= groupLevels)
                layout.levelSummaries[level].push_back(summary);
        }
    }
    layout.groupSorts.clear();
    for (const RDSortField* sortField : m_groupSortFields) {
        if (auto* summary = dynamic_cast<RDSummaryFieldDefinitionBase*>(sortField->getField()))
            layout.groupSorts.push_back({summary, sortField->getDirection()});
    }
    layout.strings = m_report.getStringComparison();
    layout.hasPercentageSummary = hasPercentageSummary();
    layout.crossTabs = m_crossTabs;
}

// The report's own values

RDReportDocument* DSRecordLayout::getReportDocument() const
{
    return m_report.getReportDocument();
}

DBDatabaseDefinition* DSRecordLayout::getDatabaseDefinition() const
{
    return m_report.getDatabaseDefinition();
}

const RDReportOptions& DSRecordLayout::getReportOptions() const
{
    return m_report.options();
}

std::uint16_t DSRecordLayout::getNumberOfGroupLevels() const
{
    // The details count as one level and the whole report does not, so this is also the highest
    // level number: 3 for 2 groups.
    return static_cast<std::uint16_t>(m_report.getGroupCount() + 1);
}

RDFormulaFieldDefinition* DSRecordLayout::getGroupSelection() const
{
    // Read from the report on each call, unlike the record selection, which is kept from the last
    // build.
    return m_report.getGroupSelection();
}

RDFormulaFieldDefinition* DSRecordLayout::getViewTimeSelection() const
{
    return m_report.getSpecialFormula(FormulaKind::viewTimeSelection);
}

} // namespace zentyr
