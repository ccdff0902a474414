// How many labels of a multiple-column (label) layout fit on the page of a report's printer, across and down, for the
// page layout and section dialogs to show. Lengths are twips.
//
//     const auto across = countLabelsAcross(report, margins, {3600, 1440, 180, 0});   // Letter, 360 margins: 3
#pragma once

#include "pages/printers/PageMargins.h"
#include "support/drawing/Geometry.h"

#include <cstdint>

namespace zentyr {
class RDReportDefinition;
}

namespace zentyr::ui {

struct LabelLayout
{
    Twips width = 0;
    Twips height = 0;
    Twips horizontalGap = 0;
    Twips verticalGap = 0;
};

/// 1 for a label of no width; otherwise how many fit between the side margins, 0 when none does.
std::uint16_t countLabelsAcross(RDReportDefinition& report, const PageMargins& margins, const LabelLayout& label);
/// 1 for a label of no height; otherwise how many fit between the top and bottom margins after the other sections
/// (unless `ignoreSections`), 0 when none does.
std::uint16_t countLabelsDown(RDReportDefinition& report, const PageMargins& margins, const LabelLayout& label,
                              bool ignoreSections);
/// The heights of the sections that a label page prints besides the details: those shown, in areas that are shown.
Twips sumOtherSectionHeights(const RDReportDefinition& report);

} // namespace zentyr::ui
