// Switches of page formatting that only an administrator sets: they are never written. The option store owns it.
#pragma once

#include "support/options/CSOptionStore.h"

namespace zentyr {

class FormatOptions final : public CSOptionGroup
{
public:
    static constexpr std::wstring_view sectionName = L"FormatOptions";

    FormatOptions();
    void save() override {}

    bool textualObjectsCanShrink = false;
    bool thinningOutPageStartInfo = false;
};

inline FormatOptions& getFormatOptions()
{
    return getOptionGroup<FormatOptions>();
}

} // namespace zentyr
