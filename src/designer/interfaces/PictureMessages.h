// The open dialog in which the user chooses the picture of a new picture object.
#pragma once

#include "support/Status.h"

namespace zentyr::PictureText {

DEFINE_STRING(filter, 16968,
              "All Image Files|*.bmp;*.dib;*.msp;*.tif;*.tiff;*.jpg;*.jpeg;*.png;*.mac;*.pct|Bitmap Files|*.bmp;*.dib;"
              "*.msp|TIFF files|*.tif;*.tiff|JPEG Files|*.jpg;*.jpeg|PNG Files|*.png|All Files|*.*||");

} // namespace zentyr::PictureText
