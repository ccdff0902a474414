/*
 * Creates line and box objects from the corners a host gives, and hands back their automation
 * interface. Both kinds share addDrawing, which resolves the end section, checks the corners,
 * builds the drawing and places it through SectionPlacement. After placement it sets the end again
 * and fits the extent to the sections. Nothing is created until the arguments have passed.
 */
#include "automation/objects/SectionDrawings.h"

#include "automation/objects/RDDrawingObjectProxy.h"
#include "automation/proxies/RDSectionProxy.h"
#include "model/RDReportDefinition.h"
#include "support/com/VariantArguments.h"

#include <limits>

namespace zentyr {
namespace {

/// A new drawing's line: single, a point wide, black.
constexpr Twips newDrawingLineWidth = 20;

/// The corners of a drawing, as a host gives them: from left to right, and from top to bottom when both are in one
/// section.
AutomationResult checkCorners(LONG left, LONG top, LONG right, LONG bottom, bool inOneSection)
{
    // Equal edges are allowed, so upright and level lines pass. A top of 500 with a bottom of 100
    // is refused within one section but accepted when the drawing ends in another.
    if (left < 0 || top < 0 || right < left || bottom < 0 || (inOneSection && bottom < top))
        return E_INVALIDARG;
    return S_OK;
}

} // namespace

AutomationResult SectionDrawings::addLine(LONG left, LONG top, LONG right, LONG bottom, const VARIANT& endSection,
                                          ILineObject** object)
{
    return addDrawing<RDLineObject>(left, top, right, bottom, endSection, object);
}

AutomationResult SectionDrawings::addBox(LONG left, LONG top, LONG right, LONG bottom, const VARIANT& endSection,
                                         IBoxObject** object)
{
    return addDrawing<RDBoxObject>(left, top, right, bottom, endSection, object);
}

template <class Drawing, class Interface>
AutomationResult SectionDrawings::addDrawing(LONG left, LONG top, LONG right, LONG bottom, const VARIANT& endSection,
                                             Interface** object)
{
    RDSection& section = m_placement.section();
    RDSection* end = nullptr;
    // The end section has to be known before the corners are checked, because the order of top and
    // bottom matters only within one section.
    RETURN_IF_FAILED(findEndSection(endSection, end));
    RETURN_IF_FAILED(checkCorners(left, top, right, bottom, end == &section).toHResult(__uuidof(ISection)));
    if (std::int64_t{bottom} - top > std::numeric_limits<Twips>::max())
        return E_INVALIDARG;

    DrawingLayout layout;
    layout.section = &section;
    layout.start = {left, top};
    layout.endSection = end;
    layout.end = {right, bottom};
    layout.lineStyle = LineStyle::singleLine;
    layout.lineWidth = newDrawingLineWidth;
    layout.lineColour = RGB(0, 0, 0);
    auto drawing = std::make_unique<Drawing>(layout);
    RDReportObject* placed = nullptr;
    const TwipsRect rect{left, top, right, static_cast<Twips>(std::int64_t{top} + (std::int64_t{bottom} - top))};
    // Ownership moves to the placement here; from now on the drawing is reached through placed.
    RETURN_IF_FAILED(m_placement.place(std::move(drawing), rect, placed).toHResult(__uuidof(ISection)));
    // The rectangle spans the sections the designer shows; the end point stays where the host put it.
    auto& made = static_cast<Drawing&>(*placed);
    made.setEndSection(end);
    made.setEndPoint({right, bottom});
    // Only the start is passed, so the end section and end point are set on the drawing
    // beforehand.
    made.setExtentFromSections(section, {left, top});
    return made.queryProxyInterface(__uuidof(Interface), reinterpret_cast<void**>(object));
}

HRESULT SectionDrawings::findEndSection(const VARIANT& given, RDSection*& end) const
{
    // Set first, so that an omitted argument leaves the drawing ending where it starts.
    end = &m_placement.section();
    if (isAbsentVariant(given))
        return S_OK;
    return RDSectionProxy::resolveSectionVariant(m_placement.report(), given, end);
}

} // namespace zentyr
