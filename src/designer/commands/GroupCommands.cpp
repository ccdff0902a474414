/*
 * Inserts groups, reorders them and changes their options, in steps that can be taken back. Group
 * options are held as archived snapshots and read into a fresh RDGroupOptions against the report's
 * field manager whenever they are applied. Once prepared, the commands find their groups by
 * position instead of by pointer: the last group for an insertion, a permutation for a reorder, an
 * area pair index for an options change. They therefore rely on the history running them in strict
 * order.
 */
#include "designer/commands/GroupCommands.h"

#include "designer/commands/RDInsertFieldCommand.h"
#include "designer/commands/SectionCommandMessages.h"
#include "document/DesignHelpers.h"
#include "document/RDReportDocument.h"
#include "fields/RDFieldManager.h"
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
#include "support/NotBuiltYet.h"
#include "support/files/CSMemFile.h"
#include "support/streams/CSArchive.h"

#include <algorithm>

namespace zentyr {
namespace {

/// Charts and maps keep instances for each group, which change when the groups change.
bool reportHasAnalysisObjects(const RDReportDefinition& report)
{
    const std::vector<RDReportObject*> objects = report.collectAllObjects();
    return std::ranges::any_of(objects, [](const RDReportObject* object) { return object->isAnalysisObject(); });
}

// The walk ends at the first null from guidelineAt, so null here means that the section has no
// horizontal guideline.
RDGuideline* firstHorizontalGuideline(const RDSection& section)
{
    for (std::size_t index = 0; RDGuideline* guideline = section.guidelineAt(index); ++index) {
        if (guideline->isHorizontal())
            return guideline;
    }
    return nullptr;
}

} // namespace

Status storeGroupOptions(const RDGroupOptions& options, HeapSnapshot& snapshot)
{
    return saveSnapshot([&](CSArchive& archive) { return options.writeToArchive(archive); }, snapshot)
               ? Status::ok
               : Status::memoryFull;
}

// Every failure, a stored class other than that of `options` included, comes back as memoryFull.
// `options` may then be partly read, so callers must return without using it, as insertPair and
// apply do.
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

// These three settings are read from and set on the pair itself, apart from its RDGroupOptions, so
// commands carry them beside the options snapshot.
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
    // A constructor has no return value, so a failed store is kept in m_status.
    m_status = storeGroupOptions(options, m_options);
}

RDInsertGroupCommand::~RDInsertGroupCommand() = default;

// Shared by execute and redo. The options are loaded before the pair is made, so a snapshot that
// cannot be read leaves the report unchanged.
Status RDInsertGroupCommand::insertPair()
{
    RDReportDefinition& report = getReport();
    RDGroupOptions options;
    RETURN_IF_ERROR(loadGroupOptions(m_options, report, options));
    // The count is taken before the insertion: with two groups present the pair is made with 2,
    // and execute then finds it at getGroupCount() - 1, again 2.
    auto pair = std::make_unique<RDGroupAreaPair>(report.getGroupCount(), report);
    RDGroupAreaPair& inserted = report.insertGroupAreaPair(std::move(pair), true);
    inserted.setGroupOptions(options);
    m_values.applyTo(inserted);
    return Status::ok;
}

// Makes and prepares the child command that puts the group name field into the header's first
// section. The pair must already be in the report, because the field is looked up by its group
// number.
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
    const LogicalFont* font = fonts ? getNewObjectDefaultFont(*fonts, NewObjectFontKind::groupNameField) : nullptr;
    // Stays zeroed when there is no default font.
    LOGFONTW logFont{};
    if (font)
        font->getLogFont(logFont, false);
    // Starts at the section's origin in the field's default size. This is also the final place
    // under free-form placement, or when no horizontal guideline is found.
    TwipsRect rect = TwipsRect::at({0, 0}, getFieldDefaultSize(report, field));
    if (!section->getSectionOptions().freeFormPlacement) {
        // A new header has no guidelines yet: it gets its default ones, which go with the group.
        if (!firstHorizontalGuideline(*section))
            section->createGuidelines(true, true);
        if (const RDGuideline* guideline = firstHorizontalGuideline(*section)) {
            // Taken before top moves, since bottom is rebuilt from it. With a font the text's
            // baseline sits on the guideline: position 300, ascent 180 and height 240 give top 120
            // and bottom 360. Without one the bottom edge sits there: top 60, bottom 300.
            const Twips height = rect.height();
            rect.top = font ? guideline->getPosition() - font->metrics().ascent : guideline->getPosition() - height;
            rect.bottom = rect.top + height;
        }
    }
    m_nameFieldCommand =
        std::make_unique<RDInsertFieldCommand>(getReportDocument(), field, logFont, *section, rect, false,
                                               defaults.getFontColour(NewObjectFontKind::groupNameField));
    return m_nameFieldCommand->prepare();
}

Status RDInsertGroupCommand::execute()
{
    RETURN_IF_ERROR(insertPair());
    if (!m_addNameField || !getNewObjectOptions().insertGroupName)
        return Status::ok;
    RDReportDefinition& report = getReport();
    RDGroupAreaPair* pair = report.getGroupAreaPair(report.getGroupCount() - 1u);
    if (!pair)
        return Status::notSupported;
    // The child is made only once the pair exists, as it needs the header's section; one that is
    // already there is used again.
    Status status = m_nameFieldCommand ? Status::ok : prepareNameField(*pair);
    if (succeeded(status))
        status = m_nameFieldCommand->execute();
    // A group whose name field cannot be placed is not inserted either.
    if (failed(status)) {
        // Dropped before the pair, because it was made for a section of that pair. Undo and redo
        // test this pointer to learn whether there is a name field to handle.
        m_nameFieldCommand.reset();
        report.deleteGroupAreaPair(*pair);
    }
    return status;
}

// Runs in the reverse order of execute: the name field goes while its header still exists, then
// the group.
Status RDInsertGroupCommand::undo()
{
    if (m_nameFieldCommand)
        RETURN_IF_ERROR(m_nameFieldCommand->undo());
    RDReportDefinition& report = getReport();
    // Takes the last group to be the inserted one, which holds as long as later commands were
    // undone first. The test for zero keeps count - 1u from wrapping round to a huge index.
    const std::uint16_t count = report.getGroupCount();
    RDGroupAreaPair* pair = count > 0 ? report.getGroupAreaPair(count - 1u) : nullptr;
    if (!pair)
        return Status::notSupported;
    report.deleteGroupAreaPair(*pair);
    return Status::ok;
}

// insertPair builds a new pair from the snapshot, so the header is there again before the name
// field is redone.
Status RDInsertGroupCommand::redo()
{
    RETURN_IF_ERROR(insertPair());
    return m_nameFieldCommand ? m_nameFieldCommand->redo() : Status::ok;
}

// RDReorderGroupCommand

RDReorderGroupCommand::RDReorderGroupCommand(RDReportDocument& document, std::vector<const RDGroupAreaPair*> newOrder)
    : ReportCommand(document, SectionCommandText::reorderGroup), m_newOrder(std::move(newOrder))
{}

// Turns the wanted order from pointers into indexes in the current order, which stay usable when a
// group is deleted and built again as another object.
Status RDReorderGroupCommand::prepare()
{
    const std::vector<RDGroupAreaPair*> current = getReport().getGroupAreaPairs();
    if (m_newOrder.size() != current.size())
        return Status::notSupported;
    if (reportHasAnalysisObjects(getReport()))
        return notBuiltYet("the per-group instances of charts and maps");
    m_permutation.clear();
    for (const RDGroupAreaPair* pair : m_newOrder) {
        const auto found = std::ranges::find(current, pair);
        // Refuses a pair that is not in the report and one listed twice. Together with the equal
        // sizes checked above, this makes the result a true permutation.
        if (found == current.end() || std::ranges::find(m_permutation, found - current.begin()) != m_permutation.end())
            return Status::notSupported;
        m_permutation.push_back(static_cast<std::size_t>(found - current.begin()));
    }
    m_newOrder.clear();
    return Status::ok;
}

// The permutation gives, for each new place, the old one. With {2, 0, 1}, A B C becomes C A B
// going forwards; going backwards, C returns to place 2, A to 0 and B to 1, which gives A B C.
Status RDReorderGroupCommand::arrange(bool forwards)
{
    RDReportDefinition& report = getReport();
    const std::vector<RDGroupAreaPair*> current = report.getGroupAreaPairs();
    // With another number of groups the stored indexes could reach past the end of the list.
    if (current.size() != m_permutation.size())
        return Status::notSupported;
    std::vector<RDGroupAreaPair*> order(current.size());
    for (std::size_t place = 0; place < m_permutation.size(); ++place) {
        if (forwards)
            order[place] = current[m_permutation[place]];
        else
            order[m_permutation[place]] = current[place];
    }
    RETURN_IF_ERROR(report.setGroupOrder(order));
    report.announceChange(ViewHint::areas);
    return Status::ok;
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

// The index counts all the report's area pairs, not just groups, so the cast gives null when
// another kind of pair stands there.
RDGroupAreaPair* RDChangeGroupOptionsCommand::findPair() const
{
    const RDReportDefinition& report = getReport();
    if (m_pairIndex >= report.areaPairs().size())
        return nullptr;
    return dynamic_cast<RDGroupAreaPair*>(report.areaPairs()[m_pairIndex].get());
}

Status RDChangeGroupOptionsCommand::prepare()
{
    const RDGroupAreaPair* pair = findPair();
    if (!pair || !m_newOptions)
        return Status::notSupported;
    m_oldValues = GroupValues::of(*pair);
    const RDGroupOptions& old = pair->getGroupOptions();
    // Going into or out of the specified order counts as a change of the groups, as does another
    // condition field. A switch between two other directions does not, and passes even with charts
    // or maps.
    const bool wasSpecified = old.getSortDirection() == SortDirection::specified;
    const bool isSpecified = m_newOptions->getSortDirection() == SortDirection::specified;
    // Charts and maps drawn from the group's values keep instances by its groups.
    if ((old.getConditionField() != m_newOptions->getConditionField() || wasSpecified != isSpecified) &&
        reportHasAnalysisObjects(getReport()))
        return notBuiltYet("the per-group instances of charts and maps");
    // The old options are a reference into the live pair, so they must be stored before apply
    // overwrites them.
    RETURN_IF_ERROR(storeGroupOptions(old, m_oldBlock));
    RETURN_IF_ERROR(storeGroupOptions(*m_newOptions, m_newBlock));
    // Only the snapshot is needed from here on. A second prepare finds no new options and returns
    // notSupported.
    m_newOptions.reset();
    return Status::ok;
}

// Loads the whole block before touching the pair, so a failed load leaves the group's options and
// values as they were.
Status RDChangeGroupOptionsCommand::apply(const HeapSnapshot& block, const GroupValues& values)
{
    RDGroupAreaPair* pair = findPair();
    if (!pair)
        return Status::notSupported;
    RDReportDefinition& report = getReport();
    RDGroupOptions options;
    RETURN_IF_ERROR(loadGroupOptions(block, report, options));
    pair->setGroupOptions(options);
    values.applyTo(*pair);
    report.announceChange(ViewHint::areas);
    report.setModified();
    return Status::ok;
}

} // namespace zentyr
