/*
 * Carries out a list of section edits, then a list of format changes, then a change of report kind
 * or layout, as one undoable step. Each piece becomes a child command that is prepared and
 * executed at once, because the next piece finds its section by area and index in the report as
 * the earlier ones left it. Children that succeeded collect in one list, which undo walks
 * backwards and redo forwards. A failed edit or format rolls the whole list back, while a failed
 * kind or layout step is merely left out.
 */
#include "designer/commands/sections/RDSectionExpertCommand.h"

#include "designer/commands/sections/RDFormatSectionCommand.h"
#include "designer/commands/sections/SectionCommandMessages.h"
#include "designer/commands/sections/SectionCommands.h"
#include "model/RDReportDefinition.h"
#include "model/ReportSettings.h"
#include "model/areas/RDArea.h"
#include "model/areas/RDSection.h"
#include "designer/commands/report/ReportOptionCommands.h"

namespace zentyr {

RDSectionExpertCommand::RDSectionExpertCommand(RDReportDocument& document, std::span<const SectionExpertEdit> edits,
                                               std::span<const SectionExpertFormat> formats, bool multipleColumns,
                                               const RDReportKindLayout& layout)
    : ReportCommand(document, SectionCommandText::formatSection),
      m_edits(edits.begin(), edits.end()),
      m_formats(formats.begin(), formats.end()),
      m_multipleColumns(multipleColumns),
      m_layout(layout)
{}

RDSectionExpertCommand::~RDSectionExpertCommand() = default;

// Checks only that each kind lies between remove and moveDown, which relies on the order of the
// enum. Whether an area or section exists is left to execute, since earlier edits change what an
// index refers to.
Status RDSectionExpertCommand::prepare()
{
    for (const SectionExpertEdit& edit : m_edits) {
        if (edit.kind < SectionExpertEdit::Kind::remove || edit.kind > SectionExpertEdit::Kind::moveDown)
            return Status::notSupported;
    }
    return Status::ok;
}

// A child joins the list only after both calls succeed, so undo and redo meet only steps that took
// effect.
Status RDSectionExpertCommand::addChild(std::unique_ptr<CSCommand> child)
{
    RETURN_IF_ERROR(child->prepare());
    RETURN_IF_ERROR(child->execute());
    m_children.push_back(std::move(child));
    return Status::ok;
}

// The command keeps a pointer to `options` only until its prepare, which addChild runs before it
// returns, so a caller may pass a local object.
Status RDSectionExpertCommand::addFormatSection(const RDSection& section, const RDSectionOptions& options,
                                                bool toSection)
{
    return addChild(std::make_unique<RDFormatSectionCommand>(getReportDocument(), section, &options, toSection));
}

Status RDSectionExpertCommand::runEdits()
{
    RDReportDocument& document = getReportDocument();
    using Kind = SectionExpertEdit::Kind;
    std::uint16_t run = 0;
    for (std::size_t at = 0; at < m_edits.size(); ++at) {
        const SectionExpertEdit& edit = m_edits[at];
        // Looked up anew for each edit, so the index counts the sections as the edits before this
        // one left them.
        const RDSection* section = edit.area ? edit.area->getSection(edit.index) : nullptr;
        const SectionExpertEdit* next = at + 1 < m_edits.size() ? &m_edits[at + 1] : nullptr;
        switch (edit.kind) {
        case Kind::remove:
            if (!section)
                return Status::notSupported;
            RETURN_IF_ERROR(addChild(std::make_unique<RDDeleteSectionCommand>(document, *section)));
            break;
        // Needs the area but not the section: the new section goes to the index after the given
        // one, so index 2 asks for place 3.
        case Kind::insertAfter:
            if (!edit.area)
                return Status::notSupported;
            RETURN_IF_ERROR(addChild(std::make_unique<RDInsertSectionCommand>(
                document, *edit.area, static_cast<std::uint16_t>(edit.index + 1))));
            break;
        case Kind::mergeWithNext:
            if (!section)
                return Status::notSupported;
            RETURN_IF_ERROR(addChild(std::make_unique<RDMergeSectionCommand>(
                document, *section, false, !section->getSectionOptions().freeFormPlacement)));
            break;
        case Kind::moveUp:
        case Kind::moveDown: {
            // The sheet moves a section one place at a time: a run of such steps is one move.
            const int step = edit.kind == Kind::moveUp ? -1 : 1;
            // A step belongs to the run if the next edit has the same kind and area and starts
            // where this one ends. It is then only counted, and the last step of the run makes the
            // move.
            if (next && next->kind == edit.kind && next->area == edit.area && next->index == edit.index + step) {
                ++run;
                break;
            }
            // Goes back from the last step to where the run began. Three steps up at indexes 3, 2
            // and 1 arrive here with index 1 and run 2: from = 1 + 2 = 3 and to = 1 - 1 = 0.
            const int from = edit.index - step * run;
            const int to = edit.index + step;
            run = 0;
            const RDSection* moved =
                edit.area && from >= 0 ? edit.area->getSection(static_cast<std::size_t>(from)) : nullptr;
            // A step up from index 0 gives to = -1, which has to be refused here, before the cast
            // would turn it into 65535.
            if (!moved || to < 0)
                return Status::notSupported;
            RETURN_IF_ERROR(
                addChild(std::make_unique<RDMoveSectionCommand>(document, *moved, static_cast<std::uint16_t>(to))));
            break;
        }
        default: return Status::notSupported;
        }
    }
    return Status::ok;
}

// Runs after the edits, so area and index name a section in the new order. An entry not marked as
// changed is skipped before its section is looked up.
Status RDSectionExpertCommand::runFormats()
{
    for (const SectionExpertFormat& format : m_formats) {
        if (!format.changed)
            continue;
        const RDSection* section = format.area ? format.area->getSection(format.index) : nullptr;
        if (!section)
            return Status::notSupported;
        switch (format.target) {
        case SectionExpertFormat::Target::area:
            RETURN_IF_ERROR(addFormatSection(*section, format.options, false));
            break;
        case SectionExpertFormat::Target::areaAndSection: {
            // Both parts start as copies of the present options, so whatever the split does not
            // write keeps its value. The area and the section then get a command each, and undo
            // takes back the section's first.
            RDSectionOptions areaPart(format.area->getOptions());
            RDSectionOptions sectionPart(section->getSectionOptions());
            splitCombinedOptions(format.options, areaPart, sectionPart);
            RETURN_IF_ERROR(addFormatSection(*section, areaPart, false));
            RETURN_IF_ERROR(addFormatSection(*section, sectionPart, true));
            break;
        }
        case SectionExpertFormat::Target::section:
            RETURN_IF_ERROR(addFormatSection(*section, format.options, true));
            break;
        }
    }
    return Status::ok;
}

void RDSectionExpertCommand::addSettingStep(std::unique_ptr<CSCommand> child)
{
    // A report kind or layout that cannot be set leaves the report's; the sections' edits stand all the same.
    if (failed(child->prepare()) || failed(child->execute()))
        return;
    m_children.push_back(std::move(child));
}

// Columnar to multiple columns sets the kind first and the layout second; the way back sets only
// the kind. If multiple columns are wanted and neither case applies, the layout alone is set, and
// only when it differs from the report's. Otherwise nothing is added.
void RDSectionExpertCommand::runReportKind()
{
    RDReportDocument& document = getReportDocument();
    const ReportSettings& settings = getReport().settings();
    if (settings.reportKind == ReportKind::columnar && m_multipleColumns) {
        addSettingStep(std::make_unique<RDSetReportKindCommand>(document, ReportKind::multiColumn));
        addSettingStep(std::make_unique<RDSetReportSettingsCommand>(document, m_layout));
    } else if (settings.reportKind == ReportKind::multiColumn && !m_multipleColumns) {
        addSettingStep(std::make_unique<RDSetReportKindCommand>(document, ReportKind::columnar));
    } else if (m_multipleColumns && !(m_layout == settings.kindLayout)) {
        addSettingStep(std::make_unique<RDSetReportSettingsCommand>(document, m_layout));
    }
}

void RDSectionExpertCommand::announce()
{
    getReport().announceChange(ViewHint::sections);
    getReport().setModified();
}

// The lists are emptied on success and on failure alike, so from here on the children alone hold
// what was done. In the rollback the status of each undo is ignored, so that one failure does not
// stop the rest, and the caller gets the status of the step that failed first.
Status RDSectionExpertCommand::execute()
{
    Status status = runEdits();
    if (succeeded(status))
        status = runFormats();
    // The edits belong to the sheet.
    m_edits.clear();
    m_formats.clear();
    if (failed(status)) {
        // What was done goes back, so that a failure leaves the report as it was.
        for (auto child = m_children.rbegin(); child != m_children.rend(); ++child)
            ignoreStatus((*child)->undo());
        m_children.clear();
        return status;
    }
    runReportKind();
    announce();
    return Status::ok;
}

// Backwards, because a later child was prepared on the report as the earlier ones left it. The
// first child that fails ends the undo with its status, before anything is announced.
Status RDSectionExpertCommand::undo()
{
    for (auto child = m_children.rbegin(); child != m_children.rend(); ++child)
        RETURN_IF_ERROR((*child)->undo());
    announce();
    return Status::ok;
}

// Calls each child's own redo, in the order they first ran, since the edits and formats they were
// made from are gone.
Status RDSectionExpertCommand::redo()
{
    for (const std::unique_ptr<CSCommand>& child : m_children)
        RETURN_IF_ERROR(child->redo());
    announce();
    return Status::ok;
}

} // namespace zentyr
