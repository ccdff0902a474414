/*
 * Ties the export settings to their stored value names and, after each load, replaces an unusable
 * picture magnification.
 */
#include "support/options/ExportOptions.h"

#include "support/system/Folders.h"

namespace zentyr {

namespace {

// Accepts ratios from 1 to 12.5, cut to whole tenths: 25/2 gives 125 and passes, 63/5 gives 126
// and fails. A zero denominator is refused before the division.
bool isUsableMagnification(std::uint64_t numerator, std::uint64_t denominator)
{
    constexpr std::uint64_t maxTenths = 125;
    return denominator != 0 && numerator >= denominator && numerator * 10 / denominator <= maxTenths;
}

} // namespace

ExportOptions::ExportOptions() : CSOptionGroup(sectionName)
{
    bind({
        {L"MailDestDLL", &mailDestinationModule},
        {L"MailDestType", &mailDestinationType},
        {L"ExportDirectory", &exportDirectory},
        {L"BitMapMagnifNumerator", &bitmapMagnificationNumerator},
        {L"BitMapMagnifDenominator", &bitmapMagnificationDenominator},
    });
    getMyDocumentsFolder(exportDirectory);
}

void ExportOptions::load()
{
    CSOptionGroup::load();
    if (!isUsableMagnification(bitmapMagnificationNumerator, bitmapMagnificationDenominator)) {
        // Both halves are reset together, giving a ratio of 1.
        bitmapMagnificationNumerator = 1;
        bitmapMagnificationDenominator = 1;
    }
}

} // namespace zentyr
