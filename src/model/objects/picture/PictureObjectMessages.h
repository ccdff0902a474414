// The strings of the picture, BLOB-field and OLE report objects.
#pragma once

#include "support/Status.h"

namespace zentyr::PictureObjectString {

DEFINE_STRING(cannotLoadOleObject, 17202, "Cannot Load Ole Object");
DEFINE_STRING(oleObjectReplaced, 17203,
              "An Ole object in this report could not be loaded. It has been replaced by a blank object.");

} // namespace zentyr::PictureObjectString
