/*
 * Counts the labels that fit on the printer's paper in each direction. Both counts take the
 * margins off the page size and leave the division to `countFitting`; the count down also takes
 * off the sections that share the page with the details, unless told to ignore them.
 */
#include "ui/dialogs/LabelLayoutCounts.h"

#include "model/RDReportDefinition.h"
#include "model/areas/RDArea.h"
#include "model/areas/RDSection.h"
#include "pages/printers/Printer.h"

#include <algorithm>
#include <limits>

namespace zentyr::ui {

namespace {

// How many labels with their gaps fill the room; the last label needs no gap after it, so the room gets one.
std::uint16_t countFitting(std::int64_t room, Twips gap, Twips label)
{
    // Letter paper 12240 wide with margins of 360 leaves 11520; with a gap of 180 that is 11700,
    // and a pitch of 3600 + 180 goes into it 3 times.
    const std::int64_t available = room + gap;
    const std::int64_t pitch = std::int64_t{label} + gap;
    if (available <= 0 || pitch <= 0)
        return 0;
    // The limit comes before the narrowing, which would otherwise turn 65536 labels into 0.
    return static_cast<std::uint16_t>(
        std::min<std::int64_t>(available / pitch, std::numeric_limits<std::uint16_t>::max()));
}

TwipsSize pageSize(RDReportDefinition& report)
{
    Printer* printer = report.getPrinter();
    return printer ? printer->getPaperSize() : TwipsSize{};
}

} // namespace

std::uint16_t countLabelsAcross(RDReportDefinition& report, const PageMargins& margins, const LabelLayout& label)
{
    if (label.width == 0)
        return 1;
    const std::int64_t room = std::int64_t{pageSize(report).width} - margins.left - margins.right;
    return countFitting(room, label.horizontalGap, label.width);
}

std::uint16_t countLabelsDown(RDReportDefinition& report, const PageMargins& margins, const LabelLayout& label,
                              bool ignoreSections)
{
    if (label.height == 0)
        return 1;
    const std::int64_t others = ignoreSections ? 0 : sumOtherSectionHeights(report);
    const std::int64_t room = std::int64_t{pageSize(report).height} - margins.top - margins.bottom - others;
    return countFitting(room, label.verticalGap, label.height);
}

Twips sumOtherSectionHeights(const RDReportDefinition& report)
{
    Twips sum = 0;
    for (const RDSection* section : report.sectionOrder()) {
        // The details are the labels themselves, so their height is not taken from the room for
        // labels.
        if (section->getAreaPairKind() == AreaPairKind::detail || !section->getSectionOptions().visible)
            continue;
        const RDArea* area = section->getArea();
        if (area && area->getOptions().visible && area->getOptions().showArea)
            sum += section->getHeight();
    }
    return sum;
}

} // namespace zentyr::ui
