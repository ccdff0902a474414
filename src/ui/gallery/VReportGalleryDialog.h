// The report gallery: the first step of a new report, which starts with the report wizard of one of the listed
// experts, as a blank report, or from an existing report. The generic gallery holds the layout and the behaviour; a
// gallery of its own kind says which experts it offers (`experts`, and whether the last of them is listed). The
// result, read after the dialog closes, is the chosen expert's code with the wizard, 2 for a blank report and 0 for an
// existing one.
//
//     VNewReportGalleryDialog gallery(owner);   // a gallery of its own kind
//     if (gallery.doModal() == IDOK) start(gallery.result());
#pragma once

#include "framework/Handles.h"
#include "support/Status.h"
#include "ui/dialogs/CSDialog.h"
#include "ui/window/ImageListHandle.h"

#include <commctrl.h>

#include <cstdint>
#include <span>
#include <vector>

namespace zentyr::ui {

/// One expert of a gallery: the offset of its name and description strings (and of its image), its picture and the
/// gallery's result when it is chosen.
struct GalleryExpert
{
    unsigned offset;
    unsigned previewBitmap;
    std::int32_t result;
};

class VReportGalleryDialog : public CSDialog
{
public:
    /// The result of "As a Blank Report" and of "From an Existing Report".
    static constexpr std::int32_t blankReport = 2;
    static constexpr std::int32_t existingReport = 0;

    explicit VReportGalleryDialog(HWND parent);

    std::int32_t result() const { return m_result; }

protected:
    virtual std::span<const GalleryExpert> experts() const = 0;
    virtual bool lastExpertOffered() const = 0;

    BOOL onInitDialog() override;
    void onOK() override;
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

    /// The existing report's choice, for a gallery that offers it.
    void chooseExistingReport();

private:
    std::size_t listedCount() const;
    void onItemChanged(const NMLISTVIEW& change);
    void onClick();
    void showExpert(int index, bool disabled);
    void enableExpertList(bool enabled);
    void drawPicture(const DRAWITEMSTRUCT& item) const;

    ImageListHandle m_expertImages;
    std::vector<BitmapHandle> m_previews;
    std::vector<std::wstring> m_descriptions;
    HBITMAP m_shownPreview = nullptr;
    bool m_previewDisabled = false;
    bool m_useWizard = true;
    bool m_listEnabled = true;
    bool m_notifications = false;
    int m_previousSelection = -1;
    int m_currentSelection = 0;
    std::int32_t m_result = blankReport;
};

} // namespace zentyr::ui
