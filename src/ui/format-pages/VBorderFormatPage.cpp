/*
 * Edits the border and background colours, line styles and flags in the state that the sheet's
 * pages share. The rows of borderRows tie most controls to an option or a formula, and m_controls
 * moves their values between dialog and state. The two colour pickers and the background check
 * have no value rows: loadColours shows them, and onBackgroundClicked and handleMessage write them
 * back. An option's mask bit says that the value is given; without it the selected objects differ
 * or were left alone. init has to succeed before the other methods run, as they use m_state and
 * its border unchecked.
 */
#include "ui/format-pages/VBorderFormatPage.h"

#include "ui/dialogs/ControlState.h"
#include "ui/format-dialogs/FormatSample.h"
#include "ui/format-dialogs/VFormatObjectState.h"
#include "ui/format-pages/FormatPageIds.h"
#include "ui/format-pages/FormatPageMessages.h"

#include <algorithm>

namespace zentyr::ui {
namespace {

using Border = RDAdornmentTypeInstance;

// A value row names the member that it edits and a formula row the property that its formula
// drives. onControl tells the two apart by conditionOf, which gives none for a value row.
constexpr FormatBinding borderRows[] = {
    {borderLeftList, ControlKind::choice, FormatPart::border, option<&Border::leftLineStyle>},
    {borderLeftFormula, ControlKind::formulaButton, FormatPart::border, {}, FormatPropertyId::leftLineStyle},
    {borderRightList, ControlKind::choice, FormatPart::border, option<&Border::rightLineStyle>},
    {borderRightFormula, ControlKind::formulaButton, FormatPart::border, {}, FormatPropertyId::rightLineStyle},
    {borderTopList, ControlKind::choice, FormatPart::border, option<&Border::topLineStyle>},
    {borderTopFormula, ControlKind::formulaButton, FormatPart::border, {}, FormatPropertyId::topLineStyle},
    {borderBottomList, ControlKind::choice, FormatPart::border, option<&Border::bottomLineStyle>},
    {borderBottomFormula, ControlKind::formulaButton, FormatPart::border, {}, FormatPropertyId::bottomLineStyle},
    {borderTightCheck, ControlKind::check, FormatPart::border, option<&Border::tightHorizontal>},
    {borderTightFormula, ControlKind::formulaButton, FormatPart::border, {}, FormatPropertyId::tightHorizontal},
    {borderShadowCheck, ControlKind::check, FormatPart::border, option<&Border::dropShadow>},
    {borderShadowFormula, ControlKind::formulaButton, FormatPart::border, {}, FormatPropertyId::dropShadow},
    {borderColourFormula, ControlKind::formulaButton, FormatPart::border, {}, FormatPropertyId::foreColor},
    {borderBackgroundFormula, ControlKind::formulaButton, FormatPart::border, {}, FormatPropertyId::backColor},
};

constexpr int lineLists[] = {borderLeftList, borderRightList, borderTopList, borderBottomList};
// Every formula row's button has to be here as well, or the page neither hides it without a field
// manager nor refreshes its look.
constexpr int formulaButtons[] = {borderLeftFormula,   borderRightFormula,     borderTopFormula,
                                  borderBottomFormula, borderTightFormula,     borderShadowFormula,
                                  borderColourFormula, borderBackgroundFormula};
// The position in the list is the line style that gets stored, so the order must stay that of the
// style values.
constexpr StringId lineNames[] = {FormatPageText::lineNone, FormatPageText::lineSingle, FormatPageText::lineDouble,
                                  FormatPageText::lineDashed, FormatPageText::lineDotted};

// The bit is looked up from the member, so the page keeps no bit numbers of its own.
OptionBits borderBit(const RDAdornmentType& border, const OptionAccess& access)
{
    return FormatControls::optionBit(border, access);
}

constexpr OptionAccess borderColourOption = option<&Border::borderColour>;
constexpr OptionAccess backColourOption = option<&Border::backColour>;

} // namespace

VBorderFormatPage::VBorderFormatPage(VObjectPropertySheet& sheet)
    : VFormatEditorPage(sheet, borderFormatTemplate), m_controls(borderRows)
{}

// The base's init comes first because it sets the m_state that is tested here. A state without a
// border makes the page unusable and gives false.
bool VBorderFormatPage::init(VFormatObjectState* state, RDFieldManager* fields)
{
    VFormatEditorPage::init(state, fields);
    return m_state && m_state->border;
}

// Tight horizontal is offered for fields and subreports; for other kinds, texts among them, the
// page disables it and keeps its bit cleared.
bool VBorderFormatPage::tightApplies() const
{
    switch (m_state->kind) {
    case FormatObjectKind::field:
    case FormatObjectKind::subreport:
    case FormatObjectKind::subreportsAndFields:
    case FormatObjectKind::subreportsOnly: return true;
    default: return false;
    }
}

// Loading goes from state to rows to controls, and saving from controls to rows to state, so load
// stands before the exchange and store after it.
Status VBorderFormatPage::doDataExchange(DataExchange& exchange)
{
    if (!exchange.saving()) {
        if (!tightApplies()) {
            RDAdornmentType& border = *m_state->border;
            // Dropping the bit takes the option out of what is given, so that OK does not write it
            // to objects that have no use for it.
            border.setOptionMask(border.getOptionMask() & ~borderBit(border, option<&Border::tightHorizontal>));
        }
        m_controls.load(*m_state);
        if (!tightApplies())
            m_controls.set(borderTightCheck, {.number = 0});
    }
    RETURN_IF_ERROR(m_controls.exchange(exchange));
    if (!exchange.saving()) {
        // Check styles and colours are set after the exchange, since they act on the dialog's
        // controls and not on the rows.
        m_controls.showCheckStyles(handle());
        loadColours();
        return Status::ok;
    }
    m_controls.store(*m_state);
    // Cleared once more after the store, because the 0 put in the row for display must not end up
    // as a given option.
    if (!tightApplies()) {
        RDAdornmentType& border = *m_state->border;
        border.setOptionMask(border.getOptionMask() & ~borderBit(border, option<&Border::tightHorizontal>));
    }
    return Status::ok;
}

void VBorderFormatPage::loadColours()
{
    HWND page = handle();
    const RDAdornmentType& border = *m_state->border;
    // Without a common colour the picker shows none; the border's own value says nothing then, as
    // its bit is not set.
    m_linePicker.setColour(border.hasOption(borderBit(border, borderColourOption)) ? border.borderColour
                                                                                   : noPickerColour);
    HWND box = GetDlgItem(page, borderBackgroundCheck);
    // The box has three readings: a given colour ticks it, a given noBackColour clears it, and an
    // option that is not given leaves it half-ticked.
    if (border.hasOption(borderBit(border, backColourOption))) {
        const bool on = border.backColour != noBackColour;
        SendMessageW(box, BM_SETSTYLE, BS_AUTOCHECKBOX, TRUE);
        CheckDlgButton(page, borderBackgroundCheck, on ? BST_CHECKED : BST_UNCHECKED);
        m_backgroundPicker.setColour(on ? border.backColour : noPickerColour);
    } else {
        // The third state is available only while the objects differ; with a shared value the box
        // is a plain two-state one, so that a click cannot bring "mixed" back.
        SendMessageW(box, BM_SETSTYLE, BS_AUTO3STATE, TRUE);
        CheckDlgButton(page, borderBackgroundCheck, BST_INDETERMINATE);
        m_backgroundPicker.setColour(noPickerColour);
    }
}

BOOL VBorderFormatPage::onInitDialog()
{
    HWND page = handle();
    for (const int id : lineLists) {
        // Emptied first, so that the names start at index 0 and an index equals a line style.
        SendDlgItemMessageW(page, id, CB_RESETCONTENT, 0, 0);
        for (const StringId name : lineNames)
            addComboText(page, id, name);
    }
    // The pickers are attached and the lists filled before the base's onInitDialog, so that they
    // are ready for any values loaded from there on.
    static_cast<void>(m_linePicker.subclassItem(page, borderColourPicker));
    static_cast<void>(m_backgroundPicker.subclassItem(page, borderBackgroundPicker));
    VFormatEditorPage::onInitDialog();
    applyEnableRules();
    return TRUE;
}

bool VBorderFormatPage::onSetActive()
{
    if (!VFormatEditorPage::onSetActive())
        return false;
    // The state is shared with the other pages, so it is read again at each activation and not
    // only when the dialog is created.
    updateData(false);
    applyEnableRules();
    return true;
}

void VBorderFormatPage::applyEnableRules()
{
    HWND page = handle();
    if (!tightApplies()) {
        enable(page, borderTightCheck, false);
        enable(page, borderTightFormula, false);
    }
    // Formulas need the field manager; without one the buttons are hidden, not just disabled.
    if (!m_fieldManager)
        for (const int id : formulaButtons)
            show(page, id, false);
    // A half-ticked box counts as no background here, so the picker appears only for a ticked one.
    const bool background = IsDlgButtonChecked(page, borderBackgroundCheck) == BST_CHECKED;
    show(page, borderBackgroundPicker, background);
    show(page, borderBackgroundFormula, background && m_fieldManager);
    showFormulaButtons();
}

void VBorderFormatPage::showFormulaButtons()
{
    for (const int id : formulaButtons)
        if (id != borderTightFormula || m_state->kind != FormatObjectKind::text)
            showFormulaButton(id, m_controls.presenceOf(*m_state, id));
    // Each path that ends here may have changed the border, so the sample is redrawn.
    InvalidateRect(GetDlgItem(handle(), borderSample), nullptr, TRUE);
}

void VBorderFormatPage::onBackgroundClicked()
{
    HWND page = handle();
    RDAdornmentType& border = *m_state->border;
    const OptionBits bit = borderBit(border, backColourOption);
    switch (IsDlgButtonChecked(page, borderBackgroundCheck)) {
    case BST_UNCHECKED:
        // Unticking is a choice too: noBackColour is stored and marked, so the objects lose their
        // background. The half-ticked state below clears the bit instead and leaves each object
        // its own colour.
        border.backColour = noBackColour;
        border.markOption(bit);
        m_backgroundPicker.setColour(noPickerColour);
        break;
    case BST_CHECKED:
        // The window's colour until the user picks another.
        border.backColour = GetSysColor(COLOR_WINDOW);
        border.markOption(bit);
        m_backgroundPicker.setColour(border.backColour);
        break;
    default: border.setOptionMask(border.getOptionMask() & ~bit); break;
    }
    // The picker and its formula button depend on the box, so they are shown or hidden again after
    // each click.
    applyEnableRules();
}

void VBorderFormatPage::editFormula(int buttonId)
{
    const FormatPropertyId property = m_controls.conditionOf(buttonId);
    RDAdornmentType& border = *m_state->border;
    RDFormulaFieldDefinition* formula = border.getConditionFormula(property);
    // On false nothing is stored or marked, so the border keeps the formula it had.
    if (!VFormatEditorPage::editFormula(property, formula))
        return;
    border.setConditionFormula(formula, property);
    // Storing the formula is not enough: the mark is what makes it count as given.
    border.markOption(FormatControls::formulaBit(border, property));
    showFormulaButtons();
}

void VBorderFormatPage::onControl(int id, int code)
{
    HWND page = handle();
    // Formula buttons are dealt with first and return at once, as editFormula has the sample
    // redrawn itself.
    if (m_controls.conditionOf(id) != FormatPropertyId::none && code == BN_CLICKED) {
        editFormula(id);
        return;
    }
    if (std::ranges::find(lineLists, id) != std::end(lineLists) && code == CBN_SELCHANGE) {
        // Only the row of the changed control is read and stored, so options that the user did not
        // touch do not become given by this click.
        m_controls.takeControl(page, id);
        m_controls.storeRow(*m_state, id);
    } else if ((id == borderTightCheck || id == borderShadowCheck) && code == BN_CLICKED) {
        m_controls.takeControl(page, id);
        m_controls.storeRow(*m_state, id);
    } else if (id == borderBackgroundCheck && code == BN_CLICKED) {
        onBackgroundClicked();
    } else {
        // Other controls and notifications change nothing in the border and so skip the redraw.
        return;
    }
    InvalidateRect(GetDlgItem(page, borderSample), nullptr, TRUE);
}

bool VBorderFormatPage::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (answerSampleDraw(m_state, message, lParam, borderSample, result))
        return true;
    // The message brings the new colour in wParam and the picker's id in lParam. Other ids fall
    // through to the handlers below.
    if (message == messageNumber(ColourPickerMessage::colourChanged) &&
        (lParam == borderColourPicker || lParam == borderBackgroundPicker)) {
        RDAdornmentType& border = *m_state->border;
        const bool lines = lParam == borderColourPicker;
        (lines ? border.borderColour : border.backColour) = static_cast<COLORREF>(wParam);
        // Marked even if the new colour equals the old one, so over a mixed selection a pick
        // reaches every object.
        border.markOption(borderBit(border, lines ? borderColourOption : backColourOption));
        InvalidateRect(GetDlgItem(handle(), borderSample), nullptr, TRUE);
        result = 0;
        return true;
    }
    if (dispatchControlCommand(message, wParam, lParam, result, [&](int id, int code) { onControl(id, code); }))
        return true;
    // Whatever the page has not answered by now is left to the base class.
    return VFormatEditorPage::handleMessage(message, wParam, lParam, result);
}

} // namespace zentyr::ui
