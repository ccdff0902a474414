// How data, text and pictures are kept with a report. The option store owns it.
#pragma once

#include "support/options/CSOptionStore.h"

#include <cstdint>

namespace zentyr {

class SavedDataOptions final : public CSOptionGroup
{
public:
    static constexpr std::wstring_view sectionName = L"SavedData";

    SavedDataOptions();

    bool savingDataInPresortedOrder = false;
    bool useVersion7TextCompatibility = false;
    std::int32_t multiplyFontSize = 90;
    bool keepImageColourDepth = false;
    bool useSavedDataForParameterChanges = false;
    bool truncateClippedFieldStrings = false;
    bool generateDataForAllSubreportInstances = false;
    bool complexScriptSupport = true;

    // Not kept in the registry.
    bool discardSavedDataOnOpen = false;
};

inline SavedDataOptions& getSavedDataOptions()
{
    return getOptionGroup<SavedDataOptions>();
}

} // namespace zentyr
