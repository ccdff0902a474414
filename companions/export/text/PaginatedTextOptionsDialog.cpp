/*
 * Asks for the lines per page and the characters per inch and packs the choice into the block that
 * TextJob reads. The table binds the controls to a local settings struct, and the block is made
 * only when the answer is `chosen`; on any other answer the caller's block stays as it was.
 */
#include "companions/export/text/PaginatedTextOptionsDialog.h"

#include "companions/export/common/BoundOptionsDialog.h"
#include "companions/export/text/PaginatedTextOptionsIds.h"
#include "companions/export/text/TextJob.h"
#include "interfaces/ExportOptionBlocks.h"

namespace zentyr {
namespace {

struct PaginatedText
{
    std::uint16_t linesPerPage = TextJob::defaultLinesPerPage;
    bool defaultPerInch = true;
    std::uint16_t charactersPerInch = TextJob::defaultCharactersPerInch;
};

// A page's lines reach the module in 16 bits; a character is at least a twip wide.
constexpr long mostLines = 65535;
// An inch has 1440 twips, so at 1440 characters per inch each gets 1440 / 1440 = 1 twip.
constexpr long mostPerInch = 1440;

// Both radio rows share one bool with opposite values, so the pair cannot contradict itself.
constexpr DialogBinding<PaginatedText> paginatedTextRows[] = {
    {.control = linesPerPageEdit,
     .number = &PaginatedText::linesPerPage,
     .name = L"The lines per page",
     .lowest = 1,
     .highest = mostLines},
    {.control = defaultPerInchRadio, .radio = &PaginatedText::defaultPerInch, .radioValue = true},
    {.control = chosenPerInchRadio, .radio = &PaginatedText::defaultPerInch, .radioValue = false},
    {.control = charactersPerInchEdit,
     .number = &PaginatedText::charactersPerInch,
     .name = L"The characters per inch",
     .lowest = 1,
     .highest = mostPerInch,
     .enabledBy = chosenPerInchRadio},
};

} // namespace

OptionsAnswer askPaginatedTextOptions(HWND parent, const wchar_t* title, OwnedOptionBlock& chosen, std::wstring& error)
{
    PaginatedText settings;
    const OptionsAnswer answer =
        runBoundOptionsDialog(parent, paginatedTextDialog, title, paginatedTextRows, nullptr, settings, error);
    if (answer == OptionsAnswer::chosen) {
        ExportPaginatedTextOptions block;
        block.linesPerPage = settings.linesPerPage;
        block.useDefaultCharactersPerInch = settings.defaultPerInch ? 1 : 0;
        // With the default chosen, 0 goes out instead of the number; TextJob takes 0 for the
        // default as well.
        block.userDefinedCharactersPerInch = settings.defaultPerInch ? 0 : settings.charactersPerInch;
        chosen = ownedOptionBlock(block);
    }
    return answer;
}

} // namespace zentyr
