// Where exports go, and how much pictures are magnified for them. The option store owns it.
#pragma once

#include "support/options/CSOptionStore.h"

#include <cstdint>
#include <string>

namespace zentyr {

class ExportOptions final : public CSOptionGroup
{
public:
    static constexpr std::wstring_view sectionName = L"Export";

    ExportOptions();
    void load() override;

    std::wstring mailDestinationModule;
    std::int32_t mailDestinationType = 0;
    std::wstring exportDirectory; ///< The user's documents folder unless set.
    std::uint32_t bitmapMagnificationNumerator = 1;
    std::uint32_t bitmapMagnificationDenominator = 1;
};

inline ExportOptions& getExportOptions()
{
    return getOptionGroup<ExportOptions>();
}

} // namespace zentyr
