#include "ui/gallery/VNewReportGalleryDialog.h"

#include "ui/gallery/GalleryIds.h"

namespace zentyr::ui {
namespace {

/// The experts, by their string offsets, pictures and the codes that they give.
constexpr GalleryExpert newReportExperts[] = {
    {0, 16830, 4},
    {3, 16820, 6},
    {5, 16828, 7},
    {8, 16827, 17},
};

} // namespace

std::span<const GalleryExpert> VNewReportGalleryDialog::experts() const
{
    return newReportExperts;
}

bool VNewReportGalleryDialog::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (message == WM_COMMAND && LOWORD(wParam) == galleryExistingRadio && HIWORD(wParam) == BN_CLICKED) {
        chooseExistingReport();
        result = 0;
        return true;
    }
    return VReportGalleryDialog::handleMessage(message, wParam, lParam, result);
}

Status runReportGallery(HWND owner, std::int32_t& choice)
{
    VNewReportGalleryDialog gallery(owner);
    RETURN_IF_ERROR(modalAnswer(gallery.doModal()));
    choice = gallery.result();
    return Status::ok;
}

} // namespace zentyr::ui
