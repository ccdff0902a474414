/*
 * Puts summary fields into a report through three commands that share the free functions for
 * choosing a footer section, finding the summary field and placing its object. Each command
 * changes the report in a fixed order: group, section, visibility, guidelines, object. The smaller
 * commands that did the work are kept as members, so undo runs them backwards and redo replays
 * them without searching again. Guidelines have no command of their own; a SummaryGuidelines
 * record says which section got them and how high it was. The dialog's command runs group
 * insertions and a summary insertion as a list, while the wizard's command also reuses groups and
 * objects that the report already has.
 */
#include "designer/commands/groups/SummaryInsertCommands.h"

#include "designer/commands/objects/ObjectCommandMessages.h"
#include "designer/commands/objects/RDInsertFieldCommand.h"
#include "designer/commands/objects/RDResizeObjectCommand.h"
#include "designer/commands/sections/SectionCommands.h"
#include "document/DesignHelpers.h"
#include "document/RDReportDocument.h"
#include "fields/RDFieldManager.h"
#include "fields/kinds/RDSummaryFieldDefinition.h"
#include "model/NewObjectOptions.h"
#include "model/RDReportDefinition.h"
#include "model/areas/RDArea.h"
#include "model/areas/RDAreaPair.h"
#include "model/areas/RDSection.h"
#include "model/groups/RDGroupAreaPair.h"
#include "model/groups/RDGroupOptions.h"
#include "model/guidelines/RDGuideline.h"
#include "pages/fonts/FontManager.h"
#include "pages/fonts/LogicalFont.h"

namespace zentyr {

// The two fields are also put into KeptField members, and the later steps read them from there,
// not through the raw pointers in m_summary.
RDInsertSummaryCommand::RDInsertSummaryCommand(RDReportDocument& document, const SummaryInsertion& summary)
    : ReportCommand(document, ObjectCommandText::insertSummary), m_summary(summary)
{
    m_summarizedField.set(summary.summarizedField);
    m_secondField.set(summary.secondField);
}

// Defined here because the header only forward-declares RDInsertFieldCommand, and destroying the
// unique_ptr to it needs the complete type.
RDInsertSummaryCommand::~RDInsertSummaryCommand() = default;

Status chooseSummarySection(RDReportDocument& document, RDAreaPair& pair, RDSection*& section,
                            std::unique_ptr<CSCommand>& sectionInsert)
{
    RDArea* footer = pair.getArea(false);
    if (!footer)
        return Status::notSupported;
    // A new section goes again when the summary is undone.
    return chooseWritableSection(document, *footer, section, sectionInsert);
}

namespace {

/// The summary field of the pair that the insertion asks for, found or made by the field manager.
Status findSummary(RDReportDefinition& report, RDAreaPair& pair, const SummaryInsertion& wanted,
                   const KeptField& summarized, const KeptField& second, RDSummaryFieldDefinition*& summary)
{
    // The fields come from the kept copies, not from the pointers in the insertion. The manager
    // fills in the summary that is then compared by address with the fields of existing objects.
    return report.getFieldManager()->getSummaryField({.areaPair = &pair,
                                                      .field = summarized.get(),
                                                      .operation = wanted.operation,
                                                      .secondField = second.get(),
                                                      .parameter = wanted.operationParameter,
                                                      .hierarchicalType = wanted.acrossHierarchy
                                                                              ? HierarchicalSummaryType::acrossHierarchy
                                                                              : HierarchicalSummaryType::none,
                                                      .isPercentage = wanted.asPercentage,
                                                      .percentageLevel = wanted.percentOfGroup},
                                                     summary);
}

const RDGuideline* firstHorizontalGuideline(const RDSection& section)
{
    // The walk ends at the first index for which guidelineAt() gives null, so a section without
    // guidelines yields null at once.
    for (std::size_t index = 0; const RDGuideline* each = section.guidelineAt(index); ++index) {
        if (each->isHorizontal())
            return each;
    }
    return nullptr;
}

} // namespace

void placeSummaryOnGuideline(RDSection& section, const LOGFONTW& logFont, TwipsRect& rect, SummaryGuidelines& made)
{
    // Cleared before any return, so that a section that needed no new guidelines leaves madeIn at
    // -1 and putBackSummaryGuidelines() then does nothing.
    made = {};
    if (section.getSectionOptions().freeFormPlacement)
        return;
    const RDGuideline* guideline = firstHorizontalGuideline(section);
    // The height has to be read before createGuidelines(), which can change it. The index is noted
    // only if guidelines really came into being, and that happens even when none of them is
    // horizontal and the rectangle stays as it was.
    if (!guideline) {
        // A section without guidelines gets its default ones, which the summary's undo takes away again.
        const Twips heightBefore = section.getHeight();
        section.createGuidelines(true, true);
        if (section.guidelineCount() > 0)
            made = {.madeIn = section.getReportDefinition()->indexOfSection(&section), .heightBefore = heightBefore};
        guideline = firstHorizontalGuideline(section);
        if (!guideline)
            return;
    }
    const Twips y = guideline->getPosition();
    const Twips height = rect.height();
    FontManager* fonts = section.getReportDefinition()->getFontManager();
    if (const LogicalFont* font = fonts ? fonts->getFontForLogFont(logFont) : nullptr) {
        // The text's baseline lies one ascent below the top of the rectangle. With the guideline
        // at 300, an ascent of 180 and a height of 240, the rectangle runs from 120 to 360, so the
        // baseline falls on 300.
        rect.top = y - font->metrics().ascent;
        rect.bottom = rect.top + height;
    } else {
        // Without font metrics the bottom edge stands in for the baseline: the same rectangle
        // would run from 60 to 300.
        rect.top = y - height;
        rect.bottom = y;
    }
}

Status RDInsertSummaryCommand::prepare()
{
    RDReportDefinition& report = getReport();
    if (!m_summarizedField)
        return Status::notSupported;
    if (const RDReportObject* shown = report.findObjectShowingField(*m_summarizedField.get())) {
        // The summary lines up with an object that already shows the summarized field and takes
        // its width: an object at 1440 that is 2000 wide gives left 1440 and right 3440. Top and
        // bottom stay 0 here, because the height comes from the font below.
        m_rect = {shown->getRect().left, 0, shown->getRect().left + shown->getWidth(), 0};
    } else {
        const TwipsSize size = getFieldDefaultSize(report, *m_summarizedField.get());
        m_rect = TwipsRect::at({0, 0}, size);
    }
    // The object takes the description of new summaries' font as it stands, whose height is the font's size; a shared
    // font's own description gives its cell height there, which would make the summary's font larger than chosen.
    FontManager* fonts = report.getFontManager();
    const LOGFONTW& described = getNewObjectOptions().getFont(NewObjectFontKind::summaryField);
    if (const LogicalFont* font = fonts ? fonts->getFontForLogFont(described) : nullptr) {
        // The description is kept for later: insertField() gives it to the new object, and
        // placeOnGuideline() looks up the ascent with it.
        m_logFont = described;
        // As high as the font's cells, not its em height.
        m_rect.top = 0;
        m_rect.bottom = font->metrics().height;
    }
    return Status::ok;
}

Status RDInsertSummaryCommand::chooseFooterSection(RDAreaPair& pair, RDSection*& section)
{
    return chooseSummarySection(getReportDocument(), pair, section, m_sectionInsert);
}

// The section is found by its index, so the report must have the same sections as when the
// guidelines were made. Undo therefore calls this before it takes back an inserted section, and
// redo calls it after that section is in place again.
void putBackSummaryGuidelines(RDReportDefinition& report, const SummaryGuidelines& made, bool present)
{
    RDSection* section = made.madeIn >= 0 ? report.getSectionAt(static_cast<std::size_t>(made.madeIn)) : nullptr;
    if (!section)
        return;
    if (present) {
        section->createGuidelines(true, true);
        return;
    }
    // The guidelines go first and the height is set afterwards, since the height to restore
    // belongs to the section without them.
    section->removeGuidelines(true);
    // Making the guidelines fitted the section to them.
    if (section->getHeight() != made.heightBefore)
        report.setSectionHeight(*section, made.heightBefore, true);
}

Status RDInsertSummaryCommand::placeOnGuideline(RDSection& section)
{
    placeSummaryOnGuideline(section, m_logFont, m_rect, m_guidelinesMade);
    return Status::ok;
}

Status RDInsertSummaryCommand::execute()
{
    RDReportDefinition& report = getReport();
    const std::uint16_t groups = report.getGroupCount();
    // Group numbers count from 1 and pairs from 0. In a report with two groups, number 2 gives
    // pair 1, while 0 and 3 both give the report's own pair, for a grand total. The number is read
    // only now, so it may name a group that was inserted after prepare().
    RDAreaPair* pair = m_summary.groupNumber >= 1 && m_summary.groupNumber <= groups
                           ? report.getGroupAreaPair(m_summary.groupNumber - 1)
                           : report.getReportAreaPair();
    if (!pair)
        return Status::notSupported;

    RDSummaryFieldDefinition* summary = nullptr;
    RETURN_IF_ERROR(findSummary(report, *pair, m_summary, m_summarizedField, m_secondField, summary));
    RDSection* section = nullptr;
    RETURN_IF_ERROR(chooseFooterSection(*pair, section));
    // An object in a hidden section would not be seen, so the section is shown first. The command
    // is kept only once it has been executed, because undo() takes back whatever m_sectionShow
    // holds.
    if (!section->getSectionOptions().visible) {
        auto show = std::make_unique<RDShowHideSectionCommand>(getReportDocument(), *section);
        RETURN_IF_ERROR(show->prepare());
        RETURN_IF_ERROR(show->execute());
        m_sectionShow = std::move(show);
    }
    const Status status = insertField(*summary, *section);
    // A summary that could not be placed leaves its footer section as it was.
    if (failed(status)) {
        // Taken back in the reverse order of the steps: the guidelines while the section still
        // exists, then its visibility, then the section itself. The members are emptied so that
        // the same steps cannot be taken back twice.
        putBackSummaryGuidelines(getReport(), m_guidelinesMade, false);
        m_guidelinesMade = {};
        if (m_sectionShow)
            ignoreStatus(m_sectionShow->undo());
        m_sectionShow.reset();
        if (m_sectionInsert)
            ignoreStatus(m_sectionInsert->undo());
        m_sectionInsert.reset();
    }
    return status;
}

Status RDInsertSummaryCommand::insertField(RDSummaryFieldDefinition& summary, RDSection& section)
{
    // Placement comes first because it moves m_rect, which the insert command receives in its
    // constructor.
    RETURN_IF_ERROR(placeOnGuideline(section));
    NewObjectOptions& defaults = getNewObjectOptions();
    const std::uint32_t colour = defaults.getFontColour(NewObjectFontKind::summaryField);
    m_fieldInsert =
        std::make_unique<RDInsertFieldCommand>(getReportDocument(), summary, m_logFont, section, m_rect, false, colour);
    RETURN_IF_ERROR(m_fieldInsert->prepare());
    return m_fieldInsert->execute();
}

Status RDInsertSummaryCommand::undo()
{
    // The insert command is created late in execute(), so its absence means that there is nothing
    // to undo.
    if (!m_fieldInsert)
        return Status::notSupported;
    RETURN_IF_ERROR(m_fieldInsert->undo());
    putBackSummaryGuidelines(getReport(), m_guidelinesMade, false);
    if (m_sectionShow)
        RETURN_IF_ERROR(m_sectionShow->undo());
    return m_sectionInsert ? m_sectionInsert->undo() : Status::ok;
}

Status RDInsertSummaryCommand::redo()
{
    if (!m_fieldInsert)
        return Status::notSupported;
    // Runs forwards through the kept commands. The section must exist before it can be shown or
    // given guidelines, and all of that comes before the object that goes into it.
    if (m_sectionInsert)
        RETURN_IF_ERROR(m_sectionInsert->redo());
    if (m_sectionShow)
        RETURN_IF_ERROR(m_sectionShow->redo());
    putBackSummaryGuidelines(getReport(), m_guidelinesMade, true);
    return m_fieldInsert->redo();
}

// RDInsertSummaryGroupCommand

RDInsertSummaryGroupCommand::RDInsertSummaryGroupCommand(RDReportDocument& document, const SummaryInsertion& summary,
                                                         std::span<const RDGroupOptions* const> newGroups,
                                                         std::span<const GroupValues> newGroupValues)
    : ReportCommand(document, ObjectCommandText::insertSummary), m_summary(summary)
{
    // The Insert Group commands keep the options in their stored form.
    for (std::size_t index = 0; index < newGroups.size(); ++index) {
        if (!newGroups[index])
            continue;
        // Values are matched by the position in newGroups, so a null entry that is skipped does
        // not shift them. With groups {null, G} and values {V0, V1}, G gets V1.
        const GroupValues values = index < newGroupValues.size() ? newGroupValues[index] : GroupValues{};
        m_children.push_back(std::make_unique<RDInsertGroupCommand>(document, *newGroups[index], values, true));
    }
}

RDInsertSummaryGroupCommand::~RDInsertSummaryGroupCommand() = default;

Status RDInsertSummaryGroupCommand::prepare()
{
    // All the groups are prepared before any of them is executed. The summary is added last, so
    // that its group exists when its turn comes. Each call adds another summary, so prepare() must
    // run only once.
    for (const std::unique_ptr<CSCommand>& group : m_children)
        RETURN_IF_ERROR(group->prepare());
    m_children.push_back(std::make_unique<RDInsertSummaryCommand>(getReportDocument(), m_summary));
    return m_children.back()->prepare();
}

Status RDInsertSummaryGroupCommand::execute()
{
    if (m_children.empty())
        return Status::notSupported;
    // If the child at index 2 fails, the loop undoes 1 and then 0. The failed child itself is not
    // undone here, so each child has to clean up after its own failure.
    for (std::size_t index = 0; index < m_children.size(); ++index) {
        if (const Status status = m_children[index]->execute(); failed(status)) {
            // Those done so far go back, so that a failure leaves the report as it was.
            while (index-- > 0)
                ignoreStatus(m_children[index]->undo());
            return status;
        }
    }
    return Status::ok;
}

Status RDInsertSummaryGroupCommand::undo()
{
    // The summary goes before the groups, since its object may lie in the footer of one of them.
    for (auto child = m_children.rbegin(); child != m_children.rend(); ++child)
        RETURN_IF_ERROR((*child)->undo());
    return m_children.empty() ? Status::notSupported : Status::ok;
}

Status RDInsertSummaryGroupCommand::redo()
{
    for (const std::unique_ptr<CSCommand>& child : m_children)
        RETURN_IF_ERROR(child->redo());
    return m_children.empty() ? Status::notSupported : Status::ok;
}

} // namespace zentyr

namespace zentyr {

// RDInsertWizardSummaryCommand

RDInsertWizardSummaryCommand::RDInsertWizardSummaryCommand(RDReportDocument& document, StringId nameId,
                                                           const WizardSummaryInsertion& summary)
    : ReportCommand(document, nameId), m_summary(summary), m_byGroup(summary.groupOptions != nullptr)
{
    // The caller's options are needed only during construction. The pointer is dropped once
    // m_byGroup has noted that there was a group, and later steps read the stored block instead.
    m_summary.groupOptions = nullptr;
    if (m_byGroup)
        m_groupStatus = storeGroupOptions(*summary.groupOptions, m_groupBlock);
    // The summary's own raw pointers are left in m_summary, but doSteps() uses these kept fields.
    m_summarizedField.set(summary.summary.summarizedField);
    m_secondField.set(summary.summary.secondField);
}

RDInsertWizardSummaryCommand::~RDInsertWizardSummaryCommand() = default;

Status RDInsertWizardSummaryCommand::loadWizardsOptions(RDGroupOptions& options) const
{
    // A failure to store the options in the constructor comes out here, before the block is read.
    RETURN_IF_ERROR(m_groupStatus);
    return loadGroupOptions(m_groupBlock, getReport(), options);
}

RDGroupAreaPair* RDInsertWizardSummaryCommand::findGroup(const RDGroupOptions& options) const
{
    const RDFieldDefinition* field = options.getConditionField();
    if (!field)
        return nullptr;
    // Without matchCondition the condition is left out of the search, so a group on the same field
    // is found whatever its condition is.
    const std::optional<std::int32_t> condition =
        m_summary.matchCondition ? std::optional<std::int32_t>(options.getGroupCondition()) : std::nullopt;
    return getReport().findGroupAreaPair(*field, condition);
}

Status RDInsertWizardSummaryCommand::prepare()
{
    if (!m_byGroup)
        return Status::ok;
    RDGroupOptions options;
    RETURN_IF_ERROR(loadWizardsOptions(options));
    // When the group already exists, m_groupInsert stays null. doSteps() reads that as the sign to
    // change the options of the existing group instead of using a newly inserted one.
    if (findGroup(options))
        return Status::ok;
    m_groupInsert = std::make_unique<RDInsertGroupCommand>(getReportDocument(), options, m_summary.groupValues, true);
    return m_groupInsert->prepare();
}

// The rollback can call undo() because that function skips members that are null, and doSteps()
// stores a command only after it has succeeded. A failed group insertion returns earlier, before
// there are other steps to take back.
Status RDInsertWizardSummaryCommand::execute()
{
    if (m_groupInsert)
        RETURN_IF_ERROR(m_groupInsert->execute());
    // A later step that fails leaves the report as it was: the steps done before it are taken back.
    const Status status = doSteps();
    if (failed(status))
        ignoreStatus(undo());
    return status;
}

Status RDInsertWizardSummaryCommand::doSteps()
{
    RDReportDefinition& report = getReport();
    RDAreaPair* pair = nullptr;
    // A group that was just inserted is taken to be the last one: with three groups, pair 2 is
    // used.
    if (m_groupInsert) {
        const std::uint16_t groups = report.getGroupCount();
        pair = groups > 0 ? report.getGroupAreaPair(groups - 1u) : nullptr;
    } else if (!m_byGroup) {
        pair = report.getReportAreaPair();
    } else {
        RDGroupOptions options;
        RETURN_IF_ERROR(loadWizardsOptions(options));
        if (RDGroupAreaPair* group = findGroup(options)) {
            // The old options are stored before the new ones replace them. The flag and the number
            // are set first as well, so that undo() can restore the group if a later step fails.
            RETURN_IF_ERROR(storeGroupOptions(group->getGroupOptions(), m_replacedBlock));
            m_replacedOptions = true;
            m_replacedGroup = group->getGroupNumber();
            group->setGroupOptions(options);
            pair = group;
        }
    }
    // This also catches a group that prepare() found but that is no longer there. Options replaced
    // above are restored through the undo() in execute().
    if (!pair || !m_summarizedField.get())
        return Status::notSupported;

    RDSummaryFieldDefinition* summary = nullptr;
    RETURN_IF_ERROR(findSummary(report, *pair, m_summary.summary, m_summarizedField, m_secondField, summary));
    // The header is searched before the footer, and the first object that shows this very summary
    // field decides. Nothing is inserted then; without moveExisting the object stays where it is,
    // though the group keeps its new options.
    for (const bool header : {true, false}) {
        const RDArea* area = pair->getArea(header);
        for (std::size_t index = 0; area && index < area->getSectionCount(); ++index) {
            for (const auto& object : area->getSection(index)->objects()) {
                if (object->getFieldDefinition() != summary)
                    continue;
                if (!m_summary.moveExisting)
                    return Status::ok;
                // The object only moves, and moves back with the undo.
                auto move = std::make_unique<RDResizeObjectCommand>(
                    getReportDocument(), *object,
                    ResizeRequest{.rect = m_summary.rect, .endSection = object->getSection(), .placeFlag = true});
                RETURN_IF_ERROR(move->prepare());
                RETURN_IF_ERROR(move->execute());
                m_move = std::move(move);
                // Returning at once also ends the walk over the section's objects, which the move
                // may have changed.
                return Status::ok;
            }
        }
    }

    RDSection* section = nullptr;
    RETURN_IF_ERROR(chooseSummarySection(getReportDocument(), *pair, section, m_sectionInsert));
    if (!section->getSectionOptions().visible) {
        auto show = std::make_unique<RDShowHideSectionCommand>(getReportDocument(), *section);
        RETURN_IF_ERROR(show->prepare());
        RETURN_IF_ERROR(show->execute());
        m_sectionShow = std::move(show);
    }
    // A copy is adjusted, so the wizard's own rectangle stays as given. With moveExisting the
    // object goes exactly to that rectangle, without regard to guidelines.
    TwipsRect rect = m_summary.rect;
    if (!m_summary.moveExisting)
        placeSummaryOnGuideline(*section, m_summary.logFont, rect, m_guidelinesMade);
    const std::uint32_t colour = getNewObjectOptions().getFontColour(NewObjectFontKind::summaryField);
    auto insert = std::make_unique<RDInsertFieldCommand>(getReportDocument(), *summary, m_summary.logFont, *section,
                                                         rect, false, colour);
    RETURN_IF_ERROR(insert->prepare());
    RETURN_IF_ERROR(insert->execute());
    // Kept only after it has been executed, so that the undo() after a failure does not try to
    // remove an object that was not inserted.
    m_fieldInsert = std::move(insert);
    return Status::ok;
}

Status RDInsertWizardSummaryCommand::putGroupOptions(bool wizards)
{
    // The group is looked up again by its number, because the pair object may have been made anew
    // since execute(). Nothing happens when no options were replaced.
    RDGroupAreaPair* group = m_replacedOptions ? getReport().getGroupAreaPair(m_replacedGroup) : nullptr;
    if (!group)
        return Status::ok;
    RDGroupOptions options;
    RETURN_IF_ERROR(wizards ? loadWizardsOptions(options) : loadGroupOptions(m_replacedBlock, getReport(), options));
    group->setGroupOptions(options);
    return Status::ok;
}

Status RDInsertWizardSummaryCommand::undo()
{
    // At most one of the move and the insertion is set, since doSteps() returns after a move. The
    // object goes before the guidelines, the section and the group that it depends on.
    if (m_move)
        RETURN_IF_ERROR(m_move->undo());
    if (m_fieldInsert)
        RETURN_IF_ERROR(m_fieldInsert->undo());
    putBackSummaryGuidelines(getReport(), m_guidelinesMade, false);
    if (m_sectionShow)
        RETURN_IF_ERROR(m_sectionShow->undo());
    if (m_sectionInsert)
        RETURN_IF_ERROR(m_sectionInsert->undo());
    // The group that the wizard found takes back the options that it had.
    RETURN_IF_ERROR(putGroupOptions(false));
    // An inserted group and replaced options exclude each other, so at most one of the last two
    // steps has an effect.
    return m_groupInsert ? m_groupInsert->undo() : Status::ok;
}

Status RDInsertWizardSummaryCommand::redo()
{
    if (m_groupInsert)
        RETURN_IF_ERROR(m_groupInsert->redo());
    // The wizard's options return before the section and object steps, in the same order as in
    // doSteps().
    RETURN_IF_ERROR(putGroupOptions(true));
    if (m_sectionInsert)
        RETURN_IF_ERROR(m_sectionInsert->redo());
    if (m_sectionShow)
        RETURN_IF_ERROR(m_sectionShow->redo());
    putBackSummaryGuidelines(getReport(), m_guidelinesMade, true);
    if (m_move)
        RETURN_IF_ERROR(m_move->redo());
    return m_fieldInsert ? m_fieldInsert->redo() : Status::ok;
}

} // namespace zentyr
