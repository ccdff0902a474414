// RDReportDefinition: the report-wide guidelines, and the passes over those of the sections.
#include "model/RDReportDefinition.h"

#include "model/areas/RDSection.h"
#include "model/guidelines/RDEdgePositions.h"
#include "model/guidelines/RDGuideline.h"
#include "model/guidelines/RDRulerDefinition.h"
#include "support/collections/Collections.h"
#include "support/streams/CSArchive.h"

namespace zentyr {
namespace {

// Keeps the vertical guidelines of the report in m_ruler and works on the horizontal ones through
// the sections' rulers. The report's ruler is made with the first guideline and dropped with the
// last one removed, so code here must expect it to be null. Edits of the report's ruler end in an
// announcement to the views.
void noteIfOnGuideline(const RDRulerDefinition* ruler, Twips position, Twips& place)
{
    // Without a ruler or a guideline at the position the place stays as the caller set it, so
    // callers fill in their default beforehand.
    if (ruler && ruler->findGuidelineAt(position))
        place = position;
}

Twips middleOf(Twips a, Twips b)
{
    // The sum is formed in 64 bits so that two large positions cannot overflow. Halves are cut
    // towards zero: 100 and 201 give 150.
    return static_cast<Twips>((std::int64_t{a} + b) / 2);
}

} // namespace

RDVerticalGuideline& RDReportDefinition::addVerticalGuideline(Twips position, std::size_t index)
{
    if (!m_ruler)
        m_ruler = std::make_unique<RDHorizontalRulerDefinition>(this);
    auto& guideline = static_cast<RDVerticalGuideline&>(m_ruler->createGuideline(position, index));
    announceChange(ViewHint::guidelines);
    return guideline;
}

void RDReportDefinition::removeVerticalGuideline(RDVerticalGuideline& guideline)
{
    if (!m_ruler)
        return;
    m_ruler->deleteGuideline(guideline);
    if (m_ruler->guidelines().empty())
        m_ruler.reset();
    announceChange(ViewHint::guidelines);
}

Status RDReportDefinition::storeVerticalGuidelines(CSArchive& archive) const
{
    RETURN_IF_ERROR(archive.write(asWord(m_ruler != nullptr)));
    // A report without guidelines stores the flag alone, and the loader then reads nothing
    // further.
    return m_ruler ? m_ruler->store(archive) : Status::ok;
}

Status RDReportDefinition::loadVerticalGuidelines(CSArchive& archive)
{
    m_ruler.reset();
    bool hasGuidelines = false;
    RETURN_IF_ERROR(archive.read(asWord(hasGuidelines)));
    Status status = Status::ok;
    if (hasGuidelines) {
        m_ruler = std::make_unique<RDHorizontalRulerDefinition>(this);
        // The status is held back until the views have been told, because the earlier guidelines
        // are gone even if this load fails.
        status = m_ruler->load(archive);
    }
    announceChange(ViewHint::guidelines);
    return status;
}

RDVerticalGuideline* RDReportDefinition::getVerticalGuideline(std::size_t index) const
{
    return m_ruler ? objectCast<RDVerticalGuideline>(m_ruler->guidelineAt(index)) : nullptr;
}

int RDReportDefinition::indexOfVerticalGuideline(const RDVerticalGuideline* guideline) const
{
    return m_ruler ? m_ruler->indexOfGuideline(guideline) : notInList;
}

void RDReportDefinition::findEdgeGuidelines(RDEdgePositions& positions, const TwipsRect& rect, Twips baseline,
                                            const RDSection& section) const
{
    // Horizontal positions are looked up in the report's ruler, vertical ones in that of the
    // section, which may be null.
    noteIfOnGuideline(m_ruler.get(), rect.left, positions.left);
    noteIfOnGuideline(m_ruler.get(), middleOf(rect.left, rect.right), positions.centre);
    noteIfOnGuideline(m_ruler.get(), rect.right, positions.right);

    const RDRulerDefinition* sectionRuler = section.getRuler();
    noteIfOnGuideline(sectionRuler, rect.top, positions.top);
    noteIfOnGuideline(sectionRuler, middleOf(rect.top, rect.bottom), positions.middle);
    noteIfOnGuideline(sectionRuler, rect.bottom, positions.bottom);
    // The baseline is measured from the top of the rectangle: with a top of 200 and a baseline of
    // 180 the guideline is sought at 380.
    if (baseline != unsetTwips)
        noteIfOnGuideline(sectionRuler, rect.top + baseline, positions.baseline);
}

void RDReportDefinition::snapGuidelines()
{
    if (m_isRebuilding)
        return;
    for (const RDSection* section : m_sectionOrder) {
        // Sections with free-form placement are passed over, and during a rebuild no section is
        // touched.
        if (section->getSectionOptions().freeFormPlacement)
            continue;
        for (std::size_t index = 0; index < section->guidelineCount(); ++index)
            section->guidelineAt(index)->realignBaselineObjects();
    }
}

void RDReportDefinition::removeAllGuidelines()
{
    if (m_ruler) {
        m_ruler.reset();
        announceChange(ViewHint::guidelines);
    }
    for (RDSection* section : m_sectionOrder)
        section->removeGuidelines(true);
}

} // namespace zentyr
