// The open dialog in which the user chooses the picture of a new picture object, and what the user is told when the
// object chosen for a new OLE object cannot be made.
#pragma once

#include "support/Status.h"

namespace zentyr::PictureText {

DEFINE_STRING(filter, 16968,
              "All Image Files|*.bmp;*.dib;*.msp;*.tif;*.tiff;*.jpg;*.jpeg;*.png;*.mac;*.pct|Bitmap Files|*.bmp;*.dib;"
              "*.msp|TIFF files|*.tif;*.tiff|JPEG Files|*.jpg;*.jpeg|PNG Files|*.png|All Files|*.*||");

DEFINE_STRING(objectNotCreated, 61839,
              "Failed to create object.  Make sure the application is entered in the system registry.");

} // namespace zentyr::PictureText
