/*
 * Keeps the name in a function-local static, so concurrent first calls load it once.
 */
#include "support/ApplicationName.h"

#include "framework/ResourceStrings.h"

namespace zentyr {

const std::wstring& applicationName()
{
    static const std::wstring name = loadString(ApplicationText::name);
    return name;
}

} // namespace zentyr
