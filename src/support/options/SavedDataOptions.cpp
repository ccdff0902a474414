/*
 * Ties the settings for data, text and pictures kept with a report to their stored value names.
 */
#include "support/options/SavedDataOptions.h"

namespace zentyr {

// The spelling of these names, "Compatability" included, is part of the stored format; a changed
// name would no longer find its value.
SavedDataOptions::SavedDataOptions() : CSOptionGroup(sectionName)
{
    bind({
        {L"SavingDataInPresortedOrder", &savingDataInPresortedOrder},
        {L"Use70TextCompatability", &useVersion7TextCompatibility},
        {L"MultiplyFontSize", &multiplyFontSize},
        {L"KeepImageColourDepth", &keepImageColourDepth},
        {L"UseSavedDataForParameterChanges", &useSavedDataForParameterChanges},
        {L"TruncateClippedFieldStrings", &truncateClippedFieldStrings},
        {L"GenerateDataForAllSubreportInstances", &generateDataForAllSubreportInstances},
        {L"ComplexScriptSupport", &complexScriptSupport},
    });
}

} // namespace zentyr
