/*
 * Prepares a report for RDColumnLayout, runs it and fits the section heights to the result. Old
 * vertical guidelines go and section guidelines are made beforehand, because the layout reads its
 * rows from the section guidelines and adds vertical ones of its own. arrangeColumns wraps this in
 * a check of the report kind and a notice to the views.
 */
#include "designer/layout/ReportArrangement.h"

#include "document/RDReportDocument.h"
#include "model/RDReportDefinition.h"
#include "model/areas/RDSection.h"
#include "model/guidelines/RDGuideline.h"
#include "model/guidelines/RDRulerDefinition.h"

namespace zentyr {
namespace {

void removeVerticalGuidelines(RDReportDefinition& report)
{
    // Index 0 is asked for again after each removal, until it gives null.
    while (RDVerticalGuideline* guideline = report.getVerticalGuideline(0))
        report.removeVerticalGuideline(*guideline);
    report.updateViews(ViewHint::guidelines);
}

/// The first section of the page header and of the page footer keep their height.
bool keepsItsHeight(const RDSection& section)
{
    return section.getAreaPairKind() == AreaPairKind::page && section.getSectionIndex() == 0;
}

} // namespace

void runColumnLayout(RDReportDocument& document, ColumnAlignment header, ColumnAlignment footer,
                     ColumnAlignment columns)
{
    RDReportDefinition& report = *document.getReportDefinition();
    removeVerticalGuidelines(report);
    for (RDSection* section : report.sectionOrder())
        section->createGuidelines(true, true);
    {
        RDColumnLayout layout(document);
        (void)layout.run(header, footer, columns);
    }
    // Heights are fitted after the layout, when the objects have their new places.
    for (RDSection* section : report.sectionOrder()) {
        if (!keepsItsHeight(*section))
            (void)section->fitHeightToContent(false);
    }
}

void arrangeColumns(RDReportDocument& document, ColumnAlignment header, ColumnAlignment footer, ColumnAlignment columns)
{
    RDReportDefinition& report = *document.getReportDefinition();
    const ReportKind kind = report.settings().reportKind;
    if (kind == ReportKind::mailingLabel || kind == ReportKind::multiColumn)
        return;
    runColumnLayout(document, header, footer, columns);
    // The layout has read its rows by now; runColumnLayout by itself does not remove the section
    // guidelines.
    for (RDSection* section : report.sectionOrder())
        section->removeGuidelines(false);
    report.announceChange(ViewHint::sections);
}

} // namespace zentyr
