/*
 * Edits a private copy of a character format, a colour and a spacing, and shows the result in a
 * sample. initFont fills the copy before the page is shown, and loadControls writes it to the
 * controls at creation and again at activation. Afterwards handleMessage routes notifications to
 * handlers that change the copy, mostly ending in updateSample. A clear mask bit means that the
 * property is mixed or not given, so handlers set the bit with a value and clear it when a box is
 * emptied. Spacing has no mask bit and goes through doDataExchange and onKillActive instead.
 * Condition formulas and the sample's font and colour bypass the copy and go straight into the
 * state's fontColour.
 */
#include "ui/format-pages/VFontFormatPage.h"

#include "model/NewObjectOptions.h"
#include "pages/fonts/FontManager.h"
#include "support/drawing/Geometry.h"
#include "support/user/MessageBoxes.h"
#include "ui/dialogs/ControlState.h"
#include "ui/dialogs/MeasurementExchange.h"
#include "ui/font-dialogs/CSFontNameComboBox.h"
#include "ui/font-dialogs/CSFontSizeComboBox.h"
#include "ui/font-dialogs/CSFontStyleComboBox.h"
#include "ui/format-dialogs/FormatSample.h"
#include "ui/format-dialogs/VFormatObjectState.h"
#include "ui/format-pages/FormatPageIds.h"
#include "ui/format-pages/FormatPageMessages.h"

#include <cmath>

namespace zentyr::ui {
namespace {

// Pairs a button with the property whose condition formula it edits. onControl relies on
// conditionOf giving none for an id without a row here to tell formula buttons from the other
// controls.
constexpr FormatBinding fontFormulaRows[] = {
    {fontFaceFormula, ControlKind::formulaButton, FormatPart::fontColour, {}, FormatPropertyId::fontName},
    {fontStyleFormula, ControlKind::formulaButton, FormatPart::fontColour, {}, FormatPropertyId::fontStyle},
    {fontSizeFormula, ControlKind::formulaButton, FormatPart::fontColour, {}, FormatPropertyId::fontSize},
    {fontStrikeoutFormula, ControlKind::formulaButton, FormatPart::fontColour, {}, FormatPropertyId::fontStrikeout},
    {fontUnderlineFormula, ControlKind::formulaButton, FormatPart::fontColour, {}, FormatPropertyId::fontUnderline},
    {fontColourFormula, ControlKind::formulaButton, FormatPart::fontColour, {}, FormatPropertyId::fontColor},
};

// The same six ids as in the rows above, for the loops that show, enable and refresh the buttons.
// A new formula button has to be added to both lists.
constexpr int formulaButtons[] = {fontFaceFormula,      fontStyleFormula,     fontSizeFormula,
                                  fontStrikeoutFormula, fontUnderlineFormula, fontColourFormula};

/// Sizes in twentieths of a point: from 1 to 1638 points.
constexpr std::int32_t smallestSize = 20;
constexpr std::int32_t largestSize = 32760;
/// The size of the sample when the format gives none: 11 points.
constexpr std::int32_t sampleSize = 220;
constexpr double largestSpacingPoints = 500;
constexpr double twipsPerPointValue = twipsPerPoint;

// Halves round away from zero: 25 twips are 1.25 points, which become 12.5, then 13, then 1.3.
double roundedToTenths(double value)
{
    return std::round(value * 10) / 10;
}

} // namespace

VFontFormatPage::VFontFormatPage(VObjectPropertySheet& sheet)
    : VFormatEditorPage(sheet, fontFormatTemplate), m_formulas(fontFormulaRows)
{}

// Has to run before the dialog is created, because loadControls reads the field manager, the
// printer context and the values set here. The state, font manager and context are kept as plain
// pointers or handles, so they must outlive the page's use of them; the values are copied.
void VFontFormatPage::initFont(VFormatObjectState* state, RDFieldManager* fields, FontManager* fonts, HDC printerDc,
                               const FontPageValues& values)
{
    VFormatEditorPage::init(state, fields);
    m_fonts = fonts;
    m_printerDc = printerDc;
    m_values = values;
    // A mixed spacing is no real number of twips, so the points get -1, which doDataExchange reads
    // as "show an empty edit".
    m_spacingBlank = values.spacing == mixedSpacing;
    m_spacingPoints = m_spacingBlank ? -1 : roundedToTenths(values.spacing / twipsPerPointValue);
}

// Rebuilds the size and style lists for the format's current face, or for an empty name when the
// face bit is clear, then puts the format's own style and size back. It reads the face from the
// format and not from the combo, so a caller must update the format first, as takeFace does.
void VFontFormatPage::fillFaceLists()
{
    HWND page = handle();
    CSFontNameComboBox faces(GetDlgItem(page, fontFaceCombo));
    const std::wstring face = m_values.charFormat.mask & CSCharFormat::faceBit ? m_values.charFormat.faceName : L"";
    CSFontSizeComboBox(GetDlgItem(page, fontSizeCombo)).fillSizes(m_printerDc, face);
    CSFontStyleComboBox(GetDlgItem(page, fontStyleCombo)).fillStyles(m_printerDc, face, faces.fontTypeOf(face));
    CSFontStyleComboBox(GetDlgItem(page, fontStyleCombo)).setStyleFrom(m_values.charFormat);
    const CSFontSizeComboBox sizes(GetDlgItem(page, fontSizeCombo));
    if (m_values.charFormat.mask & CSCharFormat::sizeBit)
        sizes.setSize(m_values.charFormat.size);
    else
        SetDlgItemTextW(page, fontSizeCombo, L"");
}

// Face and character set are marked together, and onControl clears them together, so the format
// never claims a face from this page without the character set that belongs to it.
void VFontFormatPage::takeFace(const CSFontNameComboBox& faces, const std::wstring& face)
{
    CSCharFormat& format = m_values.charFormat;
    format.mask |= CSCharFormat::faceBit | CSCharFormat::charSetBit;
    format.faceName = face;
    format.charSet = faces.charSetOf(face);
}

void VFontFormatPage::loadControls()
{
    HWND page = handle();
    const CSCharFormat& format = m_values.charFormat;
    m_colourPicker.setColour(m_values.colour);

    CSFontNameComboBox faces(GetDlgItem(page, fontFaceCombo));
    faces.fillFontNames(m_printerDc);
    if (format.mask & CSCharFormat::faceBit)
        faces.selectFontName(format.faceName);
    else
        SetDlgItemTextW(page, fontFaceCombo, L"");
    // A face found in the list is taken again even though the user chose nothing, so that the
    // character set is the one listed for it. An unlisted face leaves the format as it came.
    if (const std::wstring face = faces.currentText(); faces.isListed(face))
        takeFace(faces, face);
    fillFaceLists();

    // A box offers the third state only while its property is mixed. Once the mask bit is set, the
    // box loads as a plain two-state one, so clicking it cannot lead back to "mixed".
    for (const auto& [id, bit] : {std::pair{fontStrikeoutCheck, CSCharFormat::strikeOutBit},
                                  std::pair{fontUnderlineBox, CSCharFormat::underlineBit}}) {
        const bool known = (format.mask & bit) != 0;
        SendDlgItemMessageW(page, id, BM_SETSTYLE, known ? BS_AUTOCHECKBOX : BS_AUTO3STATE, TRUE);
        CheckDlgButton(page, id, !known ? BST_INDETERMINATE : (format.effects & bit) ? BST_CHECKED : BST_UNCHECKED);
    }
    const bool formulas = m_fieldManager != nullptr;
    for (const int id : formulaButtons) {
        show(page, id, formulas);
        enable(page, id, formulas && isEditAllowed());
    }
    showFormulaButtons();
}

BOOL VFontFormatPage::onInitDialog()
{
    // The picker must be attached before loadControls, which sets its colour.
    static_cast<void>(m_colourPicker.subclassItem(handle(), fontColourPicker));
    VFormatEditorPage::onInitDialog();
    loadControls();
    m_initialised = true;
    updateSample();
    return TRUE;
}

bool VFontFormatPage::onSetActive()
{
    if (!VFormatEditorPage::onSetActive())
        return false;
    loadControls();
    return true;
}

// Moves the spacing between the edit and m_spacingPoints in either direction. An empty edit is
// settled before the number is parsed, since it is a legitimate answer here and means that the
// spacing stays mixed.
Status VFontFormatPage::doDataExchange(DataExchange& exchange)
{
    if (!exchange.prepareControl(fontSpacingEdit))
        return Status::ok;
    if (exchange.saving()) {
        std::wstring text = itemText(handle(), fontSpacingEdit);
        // Spaces are removed only from this local copy, to let an edit holding nothing but spaces
        // count as empty.
        std::erase_if(text, [](wchar_t character) { return character == L' '; });
        m_spacingBlank = text.empty();
        if (m_spacingBlank)
            return Status::ok;
    } else if (m_spacingPoints < 0) {
        m_spacingBlank = true;
        SetDlgItemTextW(handle(), fontSpacingEdit, L"");
        return Status::ok;
    }
    RETURN_IF_ERROR(ddxDouble(exchange, fontSpacingEdit, m_spacingPoints, false));
    // The range is checked in points before the conversion, so a refused number never reaches
    // m_values. An accepted 1.5 becomes 30 twips, and the limit of 500 becomes 10000.
    RETURN_IF_ERROR(ddvNumberRange(exchange, m_spacingPoints, 0, largestSpacingPoints));
    if (exchange.saving())
        m_values.spacing = static_cast<std::int32_t>(m_spacingPoints * twipsPerPointValue);
    return Status::ok;
}

bool VFontFormatPage::onKillActive()
{
    HWND page = handle();
    // The size is checked before the base class gets its turn; a bad one keeps the user on the
    // page with the focus in the size box.
    if (refusesSize(CSFontSizeComboBox(GetDlgItem(page, fontSizeCombo)).getSize())) {
        SetFocus(GetDlgItem(page, fontSizeCombo));
        return false;
    }
    // No selected style means that weight and slant are left open, so neither may be marked as
    // given.
    if (comboIndex(page, fontStyleCombo) < 0)
        m_values.charFormat.mask &= ~(CSCharFormat::boldBit | CSCharFormat::italicBit);
    if (!VFormatEditorPage::onKillActive())
        return false;
    if (m_spacingBlank)
        m_values.spacing = mixedSpacing;
    return true;
}

// Returns true after showing a message, false when the size may stand. An empty size passes, as it
// means "not given". 72 points are 1440 and pass; half a point is 10, below smallestSize, and gets
// the range message, while text that is no number gets its own message and icon.
bool VFontFormatPage::refusesSize(std::int32_t size) const
{
    if (size != notASize && (size == emptySize || (size >= smallestSize && size <= largestSize)))
        return false;
    showMessageBox(handle(),
                   loadString(size == notASize ? FormatPageText::notAValidNumber : FormatPageText::sizeOutOfRange), {},
                   MB_OK | (size == notASize ? MB_ICONEXCLAMATION : MB_ICONINFORMATION));
    return true;
}

void VFontFormatPage::onSizeListOpened()
{
    // The list offers the face's sizes around the last good size: a bad one typed is refused and goes.
    HWND page = handle();
    const CSFontSizeComboBox sizes(GetDlgItem(page, fontSizeCombo));
    CSCharFormat& format = m_values.charFormat;
    const std::int32_t size = sizes.getSize();
    if (size == emptySize)
        format.mask &= ~CSCharFormat::sizeBit;
    // The answer is ignored because the list opens either way; the message is all that is wanted.
    // The text is then replaced below from the format, which still holds the last accepted size.
    static_cast<void>(refusesSize(size));
    sizes.fillSizes(m_printerDc, format.mask & CSCharFormat::faceBit ? format.faceName : L"");
    if (format.mask & CSCharFormat::sizeBit)
        sizes.setSize(format.size);
    else
        SetDlgItemTextW(page, fontSizeCombo, L"");
}

void VFontFormatPage::onSizeChanged(std::int32_t size)
{
    CSCharFormat& format = m_values.charFormat;
    // An out-of-range size returns early, leaving the format and the sample at the previous size.
    if (size != emptySize && (size < smallestSize || size > largestSize)) {
        static_cast<void>(refusesSize(size));
        return;
    }
    if (size == emptySize) {
        format.mask &= ~CSCharFormat::sizeBit;
    } else {
        format.mask |= CSCharFormat::sizeBit;
        format.size = size;
    }
    updateSample();
}

// Translates the box's three states into mask and effect bits. Checked sets both; unchecked sets
// the mask but clears the effect, meaning "definitely off"; indeterminate clears both, meaning
// "leave as it is". The boxes are automatic, so their state has already changed when the click
// arrives.
void VFontFormatPage::onEffectClicked(int id, std::uint32_t bit)
{
    CSCharFormat& format = m_values.charFormat;
    switch (IsDlgButtonChecked(handle(), id)) {
    case BST_CHECKED:
        format.mask |= bit;
        format.effects |= bit;
        break;
    case BST_UNCHECKED:
        format.mask |= bit;
        format.effects &= ~bit;
        break;
    default:
        format.mask &= ~bit;
        format.effects &= ~bit;
        break;
    }
    updateSample();
}

void VFontFormatPage::onControl(int id, int code)
{
    HWND page = handle();
    CSCharFormat& format = m_values.charFormat;
    if (m_formulas.conditionOf(id) != FormatPropertyId::none && code == BN_CLICKED) {
        editFormula(id);
    } else if (id == fontFaceCombo && code == CBN_SELCHANGE) {
        const CSFontNameComboBox faces(GetDlgItem(page, fontFaceCombo));
        const auto index = SendDlgItemMessageW(page, fontFaceCombo, CB_GETCURSEL, 0, 0);
        // CB_GETCURSEL gives a negative value when nothing is selected; the format then stops
        // claiming a face.
        if (index < 0)
            format.mask &= ~(CSCharFormat::faceBit | CSCharFormat::charSetBit);
        else
            takeFace(faces, faces.currentText());
        fillFaceLists();
        updateSample();
    } else if (id == fontFaceCombo && code == CBN_EDITCHANGE) {
        std::wstring text = itemText(page, fontFaceCombo);
        std::erase_if(text, [](wchar_t character) { return character == L' '; });
        if (text.empty())
            format.mask &= ~(CSCharFormat::faceBit | CSCharFormat::charSetBit);
    } else if (id == fontStyleCombo && code == CBN_SELCHANGE) {
        CSFontStyleComboBox(GetDlgItem(page, fontStyleCombo)).getStyleInto(format);
        updateSample();
    } else if (id == fontSizeCombo && code == CBN_DROPDOWN) {
        onSizeListOpened();
    } else if (id == fontSizeCombo && (code == CBN_EDITCHANGE || code == CBN_SELCHANGE)) {
        if (code == CBN_SELCHANGE) {
            // The edit field follows the list only after the notification.
            const auto index = SendDlgItemMessageW(page, fontSizeCombo, CB_GETCURSEL, 0, 0);
            wchar_t text[16]{};
            SendDlgItemMessageW(page, fontSizeCombo, CB_GETLBTEXT, static_cast<WPARAM>(index),
                                reinterpret_cast<LPARAM>(text));
            SetDlgItemTextW(page, fontSizeCombo, text);
        }
        // The size is not stored here: the size box reports it to the page, and handleMessage
        // passes that report to onSizeChanged.
        CSFontSizeComboBox(GetDlgItem(page, fontSizeCombo)).tellParentSize(code == CBN_SELCHANGE);
    } else if (id == fontStrikeoutCheck && code == BN_CLICKED) {
        onEffectClicked(id, CSCharFormat::strikeOutBit);
    } else if (id == fontUnderlineBox && code == BN_CLICKED) {
        onEffectClicked(id, CSCharFormat::underlineBit);
    }
}

void VFontFormatPage::updateSample()
{
    if (!m_state || !m_state->fontColour || !m_fonts)
        return;
    const LogicalFont* textFont = getNewObjectDefaultFont(*m_fonts, NewObjectFontKind::text);
    CSCharFormat sample = textFont ? textFont->getCharFormat() : CSCharFormat{};
    sample.mask = CSCharFormat::completeMask;
    const CSCharFormat& format = m_values.charFormat;
    if (!(format.mask & CSCharFormat::sizeBit))
        sample.size = sampleSize;
    // Unless all effects are known, the default font's effects are dropped, so an undecided one is
    // not drawn as if it were set.
    if ((format.mask & CSCharFormat::effectBits) != CSCharFormat::effectBits)
        sample.effects = 0;
    if (!(format.mask & CSCharFormat::boldBit))
        sample.weight = FW_NORMAL;
    sample.mergeFrom(format);
    if (LogicalFont* font = m_fonts->getFontForCharFormat(sample))
        m_state->fontColour->setFont(font);
    // A mixed colour is only a marker and must not be stored as a colour; the sample keeps the one
    // it had.
    if (m_values.colour != mixedColour)
        m_state->fontColour->colour = m_values.colour;
    InvalidateRect(GetDlgItem(handle(), fontSample), nullptr, TRUE);
}

void VFontFormatPage::showFormulaButtons()
{
    if (!m_state)
        return;
    for (const int id : formulaButtons)
        showFormulaButton(id, m_formulas.presenceOf(*m_state, id));
}

// Opens the formula for one property and stores it only when the base class's editor returns true;
// otherwise the state is untouched. Storing also marks the property's formula bit, and the buttons
// are refreshed to reflect whether a formula is now present.
void VFontFormatPage::editFormula(int buttonId)
{
    RDFontColour* fontColour = m_state ? m_state->fontColour.get() : nullptr;
    if (!fontColour)
        return;
    const FormatPropertyId property = m_formulas.conditionOf(buttonId);
    RDFormulaFieldDefinition* formula = fontColour->getConditionFormula(property);
    if (!VFormatEditorPage::editFormula(property, formula))
        return;
    fontColour->setConditionFormula(formula, property);
    fontColour->markOption(FormatControls::formulaBit(*fontColour, property));
    showFormulaButtons();
}

// Drawing requests are answered first, then the size and colour reports, then control
// notifications; what none of them takes goes to the base class.
bool VFontFormatPage::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (CSFontNameComboBox::answerDraw(message, lParam, fontFaceCombo, result))
        return true;
    if (answerSampleDraw(m_state, message, lParam, fontSample, result))
        return true;
    if (message == fontSizeTypedMessage) {
        onSizeChanged(static_cast<std::int32_t>(wParam));
        result = 0;
        return true;
    }
    // The picker's id travels in lParam, so a colour message from another control falls through.
    if (message == messageNumber(ColourPickerMessage::colourChanged) && static_cast<int>(lParam) == fontColourPicker) {
        m_values.colour = static_cast<COLORREF>(wParam);
        updateSample();
        result = 0;
        return true;
    }
    if (dispatchControlCommand(message, wParam, lParam, result, [&](int id, int code) { onControl(id, code); }))
        return true;
    return VFormatEditorPage::handleMessage(message, wParam, lParam, result);
}

} // namespace zentyr::ui
