/*
 * Runs the page that edits the order of date and time and the separator between them, and holds
 * what the sibling pages share: filling a list from strings, and reading values at init and again
 * at each activation. Values travel from the sheet's field format into m_separator and m_controls,
 * and from there to the dialog controls. A change by the user takes the way back at once and
 * redraws the sample. m_filling is set while the controls are filled, so that notifications raised
 * by the filling are not taken for edits.
 */
#include "formats/field/RDFieldFormat.h"
#include "ui/dialogs/ControlState.h"
#include "ui/format-dialogs/VFormatObjectState.h"
#include "ui/style-pages/StylePageIds.h"
#include "ui/style-pages/StylePagesMessages.h"
#include "ui/style-pages/VCustomDateTimePages.h"

namespace zentyr::ui {
namespace {

using Both = RDDateTimeFieldFormatInstance;

constexpr FormatBinding dateTimeRows[] = {
    {dateTimeOrderList, ControlKind::choice, FormatPart::fieldDateTime, option<&Both::order>},
    {dateTimeOrderFormula, ControlKind::formulaButton, FormatPart::fieldDateTime, {}, FormatPropertyId::dateTimeOrder},
    {dateTimeSeparatorFormula,
     ControlKind::formulaButton,
     FormatPart::fieldDateTime,
     {},
     FormatPropertyId::dateTimeSeparatorString},
};

constexpr SeparatorBox separatorBoxes[] = {{dateTimeSeparatorBox, option<&Both::separator>}};

/// The orders of the date and the time.
constexpr int orderCount = 4;

} // namespace

void fillListFromStrings(HWND page, int id, StringId first, int count)
{
    // The lists are filled again at each load of the controls, so the old entries must go first or
    // they would pile up.
    SendDlgItemMessageW(page, id, CB_RESETCONTENT, 0, 0);
    for (int at = 0; at < count; ++at) {
        const std::wstring_view text = resourceString(static_cast<unsigned>(first) + static_cast<unsigned>(at));
        if (text.empty())
            break;
        // The view need not end in a null character, so a std::wstring copy supplies one; it lives
        // until the call returns.
        SendDlgItemMessageW(page, id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(std::wstring(text).c_str()));
    }
}

bool VCustomDateTimeKindPage::init(VFormatObjectState* state, RDFieldManager* fields)
{
    if (!VCustomStylePage::init(state, fields))
        return false;
    loadValues();
    return true;
}

BOOL VCustomDateTimeKindPage::onInitDialog()
{
    const BOOL result = VFormatEditorPage::onInitDialog();
    showFormulaButtons();
    showEnabling();
    return result;
}

bool VCustomDateTimeKindPage::onSetActive()
{
    // Reread before updateData, because the exchange shows the separator from the copy in
    // m_separator, not from the format.
    loadValues();
    updateData(false);
    showEnabling();
    return VFormatEditorPage::onSetActive();
}

VCustomDateTimePage::VCustomDateTimePage(VObjectPropertySheet& sheet)
    : VCustomDateTimeKindPage(sheet, customDateTimeTemplate, dateTimeRows), m_separator(separatorBoxes)
{}

void VCustomDateTimePage::loadValues()
{
    m_separator.load(m_state->fieldFormat->dateTime());
}

RDFormatOptionsBase* VCustomDateTimePage::editedKind()
{
    return &m_state->fieldFormat->dateTime();
}

Status VCustomDateTimePage::doDataExchange(DataExchange& exchange)
{
    // Saving only runs the exchange of the rows: onControl has already written each change into
    // the format.
    if (!exchange.saving()) {
        m_filling = true;
        fillListFromStrings(handle(), dateTimeOrderList, StyleText::orderDateTime, orderCount);
        m_controls.load(*m_state);
    }
    RETURN_IF_ERROR(m_controls.exchange(exchange));
    if (!exchange.saving()) {
        m_separator.show(handle());
        m_filling = false;
    }
    return Status::ok;
}

void VCustomDateTimePage::onControl(int id, int code)
{
    if (m_filling)
        return;
    if (id == dateTimeOrderList && code == CBN_SELCHANGE) {
        m_controls.takeControl(handle(), id);
        // Stores this one row, so that an undetermined option elsewhere stays undetermined.
        m_controls.storeRow(*m_state, id);
    } else if (id == dateTimeSeparatorBox && (code == CBN_EDITCHANGE || code == CBN_SELCHANGE)) {
        // At CBN_SELCHANGE the edit part of a combo box still holds the old text, so take is told
        // which notification it serves.
        m_separator.take(handle(), id, code == CBN_SELCHANGE);
        m_separator.write(m_state->fieldFormat->dateTime());
    } else {
        return;
    }
    redrawSample();
}

} // namespace zentyr::ui
