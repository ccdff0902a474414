// A report gallery for tests: installed for as long as it lives, it closes as it was told to, either with the user's
// choice or cancelled.
//
//     ScriptedGallery gallery(GalleryChoice::blankReport);
//     ScriptedGallery cancelling;
#pragma once

#include "support/user/DialogRegistry.h"

#include <optional>

namespace zentyr {

class ScriptedGallery
{
public:
    /// Without a choice the user cancels.
    explicit ScriptedGallery(std::optional<GalleryChoice> choice = std::nullopt)
    {
        dialogRegistry().install<ReportGalleryRequest>(DialogId::reportGallery,
                                                       [this, choice](ReportGalleryRequest& request) {
                                                           ++shown;
                                                           if (!choice)
                                                               return Status::userCancelled;
                                                           request.choice = *choice;
                                                           return Status::ok;
                                                       });
    }
    ~ScriptedGallery() { dialogRegistry().remove(DialogId::reportGallery); }
    ScriptedGallery(const ScriptedGallery&) = delete;
    ScriptedGallery& operator=(const ScriptedGallery&) = delete;

    int shown = 0;
};

} // namespace zentyr
