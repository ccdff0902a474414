#include "companions/export/dif/NumberDateOptionsDialog.h"

#include "companions/export/common/BoundOptionsDialog.h"
#include "companions/export/dif/NumberDateOptionsIds.h"
#include "interfaces/ExportOptionBlocks.h"

namespace zentyr {
namespace {

struct NumberDate
{
    bool useReportNumberFormat = false;
    bool useReportDateFormat = false;
};

constexpr DialogBinding<NumberDate> numberDateRows[] = {
    {.control = reportNumberFormatCheck, .flag = &NumberDate::useReportNumberFormat},
    {.control = reportDateFormatCheck, .flag = &NumberDate::useReportDateFormat},
};

} // namespace

OptionsAnswer askNumberDate(HWND parent, const wchar_t* title, OwnedOptionBlock& chosen, std::wstring& error)
{
    NumberDate formats;
    const OptionsAnswer answer =
        runBoundOptionsDialog(parent, numberDateDialog, title, numberDateRows, nullptr, formats, error);
    if (answer == OptionsAnswer::chosen) {
        ExportNumberDateOptions block;
        block.useReportNumberFormat = formats.useReportNumberFormat ? 1 : 0;
        block.useReportDateFormat = formats.useReportDateFormat ? 1 : 0;
        chosen = ownedOptionBlock(block);
    }
    return answer;
}

} // namespace zentyr
