/*
 * Lets the user edit a copy of a font record through face, style, size and effect controls.
 * Loading fills the controls from the copy; `storeControls` carries them back into it, both for
 * the exchange and for each redraw of the sample. The face comes first, since the styles, sizes
 * and description are all derived from its current text. Edits of the size take a detour: the size
 * combo box parses them and sends the dialog a message with the result in twips. The last accepted
 * size is kept as the fallback for a refused one.
 */
#include "ui/font-dialogs/CSFontDialog.h"

#include "support/drawing/GdiHelpers.h"
#include "framework/ResourceStrings.h"
#include "support/user/MessageBoxes.h"
#include "ui/dialogs/ControlState.h"
#include "ui/dialogs/DataExchange.h"
#include "ui/font-dialogs/CSFontNameComboBox.h"
#include "ui/font-dialogs/CSFontSizeComboBox.h"
#include "ui/font-dialogs/CSFontStyleComboBox.h"
#include "ui/font-dialogs/FontDialogIds.h"
#include "ui/font-dialogs/FontDialogMessages.h"
#include "ui/format-pages/FormatPageMessages.h"

#include <algorithm>

namespace zentyr::ui {
namespace {

/// A point, and the largest size the lists take: 1638 points.
constexpr std::int32_t smallestSize = 20;
constexpr std::int32_t largestSize = 32760;

// Both ends belong to the range: 20 and 32760 twips pass, 19 and 32761 do not.
bool isInRange(std::int32_t size)
{
    return size >= smallestSize && size <= largestSize;
}

} // namespace

CSFontDialog::CSFontDialog(HWND parent, LOGFONTW& font, HDC device)
    : CSFontDialog(fontDialogTemplate, parent, font, device, false)
{}

// `m_font` is a copy and `m_record` a reference to the caller's record, which must therefore
// outlive the dialog.
CSFontDialog::CSFontDialog(unsigned templateId, HWND parent, LOGFONTW& font, HDC device, bool strictSizes)
    : CSDialog(templateId, parent), m_font(font), m_record(font), m_device(device), m_strictSizes(strictSizes)
{}

std::wstring CSFontDialog::describeFontType(DWORD fontType)
{
    // The bits can be set together, so the order decides: 6, device and TrueType, is described as
    // TrueType. A raster face (1) and an unlisted one (0) both get the last sentence.
    if (fontType & TRUETYPE_FONTTYPE)
        return loadString(FontDialogText::trueTypeFont);
    if (fontType & DEVICE_FONTTYPE)
        return loadString(FontDialogText::printerFont);
    return loadString(FontDialogText::plotterFont);
}

BOOL CSFontDialog::onInitDialog()
{
    const BOOL result = CSDialog::onInitDialog();
    // The face list's lines stand as high as the size list's.
    HWND page = handle();
    // Item -1 is the edit field and item 0 the lines of the list. `fillFontNames` may set the
    // height of item 0 as well, so another fill after this would undo it.
    for (const WPARAM item : {static_cast<WPARAM>(-1), WPARAM{0}}) {
        const LRESULT height = SendDlgItemMessageW(page, fontDialogSizeCombo, CB_GETITEMHEIGHT, item, 0);
        if (height > 0)
            SendDlgItemMessageW(page, fontDialogFaceCombo, CB_SETITEMHEIGHT, item, height);
    }
    // Gives `checkSizes` a size to return to before any other has been accepted.
    m_lastSize = m_font.lfHeight;
    return result;
}

void CSFontDialog::onOK()
{
    if (!updateData(true))
        return;
    // The one place where the caller's record is written.
    m_record = m_font;
    endDialog(IDOK);
}

Status CSFontDialog::doDataExchange(DataExchange& exchange)
{
    HWND page = handle();
    if (exchange.saving()) {
        storeControls();
        return Status::ok;
    }
    check(page, fontDialogStrikeoutCheck, m_font.lfStrikeOut != 0);
    check(page, fontDialogUnderlineCheck, m_font.lfUnderline != 0);
    const CSFontNameComboBox faces(GetDlgItem(page, fontDialogFaceCombo));
    // The order matters: the face must be listed and chosen before the sizes and styles are filled
    // for it. `updateSample` comes last because it reads the controls back into `m_font`; any
    // control not yet set would overwrite its field there.
    faces.fillFontNames(m_device);
    faces.selectFontName(m_font.lfFaceName);
    const CSFontSizeComboBox sizes(GetDlgItem(page, fontDialogSizeCombo));
    sizes.fillSizes(m_device, faces.currentText());
    sizes.setSize(m_font.lfHeight);
    fillStyles();
    showDescription();
    updateSample();
    return Status::ok;
}

void CSFontDialog::storeControls()
{
    HWND page = handle();
    const CSFontNameComboBox faces(GetDlgItem(page, fontDialogFaceCombo));
    const std::wstring face = faces.currentText();
    // Cleared first so that a shorter name leaves no rest of a longer one. At most 31 characters
    // are then copied, which keeps the terminating null.
    std::ranges::fill(m_font.lfFaceName, L'\0');
    face.copy(m_font.lfFaceName, std::min<std::size_t>(face.size(), LF_FACESIZE - 1));
    m_font.lfPitchAndFamily = faces.pitchAndFamilyOf(face);
    m_font.lfHeight = CSFontSizeComboBox(GetDlgItem(page, fontDialogSizeCombo)).getSize();
    // Regular and upright stand if `getSelectedStyle` leaves the values alone.
    int weight = FW_NORMAL;
    bool italic = false;
    CSFontStyleComboBox(GetDlgItem(page, fontDialogStyleCombo)).getSelectedStyle(weight, italic);
    m_font.lfWeight = weight;
    m_font.lfItalic = italic ? TRUE : FALSE;
    m_font.lfUnderline = isChecked(page, fontDialogUnderlineCheck) ? TRUE : FALSE;
    m_font.lfStrikeOut = isChecked(page, fontDialogStrikeoutCheck) ? TRUE : FALSE;
}

void CSFontDialog::fillStyles()
{
    HWND page = handle();
    const CSFontNameComboBox faces(GetDlgItem(page, fontDialogFaceCombo));
    const std::wstring face = faces.currentText();
    const CSFontStyleComboBox styles(GetDlgItem(page, fontDialogStyleCombo));
    styles.fillStyles(m_device, face, faces.fontTypeOf(face));
    // `m_font` still holds the style stored last, so a change of face keeps the weight and slant
    // where the new face offers them.
    styles.selectStyle(m_font.lfWeight, m_font.lfItalic != 0);
}

void CSFontDialog::showDescription()
{
    HWND page = handle();
    const CSFontNameComboBox faces(GetDlgItem(page, fontDialogFaceCombo));
    setItemText(page, fontDialogDescription, describeFontType(faces.fontTypeOf(faces.currentText())));
}

bool CSFontDialog::checkSizes()
{
    HWND page = handle();
    const CSFontSizeComboBox sizes(GetDlgItem(page, fontDialogSizeCombo));
    // The size must be read before the refill below, which clears the edit field too.
    const std::int32_t size = sizes.getSize();
    const bool notANumber = size == notASize || (m_strictSizes && size == emptySize);
    // An empty field counts as not a number in a strict dialog and is accepted in others. "0.5"
    // gives 10 twips and is refused as out of range; "12" gives 240 and becomes the last size.
    const bool accepted = !notANumber && ((!m_strictSizes && size == emptySize) || isInRange(size));
    if (!accepted)
        showMessageBox(page, loadString(notANumber ? FormatPageText::notAValidNumber : FormatPageText::sizeOutOfRange),
                       {}, MB_OK | MB_ICONINFORMATION);
    else if (size != emptySize)
        m_lastSize = size;
    sizes.fillSizes(m_device, CSFontNameComboBox(GetDlgItem(page, fontDialogFaceCombo)).currentText());
    // An accepted empty field stays empty; otherwise the last accepted size is shown, which after
    // a success is the one just typed.
    sizes.setSize(accepted && size == emptySize ? emptySize : m_lastSize);
    return accepted;
}

void CSFontDialog::updateSample()
{
    storeControls();
    const LONG height = m_font.lfHeight;
    // The sample keeps its former font here, though `m_font` has already taken the new values.
    if (m_strictSizes && ((height > 0 && height < smallestSize) || height > largestSize))
        return;
    LOGFONTW shown = m_font;
    // A negative height asks for the character height without the internal leading. At 96 pixels
    // to the inch, 240 twips become -16.
    shown.lfHeight = -twipsToPixels(TwipsPoint{0, height}).y;
    // With a width of 0 the font mapper picks the width that suits the height.
    shown.lfWidth = 0;
    FontHandle font(CreateFontIndirectW(&shown));
    if (!font)
        return;
    HWND sample = GetDlgItem(handle(), fontDialogSample);
    // The control does not own its font, so the member keeps it alive. The new font is set before
    // the move lets go of the old one, so the control is not left with a deleted font.
    SendMessageW(sample, WM_SETFONT, reinterpret_cast<WPARAM>(font.get()), TRUE);
    m_sampleFont = std::move(font);
    afterSampleFont();
}

void CSFontDialog::onSizeTyped(std::int32_t size)
{
    // Runs on each edit, so a size still being typed passes through here: on the way to "12", the
    // "1" is 20 twips and just within range.
    if (m_strictSizes) {
        if (size == emptySize)
            return;
        if (!isInRange(size)) {
            showMessageBox(handle(), loadString(FormatPageText::sizeOutOfRange), {}, MB_OK | MB_ICONINFORMATION);
            return;
        }
    }
    m_font.lfHeight = size;
    updateSample();
}

void CSFontDialog::onControl(int id, int code)
{
    if (id == fontDialogFaceCombo && code == CBN_SELCHANGE) {
        // Styles and sizes are refilled for the new face before the sample is drawn, as the sample
        // is made from what the controls then show.
        fillStyles();
        static_cast<void>(checkSizes());
        showDescription();
        updateSample();
    } else if ((id == fontDialogStyleCombo && code == CBN_SELCHANGE) ||
               ((id == fontDialogStrikeoutCheck || id == fontDialogUnderlineCheck) && code == BN_CLICKED)) {
        updateSample();
    } else if (id == fontDialogSizeCombo && code == CBN_DROPDOWN) {
        static_cast<void>(checkSizes());
    } else if (id == fontDialogSizeCombo && (code == CBN_EDITCHANGE || code == CBN_SELCHANGE)) {
        // The result comes back to this dialog as `fontSizeTypedMessage` and ends in
        // `onSizeTyped`.
        CSFontSizeComboBox(GetDlgItem(handle(), fontDialogSizeCombo)).tellParentSize(code == CBN_SELCHANGE);
    }
}

bool CSFontDialog::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (CSFontNameComboBox::answerDraw(message, lParam, fontDialogFaceCombo, result))
        return true;
    if (message == fontSizeTypedMessage) {
        // The cast back to 32 bits restores the sign of a negative value sent through WPARAM.
        onSizeTyped(static_cast<std::int32_t>(wParam));
        result = 0;
        return true;
    }
    if (dispatchControlCommand(message, wParam, lParam, result, [this](int id, int code) { onControl(id, code); }))
        return true;
    return CSDialog::handleMessage(message, wParam, lParam, result);
}

} // namespace zentyr::ui
