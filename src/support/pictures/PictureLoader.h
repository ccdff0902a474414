// Makes a picture from the bytes of a file or of a database field, which may be a packed bitmap or a bitmap file, a
// placeable, enhanced or plain metafile, a database's OLE object, or a PNG, JPEG or TIFF file.
#pragma once

#include "support/pictures/CSPicture.h"

#include <memory>

namespace zentyr {

/// Whether the block looks like one of those. Loading it may still fail.
bool isPicture(HGLOBAL block);

/// Null when the block holds no picture. The block stays the caller's and the picture does not depend on it, but a
/// bitmap file is turned into a packed bitmap in place.
std::unique_ptr<CSPicture> loadPictureFile(HGLOBAL block);

} // namespace zentyr
