// The gallery of a new report: the standard, cross-tab and mailing-label experts of the report wizard (the document
// import tool, the last of its experts, is not listed), a blank report, and an existing report.
#pragma once

#include "ui/gallery/VReportGalleryDialog.h"

namespace zentyr::ui {

/// The gallery of a new report: the standard, cross-tab and mailing-label experts, and the existing report.
class VNewReportGalleryDialog final : public VReportGalleryDialog
{
public:
    explicit VNewReportGalleryDialog(HWND parent = nullptr) : VReportGalleryDialog(parent) {}

protected:
    std::span<const GalleryExpert> experts() const override;
    bool lastExpertOffered() const override { return false; }
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
};

/// The runner of the gallery's row of the dialog registry.
Status runReportGallery(HWND owner, std::int32_t& choice);

/// Shows the gallery of a new report; its result after OK.
Status runReportGallery(HWND owner, std::int32_t& choice);

} // namespace zentyr::ui
