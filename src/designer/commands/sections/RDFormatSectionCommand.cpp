/*
 * Swaps the options of a section, or of the area that holds it, for a stored set and back again,
 * and relays the section's guidelines when its free-form placement goes off. Prepare writes the
 * old and the new options to byte blocks; execute and undo each read a fresh options object from
 * one of them. The format command owns a rebuild command, which owns a restore command: the old
 * guidelines go before new ones are laid, and on undo the objects return to their tops before the
 * old guidelines come back. Every prepare, execute and undo looks its section up anew and gives
 * notSupported when there is none.
 */
#include "designer/commands/sections/RDFormatSectionCommand.h"

#include "designer/commands/format/FormulaPlaces.h"
#include "designer/commands/objects/ObjectGeometry.h"
#include "designer/commands/sections/SectionCommandMessages.h"
#include "document/RDReportDocument.h"
#include "fields/RDFieldManager.h"
#include "model/RDReportDefinition.h"
#include "model/ViewHint.h"
#include "model/areas/RDArea.h"
#include "model/areas/RDSection.h"
#include "model/changes/SectionChanges.h"
#include "model/guidelines/RDGuideline.h"
#include "model/guidelines/RDRulerDefinition.h"
#include "support/files/CSMemFile.h"

namespace zentyr {
namespace {

// Writes the options to a memory file and takes over its bytes, so the stored form no longer
// depends on the object it came from. When the write fails, `stored` is left untouched.
Status storeOptions(const RDSectionOptions& options, StoredSectionOptions& stored)
{
    CSMemFile file;
    RETURN_IF_ERROR(options.writeCopy(file));
    stored.block = file.detach();
    stored.readOnly = options.readOnly;
    stored.inheritedReadOnly = options.inheritedReadOnly;
    return Status::ok;
}

// A read that fails and a read that yields no object both end as memoryFull, so after ok a caller
// may use `options` without a null test.
Status loadOptions(const StoredSectionOptions& stored, RDReportDefinition& report,
                   std::unique_ptr<RDSectionOptions>& options)
{
    CSMemFile file(stored.block);
    if (failed(RDSectionOptions::readCopy(file, *report.getFieldManager(), options)) || !options)
        return Status::memoryFull;
    options->readOnly = stored.readOnly;
    options->inheritedReadOnly = stored.inheritedReadOnly;
    return Status::ok;
}

} // namespace

// Guideline restore

RDGuidelineRestoreCommand::RDGuidelineRestoreCommand(RDReportDocument& document, const RDSection& section)
    : RDSectionCommand(document, section, StringId::none)
{}

// Must run while the guidelines still stand, because execute removes them. They are recorded
// twice: as bare positions and as a snapshot with their objects. Undo works from the snapshot and
// turns to the positions only when the snapshot is empty.
Status RDGuidelineRestoreCommand::prepare()
{
    RDSection* section = getSection();
    if (!section)
        return Status::notSupported;
    for (std::size_t index = 0; index < section->guidelineCount(); ++index)
        m_positions.push_back(section->guidelineAt(index)->getPosition());
    if (!saveSnapshot([&](CSArchive& archive) { return section->storeGuidelines(archive); }, m_guidelines))
        return Status::memoryFull;
    m_gridConnections = RDReportFormatStyleCommand::gridConnectionsOf(section->getRuler());
    return Status::ok;
}

Status RDGuidelineRestoreCommand::execute()
{
    RDSection* section = getSection();
    if (!section)
        return Status::notSupported;
    section->removeGuidelines(true);
    return Status::ok;
}

Status RDGuidelineRestoreCommand::undo()
{
    RDSection* section = getSection();
    if (!section)
        return Status::notSupported;
    // Each at its own place again with the objects that hung on it, which need not be all that lie on it; one without
    // objects is not moved to the spacing of a new guideline.
    if (!m_guidelines.empty()) {
        RETURN_IF_ERROR(
            loadSnapshot(m_guidelines, [&](CSArchive& archive) { return section->loadGuidelines(archive); }));
        // The ties into grids come last, since the guidelines they belong to exist again only
        // after the load.
        return RDReportFormatStyleCommand::reconnectInGrids(getReport(), section->getRuler(), m_gridConnections);
    }
    // Without a snapshot only the places are known. Each guideline picks up the objects that match
    // it where it is added, so the objects must stand at their old tops before this runs.
    for (const Twips position : m_positions)
        section->addGuidelineAt(position).attachMatchingObjects();
    return Status::ok;
}

// Guideline rebuild

RDGuidelineRebuildCommand::RDGuidelineRebuildCommand(RDReportDocument& document, const RDSection& section)
    : RDSectionCommand(document, section, StringId::none)
{}

RDGuidelineRebuildCommand::~RDGuidelineRebuildCommand() = default;

// The restore command is prepared here, before execute changes anything. Locators and tops are
// filled in step, so one index serves both. Only the top is kept of each object, as undo takes the
// left edge and the size from the object as it then is. One object without a locator fails the
// whole prepare.
Status RDGuidelineRebuildCommand::prepare()
{
    RDSection* section = getSection();
    if (!section)
        return Status::notSupported;
    m_restoreCommand = std::make_unique<RDGuidelineRestoreCommand>(getReportDocument(), *section);
    RETURN_IF_ERROR(m_restoreCommand->prepare());
    m_height = section->getHeight();
    for (const std::unique_ptr<RDReportObject>& object : section->objects()) {
        RDObjectLocator locator;
        if (!makeObjectLocator(*object, locator))
            return Status::notSupported;
        m_objectLocators.push_back(locator);
        m_objectTops.push_back(object->getPosition().y);
    }
    return Status::ok;
}

// The restore command's execute clears the old guidelines, so that createGuidelines starts from a
// section without them.
Status RDGuidelineRebuildCommand::execute()
{
    if (m_restoreCommand)
        RETURN_IF_ERROR(m_restoreCommand->execute());
    RDSection* section = getSection();
    if (!section)
        return Status::notSupported;
    section->createGuidelines(true, true);
    return Status::ok;
}

// The order matters: the laid guidelines go first, then the objects return to their tops, then the
// height is set, and the old guidelines come back last, to objects that stand where they did when
// the guidelines were recorded. When the height is already right, setSectionHeight is not called,
// so the views are told directly.
Status RDGuidelineRebuildCommand::undo()
{
    RDSection* section = getSection();
    if (!section)
        return Status::notSupported;
    section->removeGuidelines(true);
    for (std::size_t index = 0; index < m_objectLocators.size(); ++index) {
        RDReportObject* object = findObjectByLocator(m_objectLocators[index]);
        if (!object)
            return Status::notSupported;
        // Joins the recorded top to the present left edge and size: an object recorded at top 240
        // that now stands at left 100, top 300 goes to left 100, top 240.
        const TwipsRect rect = TwipsRect::at({object->getRect().left, m_objectTops[index]}, object->getSize());
        RETURN_IF_ERROR(getReport().setObjectRect(*object, rect, false));
        // A move fits the object into a label's or a column's width, which it may have stood out of before.
        restoreExactRect(getReport(), *object, rect, false, std::nullopt);
    }
    // The height that the section had, also where its objects then stood out below it.
    if (section->getHeight() == m_height)
        getReportDocument().updateViews(ViewHint::guidelines);
    else
        getReport().setSectionHeight(*section, m_height, true);
    if (m_restoreCommand)
        RETURN_IF_ERROR(m_restoreCommand->undo());
    return Status::ok;
}

// Format Section

RDFormatSectionCommand::RDFormatSectionCommand(RDReportDocument& document, const RDSection& section,
                                               const RDSectionOptions* newOptions, bool toSection)
    : RDSectionCommand(document, section, SectionCommandText::formatSection),
      m_newOptions(newOptions),
      m_toSection(toSection)
{}

RDFormatSectionCommand::~RDFormatSectionCommand() = default;

// `changed` lives only as long as this call, which is enough because prepare stores its content
// and drops the pointer. A command that fails to prepare is not handed out: `made` stays null. As
// null also comes with ok, a caller has to test both the status and `made`.
Status RDFormatSectionCommand::switchOn(RDReportDocument& document, const RDSection& section,
                                        bool RDSectionOptions::* option, bool toSection,
                                        std::unique_ptr<RDFormatSectionCommand>& made)
{
    made.reset();
    if (!section.getArea())
        return Status::notSupported;
    RDSectionOptions changed = toSection ? section.getSectionOptions() : section.getArea()->getOptions();
    if (changed.*option)
        return Status::ok;
    changed.*option = true;
    // The options are read when the command is prepared, right after this.
    auto command = std::make_unique<RDFormatSectionCommand>(document, section, &changed, toSection);
    RETURN_IF_ERROR(command->prepare());
    made = std::move(command);
    return Status::ok;
}

// Succeeds only once: the pointer to the new options is cleared at the end, so a second call gives
// notSupported. The old options and the places of their formulas are read here, while they are
// still in force.
Status RDFormatSectionCommand::prepare()
{
    RDSection* section = getSection();
    if (!section || !m_newOptions || !section->getArea())
        return Status::notSupported;
    const RDSectionOptions& current = m_toSection ? section->getSectionOptions() : section->getArea()->getOptions();
    RETURN_IF_ERROR(storeOptions(current, m_oldOptions));
    RDFieldManager& fields = *getReport().getFieldManager();
    m_oldFormulaPlaces = formattingFormulaPlaces(current, fields);
    m_sectionFormulaPlaces.clear();
    // One entry for each section in the area's order, also an empty one, because undo pairs
    // entries and sections by index: entry 2 belongs to the area's third section.
    if (!m_toSection) {
        for (const std::unique_ptr<RDSection>& each : section->getArea()->sections())
            m_sectionFormulaPlaces.push_back(formattingFormulaPlaces(each->getSectionOptions(), fields));
    }
    RETURN_IF_ERROR(storeOptions(*m_newOptions, m_newOptionsStored));
    m_newOptions = nullptr;
    return Status::ok;
}

Status RDFormatSectionCommand::formatSection(RDSection& section, const RDSectionOptions& options)
{
    // Compared before the options are set; afterwards both sides would be equal and the views
    // would not be told.
    const bool showChanges = options.visible != section.getSectionOptions().visible;
    section.setSectionOptions(options);
    if (showChanges) {
        RDSectionChange change(section);
        getReportDocument().updateViews(ViewHint::sectionVisibility, &change);
    }
    return Status::ok;
}

// Execute assigns the options and then tells the views; undo tells the views while the area still
// holds the options being taken back, and assigns last. In both orders the sections get their
// read-only flag after the views have been told. The two change flags are worked out up front,
// since after the assignment they would come out false.
Status RDFormatSectionCommand::formatArea(RDSection& section, const RDSectionOptions& options, bool announceFirst)
{
    RDArea& area = *section.getArea();
    const bool showChanges = options.visible != area.getOptions().visible;
    const bool drillDownChanges = options.showArea != area.getOptions().showArea;
    RDReportDocument& document = getReportDocument();
    const auto announce = [&] {
        if (showChanges) {
            for (const std::unique_ptr<RDSection>& each : area.sections()) {
                RDSectionChange change(*each);
                document.updateViews(ViewHint::sectionVisibility, &change);
            }
        }
        if (drillDownChanges) {
            RDAreaChange change(area);
            document.updateViews(ViewHint::areaOption, &change);
        }
    };
    // Reads the flag from `options` and not from the area, so it gives the same result before and
    // after the assignment. Each section keeps its other options through the copy: under an area
    // turned read-only, a section whose own readOnly is false keeps that false and gets
    // inheritedReadOnly true.
    const auto passReadOnly = [&] {
        for (const std::unique_ptr<RDSection>& each : area.sections()) {
            RDSectionOptions copy(each->getSectionOptions());
            copy.inheritedReadOnly = options.readOnly;
            each->setSectionOptions(copy);
        }
    };
    if (announceFirst) {
        announce();
        passReadOnly();
        area.getOptions().assign(options);
    } else {
        area.getOptions().assign(options);
        announce();
        passReadOnly();
    }
    getReport().setModified();
    return Status::ok;
}

Status RDFormatSectionCommand::execute()
{
    RDReportDefinition& report = getReport();
    RDSection* section = getSection();
    if (!section)
        return Status::notSupported;
    std::unique_ptr<RDSectionOptions> options;
    RETURN_IF_ERROR(loadOptions(m_newOptionsStored, report, options));
    if (!m_toSection)
        return formatArea(*section, *options, false);
    // Looks at the options still in force, so it must come before formatSection. Only a change
    // from true to false lays guidelines; false to true leaves them as they are. The command is
    // kept after the first time, so a later execute runs it again with the tops and height first
    // recorded.
    if (section->getSectionOptions().freeFormPlacement && !options->freeFormPlacement) {
        if (!m_rebuildCommand) {
            m_rebuildCommand = std::make_unique<RDGuidelineRebuildCommand>(getReportDocument(), *section);
            RETURN_IF_ERROR(m_rebuildCommand->prepare());
        }
        RETURN_IF_ERROR(m_rebuildCommand->execute());
    }
    RETURN_IF_ERROR(formatSection(*section, *options));
    report.setModified();
    return Status::ok;
}

Status RDFormatSectionCommand::undo()
{
    RDReportDefinition& report = getReport();
    RDSection* section = getSection();
    if (!section)
        return Status::notSupported;
    std::unique_ptr<RDSectionOptions> options;
    RETURN_IF_ERROR(loadOptions(m_oldOptions, report, options));
    if (m_toSection) {
        // The rebuild command exists only if execute found free-form placement being switched off;
        // otherwise no guidelines were laid and there is nothing to take away.
        if (m_rebuildCommand)
            RETURN_IF_ERROR(m_rebuildCommand->undo());
        RETURN_IF_ERROR(formatSection(*section, *options));
        report.setModified();
    } else {
        RETURN_IF_ERROR(formatArea(*section, *options, true));
    }
    // The formulas made again from the copy take back their places among the formulas.
    RDFieldManager& fields = *report.getFieldManager();
    // Runs after the old options are back, because the places are given to the formulas of the
    // options now in force. All places are gathered first and applied together. The loop ends at
    // the shorter list, so a section without a recorded entry is passed over.
    FormulaPlaceRestore places;
    places.add(m_toSection ? section->getSectionOptions() : section->getArea()->getOptions(), m_oldFormulaPlaces,
               fields);
    if (!m_toSection) {
        const auto& sections = section->getArea()->sections();
        for (std::size_t index = 0; index < sections.size() && index < m_sectionFormulaPlaces.size(); ++index)
            places.add(sections[index]->getSectionOptions(), m_sectionFormulaPlaces[index], fields);
    }
    places.apply(fields);
    return Status::ok;
}

} // namespace zentyr
