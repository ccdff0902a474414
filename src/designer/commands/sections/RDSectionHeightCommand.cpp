/*
 * Sets a section's height and, when guidelines are to follow, passes them to one of two child
 * commands. Prepare must run first: it notes the old height and picks the child by comparing that
 * height with the new one, so equal heights make no child. Execute sets the height and then runs
 * the child. Undo goes the other way, the child first and the old height last.
 */
#include "designer/commands/sections/RDSectionHeightCommand.h"

#include "designer/commands/sections/SectionCommandMessages.h"
#include "model/RDReportDefinition.h"
#include "model/ViewHint.h"
#include "model/areas/RDSection.h"
#include "model/guidelines/RDGuideline.h"
#include "model/guidelines/RDRulerDefinition.h"

namespace zentyr {

// Guideline trim

RDGuidelineTrimCommand::RDGuidelineTrimCommand(RDReportDocument& document, const RDSection& section, Twips height)
    : RDSectionCommand(document, section, StringId::none), m_height(height)
{}

// Starts with empty lists and a fresh copy, so a second run does not add to what the first one
// recorded. The copy is taken before the first guideline goes; if it cannot be made, nothing has
// been deleted yet.
Status RDGuidelineTrimCommand::execute()
{
    RDSection* section = getSection();
    if (!section)
        return Status::notSupported;
    m_removedIndices.clear();
    m_removedPositions.clear();
    m_guidelines.clear();
    if (!saveSnapshot([&](CSArchive& archive) { return section->storeGuidelines(archive); }, m_guidelines))
        return Status::memoryFull;
    // Read while the guidelines still stand, since deleting one takes away the ties that undo has
    // to make again.
    m_gridConnections = RDReportFormatStyleCommand::gridConnectionsOf(section->getRuler());
    // Goes from the last index down, so a deletion does not shift the indices still to be visited,
    // and each recorded index is the one from before the trim. With guidelines at 200, 900 and 700
    // and a height of 600, index 2 goes first and then 1; inserting at the front leaves indices
    // {1, 2} and positions {900, 700}.
    for (std::size_t index = section->guidelineCount(); index-- > 0;) {
        RDGuideline* guideline = section->guidelineAt(index);
        // A guideline exactly at the new bottom stays.
        if (guideline->getPosition() <= m_height)
            continue;
        m_removedIndices.insert(m_removedIndices.begin(), static_cast<std::uint16_t>(index));
        m_removedPositions.insert(m_removedPositions.begin(), guideline->getPosition());
        section->deleteGuideline(*guideline);
    }
    return Status::ok;
}

Status RDGuidelineTrimCommand::undo()
{
    RDSection* section = getSection();
    if (!section)
        return Status::notSupported;
    // Nothing was trimmed, so the section's guidelines need no reloading.
    if (m_removedIndices.empty())
        return Status::ok;
    if (!m_guidelines.empty()) {
        RETURN_IF_ERROR(
            loadSnapshot(m_guidelines, [&](CSArchive& archive) { return section->loadGuidelines(archive); }));
        return RDReportFormatStyleCommand::reconnectInGrids(getReport(), section->getRuler(), m_gridConnections);
    }
    // A section lists its guidelines in the order of their making: each goes back to its own place in the list, from
    // the first on, so that the places after it are those that the later ones had.
    for (std::size_t entry = 0; entry < m_removedIndices.size(); ++entry) {
        // Asked for again at each entry, so a ruler that is there only after the first guideline
        // was added serves the later ones. Without a ruler the guideline is added by position
        // alone.
        RDVerticalRulerDefinition* ruler = section->getRuler();
        if (ruler)
            ruler->createGuideline(m_removedPositions[entry], m_removedIndices[entry]);
        else
            section->addGuidelineAt(m_removedPositions[entry]);
    }
    getReport().announceChange(ViewHint::guidelines);
    return Status::ok;
}

// Guideline extend

RDGuidelineExtendCommand::RDGuidelineExtendCommand(RDReportDocument& document, const RDSection& section, Twips position)
    : RDSectionCommand(document, section, StringId::none), m_position(position)
{}

// The count taken here is what undo cuts the list back to, so it has to be read before execute
// adds anything.
Status RDGuidelineExtendCommand::prepare()
{
    RDSection* section = getSection();
    if (!section)
        return Status::notSupported;
    m_countBefore = static_cast<std::uint16_t>(section->guidelineCount());
    return Status::ok;
}

Status RDGuidelineExtendCommand::execute()
{
    RDSection* section = getSection();
    if (!section)
        return Status::notSupported;
    section->fillGuidelinesBelow(m_position, true);
    return Status::ok;
}

// Relies on the added guidelines standing at the end of the list. With 3 before and 5 now, indices
// 4 and 3 are deleted.
Status RDGuidelineExtendCommand::undo()
{
    RDSection* section = getSection();
    if (!section)
        return Status::notSupported;
    while (section->guidelineCount() > m_countBefore)
        section->deleteGuideline(*section->guidelineAt(section->guidelineCount() - 1));
    return Status::ok;
}

// Section Height

RDSectionHeightCommand::RDSectionHeightCommand(RDReportDocument& document, const RDSection& section, Twips newHeight,
                                               bool adjustGuidelines)
    : RDSectionCommand(document, section, SectionCommandText::sectionHeight),
      m_newHeight(newHeight),
      m_adjustGuidelines(adjustGuidelines)
{}

RDSectionHeightCommand::~RDSectionHeightCommand() = default;

// With an old height of 1000, a new height of 600 makes a trim and 1500 makes an extend. At most
// one of the two children exists, so the order in which execute and undo test them does not
// matter.
Status RDSectionHeightCommand::prepare()
{
    RDSection* section = getSection();
    if (!section)
        return Status::notSupported;
    m_oldHeight = section->getHeight();
    if (!m_adjustGuidelines)
        return Status::ok;
    if (m_newHeight < m_oldHeight) {
        m_trimCommand = std::make_unique<RDGuidelineTrimCommand>(getReportDocument(), *section, m_newHeight);
        return m_trimCommand->prepare();
    }
    if (m_newHeight > m_oldHeight) {
        const std::size_t count = section->guidelineCount();
        // A section without guidelines is filled from its top, position 0.
        const Twips bottom = count ? section->guidelineAt(count - 1)->getPosition() : 0;
        m_extendCommand = std::make_unique<RDGuidelineExtendCommand>(getReportDocument(), *section, bottom);
        return m_extendCommand->prepare();
    }
    return Status::ok;
}

Status RDSectionHeightCommand::execute()
{
    RDSection* section = getSection();
    if (!section)
        return Status::notSupported;
    getReport().setSectionHeight(*section, m_newHeight, true);
    if (m_extendCommand)
        RETURN_IF_ERROR(m_extendCommand->execute());
    if (m_trimCommand)
        RETURN_IF_ERROR(m_trimCommand->execute());
    return Status::ok;
}

// The guidelines are put right while the section still has its new height; the old height comes
// from prepare, which must have run.
Status RDSectionHeightCommand::undo()
{
    if (m_extendCommand)
        RETURN_IF_ERROR(m_extendCommand->undo());
    if (m_trimCommand)
        RETURN_IF_ERROR(m_trimCommand->undo());
    RDSection* section = getSection();
    if (!section)
        return Status::notSupported;
    getReport().setSectionHeight(*section, m_oldHeight, true);
    return Status::ok;
}

// Clears the caller's pointer first, so it is null both when no growth is needed and when
// preparing fails. A section of 800 gives null for 800 or 500 and a command for 900. The command
// is prepared but not executed, and it leaves the guidelines alone.
Status makeSectionGrowCommand(RDReportDocument& document, const RDSection& section, Twips height,
                              std::unique_ptr<CSCommand>& command)
{
    command.reset();
    if (height <= section.getHeight())
        return Status::ok;
    auto made = std::make_unique<RDSectionHeightCommand>(document, section, height, false);
    RETURN_IF_ERROR(made->prepare());
    command = std::move(made);
    return Status::ok;
}

} // namespace zentyr
