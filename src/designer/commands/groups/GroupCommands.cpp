/*
 * Inserts, reorders and changes report groups as commands that can be undone. Group options are
 * kept as archive snapshots and loaded again at each use, while the header, keep-together and
 * indent values travel beside them in a small struct. The last command builds on the others: its
 * preparation already deletes and inserts groups in the report, and only prepares the option
 * changes and the reorder that its execution then runs. Places in the group order link the steps,
 * so undoing must go backwards through them.
 */
#include "designer/commands/groups/GroupCommands.h"

#include "designer/commands/charts/AnalysisInstanceCommands.h"
#include "designer/commands/groups/RDDeleteGroupAreaCommand.h"
#include "designer/commands/objects/RDInsertFieldCommand.h"
#include "designer/commands/sections/SectionCommandMessages.h"
#include "document/DesignHelpers.h"
#include "document/RDReportDocument.h"
#include "fields/RDFieldManager.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "fields/kinds/RDGroupNameFieldDefinition.h"
#include "model/NewObjectOptions.h"
#include "model/RDReportDefinition.h"
#include "model/areas/RDArea.h"
#include "model/areas/RDSection.h"
#include "model/groups/RDGroupAreaPair.h"
#include "model/groups/RDGroupOptions.h"
#include "model/guidelines/RDGuideline.h"
#include "pages/fonts/FontManager.h"
#include "pages/fonts/LogicalFont.h"
#include "support/files/CSMemFile.h"
#include "support/streams/CSArchive.h"

#include <algorithm>

namespace zentyr {
namespace {

// The loop ends at the first null, which is how the section marks the end of its guidelines. The
// result is null when there are vertical ones only.
RDGuideline* firstHorizontalGuideline(const RDSection& section)
{
    for (std::size_t index = 0; RDGuideline* guideline = section.guidelineAt(index); ++index) {
        if (guideline->isHorizontal())
            return guideline;
    }
    return nullptr;
}

} // namespace

// Gives null both for an index past the end and for an area pair that does not belong to a group,
// so callers need a single check.
RDGroupAreaPair* groupPairAt(const RDReportDefinition& report, std::size_t pairIndex)
{
    const auto& pairs = report.areaPairs();
    return pairIndex < pairs.size() ? dynamic_cast<RDGroupAreaPair*>(pairs[pairIndex].get()) : nullptr;
}

// Whatever goes wrong while writing is reported as memoryFull. The snapshots are also compared
// with each other to find out whether options differ.
Status storeGroupOptions(const RDGroupOptions& options, HeapSnapshot& snapshot)
{
    return saveSnapshot([&](CSArchive& archive) { return options.writeToArchive(archive); }, snapshot)
               ? Status::ok
               : Status::memoryFull;
}

// The class must be read first to bring the archive to the options' own data, and it must be
// exactly the class of the object to fill. A mismatch or a failed read is reported as memoryFull,
// like a failure to store.
Status loadGroupOptions(const HeapSnapshot& snapshot, RDReportDefinition& report, RDGroupOptions& options)
{
    CSMemFile file(snapshot);
    CSArchive archive(file, ArchiveMode::load);
    // The class leads the stored form, and is known here.
    const RuntimeClass* storedClass = nullptr;
    if (failed(archive.readClass(storedClass)) || storedClass != &options.getRuntimeClass() ||
        failed(options.readFromArchive(archive, *report.getFieldManager())))
        return Status::memoryFull;
    return Status::ok;
}

GroupValues GroupValues::of(const RDGroupAreaPair& pair)
{
    return {pair.getRepeatGroupHeader(), pair.getKeepGroupTogether(), pair.getGroupIndent()};
}

void GroupValues::applyTo(RDGroupAreaPair& pair) const
{
    pair.setRepeatGroupHeader(repeatHeader);
    pair.setKeepGroupTogether(keepTogether);
    pair.setGroupIndent(indent);
}

// RDInsertGroupCommand

RDInsertGroupCommand::RDInsertGroupCommand(RDReportDocument& document, const RDGroupOptions& options,
                                           const GroupValues& values, bool addNameField)
    : ReportCommand(document, SectionCommandText::insertGroup), m_values(values), m_addNameField(addNameField)
{
    // A constructor cannot return a status, so the result of storing the options is kept in the
    // member.
    m_status = storeGroupOptions(options, m_options);
}

RDInsertGroupCommand::~RDInsertGroupCommand() = default;

// The number of groups before the insertion serves as the new group's number, counted from zero:
// with two groups present the new one gets 2. The caller's options are loaded afresh each time, so
// that redo makes an equal pair without needing the first one.
Status RDInsertGroupCommand::insertPair()
{
    RDReportDefinition& report = getReport();
    RDGroupOptions options;
    RETURN_IF_ERROR(loadGroupOptions(m_options, report, options));
    auto pair = std::make_unique<RDGroupAreaPair>(report.getGroupCount(), report);
    RDGroupAreaPair& inserted = report.insertGroupAreaPair(std::move(pair), true);
    inserted.setGroupOptions(options);
    m_values.applyTo(inserted);
    return Status::ok;
}

// Builds the command that puts the group name field into the first section of the new group's
// header, but does not run it. It needs the pair to be in the report already, because the field is
// looked up by the group's number and the rectangle depends on the header's guidelines.
Status RDInsertGroupCommand::prepareNameField(RDGroupAreaPair& pair)
{
    RDReportDefinition& report = getReport();
    RDArea* header = pair.getArea(true);
    RDSection* section = header ? header->getSection(0) : nullptr;
    if (!section)
        return Status::notSupported;
    RDFieldDefinition& field =
        report.getFieldManager()->getGroupNameField(GroupNameKind::reportGroup, pair.getGroupNumber());
    NewObjectOptions& defaults = getNewObjectOptions();
    FontManager* fonts = report.getFontManager();
    // The object takes the description of new group names' font as it stands, whose height is the font's size.
    const LOGFONTW& described = defaults.getFont(NewObjectFontKind::groupNameField);
    const LogicalFont* font = fonts ? fonts->getFontForLogFont(described) : nullptr;
    // Without a usable font the description stays all zero, and the placement below falls back to
    // the field's height.
    LOGFONTW logFont{};
    if (font)
        logFont = described;
    TwipsRect rect = TwipsRect::at({0, 0}, getFieldDefaultSize(report, field));
    if (!section->getSectionOptions().freeFormPlacement) {
        // A new header has no guidelines yet: it gets its default ones, which go with the group.
        if (!firstHorizontalGuideline(*section))
            section->createGuidelines(true, true);
        if (const RDGuideline* guideline = firstHorizontalGuideline(*section)) {
            const Twips height = rect.height();
            // With a font, the text's baseline sits on the guideline; without one, the bottom edge
            // does. For a guideline at 300, a height of 220 and an ascent of 180, the field runs
            // from 120 to 340 with the font and from 80 to 300 without.
            rect.top = font ? guideline->getPosition() - font->metrics().ascent : guideline->getPosition() - height;
            rect.bottom = rect.top + height;
        }
    }
    m_nameFieldCommand =
        std::make_unique<RDInsertFieldCommand>(getReportDocument(), field, logFont, *section, rect, false,
                                               defaults.getFontColour(NewObjectFontKind::groupNameField));
    return m_nameFieldCommand->prepare();
}

// Must run before the insertion: the current group count is then the number that the new group
// will get, so the name built from it finds an order formula that this group would take over. Only
// a formula of the order kind is remembered.
void RDInsertGroupCommand::keepReusedOrderFormula()
{
    RDReportDefinition& report = getReport();
    const RDFormulaFieldDefinition* formula = report.getFieldManager()->findFormulaField(
        orderFormulaName(GroupNameKind::reportGroup, report.getGroupCount()));
    m_reusedOrderText.reset();
    if (formula && formula->getKind() == FormulaKind::order)
        m_reusedOrderText.emplace(formula->getText(), formula->getSyntax());
}

// Must run after the deletion, when the group count is back to what it was at saving time. With
// two groups at first, both lookups use 2; before the deletion this one would use 3 and look for
// another formula.
void RDInsertGroupCommand::restoreReusedOrderFormula()
{
    if (!m_reusedOrderText)
        return;
    RDReportDefinition& report = getReport();
    RDFormulaFieldDefinition* formula = report.getFieldManager()->findFormulaField(
        orderFormulaName(GroupNameKind::reportGroup, report.getGroupCount()));
    if (!formula || formula->getKind() != FormulaKind::order)
        return;
    const auto& [text, syntax] = *m_reusedOrderText;
    // An unchanged formula is left alone, which spares setting and compiling it again.
    if (formula->getText() == text && formula->getSyntax() == syntax)
        return;
    formula->setText(text, syntax);
    // The earlier text goes back even if it does not compile, so the result is dropped.
    static_cast<void>(formula->compile());
}

// The order formula is saved first because the insertion may change it. The name field is added
// only when both this command and the options for new objects ask for it; otherwise the bare group
// is the whole result.
Status RDInsertGroupCommand::execute()
{
    keepReusedOrderFormula();
    RETURN_IF_ERROR(insertPair());
    if (!m_addNameField || !getNewObjectOptions().insertGroupName)
        return Status::ok;
    RDReportDefinition& report = getReport();
    RDGroupAreaPair* pair = report.getGroupAreaPair(report.getGroupCount() - 1u);
    if (!pair)
        return Status::notSupported;
    Status status = m_nameFieldCommand ? Status::ok : prepareNameField(*pair);
    if (succeeded(status))
        status = m_nameFieldCommand->execute();
    // A group whose name field cannot be placed is not inserted either.
    if (failed(status)) {
        m_nameFieldCommand.reset();
        removeInsertedPair(*pair);
    }
    return status;
}

// The name field is taken out while its header still exists, and then the last group is removed.
// The command does not remember its pair, so the inserted group must be the last one again when
// this runs; a later reorder has to be undone before it.
Status RDInsertGroupCommand::undo()
{
    if (m_nameFieldCommand)
        RETURN_IF_ERROR(m_nameFieldCommand->undo());
    RDReportDefinition& report = getReport();
    const std::uint16_t count = report.getGroupCount();
    RDGroupAreaPair* pair = count > 0 ? report.getGroupAreaPair(count - 1u) : nullptr;
    if (!pair)
        return Status::notSupported;
    removeInsertedPair(*pair);
    return Status::ok;
}

void RDInsertGroupCommand::removeInsertedPair(RDGroupAreaPair& pair)
{
    // A deleted group takes the objects that show its name with it, but the fields of its name and its order that
    // were in the report before this group (pasted from another report, say) stay as they were: detached, the options
    // let go of them without telling their users that they are gone.
    pair.getGroupOptions().setAttached(false);
    getReport().deleteGroupAreaPair(pair);
    restoreReusedOrderFormula();
}

Status RDInsertGroupCommand::redo()
{
    RETURN_IF_ERROR(insertPair());
    return m_nameFieldCommand ? m_nameFieldCommand->redo() : Status::ok;
}

// RDReorderGroupCommand

RDReorderGroupCommand::RDReorderGroupCommand(RDReportDocument& document, std::vector<const RDGroupAreaPair*> newOrder)
    : ReportCommand(document, SectionCommandText::reorderGroup), m_newOrder(std::move(newOrder))
{}

RDReorderGroupCommand::~RDReorderGroupCommand() = default;

// Turns the wanted order of pointers into places in the current order. For groups A, B, C and the
// wanted order C, A, B the permutation is 2, 0, 1. A pair that is unknown or listed twice is
// refused, which together with the equal sizes makes each place occur exactly once.
Status RDReorderGroupCommand::prepare()
{
    const std::vector<RDGroupAreaPair*> current = getReport().getGroupAreaPairs();
    if (m_newOrder.size() != current.size())
        return Status::notSupported;
    m_permutation.clear();
    for (const RDGroupAreaPair* pair : m_newOrder) {
        const auto found = std::ranges::find(current, pair);
        if (found == current.end() || std::ranges::find(m_permutation, found - current.begin()) != m_permutation.end())
            return Status::notSupported;
        m_permutation.push_back(static_cast<std::size_t>(found - current.begin()));
    }
    // From here on the places alone are used, so the command does not depend on pointers to pairs
    // that another command may remove and make again.
    m_newOrder.clear();
    m_instances = std::make_unique<RDAnalysisInstancesCommand>(getReportDocument());
    return m_instances->prepare();
}

// Forwards, the permutation 2, 0, 1 turns A, B, C into C, A, B. Backwards, C goes to place 2, A to
// 0 and B to 1, which gives A, B, C again. The number of groups must be the one seen at
// preparation.
Status RDReorderGroupCommand::arrange(bool forwards)
{
    RDReportDefinition& report = getReport();
    const std::vector<RDGroupAreaPair*> current = report.getGroupAreaPairs();
    if (current.size() != m_permutation.size())
        return Status::notSupported;
    std::vector<RDGroupAreaPair*> order(current.size());
    for (std::size_t place = 0; place < m_permutation.size(); ++place) {
        if (forwards)
            order[place] = current[m_permutation[place]];
        else
            order[m_permutation[place]] = current[place];
    }
    // The layouts find their charts by place, which the new order of the sections moves.
    const std::vector<const RDReportObject*> charts =
        m_instances ? m_instances->findCharts() : std::vector<const RDReportObject*>{};
    RETURN_IF_ERROR(report.setGroupOrder(order));
    report.announceChange(ViewHint::areas);
    if (!m_instances)
        return Status::ok;
    // The charts were found before the sections moved, and their pointers still name the same
    // objects, so the instances are matched to the new places before they are changed or put back.
    m_instances->followCharts(charts);
    return forwards ? m_instances->execute() : m_instances->undo();
}

Status RDReorderGroupCommand::execute()
{
    return arrange(true);
}

Status RDReorderGroupCommand::undo()
{
    return arrange(false);
}

// RDChangeGroupOptionsCommand

RDChangeGroupOptionsCommand::RDChangeGroupOptionsCommand(RDReportDocument& document, const RDGroupAreaPair& pair,
                                                         const RDGroupOptions& newOptions, const GroupValues& newValues)
    : ReportCommand(document, SectionCommandText::changeGroupOptions),
      m_pairIndex(static_cast<std::uint16_t>(getReport().indexOfAreaPair(&pair))),
      m_newOptions(std::make_unique<RDGroupOptions>(newOptions)),
      m_newValues(newValues)
{}

RDChangeGroupOptionsCommand::~RDChangeGroupOptionsCommand() = default;

// The pair is looked up by place at each use instead of being held by pointer, since undoing and
// redoing other commands can replace it. The place must therefore mean the same group again
// whenever this command runs.
RDGroupAreaPair* RDChangeGroupOptionsCommand::findPair() const
{
    return groupPairAt(getReport(), m_pairIndex);
}

// Changes nothing in the report: it records the old values and stores both sets of options as
// snapshots. The options object is released at the end, so a second call is refused with
// notSupported.
Status RDChangeGroupOptionsCommand::prepare()
{
    const RDGroupAreaPair* pair = findPair();
    if (!pair || !m_newOptions)
        return Status::notSupported;
    m_oldValues = GroupValues::of(*pair);
    const RDGroupOptions& old = pair->getGroupOptions();
    const bool wasSpecified = old.getSortDirection() == SortDirection::specified;
    const bool isSpecified = m_newOptions->getSortDirection() == SortDirection::specified;
    // Charts and maps drawn from the groups' values keep instances by its groups, which change with its field or
    // with a specified order.
    if (old.getConditionField() != m_newOptions->getConditionField() || wasSpecified != isSpecified) {
        // These instances are made only when needed; where the pointer stays null, applying the
        // options skips them.
        m_instances = std::make_unique<RDAnalysisInstancesCommand>(getReportDocument());
        RETURN_IF_ERROR(m_instances->prepare());
    }
    RETURN_IF_ERROR(storeGroupOptions(old, m_oldBlock));
    RETURN_IF_ERROR(storeGroupOptions(*m_newOptions, m_newBlock));
    m_newOptions.reset();
    return Status::ok;
}

// Serves both directions: the caller passes the snapshot and the values of the same side, along
// with the direction for the chart instances. The options are loaded before the pair is touched,
// so a snapshot that cannot be read leaves the group as it was.
Status RDChangeGroupOptionsCommand::apply(const HeapSnapshot& block, const GroupValues& values, bool forwards)
{
    RDGroupAreaPair* pair = findPair();
    if (!pair)
        return Status::notSupported;
    RDReportDefinition& report = getReport();
    RDGroupOptions options;
    RETURN_IF_ERROR(loadGroupOptions(block, report, options));
    pair->setGroupOptions(options);
    values.applyTo(*pair);
    // The group has its options by now, so the instances are handled against the groups as they
    // will be. A failure here returns with the options already set.
    if (m_instances)
        RETURN_IF_ERROR(forwards ? m_instances->execute() : m_instances->undo());
    report.announceChange(ViewHint::areas);
    report.setModified();
    return Status::ok;
}

// RDChangeGroupsCommand

RDChangeGroupsCommand::RDChangeGroupsCommand(RDReportDocument& document, std::span<const EditedGroup> groups)
    : ReportCommand(document, SectionCommandText::changeGroups)
{
    for (const EditedGroup& group : groups) {
        // The options are copied, so the caller's list need not outlive the constructor. Entries
        // without options are skipped, and a null origin marks a group still to be inserted.
        if (group.options)
            m_entries.push_back({group.from, std::make_unique<RDGroupOptions>(*group.options), group.values});
    }
}

RDChangeGroupsCommand::~RDChangeGroupsCommand() = default;

// Inserts are undone before deletes, and each list from its end, because that reverses the order
// in which they ran. A failed step does not stop the others. Option changes and the reorder were
// only prepared, so dropping them is enough.
void RDChangeGroupsCommand::takeBack()
{
    for (auto* list : {&m_inserts, &m_deletes}) {
        for (auto command = list->rbegin(); command != list->rend(); ++command)
            ignoreStatus((*command)->undo());
        list->clear();
    }
    m_optionChanges.clear();
    m_reorder.reset();
}

// Deletes and inserts are carried out here because the later steps need the resulting groups to
// work on. From groups A, B, C and a list of C, new D, A, B is deleted, D is added after C to give
// A, C, D, and the reorder prepared last would lead to C, D, A.
Status RDChangeGroupsCommand::prepareGroups()
{
    RDReportDefinition& report = getReport();
    RDReportDocument& document = getReportDocument();
    // Groups that the list no longer has go first; the next group then moves down into the same place.
    for (std::size_t index = 0; index < report.getGroupCount();) {
        // The count is read again on each pass, and the index moves on only past a group that
        // stays.
        RDGroupAreaPair& pair = *report.getGroupAreaPair(index);
        const auto entry = std::ranges::find(m_entries, &pair, &Entry::owner);
        if (entry == m_entries.end()) {
            auto remove = std::make_unique<RDDeleteGroupAreaCommand>(document, pair);
            RETURN_IF_ERROR(remove->prepare());
            RETURN_IF_ERROR(remove->execute());
            m_deletes.push_back(std::move(remove));
            continue;
        }
        HeapSnapshot now;
        HeapSnapshot wanted;
        RETURN_IF_ERROR(storeGroupOptions(pair.getGroupOptions(), now));
        RETURN_IF_ERROR(storeGroupOptions(*entry->options, wanted));
        const GroupValues values = GroupValues::of(pair);
        // Options are compared through their stored bytes. The indent is left out of the
        // comparison, and a change made for another reason passes on the group's present indent,
        // so the entry's own indent does not reach an existing group.
        if (now != wanted || values.repeatHeader != entry->values.repeatHeader ||
            values.keepTogether != entry->values.keepTogether) {
            auto change = std::make_unique<RDChangeGroupOptionsCommand>(
                document, pair, *entry->options,
                GroupValues{entry->values.repeatHeader, entry->values.keepTogether, values.indent});
            RETURN_IF_ERROR(change->prepare());
            m_optionChanges.push_back(std::move(change));
        }
        ++index;
    }
    for (Entry& entry : m_entries) {
        if (entry.owner)
            continue;
        auto insert = std::make_unique<RDInsertGroupCommand>(document, *entry.options, entry.values, true);
        RETURN_IF_ERROR(insert->prepare());
        RETURN_IF_ERROR(insert->execute());
        m_inserts.push_back(std::move(insert));
        // An inserted group is the last one at this moment, which is how its entry learns its
        // pair. The reorder below needs an owner for each entry.
        entry.owner = report.getGroupAreaPair(report.getGroupCount() - 1u);
    }
    const std::vector<RDGroupAreaPair*> groups = report.getGroupAreaPairs();
    if (groups.size() < 2 || groups.size() != m_entries.size())
        return Status::ok;
    // One place with a different condition field is enough to reorder the whole list. The option
    // changes have not run yet, so a group about to get another field differs as well, and the
    // reorder may then leave the groups where they are.
    for (std::size_t place = 0; place < groups.size(); ++place) {
        if (groups[place]->getGroupOptions().getConditionField() == m_entries[place].options->getConditionField())
            continue;
        std::vector<const RDGroupAreaPair*> order;
        for (const Entry& entry : m_entries)
            order.push_back(entry.owner);
        m_reorder = std::make_unique<RDReorderGroupCommand>(document, std::move(order));
        return m_reorder->prepare();
    }
    return Status::ok;
}

Status RDChangeGroupsCommand::prepare()
{
    const Status status = prepareGroups();
    // What was deleted or inserted goes back, so that a failure leaves the report as it was.
    if (failed(status))
        takeBack();
    // The entries point at pairs in the report and serve preparation only, so they go whether it
    // succeeded or not.
    m_entries.clear();
    return status;
}

// The deletes and inserts already took effect during preparation, so running them here would do
// them twice. Option changes come before the reorder because they find their groups by place, and
// those places were taken before it.
Status RDChangeGroupsCommand::execute()
{
    for (const std::unique_ptr<CSCommand>& change : m_optionChanges)
        RETURN_IF_ERROR(change->execute());
    if (m_reorder)
        RETURN_IF_ERROR(m_reorder->execute());
    getReport().announceChange(ViewHint::areas);
    return Status::ok;
}

// The reorder goes back first: the option changes look up their groups by the earlier places, and
// undoing an insert removes whichever group is last. The deleted groups return at the end, once
// the inserted ones are gone.
Status RDChangeGroupsCommand::undo()
{
    if (m_reorder)
        RETURN_IF_ERROR(m_reorder->undo());
    // The changes of options are of different groups, each on its own.
    for (auto change = m_optionChanges.rbegin(); change != m_optionChanges.rend(); ++change)
        RETURN_IF_ERROR((*change)->undo());
    for (auto* list : {&m_inserts, &m_deletes}) {
        for (auto command = list->rbegin(); command != list->rend(); ++command)
            RETURN_IF_ERROR((*command)->undo());
    }
    getReport().announceChange(ViewHint::areas);
    return Status::ok;
}

// Unlike the first execution, this must repeat the deletes and inserts too, since undo took them
// back. The sequence is that of preparation followed by execution, so each command meets the
// places that it was made for.
Status RDChangeGroupsCommand::redo()
{
    for (auto* list : {&m_deletes, &m_inserts, &m_optionChanges}) {
        for (const std::unique_ptr<CSCommand>& command : *list)
            RETURN_IF_ERROR(command->redo());
    }
    if (m_reorder)
        RETURN_IF_ERROR(m_reorder->redo());
    getReport().announceChange(ViewHint::areas);
    return Status::ok;
}

} // namespace zentyr
