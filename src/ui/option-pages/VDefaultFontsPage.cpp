/*
 * Keeps one font and one colour for each kind of report object in two parallel arrays, indexed by
 * the numeric value of the kind. A button click is looked up in a table that gives its kind, and
 * the font dialog then edits that kind's entry. The shared options are touched only when the page
 * loads or stores.
 */
#include "ui/option-pages/VDefaultFontsPage.h"

#include "pages/printers/Printer.h"
#include "ui/dialogs/Dialog.h"
#include "ui/font-dialogs/VFontColorDialog.h"
#include "ui/option-pages/FontsOptionsIds.h"

#include <commdlg.h>

#include <algorithm>
#include <cwchar>
#include <iterator>

namespace zentyr::ui {
namespace {

struct KindButton
{
    int id;
    NewObjectFontKind kind;
};

// Rows are found by control id, so their order is free and need not follow the enumeration.
constexpr KindButton kindButtons[] = {
    {fontsOptionsFieldsButton, NewObjectFontKind::field},
    {fontsOptionsTextObjectsButton, NewObjectFontKind::text},
    {fontsOptionsSummaryFieldsButton, NewObjectFontKind::summaryField},
    {fontsOptionsFieldTitlesButton, NewObjectFontKind::fieldHeading},
    {fontsOptionsGroupNameFieldsButton, NewObjectFontKind::groupNameField},
    {fontsOptionsChartsButton, NewObjectFontKind::chart},
};

} // namespace

VDefaultFontsPage::VDefaultFontsPage() : CSPropertyPage(fontsOptionsTemplate) {}

// Defined here because the header only declares Printer, and the unique_ptr member needs the
// complete type to destroy it.
VDefaultFontsPage::~VDefaultFontsPage() = default;

void VDefaultFontsPage::loadFromOptions()
{
    NewObjectOptions& options = getNewObjectOptions();
    // The index is cast straight to a kind, so the kinds must be numbered from 0 to kindCount - 1.
    for (std::size_t at = 0; at < kindCount; ++at) {
        const auto kind = static_cast<NewObjectFontKind>(at);
        m_fonts[at] = options.getFont(kind);
        m_colours[at] = options.getFontColour(kind);
    }
}

void VDefaultFontsPage::storeToOptions() const
{
    NewObjectOptions& options = getNewObjectOptions();
    for (std::size_t at = 0; at < kindCount; ++at) {
        const auto kind = static_cast<NewObjectFontKind>(at);
        options.getFont(kind) = m_fonts[at];
        options.setFontColour(kind, m_colours[at]);
    }
}

void VDefaultFontsPage::editFont(NewObjectFontKind kind)
{
    // The printer is kept for later clicks. If none could be made, the click does nothing and the
    // next one tries again.
    if (!m_printer)
        m_printer = Printer::createDefaultPrinter();
    if (!m_printer)
        return;
    const auto at = static_cast<std::size_t>(kind);
    // The dialog works on a copy, so cancelling it leaves m_fonts unchanged.
    LOGFONTW edited = m_fonts[at];
    VFontColorDialog dialog(GetParent(handle()), edited, m_colours[at], m_printer->getDC().outputDc());
    if (dialog.doModal() == IDOK) {
        // A width of 0 lets Windows choose the character width that suits the height, instead of
        // keeping one fixed for another size.
        edited.lfWidth = 0;
        m_fonts[at] = edited;
        m_colours[at] = dialog.colour();
    } else if (const DWORD error = CommDlgExtendedError(); error != 0) {
        wchar_t text[64];
        std::swprintf(text, std::size(text), L"VFontColorDialog::DoModal failed\nerror code: 0x%lx",
                      static_cast<unsigned long>(error));
        OutputDebugStringW(text);
    }
}

bool VDefaultFontsPage::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    const auto onControl = [this](int id, int code) {
        const auto* button = std::ranges::find(kindButtons, id, &KindButton::id);
        if (button != std::end(kindButtons) && code == BN_CLICKED)
            editFont(button->kind);
    };
    if (dispatchControlCommand(message, wParam, lParam, result, onControl))
        return true;
    return CSPropertyPage::handleMessage(message, wParam, lParam, result);
}

} // namespace zentyr::ui
