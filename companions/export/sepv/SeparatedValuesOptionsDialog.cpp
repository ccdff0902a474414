/*
 * Shows the options dialog that fits a separated-values format and turns the answer into an option
 * block that the caller owns. Binding tables tie the controls to members of one settings struct,
 * so the dialog works on a plain local value and the block is built only after the answer is
 * `chosen`. Formats with delimiters use the longer table and a check, and their block carries a
 * text; the others get the fixed-size block alone.
 */
#include "companions/export/sepv/SeparatedValuesOptionsDialog.h"

#include "companions/export/common/BoundOptionsDialog.h"
#include "companions/export/common/OptionBlockText.h"
#include "companions/export/sepv/SeparatedValuesOptionsIds.h"
#include "interfaces/ExportOptionBlocks.h"

#include <cstddef>

namespace zentyr {
namespace {

// What the dialog edits. Each call starts from these initial values: nothing is read back from an
// earlier block.
struct SeparatedValuesSettings
{
    bool useReportNumberFormat = false;
    bool useReportDateFormat = false;
    std::wstring stringDelimiter;
    std::wstring fieldDelimiter = L",";
};

constexpr DialogBinding<SeparatedValuesSettings> separatedRows[] = {
    {.control = sepvNumberFormatCheck, .flag = &SeparatedValuesSettings::useReportNumberFormat},
    {.control = sepvDateFormatCheck, .flag = &SeparatedValuesSettings::useReportDateFormat},
};

constexpr DialogBinding<SeparatedValuesSettings> delimitedRows[] = {
    {.control = stringDelimiterEdit, .text = &SeparatedValuesSettings::stringDelimiter},
    {.control = fieldDelimiterEdit, .text = &SeparatedValuesSettings::fieldDelimiter},
    {.control = sepvNumberFormatCheck, .flag = &SeparatedValuesSettings::useReportNumberFormat},
    {.control = sepvDateFormatCheck, .flag = &SeparatedValuesSettings::useReportDateFormat},
};

// The block holds one character of the string delimiter: a longer one is refused rather than cut.
int checkDelimiters(const SeparatedValuesSettings& settings)
{
    // The result is the id of the control at fault, or 0 to accept: `"` gives 0, `""` gives
    // stringDelimiterEdit. The size counts wchar_t units, so a character that needs a surrogate
    // pair is refused too.
    return settings.stringDelimiter.size() > 1 ? stringDelimiterEdit : 0;
}

} // namespace

OptionsAnswer askSeparatedValuesOptions(HWND parent, SeparatedValuesFormat format, const wchar_t* title,
                                        OwnedOptionBlock& chosen, std::wstring& error)
{
    const bool delimited =
        format == SeparatedValuesFormat::characterSeparated || format == SeparatedValuesFormat::separatedValues;
    SeparatedValuesSettings settings;
    const OptionsAnswer answer = delimited ? runBoundOptionsDialog(parent, delimitedValuesDialog, title, delimitedRows,
                                                                   &checkDelimiters, settings, error)
                                           : runBoundOptionsDialog(parent, separatedValuesDialog, title, separatedRows,
                                                                   nullptr, settings, error);
    if (answer != OptionsAnswer::chosen)
        return answer;
    ExportSeparatedValuesOptions prototype;
    prototype.useReportNumberFormat = settings.useReportNumberFormat ? 1 : 0;
    prototype.useReportDateFormat = settings.useReportDateFormat ? 1 : 0;
    const auto release = [](ExportOptionBlock* block) { ::operator delete(block); };
    if (!delimited) {
        chosen = ownedOptionBlock(prototype);
        return answer;
    }
    // 0 stands for no string delimiter. checkDelimiters has let through one character at most, so
    // front() drops nothing.
    prototype.stringDelimiter = settings.stringDelimiter.empty() ? 0 : settings.stringDelimiter.front();
    chosen = OwnedOptionBlock(
        blockWithTexts(prototype, {{offsetof(ExportSeparatedValuesOptions, fieldDelimiter), settings.fieldDelimiter}}),
        release);
    return answer;
}

} // namespace zentyr
