/*
 * Edits the background colour of the section chosen in the sheet, and the formula that can set it.
 * load copies the colour into m_backColour, the picker and the check box change that copy, and
 * save writes it back if something changed. A formula takes a shorter way: it goes into the
 * entry's options as soon as it is accepted. showColour brings the controls in line with this
 * state and needs both an entry and a window.
 */
#include "model/areas/RDSectionOptions.h"
#include "ui/dialogs/ControlState.h"
#include "ui/dialogs/Dialog.h"
#include "ui/section-expert/SectionExpertIds.h"
#include "ui/section-expert/VFormatSectionSheet.h"

namespace zentyr::ui {
namespace {

/// What the box gives a section that had no background, and what the picker shows while there is none.
constexpr COLORREF silver = RGB(0xC0, 0xC0, 0xC0);

} // namespace

VFormatSectionColourPage::VFormatSectionColourPage(VFormatSectionSheet& sheet)
    : VFormatSectionPage(sheet, sectionColourTemplate)
{}

void VFormatSectionColourPage::load(VSectionListEntry& entry)
{
    // load can run before the page's window exists; onInitDialog then does the first showing.
    m_entry = &entry;
    m_changed = false;
    m_backColour = entry.options->backColour;
    if (handle())
        showColour();
}

void VFormatSectionColourPage::save(VSectionListEntry& entry)
{
    if (!m_changed)
        return;
    entry.options->backColour = m_backColour;
    // The mark is raised here and never cleared, so a change noted elsewhere survives.
    entry.changed = true;
}

BOOL VFormatSectionColourPage::onInitDialog()
{
    VFormatSectionPage::onInitDialog();
    // The picker must be attached to its control before showColour gives it a colour.
    static_cast<void>(m_picker.subclassItem(handle(), sectionBackColourList));
    if (m_entry)
        showColour();
    return TRUE;
}

bool VFormatSectionColourPage::onSetActive()
{
    if (m_entry)
        showColour();
    return VFormatSectionPage::onSetActive();
}

void VFormatSectionColourPage::showColour()
{
    // noBackColour is a marker and not a colour to paint, so the picker gets silver and is
    // disabled. The formula button does not depend on the box, so a formula can be set without a
    // fixed colour.
    const bool hasColour = m_backColour != noBackColour;
    check(handle(), sectionBackColourCheck, hasColour);
    m_picker.setColour(hasColour ? m_backColour : silver);
    showFormulaButton(sectionBackColourFormula,
                      m_entry->options->getConditionFormula(FormatPropertyId::sectionBackColor) != nullptr);
    enable(handle(), sectionBackColourList, hasColour && m_editable);
    enable(handle(), sectionBackColourFormula, m_editable);
    enable(handle(), sectionBackColourCheck, m_editable);
}

bool VFormatSectionColourPage::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    // The picker sends the colour in wParam and its control id in lParam.
    if (message == messageNumber(ColourPickerMessage::colourChanged) &&
        static_cast<int>(lParam) == sectionBackColourList) {
        if (m_entry) {
            m_backColour = static_cast<COLORREF>(wParam);
            m_changed = true;
        }
        result = 0;
        return true;
    }
    const auto onControl = [this](int id, int code) {
        if (!m_entry)
            return;
        if (id == sectionBackColourCheck && code == BN_CLICKED) {
            m_changed = true;
            // Clearing the box drops the picked colour, so ticking it again starts from silver.
            m_backColour = isChecked(handle(), sectionBackColourCheck) ? silver : noBackColour;
            showColour();
        } else if (id == sectionBackColourFormula && code == BN_CLICKED) {
            RDFormulaFieldDefinition* formula =
                m_entry->options->getConditionFormula(FormatPropertyId::sectionBackColor);
            if (m_sheet.editConditionFormula(handle(), FormulaResultKind::backgroundColour,
                                             FormatPropertyId::sectionBackColor, formula)) {
                m_entry->options->setConditionFormula(formula, FormatPropertyId::sectionBackColor);
                m_changed = true;
                showColour();
            }
        }
    };
    if (dispatchControlCommand(message, wParam, lParam, result, onControl))
        return true;
    return VFormatSectionPage::handleMessage(message, wParam, lParam, result);
}

} // namespace zentyr::ui
