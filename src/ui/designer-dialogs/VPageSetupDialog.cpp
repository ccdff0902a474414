/*
 * Lets the user edit four page margins and turns the answer into a command that the caller finds
 * in the request. The runner gathers the stored margins, the printer's margins and the paper size,
 * and the dialog merges the margins into one working set. Data exchange carries that set between
 * members and controls, while handleMessage watches the check box and the margin edits. Both of
 * those paths change m_useDefaults, and m_showing tells the dialog's own writes into the edits
 * from typing.
 */
#include "ui/designer-dialogs/VPageSetupDialog.h"

#include "designer/commands/report/ReportOptionCommands.h"
#include "designer/interfaces/DesignerDialogRequest.h"
#include "document/RDReportDocument.h"
#include "model/RDReportDefinition.h"
#include "pages/printers/Printer.h"
#include "support/strings/StringTable.h"
#include "ui/UiMessages.h"
#include "ui/designer-dialogs/DesignerDialogIds.h"
#include "ui/dialogs/ControlState.h"
#include "ui/dialogs/DataExchange.h"
#include "ui/dialogs/MeasurementExchange.h"

#include <algorithm>

namespace zentyr::ui {
namespace {

/// A margin always leaves this much of the page, or the whole page where it is smaller: an eighth of an inch.
constexpr Twips leastPrintedLength = 180;

constexpr int marginEdits[] = {pageSetupLeft, pageSetupRight, pageSetupTop, pageSetupBottom};
constexpr int unitLabels[] = {pageSetupLeftUnit, pageSetupRightUnit, pageSetupTopUnit, pageSetupBottomUnit};

bool isMarginEdit(int id)
{
    return std::ranges::find(marginEdits, id) != std::end(marginEdits);
}

} // namespace

VPageSetupDialog::VPageSetupDialog(HWND parent, bool adjust, const PageMargins& margins, const PageMargins& defaults,
                                   TwipsSize pageSize)
    : CSDialog(pageSetupTemplate, parent),
      m_adjust(adjust ? 1 : 0),
      m_margins(defaults),
      m_defaults(defaults),
      m_pageSize(pageSize)
{
    m_margins.mergeFrom(margins);
    // Defaults count as chosen only when no side is set. With just the left margin set, the other
    // three are filled from the defaults, yet all four are then held as the user's own margins.
    const bool noneSet =
        std::ranges::all_of(PageMargins::sides(), [&](auto side) { return margins.*side == unsetTwips; });
    if (noneSet) {
        m_useDefaults = 1;
        m_adjust = 0;
    }
}

PageMargins VPageSetupDialog::margins() const
{
    return m_useDefaults ? PageMargins{} : m_margins;
}

Status VPageSetupDialog::doDataExchange(DataExchange& exchange)
{
    RETURN_IF_ERROR(exchangeCheck(exchange, pageSetupDefaultMargins, m_useDefaults));
    RETURN_IF_ERROR(exchangeCheck(exchange, pageSetupAdjust, m_adjust));
    if (m_useDefaults)
        enable(handle(), pageSetupAdjust, false);

    const Twips width = m_pageSize.width;
    const Twips height = m_pageSize.height;
    // On a page 100 twips wide the reserve shrinks to 100, which makes the left limit 0 instead of
    // negative. On one 12240 wide, left may reach 12060, and with left at 1440, right may reach
    // 10620.
    const Twips leastWidth = std::min(width, leastPrintedLength);
    const Twips leastHeight = std::min(height, leastPrintedLength);
    // Each margin's room is what the page has left once the margins before it are taken, in this order.
    RETURN_IF_ERROR(ddxMeasurement(exchange, pageSetupLeft, m_margins.left));
    RETURN_IF_ERROR(ddvMeasurement(exchange, m_margins.left, 0, width - leastWidth));
    RETURN_IF_ERROR(ddxMeasurement(exchange, pageSetupRight, m_margins.right));
    RETURN_IF_ERROR(ddvMeasurement(exchange, m_margins.right, 0, width - m_margins.left - leastWidth));
    RETURN_IF_ERROR(ddxMeasurement(exchange, pageSetupTop, m_margins.top));
    RETURN_IF_ERROR(ddvMeasurement(exchange, m_margins.top, 0, height - leastHeight));
    RETURN_IF_ERROR(ddxMeasurement(exchange, pageSetupBottom, m_margins.bottom));
    RETURN_IF_ERROR(ddvMeasurement(exchange, m_margins.bottom, 0, height - leastHeight - m_margins.top));

    if (!exchange.saving()) {
        const StringId unit = getMeasurementUnits() == MeasurementUnit::inches ? inchesLabel : centimetresLabel;
        const std::wstring unitText = fillTemplate(unit, {}).value_or(std::wstring());
        for (const int id : unitLabels)
            setItemText(handle(), id, unitText);
    }
    return Status::ok;
}

void VPageSetupDialog::show()
{
    m_showing = true;
    updateData(false);
    m_showing = false;
}

BOOL VPageSetupDialog::onInitDialog()
{
    // Filling an edit control raises EN_CHANGE just as typing does, so the flag must cover the
    // base call too; otherwise opening the dialog on the defaults could clear them.
    m_showing = true;
    const BOOL result = CSDialog::onInitDialog();
    m_showing = false;
    return result;
}

void VPageSetupDialog::onDefaultMarginsClicked()
{
    // The check box is read back first because show() writes m_adjust into it and would undo a
    // click not yet saved. The margin edits need no such reading: typing clears m_useDefaults, so
    // the next click replaces the margins with the defaults anyway, and a click that leaves the
    // defaults finds the edits unchanged.
    m_adjust = isChecked(handle(), pageSetupAdjust) ? 1 : 0;
    m_useDefaults = m_useDefaults ? 0 : 1;
    if (m_useDefaults) {
        m_margins = m_defaults;
        m_adjust = 0;
    }
    show();
    // Data exchange only disables this box, so enabling it again has to happen here.
    enable(handle(), pageSetupAdjust, !m_useDefaults);
}

void VPageSetupDialog::onMarginTyped()
{
    // m_margins keeps its old values here; the typed text reaches it when data exchange saves.
    m_useDefaults = 0;
    check(handle(), pageSetupDefaultMargins, false);
    enable(handle(), pageSetupAdjust, true);
}

bool VPageSetupDialog::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (message == WM_COMMAND) {
        const int id = LOWORD(wParam);
        const int code = HIWORD(wParam);
        if (id == pageSetupDefaultMargins && code == BN_CLICKED) {
            onDefaultMarginsClicked();
            return true;
        }
        if (isMarginEdit(id) && code == EN_CHANGE && !m_showing) {
            onMarginTyped();
            return true;
        }
    }
    return CSDialog::handleMessage(message, wParam, lParam, result);
}

Status runPageSetupDialog(DesignerDialogRequest& request)
{
    RDReportDefinition* report = request.document.getReportDefinition();
    if (!report)
        return reportError(Status::notSupported);
    PageMargins defaults;
    if (!report->getPrinterMargins(defaults))
        return Status::ok;
    Printer* printer = report->getPrinter();
    const TwipsSize paper = printer ? printer->getPaperSize() : TwipsSize{};
    VPageSetupDialog dialog(request.owner, report->settings().marginsFollowPrinter, report->getStoredMargins(),
                            defaults, paper);
    RETURN_IF_ERROR(modalAnswer(dialog.doModal()));
    request.command =
        std::make_unique<RDSetPageMarginsCommand>(request.document, dialog.margins(), dialog.adjustsAutomatically());
    return Status::ok;
}

} // namespace zentyr::ui
