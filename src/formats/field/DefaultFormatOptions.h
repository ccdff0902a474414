// The names and forms under which the registry keeps a default field format.
#pragma once

#include "fields/ValueType.h"

namespace zentyr {

class RDFieldFormat;

/// A value that is missing, or is not one that its option can take, leaves the option as it is.
void readDefaultFormatOptions(RDFieldFormat& format, ValueType type);
void writeDefaultFormatOptions(const RDFieldFormat& format, ValueType type);

} // namespace zentyr
