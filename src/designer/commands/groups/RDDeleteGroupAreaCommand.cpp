#include "designer/commands/groups/RDDeleteGroupAreaCommand.h"

#include "designer/commands/charts/AnalysisInstanceCommands.h"
#include "designer/commands/format/FormulaPlaces.h"
#include "designer/commands/groups/GroupCommands.h"
#include "designer/commands/groups/GroupSummaryUsers.h"
#include "designer/commands/objects/RDClearObjectsCommand.h"
#include "designer/commands/sections/SectionCommandMessages.h"
#include "designer/commands/sections/SectionCommands.h"
#include "model/RDReportDefinition.h"
#include "model/areas/RDArea.h"
#include "model/areas/RDSection.h"
#include "model/chart/RDAnalysisObject.h"
#include "model/guidelines/RDConnection.h"
#include "model/guidelines/RDGuideline.h"
#include "model/objects/ObjectKinds.h"
#include "model/objects/RDDrawingObject.h"
#include "model/objects/RDReportObject.h"
#include "model/objects/text/RDFieldHeadingObject.h"
#include "fields/RDFieldManager.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "fields/kinds/RDGroupNameFieldDefinition.h"
#include "fields/kinds/RDSummaryFieldDefinition.h"
#include "model/groups/RDGroupAreaPair.h"
#include "model/groups/RDGroupOptions.h"
#include "model/groups/RDSortField.h"
#include "support/files/CSMemFile.h"
#include "support/streams/CSArchive.h"

#include <algorithm>
#include <functional>
#include <ranges>

namespace zentyr {
namespace {

/// Calls `visit` with each object of the pair's sections, whether it is in the header, its section's place in its
/// area and its own place in the section.
void forEachObjectOf(const RDGroupAreaPair& pair,
                     const std::function<void(const RDReportObject&, bool, std::uint16_t, std::uint16_t)>& visit)
{
    for (const bool header : {true, false}) {
        const RDArea* area = pair.getArea(header);
        for (std::size_t section = 0; area && section < area->getSectionCount(); ++section) {
            const RDSection& each = *area->getSection(section);
            for (std::size_t object = 0; object < each.getObjectCount(); ++object)
                visit(*each.getObjectAt(object), header, static_cast<std::uint16_t>(section),
                      static_cast<std::uint16_t>(object));
        }
    }
}

/// The places (section, then object) of the charts and cross-tabs outside the pair's own sections that tell their
/// groups by it.
std::vector<std::pair<std::size_t, std::size_t>> analysisUsersOf(const RDReportDefinition& report,
                                                                 const RDAreaPair* pair)
{
    std::vector<std::pair<std::size_t, std::size_t>> places;
    const std::vector<RDSection*>& sections = report.sectionOrder();
    for (std::size_t sectionPlace = 0; sectionPlace < sections.size(); ++sectionPlace) {
        if (sections[sectionPlace]->getAreaPair() == pair)
            continue;
        const auto& objects = sections[sectionPlace]->objects();
        for (std::size_t objectPlace = 0; objectPlace < objects.size(); ++objectPlace) {
            const auto* user = objects[objectPlace]->asAnalysis();
            if (user && user->getAreaPair() == pair)
                places.emplace_back(sectionPlace, objectPlace);
        }
    }
    return places;
}

/// The last record sort entry on the group's field, which is where a group's own sorting enters.
int lastSortOn(const RDReportDefinition& report, const RDGroupAreaPair& pair)
{
    const RDFieldDefinition* field = pair.getGroupOptions().getConditionField();
    const auto& sorts = report.recordSortFields();
    for (std::size_t index = sorts.size(); index-- > 0;) {
        if (sorts[index]->getField() == field)
            return static_cast<int>(index);
    }
    return -1;
}

} // namespace

void RDDeleteGroupAreaCommand::restoreSortPlace(RDReportDefinition& report, const RDGroupAreaPair& pair) const
{
    const int now = lastSortOn(report, pair);
    if (now < 0 || m_sortIndex < 0 || now == m_sortIndex)
        return;
    std::vector<const RDSortField*> order;
    for (const auto& sort : report.recordSortFields())
        order.push_back(sort.get());
    const RDSortField* moved = order[static_cast<std::size_t>(now)];
    order.erase(order.begin() + now);
    order.insert(order.begin() + std::min<std::ptrdiff_t>(m_sortIndex, static_cast<std::ptrdiff_t>(order.size())),
                 moved);
    report.replaceRecordSortFields(order);
}

void RDDeleteGroupAreaCommand::keepVerticalPlaces(const RDGroupAreaPair& pair)
{
    m_verticalPlaces.clear();
    forEachObjectOf(pair, [&](const RDReportObject& member, bool header, std::uint16_t section, std::uint16_t object) {
        const auto keep = [&](const RDReportObject& kept, bool heading) {
            for (const GuidelinePlace& place : guidelinePlaces(kept)) {
                if (place.isVertical)
                    m_verticalPlaces.push_back({header, section, object, heading, place});
            }
        };
        keep(member, false);
        // A heading elsewhere goes and comes back with its field.
        if (const RDFieldHeadingObject* heading =
                member.isFieldHeading() ? nullptr : RDFieldHeadingObject::findHeadingOf(member);
            heading && heading->getSection() && heading->getSection()->getAreaPair() != &pair)
            keep(*heading, true);
    });
}

void RDDeleteGroupAreaCommand::keepEndsOutside(const RDGroupAreaPair& pair)
{
    m_endsOutside.clear();
    forEachObjectOf(pair, [&](const RDReportObject& member, bool header, std::uint16_t section, std::uint16_t object) {
        const auto* drawing = dynamic_cast<const RDDrawingObject*>(&member);
        const RDSection* end = drawing ? drawing->getEndSection() : nullptr;
        if (const int place = end && end->getAreaPair() != &pair ? indexOfSection(end) : -1; place >= 0)
            m_endsOutside.push_back({header, section, object, static_cast<std::size_t>(place)});
    });
}

void RDDeleteGroupAreaCommand::restoreEndsOutside(const RDGroupAreaPair& pair) const
{
    for (const EndOutside& each : m_endsOutside) {
        const RDArea* area = pair.getArea(each.header);
        const RDSection* section = area ? area->getSection(each.section) : nullptr;
        auto* drawing = section ? dynamic_cast<RDDrawingObject*>(section->getObjectAt(each.object)) : nullptr;
        if (RDSection* end = getReport().getSectionAt(each.endSection); drawing && end)
            drawing->setEndSection(end);
    }
}

void RDDeleteGroupAreaCommand::restoreVerticalPlaces(const RDGroupAreaPair& pair) const
{
    // Each section put its objects back among the others of a guideline as its own deletion had found them. The
    // group's objects, and the headings elsewhere of its fields, go to the end of each guideline first; then, lowest
    // first, each takes its place before the others that came back.
    std::vector<std::pair<const RDReportObject*, const GuidelinePlace*>> places;
    for (const VerticalPlace& each : m_verticalPlaces) {
        const RDArea* area = pair.getArea(each.header);
        const RDSection* section = area ? area->getSection(each.section) : nullptr;
        const RDReportObject* object = section ? section->getObjectAt(each.object) : nullptr;
        if (object && each.heading)
            object = RDFieldHeadingObject::findHeadingOf(*object);
        if (object)
            places.emplace_back(object, &each.place);
    }
    for (const auto& [object, place] : places) {
        for (const RDConnection* connection : object->connections()) {
            RDGuideline* guideline = connection->getGuideline();
            if (guideline && guideline->isVertical() && guideline->getPosition() == place->position)
                guideline->moveConnection(*connection, guideline->connections().size() - 1);
        }
    }
    std::ranges::stable_sort(places, {}, [](const auto& each) { return each.second->place; });
    for (const auto& [object, place] : places)
        restoreGuidelinePlaces(*object, {*place});
}

void RDDeleteGroupAreaCommand::keepGroupSorting(const RDGroupAreaPair& pair)
{
    m_groupSorting.clear();
    for (const auto& sort : getReport().groupSortFields()) {
        GroupSortEntry& kept = m_groupSorting.emplace_back();
        kept.direction = sort->getDirection();
        const auto* summary = dynamic_cast<const RDSummaryFieldDefinition*>(sort->getField());
        if (summary && summary->getKey().areaPair == &pair) {
            kept.summary = placelessKey(*summary);
        } else {
            kept.field.set(sort->getField());
        }
    }
}

void RDDeleteGroupAreaCommand::returnOutlivingSummaries(RDReportDefinition& report, RDGroupAreaPair& pair) const
{
    // A summary that an object outside the group still used stayed in the report without a place; it takes the group
    // again rather than a new summary being made beside it. Only one that this group left: another group deleted
    // earlier may have left one of the same key, which stays its own.
    RDFieldManager& fields = *report.getFieldManager();
    const std::vector<RDFieldDefinition*> now = fields.getSummariesOf(pair);
    for (const auto& kept : m_summaries | std::views::keys) {
        const auto isKept = [&](const RDFieldDefinition* field) {
            const auto* summary = dynamic_cast<const RDSummaryFieldDefinition*>(field);
            return summary && placelessKey(*summary) == kept;
        };
        if (std::ranges::any_of(now, isKept))
            continue;
        for (const FieldWatch& left : m_outliving) {
            auto* summary = dynamic_cast<RDSummaryFieldDefinition*>(left.get());
            if (summary && summary->getPlacement() == SummaryPlacement::areaPair && !summary->getAreaPair() &&
                isKept(summary)) {
                summary->returnToAreaPair(pair);
                break;
            }
        }
    }
}

void RDDeleteGroupAreaCommand::restoreSummaries(RDReportDefinition& report, RDGroupAreaPair& pair) const
{
    RDFieldManager& fields = *report.getFieldManager();
    const std::vector<RDFieldDefinition*> now = fields.getSummariesOf(pair);
    for (const auto& [kept, index] : m_summaries) {
        for (RDFieldDefinition* field : now) {
            if (const auto* summary = dynamic_cast<const RDSummaryFieldDefinition*>(field);
                summary && placelessKey(*summary) == kept) {
                fields.moveFieldInKind(*field, index);
                break;
            }
        }
    }
}

void RDDeleteGroupAreaCommand::restoreGroupSorting(RDReportDefinition& report, RDGroupAreaPair& pair) const
{
    std::vector<RDSortField> sorts;
    sorts.reserve(m_groupSorting.size());
    for (const GroupSortEntry& kept : m_groupSorting) {
        RDFieldDefinition* field = kept.field.get();
        if (kept.summary) {
            SummaryKey key = *kept.summary;
            key.areaPair = &pair;
            RDSummaryFieldDefinition* summary = nullptr;
            if (succeeded(report.getFieldManager()->getSummaryField(key, summary)))
                field = summary;
        }
        if (field)
            sorts.emplace_back(field, kept.direction);
    }
    const auto same = [](const auto& sort, const RDSortField& kept) { return sort->isEqual(kept); };
    if (std::ranges::equal(report.groupSortFields(), sorts, same))
        return;
    std::vector<const RDSortField*> order;
    for (const RDSortField& sort : sorts)
        order.push_back(&sort);
    report.replaceGroupSortFields(order);
}

void RDDeleteGroupAreaCommand::keepSummaryFormulas(const RDGroupAreaPair& pair)
{
    m_summaryFormulas.clear();
    const RDFieldManager& fields = *getReport().getFieldManager();
    const std::vector<RDFieldDefinition*> summaries = fields.getSummariesOf(pair);
    if (summaries.empty())
        return;
    fields.forEachField(FieldKind::formula, [&](RDFieldDefinition& field) {
        const auto* formula = dynamic_cast<const RDFormulaFieldDefinitionBase*>(&field);
        if (formula && formula->isCompiled() && formula->dependsOnAny(summaries))
            m_summaryFormulas.emplace_back(&field);
        return true;
    });
}

void RDDeleteGroupAreaCommand::compileSummaryFormulas() const
{
    for (const FieldWatch& field : m_summaryFormulas) {
        // One that does not compile now keeps its text, as it did while the group was gone.
        if (auto* formula = dynamic_cast<RDFormulaFieldDefinitionBase*>(field.get()); formula && !formula->isCompiled())
            ignoreStatus(formula->compile());
    }
}

RDDeleteGroupAreaCommand::RDDeleteGroupAreaCommand(RDReportDocument& document, const RDGroupAreaPair& pair)
    : ReportCommand(document, SectionCommandText::deleteGroupArea),
      m_pairIndex(static_cast<std::uint16_t>(getReport().indexOfAreaPair(&pair))),
      m_summaryUsers(std::make_unique<GroupSummaryUsers>(document))
{}

RDDeleteGroupAreaCommand::~RDDeleteGroupAreaCommand() = default;

RDGroupAreaPair* RDDeleteGroupAreaCommand::findPair() const
{
    return groupPairAt(getReport(), m_pairIndex);
}

Status RDDeleteGroupAreaCommand::failWith(Status status)
{
    m_headerDeletes.clear();
    m_footerDeletes.clear();
    m_clear.reset();
    return status;
}

void RDDeleteGroupAreaCommand::clearLeavingObjects(const RDGroupAreaPair& pair)
{
    // A field of the group's names outside its sections would go with the group's options, and not come back.
    std::vector<RDReportObject*> leaving;
    if (const RDFieldDefinition* names = pair.getGroupOptions().getGroupNameField()) {
        for (RDSection* section : getReport().sectionOrder()) {
            if (section->getAreaPair() == &pair)
                continue;
            for (const std::unique_ptr<RDReportObject>& object : section->objects()) {
                if (object->isField() && object->getFieldDefinition() == names)
                    leaving.push_back(object.get());
            }
        }
    }
    // Then those of the group's sections, in the order in which the sections' own deletions would have cleared them.
    for (const bool header : {false, true}) {
        const RDArea* area = pair.getArea(header);
        for (std::size_t index = area ? area->getSectionCount() : 0; index-- > 0;) {
            for (const std::unique_ptr<RDReportObject>& object : area->getSection(index)->objects()) {
                if (object->kind().traits.clearedOnItsOwn)
                    leaving.push_back(object.get());
            }
        }
    }
    m_clear.reset();
    if (leaving.empty())
        return;
    m_clear = std::make_unique<RDClearObjectsCommand>(getReportDocument(), std::move(leaving));
    // As in a section's deletion, what cannot be cleared stays for the section's own.
    (void)m_clear->prepare();
    (void)m_clear->execute();
}

Status RDDeleteGroupAreaCommand::prepareDeletes(RDGroupAreaPair& pair, bool header,
                                                const std::vector<std::uint16_t>& deleted)
{
    auto& deletes = header ? m_headerDeletes : m_footerDeletes;
    const RDArea* area = pair.getArea(header);
    if (!area)
        return Status::ok;
    for (std::size_t index = area->getSectionCount(); index-- > 0;) {
        auto command = std::make_unique<RDDeleteSectionCommand>(getReportDocument(), *area->getSection(index));
        command->setSectionsBeingDeleted(deleted);
        RETURN_IF_ERROR(command->prepare());
        deletes.push_back(std::move(command));
    }
    return Status::ok;
}

Status RDDeleteGroupAreaCommand::prepare()
{
    RDGroupAreaPair* pair = findPair();
    if (!pair)
        return Status::notSupported;
    // Kept before the sections' deletions clear anything, so that the undo, which ends with every object back, finds
    // the charts and maps in the same order.
    m_instances = std::make_unique<RDAnalysisInstancesCommand>(getReportDocument());
    RETURN_IF_ERROR(m_instances->prepare());
    m_preparedCharts = m_instances->findCharts();
    m_chartsInGroup.clear();
    for (const RDReportObject*& chart : m_preparedCharts) {
        m_chartsInGroup.push_back(chart && chart->getSection() && chart->getSection()->getAreaPair() == pair);
        if (m_chartsInGroup.back())
            chart = nullptr;
    }
    m_sortIndex = lastSortOn(getReport(), *pair);
    keepGroupSorting(*pair);
    keepSummaryFormulas(*pair);
    m_summaries.clear();
    for (RDFieldDefinition* field : getReport().getFieldManager()->getSummariesOf(*pair)) {
        if (const auto* summary = dynamic_cast<const RDSummaryFieldDefinition*>(field))
            m_summaries.emplace_back(placelessKey(*summary),
                                     getReport().getFieldManager()->getFieldIndexInKind(*summary));
    }
    std::ranges::sort(m_summaries, {}, &std::pair<SummaryKey, std::uint16_t>::second);
    m_formulaPlaces.keep(getReport());
    keepVerticalPlaces(*pair);
    keepEndsOutside(*pair);
    RETURN_IF_ERROR(m_summaryUsers->keep(*pair));
    std::vector<std::uint16_t> deleted;
    for (const bool header : {true, false}) {
        if (const RDArea* area = pair->getArea(header)) {
            for (const std::unique_ptr<RDSection>& section : area->sections())
                deleted.push_back(static_cast<std::uint16_t>(indexOfSection(section.get())));
        }
    }
    clearLeavingObjects(*pair);
    Status status = prepareDeletes(*pair, false, deleted);
    if (succeeded(status))
        status = prepareDeletes(*pair, true, deleted);
    if (failed(status)) {
        // Preparing a deletion may already have cleared objects that leave by their own commands: none was done, so
        // each gives back only what its prepare cleared.
        for (auto* list : {&m_headerDeletes, &m_footerDeletes}) {
            for (auto command = list->rbegin(); command != list->rend(); ++command)
                (*command)->takeBackPrepare();
        }
        if (m_clear)
            (void)m_clear->undo();
        m_clear.reset();
        ignoreStatus(m_summaryUsers->giveBack(*pair));
        return failWith(status);
    }
    CSMemFile file;
    RETURN_IF_ERROR(pair->writeCopy(file));
    m_pair = file.detach();
    return storeGroupOptions(pair->getGroupOptions(), m_options);
}

Status RDDeleteGroupAreaCommand::execute()
{
    // The layouts find their charts by place, which the deletions move; those in the group's sections go with them.
    std::vector<const RDReportObject*> charts = m_done ? m_instances->findCharts() : m_preparedCharts;
    for (std::size_t index = 0; index < charts.size() && index < m_chartsInGroup.size(); ++index) {
        if (m_chartsInGroup[index])
            charts[index] = nullptr;
    }
    std::vector<RDDeleteSectionCommand*> deleted;
    const auto giveBack = [&](Status status) {
        // Everything comes back, so that the failure leaves the report as it was, the objects cleared latest first.
        // The first time, the sections not reached yet cleared theirs in their prepare, after those deleted so far:
        // these come back first (their sections stand above the deleted ones, where the clears find them). Then the
        // sections deleted so far with their objects, and last the objects cleared before any section, by the prepare
        // or by the redo.
        if (!m_done) {
            for (auto* list : {&m_headerDeletes, &m_footerDeletes}) {
                for (auto command = list->rbegin(); command != list->rend(); ++command) {
                    if (std::ranges::find(deleted, command->get()) == deleted.end())
                        (*command)->takeBackPrepare();
                }
            }
        }
        for (auto done = deleted.rbegin(); done != deleted.rend(); ++done)
            ignoreStatus((*done)->undo());
        if (m_clear)
            ignoreStatus(m_clear->undo());
        if (RDGroupAreaPair* pair = findPair())
            ignoreStatus(m_summaryUsers->giveBack(*pair));
        return failWith(status);
    };
    if (m_done) {
        // The undo let the group sorting go: an undone deletion holds nothing that the report would still save.
        if (RDGroupAreaPair* pair = findPair())
            keepGroupSorting(*pair);
        if (const Status status = m_summaryUsers->clearAgain(); failed(status))
            return failWith(status);
        if (m_clear) {
            if (const Status status = m_clear->redo(); failed(status))
                return giveBack(status);
        }
    }
    for (auto* list : {&m_footerDeletes, &m_headerDeletes}) {
        for (const std::unique_ptr<RDDeleteSectionCommand>& command : *list) {
            if (const Status status = m_done ? command->redo() : command->execute(); failed(status))
                return giveBack(status);
            deleted.push_back(command.get());
        }
    }
    RDGroupAreaPair* pair = findPair();
    if (!pair)
        return giveBack(Status::notSupported);
    m_groupField.set(pair->getGroupOptions().getConditionField());
    m_orderFormula.set(pair->getGroupOptions().getOrderFormula());
    m_groupNameField.set(pair->getGroupOptions().getGroupNameField());
    m_outliving.clear();
    for (RDFieldDefinition* summary : getReport().getFieldManager()->getSummariesOf(*pair))
        m_outliving.emplace_back(summary);
    m_analysisUsers = analysisUsersOf(getReport(), pair);
    getReport().deleteGroupAreaPair(*pair);
    m_done = true;
    m_instances->followCharts(charts);
    return m_instances->execute();
}

Status RDDeleteGroupAreaCommand::undo()
{
    RDReportDefinition& report = getReport();
    const std::vector<const RDReportObject*> charts = m_instances->findCharts();
    std::unique_ptr<RDGroupAreaPair> loaded;
    {
        CSMemFile file(m_pair);
        if (failed(RDGroupAreaPair::readCopy(file, report, loaded)) || !loaded)
            return failWith(Status::memoryFull);
    }
    RDGroupOptions options;
    if (const Status status = loadGroupOptions(m_options, report, options); failed(status))
        return failWith(status);

    // Found while the report stands as the deletion left it.
    std::vector<RDAnalysisObject*> analysisUsers;
    for (const auto& [sectionPlace, objectPlace] : m_analysisUsers) {
        const std::vector<RDSection*>& sections = report.sectionOrder();
        if (sectionPlace < sections.size() && objectPlace < sections[sectionPlace]->objects().size())
            if (auto* user = sections[sectionPlace]->objects()[objectPlace]->asAnalysis())
                analysisUsers.push_back(user);
    }
    m_analysisUsers.clear();

    // A new group comes in as the innermost, and is then put back at its level.
    std::vector<RDGroupAreaPair*> order = report.getGroupAreaPairs();
    RDGroupAreaPair& restored = report.insertGroupAreaPair(std::move(loaded), false);
    const std::size_t firstGroup = report.areaPairs().size() - order.size() - 2;
    const std::size_t level = m_pairIndex >= firstGroup ? m_pairIndex - firstGroup : 0;
    order.insert(order.begin() + static_cast<std::ptrdiff_t>(std::min(level, order.size())), &restored);
    if (const Status status = report.setGroupOrder(order); failed(status))
        return failWith(status);
    // Given once the group is at its level in the report, which then takes in its sorting: at the end of the record
    // sorting, from where it goes back to the place that it had.
    if (auto* formula = dynamic_cast<RDFormulaFieldDefinition*>(m_orderFormula.get()))
        options.setOrderFormula(formula);
    if (auto* names = dynamic_cast<RDGroupNameFieldDefinition*>(m_groupNameField.get()))
        options.setGroupNameField(names);
    restored.setGroupOptions(options);
    restoreSortPlace(report, restored);
    for (RDAnalysisObject* user : analysisUsers)
        user->setAreaPair(&restored);

    // Before the sections come back: the fields there that show a summary still held elsewhere find it again rather
    // than making another.
    returnOutlivingSummaries(report, restored);
    m_outliving.clear();
    for (auto* list : {&m_headerDeletes, &m_footerDeletes}) {
        for (auto command = list->rbegin(); command != list->rend(); ++command) {
            if (const Status status = (*command)->undo(); failed(status))
                return failWith(status);
        }
    }
    if (m_clear) {
        if (const Status status = m_clear->undo(); failed(status))
            return failWith(status);
    }
    restoreVerticalPlaces(restored);
    restoreEndsOutside(restored);
    if (const Status status = m_summaryUsers->giveBack(restored); failed(status))
        return failWith(status);
    // The group sorting first: it makes again the summaries that only it used.
    restoreGroupSorting(report, restored);
    m_groupSorting.clear();
    compileSummaryFormulas();
    restoreSummaries(report, restored);
    m_formulaPlaces.restore(report);
    m_groupField.set(nullptr);
    m_orderFormula.set(nullptr);
    m_groupNameField.set(nullptr);
    m_instances->followCharts(charts);
    const Status status = m_instances->undo();
    // The group order above told the dependents of every renumbered group; the views hear of the areas once the
    // group's sections are back.
    report.announceChange(ViewHint::areas);
    return status;
}

} // namespace zentyr
