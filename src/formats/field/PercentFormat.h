// The designer's percent switch.
#pragma once

#include "support/Status.h"

namespace zentyr {

class RDFieldObject;

/// Gives the object its own format as RDFieldFormat::setPercentFormat changes it.
Status setFieldObjectPercentFormat(RDFieldObject& object, bool percent);

} // namespace zentyr
