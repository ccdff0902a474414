// Packs a whole file into another, or unpacks one, through the outside compression module of ImplodeLibrary.h, which
// older saved data and the sample pictures of database picture objects are packed with. Without the module both give
// "Not supported." and write nothing.
#pragma once

#include "support/Status.h"

namespace zentyr {

class CSFileBase;

class CSImplodeStream
{
public:
    /// Reads the source from its position to its end.
    static Status implode(CSFileBase& source, CSFileBase& destination);
    static Status explode(CSFileBase& source, CSFileBase& destination);
};

} // namespace zentyr
