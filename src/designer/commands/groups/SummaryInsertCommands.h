// "Insert Summary": finds or makes the summary field of a group (or the grand total), puts its field object into the
// footer of the group, showing or making a footer section where needed, and hangs the object's baseline on the
// section's first horizontal guideline when the section places objects on guidelines.
#pragma once

#include "designer/ReportCommand.h"
#include "designer/commands/groups/GroupCommands.h"
#include "designer/commands/formulas/KeptField.h"
#include "fields/SummaryKey.h"
#include "support/drawing/Geometry.h"

#include <windows.h>

#include <memory>
#include <span>
#include <vector>

namespace zentyr {

class RDAreaPair;
class RDFieldDefinition;
class RDGroupAreaPair;
class RDReportDefinition;
class RDSection;
class RDGroupOptions;
class RDInsertFieldCommand;
class RDSummaryFieldDefinition;

/// What the field manager is asked for. `groupNumber` counts from 1; 0, or more than the groups, is the grand total.
struct SummaryInsertion
{
    std::uint32_t groupNumber = 0;
    RDFieldDefinition* summarizedField = nullptr;
    SummaryOperation operation = SummaryOperation::sum;
    RDFieldDefinition* secondField = nullptr;
    std::uint16_t operationParameter = 0;
    std::int16_t percentOfGroup = 0;
    bool asPercentage = false;
    /// Summarizes each group of a hierarchy with the groups below it.
    bool acrossHierarchy = false;
};

/// The default guidelines that a summary made its section for its baseline.
struct SummaryGuidelines
{
    int madeIn = -1;        ///< The index in the report's order of the section that got them, or -1.
    Twips heightBefore = 0; ///< That section's height before them.
};

class RDInsertSummaryCommand final : public ReportCommand
{
    DECLARE_CLASS(RDInsertSummaryCommand, ReportCommand)

public:
    RDInsertSummaryCommand(RDReportDocument& document, const SummaryInsertion& summary);
    ~RDInsertSummaryCommand() override;

    bool canUndo() const override { return true; }
    /// Takes the place and font of the new object; never fails.
    Status prepare() override;
    Status execute() override;
    Status undo() override;
    Status redo() override;

    const TwipsRect& getRect() const { return m_rect; }

private:
    Status chooseFooterSection(RDAreaPair& pair, RDSection*& section);
    Status placeOnGuideline(RDSection& section);
    Status insertField(RDSummaryFieldDefinition& summary, RDSection& section);

    SummaryInsertion m_summary;
    KeptField m_summarizedField;
    KeptField m_secondField;
    LOGFONTW m_logFont{};
    TwipsRect m_rect{};
    std::unique_ptr<RDInsertFieldCommand> m_fieldInsert;
    std::unique_ptr<CSCommand> m_sectionShow;
    std::unique_ptr<CSCommand> m_sectionInsert;
    SummaryGuidelines m_guidelinesMade;
};

/// The "Insert Summary" dialog's command: the groups it asks for, then the summary, undone as one.
class RDInsertSummaryGroupCommand final : public ReportCommand
{
    DECLARE_CLASS(RDInsertSummaryGroupCommand, ReportCommand)

public:
    /// Each new group has its values beside it in `newGroupValues`; a group without them has none set.
    RDInsertSummaryGroupCommand(RDReportDocument& document, const SummaryInsertion& summary,
                                std::span<const RDGroupOptions* const> newGroups,
                                std::span<const GroupValues> newGroupValues = {});
    ~RDInsertSummaryGroupCommand() override;

    bool canUndo() const override { return true; }
    Status prepare() override;
    Status execute() override;
    Status undo() override;
    Status redo() override;

private:
    SummaryInsertion m_summary;
    /// The groups first, then the summary, which may name one of them.
    std::vector<std::unique_ptr<CSCommand>> m_children;
};

/// What the report wizard asks of a summary: the summary, where its object goes and in what font, the group it
/// belongs to (none for a grand total) and how that group is inserted when the report lacks it.
struct WizardSummaryInsertion
{
    SummaryInsertion summary; ///< Its groupNumber is not read: the group options say which group.
    LOGFONTW logFont{};
    TwipsRect rect{};
    const RDGroupOptions* groupOptions = nullptr;
    GroupValues groupValues;
    /// The group is found by its condition as well as by its field.
    bool matchCondition = false;
    /// A summary that already has an object moves that object to `rect`, and nothing else happens.
    bool moveExisting = false;
};

/// The report wizard's summary: it inserts the summary's group itself when the report lacks it, and a summary that
/// the report shows already only moves its object, outside the history.
class RDInsertWizardSummaryCommand final : public ReportCommand
{
    DECLARE_CLASS(RDInsertWizardSummaryCommand, ReportCommand)

public:
    RDInsertWizardSummaryCommand(RDReportDocument& document, StringId nameId, const WizardSummaryInsertion& summary);
    ~RDInsertWizardSummaryCommand() override;

    bool canUndo() const override { return true; }
    /// Makes the group's insertion when the report does not have the group yet.
    Status prepare() override;
    Status execute() override;
    Status undo() override;
    Status redo() override;

private:
    /// The steps after the group's insertion; each step's command is kept once the step is done.
    Status doSteps();
    /// The wizard's group options, read from their stored form.
    Status loadWizardsOptions(RDGroupOptions& options) const;
    RDGroupAreaPair* findGroup(const RDGroupOptions& options) const;
    /// Gives the group found its options from before the wizard's (`wizards` false), or the wizard's again.
    Status putGroupOptions(bool wizards);

    WizardSummaryInsertion m_summary;
    /// The wizard's group options in their stored form, empty for a grand total: live options would use the column
    /// that they group by, and an undone command waiting to be redone would then change what the report saves.
    bool m_byGroup = false;
    Status m_groupStatus = Status::ok;
    HeapSnapshot m_groupBlock;
    KeptField m_summarizedField;
    KeptField m_secondField;
    std::unique_ptr<CSCommand> m_groupInsert;
    std::unique_ptr<RDInsertFieldCommand> m_fieldInsert;
    std::unique_ptr<CSCommand> m_sectionShow;
    std::unique_ptr<CSCommand> m_sectionInsert;
    /// The move of the summary's object, when the report has one already and the wizard moves it.
    std::unique_ptr<CSCommand> m_move;
    SummaryGuidelines m_guidelinesMade;
    /// The options that the group found had before the wizard's took their place, and that group's number. They are
    /// kept in their stored form: a copy would follow its group, and lose its fields when a later command deletes the
    /// group and its undo makes the group again.
    bool m_replacedOptions = false;
    HeapSnapshot m_replacedBlock;
    std::uint16_t m_replacedGroup = 0;
};

/// The first section of the pair's footer that is not read-only, or a new one at its end, made by the insertion that
/// `sectionInsert` then holds for the undo.
Status chooseSummarySection(RDReportDocument& document, RDAreaPair& pair, RDSection*& section,
                            std::unique_ptr<CSCommand>& sectionInsert);
/// In a section that places objects on guidelines, puts the baseline of a summary's rectangle on the first horizontal
/// guideline, which is made first (`madeGuidelines`) when the section has none.
/// Puts the summary's baseline on the section's first horizontal guideline where the section places its objects on
/// guidelines. A section without guidelines gets its default ones first, which `made` tells of.
void placeSummaryOnGuideline(RDSection& section, const LOGFONTW& logFont, TwipsRect& rect, SummaryGuidelines& made);
/// The default guidelines that a summary made a section, again, or away with the section's height from before them.
void putBackSummaryGuidelines(RDReportDefinition& report, const SummaryGuidelines& made, bool present);

} // namespace zentyr
