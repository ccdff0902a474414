// The picture or OLE object that a designer host asks for before it lets the user draw a picture or OLE object: the
// user chooses a picture file in the open dialog, or an object in the Insert Object dialog, the report keeps it as its
// pending OLE item, and the host learns how large it is. The host then places it (a section's insertOleObject takes
// the pending item) or lets it go (cancelInsertOleObject).
//
//     TwipsSize size;
//     const Status status = choosePendingPicture(document, owner, size);
//     if (status == Status::userCancelled)
//         ... // the dialog was closed without a file: nothing is pending that was not before
#pragma once

#include "support/Status.h"
#include "support/drawing/Geometry.h"

#include <windows.h>

namespace zentyr {

class RDReportDocument;

/// Status::userCancelled, with no error reported, when the dialog is closed without a file; the failure of the dialog
/// or of the picture otherwise. Either way the pending item stays as it was. On success the chosen picture is pending,
/// in place of any picture or object pending before, and `size` is its size (360 × 360 without an extent of its own).
Status choosePendingPicture(RDReportDocument& document, HWND owner, TwipsSize& size);

/// As choosePendingPicture, with the Insert Object dialog, which has no owner. Status::userCancelled too when the
/// chosen object cannot be made, which the user is told.
Status choosePendingObject(RDReportDocument& document, TwipsSize& size);

} // namespace zentyr
