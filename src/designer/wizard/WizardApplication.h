// Turns the report wizard's choices into the content of a new report: the display fields in columns with their
// headings (or arranged in the labels), the groups with their summaries, the report summaries, the cross-tab, the top
// or bottom N group order and the report style. The structural changes run as commands at once; none of them reaches
// the history, so a new report starts with nothing to undo.
//
//     WizardInfo choices(WizardKind::standard);
//     ... fill the choices ...
//     applyWizardInfo(document, choices);
#pragma once

#include "support/Status.h"
#include "support/drawing/Geometry.h"

#include <optional>

namespace zentyr {

class RDReportDocument;
class WizardInfo;

/// Each step that fails ends only itself. Ok, but for a chart that cannot be inserted here.
Status applyWizardInfo(RDReportDocument& document, WizardInfo& choices);

/// How the fields of one mailing label stand: in one column of no fixed width when they fit one under the other, else
/// in `columns` columns of `columnWidth`, which is 0 where the label is too narrow for the gaps between them.
struct LabelArrangement
{
    int columns = 1;
    std::optional<Twips> columnWidth;
};
LabelArrangement computeLabelArrangement(Twips labelHeight, Twips labelWidth, int fieldCount, Twips lineHeight);

} // namespace zentyr
