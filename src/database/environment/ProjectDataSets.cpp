/*
 * Collects the names in a local list and appends them to the caller's only when the project was
 * reached and the walk succeeded.
 */
#include "database/environment/ProjectDataSets.h"

#include "database/environment/DataSetClasses.h"

namespace zentyr {

bool listProjectDataSets(IUnknown* host, std::vector<std::wstring>& names)
{
    std::vector<std::wstring> found;
    bool reached = false;
    if (FAILED(findDataSetClasses(host, found, reached)) || !reached)
        return false;
    names.insert(names.end(), std::make_move_iterator(found.begin()), std::make_move_iterator(found.end()));
    return true;
}

} // namespace zentyr
