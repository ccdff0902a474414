// The report creation wizard's sheet: a Wizard 97 sheet with Finish on every page, whose pages follow the kind of
// report (the choices' kind), whose header picture follows the active page, and whose Finish gives up a chart that the
// other choices leave nothing to draw from.
//
//     WizardInfo choices(WizardKind::standard);
//     VReportWizardSheet sheet(owner, choices.kind);
//     RETURN_IF_ERROR(sheet.init(&document, 0, &choices));
//     if (sheet.doModal() != IDCANCEL) applyWizardInfo(document, choices);
#pragma once

#include "framework/Handles.h"
#include "ui/wizard/VWizardSheet.h"

#include <cstdint>

namespace zentyr {
enum class WizardKind : std::int32_t;
}

namespace zentyr::ui {

/// Whether the wizard makes reports of the kind: a standard, a cross-tab or a mailing-labels report.
bool isWizardKind(std::int32_t kind);

/// What Finish leaves of the choices: a standard report without fields to display has no groups, and the chart stays
/// only while it is wanted and the choices give it something to draw (a group's chartable summary, or a cross-tab's
/// rows or columns with a summary; labels have none).
void pruneChartChoice(WizardInfo& choices);

/// The label that a mailing-label report starts with: the built-in one of the labels file, or its sizes when there is
/// no file.
void chooseDefaultLabel(WizardInfo& choices);

class VReportWizardSheet : public VWizardSheet
{
public:
    /// The pictures stay the caller's while the sheet is open.
    VReportWizardSheet(HWND parent, WizardKind kind, const SheetPictures& pictures = {});
    ~VReportWizardSheet() override;

    void setHeaderBitmap(unsigned bitmapId) override;
    void prepareFinish() override;

protected:
    Status addPages() override;
    void onInitDialog() override;

private:
    void arrangeButtons();
    void createHeaderPicture();

    BitmapHandle m_headerBitmap;
    HWND m_headerPicture = nullptr;
};

} // namespace zentyr::ui
