/*
 * Edits the size, gaps and printing direction of details printed in columns or as labels. The
 * sheet has one layout for all entries: load copies it into m_layout, the controls change that
 * copy, and save hands it back. While the user types, lengths are read from the boxes, and for
 * labels the counts across and down are worked out again. m_filling separates text that the page
 * sets itself from text that the user enters.
 */
#include "model/RDReportDefinition.h"
#include "pages/printers/PageMargins.h"
#include "support/strings/NumberText.h"
#include "ui/dialogs/ControlState.h"
#include "ui/dialogs/Dialog.h"
#include "ui/dialogs/LabelLayoutCounts.h"
#include "ui/dialogs/MeasurementExchange.h"
#include "ui/section-expert/SectionExpertIds.h"
#include "ui/section-expert/VFormatSectionSheet.h"

#include <cmath>

namespace zentyr::ui {
namespace {

/// The widest detail, in the user's units.
constexpr int widestDetail = 9999;

constexpr int unitLabels[] = {sectionWidthUnit, sectionHeightUnit, sectionHorizontalUnit, sectionVerticalUnit};
// These controls are hidden unless the report prints labels, because showCounts fills the numbers
// just for those.
constexpr int countControls[] = {sectionAcrossCount, sectionAcrossLabel, sectionDownCount, sectionDownLabel,
                                 sectionCountsGroup};

/// The length that the edit box's text says, in twips; false for a text that is no number.
bool readLength(HWND page, int id, Twips& twips)
{
    bool ok = false;
    const double value = parseNumberLocale(itemText(page, id), ok);
    // Adding 0.5 before the cut rounds to the nearest twip. With 1440 twips to the unit, 1.2345
    // gives 1777.68, then 1778.18, and so 1778. A text that is no number leaves twips untouched.
    if (ok)
        twips = static_cast<Twips>(value * twipsPerUnit(getMeasurementUnits()) + 0.5);
    return ok;
}

} // namespace

VFormatSectionLayoutPage::VFormatSectionLayoutPage(VFormatSectionSheet& sheet)
    : VFormatSectionPage(sheet, sectionLayoutTemplate)
{}

void VFormatSectionLayoutPage::load(VSectionListEntry& entry)
{
    m_changed = false;
    m_entry = &entry;
    // The layout comes from the sheet and not from the entry, which serves here just to show that
    // the page was loaded.
    m_layout = m_sheet.layoutCopy();
    if (handle())
        showCounts();
}

void VFormatSectionLayoutPage::save(VSectionListEntry&)
{
    // The sheet's multi-column state is asked here, so the Common page must have saved its box
    // before this runs.
    if (!m_entry || !m_sheet.isMultiColumn() || !m_changed)
        return;
    m_sheet.layoutCopy() = m_layout;
    m_sheet.noteLayoutChanged();
}

BOOL VFormatSectionLayoutPage::onInitDialog()
{
    VFormatSectionPage::onInitDialog();
    const bool labels = m_sheet.isLabels();
    // Without labels the height is fixed and there are no counts to show; with labels the choice
    // to format groups in columns does not apply.
    if (!labels) {
        enable(handle(), sectionHeightEdit, false);
        enable(handle(), sectionHeightLabel, false);
        for (const int id : countControls)
            show(handle(), id, false);
    } else {
        show(handle(), sectionFormatGroupsCheck, false);
    }
    m_sheet.updateOKButton(true, labels, m_layout);
    // Filling an edit box sends EN_CHANGE as typing does. Without the flag, the page's own values
    // would be handled as edits by the user.
    m_filling = true;
    updateData(false);
    m_filling = false;
    showCounts();
    return TRUE;
}

bool VFormatSectionLayoutPage::onSetActive()
{
    const bool labels = m_sheet.isLabels();
    // The height needs both labels and an editable entry, so it stays out of the list below.
    enable(handle(), sectionHeightEdit, labels && m_editable);
    for (const int id : {sectionFormatGroupsCheck, sectionWidthEdit, sectionHorizontalGapEdit, sectionVerticalGapEdit,
                         sectionAcrossRadio, sectionDownRadio})
        enable(handle(), id, m_editable);
    m_filling = true;
    updateData(false);
    m_filling = false;
    return VFormatSectionPage::onSetActive();
}

Status VFormatSectionLayoutPage::doDataExchange(DataExchange& exchange)
{
    for (const int id : unitLabels)
        RETURN_IF_ERROR(ddxMeasurementUnitsLabel(exchange, id));
    RETURN_IF_ERROR(ddxMeasurement(exchange, sectionHeightEdit, m_layout.detailHeight));
    RETURN_IF_ERROR(ddxMeasurement(exchange, sectionHorizontalGapEdit, m_layout.horizontalGap));
    RETURN_IF_ERROR(ddxMeasurement(exchange, sectionVerticalGapEdit, m_layout.verticalGap));
    // The width goes through a local variable so that one outside the range never reaches
    // m_layout. The height and the gaps are exchanged directly and keep their new values even if
    // the width is then refused.
    Twips width = m_layout.detailWidth;
    RETURN_IF_ERROR(ddxMeasurement(exchange, sectionWidthEdit, width));
    // The limit is turned into twips: with 1440 to the unit, 9999 units are 14398560 twips.
    RETURN_IF_ERROR(ddvMeasurement(exchange, width, 0, widestDetail * twipsPerUnit(getMeasurementUnits())));
    const bool labels = m_sheet.isLabels();
    if (exchange.saving()) {
        m_layout.detailWidth = width;
        m_layout.direction = isChecked(handle(), sectionDownRadio) ? PrintingDirection::downThenAcross
                                                                   : PrintingDirection::acrossThenDown;
        if (!labels)
            m_layout.formatsGroupsInColumns = isChecked(handle(), sectionFormatGroupsCheck);
    } else {
        const bool down = m_layout.direction != PrintingDirection::acrossThenDown;
        // The call clears the buttons in the id range between the two radios before it checks one,
        // so their ids should stay next to each other.
        CheckRadioButton(handle(), sectionAcrossRadio, sectionDownRadio, down ? sectionDownRadio : sectionAcrossRadio);
        if (!labels)
            check(handle(), sectionFormatGroupsCheck, m_layout.formatsGroupsInColumns);
    }
    return Status::ok;
}

// Works from m_layout and not from the boxes, so callers have to store a new length first. It does
// nothing without labels, a report or a window.
void VFormatSectionLayoutPage::showCounts()
{
    RDReportDefinition* report = m_sheet.report();
    if (!m_sheet.isLabels() || !report || !handle())
        return;
    PageMargins margins;
    report->getPageMargins(margins);
    const LabelLayout label{m_layout.detailWidth, m_layout.detailHeight, m_layout.horizontalGap, m_layout.verticalGap};
    setItemText(handle(), sectionAcrossCount, std::to_wstring(countLabelsAcross(*report, margins, label)));
    setItemText(handle(), sectionDownCount, std::to_wstring(countLabelsDown(*report, margins, label, false)));
}

void VFormatSectionLayoutPage::onLengthEdited(int id)
{
    if (id == sectionWidthEdit) {
        Twips width = 0;
        if (!readLength(handle(), id, width))
            return;
        // A positive width has to pass the full exchange with its range check; if that fails, the
        // stored width stays as it was.
        if (width > 0 && !updateData(true))
            return;
        if (width != m_layout.detailWidth)
            m_changed = true;
        m_layout.detailWidth = width;
        showCounts();
        return;
    }
    // The reference lets readLength write straight into the right member. The last case stands for
    // the vertical gap, since the caller passes no other id.
    Twips& length = id == sectionHeightEdit          ? m_layout.detailHeight
                    : id == sectionHorizontalGapEdit ? m_layout.horizontalGap
                                                     : m_layout.verticalGap;
    if (!readLength(handle(), id, length))
        return;
    m_changed = true;
    showCounts();
    if (id == sectionHeightEdit)
        m_sheet.updateOKButton(true, m_sheet.isLabels(), m_layout);
}

bool VFormatSectionLayoutPage::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    const auto onControl = [this](int id, int code) {
        const bool isLength = id == sectionWidthEdit || id == sectionHeightEdit || id == sectionHorizontalGapEdit ||
                              id == sectionVerticalGapEdit;
        if (isLength && code == EN_CHANGE && !m_filling) {
            onLengthEdited(id);
        } else if (isLength && code == EN_UPDATE && !m_filling && id != sectionWidthEdit) {
            validateNumericField(handle(), id, {});
        } else if (id == sectionWidthEdit && code == EN_KILLFOCUS) {
            // Cancel belongs to the sheet, the page's parent. When the focus moves there the width
            // is not checked, so a bad value does not get in the way of cancelling.
            HWND cancel = GetDlgItem(GetParent(handle()), IDCANCEL);
            if (GetFocus() != cancel && updateData(true)) {
                showCounts();
                m_sheet.updateOKButton(true, m_sheet.isLabels(), m_layout);
            }
        } else if ((id == sectionAcrossRadio || id == sectionDownRadio || id == sectionFormatGroupsCheck) &&
                   code == BN_CLICKED) {
            // Reads the clicked state into m_layout, from which save later takes it.
            updateData(true);
            m_changed = true;
        }
    };
    if (dispatchControlCommand(message, wParam, lParam, result, onControl))
        return true;
    return VFormatSectionPage::handleMessage(message, wParam, lParam, result);
}

} // namespace zentyr::ui
