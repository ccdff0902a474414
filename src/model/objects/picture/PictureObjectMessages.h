// The strings of the picture, BLOB-field and OLE report objects.
#pragma once

#include "support/Status.h"

namespace zentyr::PictureObjectString {

DEFINE_STRING(cannotLoadOleObject, 17202, "Cannot Load Ole Object");
DEFINE_STRING(oleObjectReplaced, 17203,
              "An Ole object in this report could not be loaded. It has been replaced by a blank object.");

} // namespace zentyr::PictureObjectString

namespace zentyr::PictureObjectText {

// What an object without a tool tip says of itself
DEFINE_STRING(oleObject, 17071, "OLE Object");
DEFINE_STRING(blobField, 17074, "Blob Field");

} // namespace zentyr::PictureObjectText

namespace zentyr::PictureObjectError {

DEFINE_STATUS(onlyStaticInRepository, 31942,
              "Only a picture can be stored in the repository, not a linked or embedded object.");

} // namespace zentyr::PictureObjectError
