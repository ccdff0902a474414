#include "ui/format-dialogs/VObjectPropertySheet.h"

#include "framework/ResourceStrings.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "support/commands/CSCommand.h"
#include "support/errors/ErrorChain.h"
#include "support/strings/StringTable.h"
#include "ui/UiMessages.h"
#include "ui/dialogs/CSColourDialog.h"
#include "ui/dialogs/ControlState.h"
#include "ui/format-dialogs/FormatDialogIds.h"
#include "ui/format-dialogs/FormatDialogMessages.h"
#include "ui/workshop/FormulaWorkshop.h"

#include <string>

namespace zentyr::ui {

FontHandle FormatFontState::makeFont(int pixelHeight) const
{
    LOGFONTW shown = font;
    shown.lfHeight = -pixelHeight;
    shown.lfWidth = 0;
    return FontHandle(CreateFontIndirectW(&shown));
}

VObjectPropertySheet::VObjectPropertySheet(HWND parent) : CSPropertySheet(loadString(formatEditorCaption), parent) {}

VObjectPropertySheet::~VObjectPropertySheet() = default;

Status VObjectPropertySheet::run()
{
    m_command.reset();
    const INT_PTR result = doModal();
    if (result == -1)
        return reportError(windowNotCreated);
    if (result != IDOK)
        return Status::ok;
    const Status made = makeCommand(m_command);
    if (made != Status::ok)
        m_command.reset();
    return made;
}

void VFormatEditorPage::showFormulaButton(int buttonId, bool set)
{
    HWND button = GetDlgItem(handle(), buttonId);
    if (!button)
        return;
    if (!m_boldFont) {
        LOGFONTW font{};
        GetObjectW(reinterpret_cast<HFONT>(SendMessageW(handle(), WM_GETFONT, 0, 0)), sizeof font, &font);
        font.lfWeight = FW_BOLD;
        m_boldFont.reset(CreateFontIndirectW(&font));
    }
    SendMessageW(button, WM_SETFONT,
                 reinterpret_cast<WPARAM>(set ? m_boldFont.get()
                                              : reinterpret_cast<HFONT>(SendMessageW(handle(), WM_GETFONT, 0, 0))),
                 TRUE);
}

bool VFormatEditorPage::editFormula(FormatPropertyId property, RDFormulaFieldDefinition*& formula)
{
    const VObjectPropertySheet::FormulaContext& context = m_sheet.formulaContext();
    if (!context.fields)
        return false;
    VFormulaEditorRequest request(formula, context.fields, handle(), true, false);
    request.format = {getFormatPropertyTemplate(property), property, context.shownField};
    request.formulaOwner = context.owner;
    request.skipFormattingFolder = context.multiple;
    editFormulaInWorkshop(request);
    auto* edited = static_cast<RDFormulaFieldDefinition*>(request.formula);
    if (edited) {
        // The page keeps the use that the workshop counted for it until it edits another formula or goes.
        m_editedFormula.reset(edited);
        edited->decrementUseCount();
    }
    // A formula without text is no formula.
    formula = edited && !edited->getText().empty() ? edited : nullptr;
    return true;
}

VFormatFontPage::VFormatFontPage(VObjectPropertySheet& sheet) : VFormatEditorPage(sheet, formatFontTemplate) {}

void VFormatFontPage::setColour(COLORREF colour)
{
    m_sheet.fontState().colour = colour;
    showState();
}

void VFormatFontPage::setUnderline(bool on)
{
    m_sheet.fontState().setUnderline(on);
    showState();
}

BOOL VFormatFontPage::onInitDialog()
{
    VFormatEditorPage::onInitDialog();
    const FormatFontState& state = m_sheet.fontState();
    SetDlgItemTextW(
        handle(), fontDescription,
        formatMessageText(fontDescriptionText, std::wstring(state.font.lfFaceName), std::to_wstring(state.points))
            .c_str());
    EnableWindow(GetDlgItem(handle(), fontUnderlineCheck), isEditAllowed());
    EnableWindow(GetDlgItem(handle(), fontColourButton), isEditAllowed());
    showState();
    return TRUE;
}

void VFormatFontPage::showState()
{
    if (!handle())
        return;
    check(handle(), fontUnderlineCheck, m_sheet.fontState().underline());
    m_swatch.reset(CreateSolidBrush(m_sheet.fontState().colour));
    InvalidateRect(GetDlgItem(handle(), fontColourSwatch), nullptr, TRUE);
}

void VFormatFontPage::chooseColour()
{
    CSColourDialog colours(m_sheet.fontState().colour, CC_RGBINIT, handle());
    if (!userAccepted(colours.doModal(), handle()))
        return;
    setColour(colours.colour());
    if (m_sheet.fontState().onChange)
        m_sheet.fontState().onChange();
}

bool VFormatFontPage::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (message == WM_CTLCOLORSTATIC && reinterpret_cast<HWND>(lParam) == GetDlgItem(handle(), fontColourSwatch) &&
        m_swatch) {
        result = reinterpret_cast<LRESULT>(m_swatch.get());
        return true;
    }
    if (dispatchControlCommand(message, wParam, lParam, result, [&](int id, int code) {
            if (id == fontColourButton && code == BN_CLICKED) {
                chooseColour();
            } else if (id == fontUnderlineCheck && code == BN_CLICKED) {
                m_sheet.fontState().setUnderline(isChecked(handle(), fontUnderlineCheck));
                if (m_sheet.fontState().onChange)
                    m_sheet.fontState().onChange();
            }
        }))
        return true;
    return VFormatEditorPage::handleMessage(message, wParam, lParam, result);
}

} // namespace zentyr::ui
