#include "database/location/QETableLocation.h"

namespace zentyr {

bool QETableLocation::isValid() const
{
    if (kind < QETableKind::table || kind > QETableKind::command)
        return false;
    if (kind == QETableKind::command)
        return !commandText.empty() || object;
    return !location.empty() || usesObject;
}

} // namespace zentyr
