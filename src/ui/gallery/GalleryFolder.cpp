#include "ui/gallery/GalleryFolder.h"

#include "support/user/DialogRegistry.h"
#include "ui/gallery/VNewReportGalleryDialog.h"

namespace zentyr::ui {
namespace {

Status runGallery(ReportGalleryRequest& request)
{
    std::int32_t choice = static_cast<std::int32_t>(GalleryChoice::blankReport);
    RETURN_IF_ERROR(runReportGallery(request.owner, choice));
    request.choice = static_cast<GalleryChoice>(choice);
    return Status::ok;
}

} // namespace

void installGalleryFolder(bool on)
{
    dialogRegistry().installOrRemove<ReportGalleryRequest>(on, DialogId::reportGallery, runGallery);
}

} // namespace zentyr::ui
