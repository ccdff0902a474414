/*
 * Raises a section to the height an object needs and later puts back the height recorded when the
 * growth was made. Both factories store the section's index in the report and two heights, never a
 * pointer, so grow and shrink look the section up again. The index must therefore still name the
 * same section at each call.
 */
#include "designer/commands/sections/SectionGrowth.h"

#include "model/RDReportDefinition.h"
#include "model/areas/RDSection.h"

namespace zentyr {

std::unique_ptr<SectionGrowth> SectionGrowth::makeIfNeeded(const RDReportDefinition& report, const RDSection& section,
                                                           Twips neededHeight)
{
    // Equality counts as enough: at height 500, a need of 500 gives null and 501 gives a growth
    // from 500 to 501. A section outside the report gives null too.
    const int index = report.indexOfSection(&section);
    if (index < 0 || neededHeight <= section.getHeight())
        return nullptr;
    return std::unique_ptr<SectionGrowth>(
        new SectionGrowth(static_cast<std::uint16_t>(index), section.getHeight(), neededHeight));
}

std::unique_ptr<SectionGrowth> SectionGrowth::keep(const RDReportDefinition& report, const RDSection& section,
                                                   Twips neededHeight)
{
    const int index = report.indexOfSection(&section);
    if (index < 0)
        return nullptr;
    // A need of 300 in a section of 500 is stored as 500 and 500: grow then does nothing, while
    // shrink still returns a section that has since reached 700 to 500.
    return std::unique_ptr<SectionGrowth>(new SectionGrowth(static_cast<std::uint16_t>(index), section.getHeight(),
                                                            std::max(neededHeight, section.getHeight())));
}

Status SectionGrowth::grow(RDReportDefinition& report) const
{
    return m_newHeight > m_oldHeight ? setHeight(report, m_newHeight) : Status::ok;
}

Status SectionGrowth::shrink(RDReportDefinition& report) const
{
    return setHeight(report, m_oldHeight);
}

Status SectionGrowth::setHeight(RDReportDefinition& report, Twips height) const
{
    RDSection* section = report.getSectionAt(m_sectionIndex);
    if (!section)
        return Status::notSupported;
    // On the way back the objects that needed the room have gone or moved already.
    if (section->getHeight() != height)
        report.setSectionHeight(*section, height, true);
    return Status::ok;
}

} // namespace zentyr
