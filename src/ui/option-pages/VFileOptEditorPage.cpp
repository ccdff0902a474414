/*
 * Edits the colours, font and tab size of the formula editor on copies, with a painted sample of
 * the result. The entry selected in the element list decides which pair of stored colours is shown
 * and changed. Changes of element, system colours or system-colour box go through loadElement,
 * which works out the shown pair, sets the enabled states and asks for a repaint. Face and size
 * are tracked by their own handlers, while the tab size and the box are read by the data exchange.
 */
#include "ui/option-pages/VFileOptEditorPage.h"

#include "support/drawing/ComplexText.h"
#include "support/options/FormulaWorkshopOptions.h"
#include "support/user/MessageBoxes.h"
#include "ui/controls/colour/ColourPickerMessages.h"
#include "ui/dialogs/DataExchange.h"
#include "ui/font-dialogs/CSFontNameComboBox.h"
#include "ui/font-dialogs/CSFontSizeComboBox.h"
#include "ui/option-pages/EditorOptionsIds.h"
#include "ui/option-pages/EditorOptionsMessages.h"

#include <string>

namespace zentyr::ui {
namespace {

using Page = VFileOptEditorPage;

/// An element's stored colours, in the order of the list.
struct ElementColours
{
    StringId text;
    Page::StoredColour foreground;
    Page::StoredColour background;
};

// The list index is used directly as the index here, so the rows must keep the numbering of
// Page::comment, Page::text and the other elements. Ordinary text takes its background from the
// general backgroundColour.
constexpr ElementColours elementColours[] = {
    {EditorOptionsText::comment, Page::commentColour, Page::commentBackground},
    {EditorOptionsText::keyword, Page::keywordColour, Page::keywordBackground},
    {EditorOptionsText::text, Page::textColour, Page::backgroundColour},
    {EditorOptionsText::textSelection, Page::selectionColour, Page::selectionBackground},
};

// Sizes are in twips, 20 to a point, so the limits are 1 and 1638 points.
constexpr std::int32_t smallestSize = 20;
constexpr std::int32_t largestSize = 32760;
constexpr COLORREF defaultCommentColour = RGB(0x00, 0x80, 0x00);
constexpr COLORREF defaultKeywordColour = RGB(0x00, 0x00, 0xFF);
// Serves as the starting background of both comments and keywords.
constexpr COLORREF defaultCommentsBackground = RGB(0xFF, 0xFF, 0xFF);

/// Whether the element follows the system's colours while the page's box is checked.
constexpr bool hasSystemColours(int element)
{
    return element == Page::text || element == Page::textSelection;
}

int wholePoints(std::int32_t twips)
{
    // Rounds to the nearest point, halves upwards: 200 gives 10, 209 still gives 10 and 210 gives
    // 11.
    return (twips + 10) / 20;
}

/// A device context of the screen, for listing faces and sizes.
struct ScreenDc
{
    ScreenDc() : dc(GetDC(nullptr)) {}
    ~ScreenDc() { ReleaseDC(nullptr, dc); }
    // Copying is barred because two owners would release the same device context twice.
    ScreenDc(const ScreenDc&) = delete;
    ScreenDc& operator=(const ScreenDc&) = delete;
    HDC dc;
};

/// The text of a combo box's entry.
std::wstring entryText(HWND box, int index)
{
    const auto length = SendMessageW(box, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
    // The length excludes the closing null, which CB_GETLBTEXT writes into the terminator place
    // that a wstring has after its characters. A bad index gives a negative length and so an empty
    // text.
    std::wstring text(static_cast<std::size_t>(length < 0 ? 0 : length), L'\0');
    SendMessageW(box, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    return text;
}

/// Lists the device's fixed-pitch faces only.
void fillFixedPitchFaces(HWND box, HDC dc)
{
    const CSFontNameComboBox faces(box);
    faces.fillFontNames(dc);
    // Runs from the last entry to the first, because a deletion moves the later entries down. With
    // three entries it visits 2, 1 and 0; going upwards would skip the one after each deletion.
    for (auto index = static_cast<int>(SendMessageW(box, CB_GETCOUNT, 0, 0)); index-- > 0;)
        if ((faces.pitchAndFamilyOf(entryText(box, index)) & 0x03) != FIXED_PITCH)
            SendMessageW(box, CB_DELETESTRING, static_cast<WPARAM>(index), 0);
}

/// The system's colours of the element, text and background, when the page follows them; false for an element that
/// has its own.
bool systemColours(int element, bool useSystemColours, COLORREF& foreground, COLORREF& background)
{
    // On false the two colours stay untouched. Callers therefore fill in the element's own colours
    // first and may ignore the result.
    if (!useSystemColours || !hasSystemColours(element))
        return false;
    foreground = GetSysColor(element == Page::text ? COLOR_WINDOWTEXT : COLOR_HIGHLIGHTTEXT);
    background = GetSysColor(element == Page::text ? COLOR_WINDOW : COLOR_HIGHLIGHT);
    return true;
}

} // namespace

VFileOptEditorPage::VFileOptEditorPage() : CSPropertyPage(editorOptionsTemplate)
{
    // The values are given by position and read elsewhere through the StoredColour names, so their
    // order must match that numbering. The same holds in loadFromOptions.
    m_colours = {GetSysColor(COLOR_WINDOWTEXT),    GetSysColor(COLOR_WINDOW),   defaultCommentColour,
                 defaultCommentsBackground,        defaultKeywordColour,        defaultCommentsBackground,
                 GetSysColor(COLOR_HIGHLIGHTTEXT), GetSysColor(COLOR_HIGHLIGHT)};
}

void VFileOptEditorPage::loadFromOptions()
{
    const FormulaWorkshopOptions& options = getFormulaWorkshopOptions();
    m_colours = {options.textColour,        options.backgroundColour,   options.commentColour,
                 options.commentBackground, options.keywordColour,      options.keywordBackground,
                 options.selectionColour,   options.selectionBackground};
    m_fontName = options.fontFace;
    m_fontSize = options.fontSize;
    m_tabSize = options.tabSize;
    m_useSystemColours = options.useWindowsColours ? 1 : 0;
}

// Takes the members as they are and does not read the controls, so a tab size still being typed
// has to be read by a data exchange beforehand.
void VFileOptEditorPage::saveToOptions() const
{
    FormulaWorkshopOptions& options = getFormulaWorkshopOptions();
    options.textColour = m_colours[textColour];
    options.backgroundColour = m_colours[backgroundColour];
    options.commentColour = m_colours[commentColour];
    options.commentBackground = m_colours[commentBackground];
    options.keywordColour = m_colours[keywordColour];
    options.keywordBackground = m_colours[keywordBackground];
    options.selectionColour = m_colours[selectionColour];
    options.selectionBackground = m_colours[selectionBackground];
    options.fontFace = m_fontName;
    options.fontSize = m_fontSize;
    // The accepted range of 1 to 100 fits easily into 16 bits.
    options.tabSize = static_cast<std::int16_t>(m_tabSize);
    options.useWindowsColours = m_useSystemColours != 0;
}

Status VFileOptEditorPage::doDataExchange(DataExchange& exchange)
{
    // Each failure ends the exchange at that point, so the controls after it are not exchanged.
    // The range check has to follow the line that reads the tab size.
    RETURN_IF_ERROR(exchangeControl(exchange, editorOptionsForeground, m_foreground));
    RETURN_IF_ERROR(exchangeControl(exchange, editorOptionsBackground, m_background));
    RETURN_IF_ERROR(exchangeControl(exchange, editorOptionsElements, m_elements));
    RETURN_IF_ERROR(exchangeInt(exchange, editorOptionsTabSize, m_tabSize));
    RETURN_IF_ERROR(validateRange(exchange, m_tabSize, 1, 100));
    return exchangeCheck(exchange, editorOptionsSystemColours, m_useSystemColours);
}

BOOL VFileOptEditorPage::onInitDialog()
{
    CSPropertyPage::onInitDialog();
    // The strings go in by row order, which makes the list index equal to the element number. The
    // temporary string lives until SendMessageW has returned, by which time the list box has taken
    // the text.
    for (const ElementColours& element : elementColours)
        SendMessageW(m_elements.handle(), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(loadString(element.text).c_str()));
    m_currentElement = text;
    // m_colours keeps the user's own pair even while the system's colours are shown, so unchecking
    // the box can bring it back.
    m_currentForeground = m_useSystemColours ? GetSysColor(COLOR_WINDOWTEXT) : m_colours[textColour];
    m_currentBackground = m_useSystemColours ? GetSysColor(COLOR_WINDOW) : m_colours[backgroundColour];
    showCurrentColours();
    return TRUE;
}

bool VFileOptEditorPage::onSetActive()
{
    HWND page = handle();
    // Lists, selections and texts are filled on the first activation only; later ones keep what
    // the user has set and just refresh the states.
    if (!m_initialised) {
        {
            const ScreenDc screen;
            fillFixedPitchFaces(GetDlgItem(page, editorOptionsFontName), screen.dc);
        }
        showCurrentColours();
        SetDlgItemTextW(page, editorOptionsTabSize, std::to_wstring(m_tabSize).c_str());
        // The face comes before the sizes, because selectFace may replace m_fontName and fillSizes
        // lists the sizes of that face.
        selectFace();
        fillSizes();
        m_initialised = true;
        InvalidateRect(page, nullptr, TRUE);
        // loadElement asks the list for its selection, so the selection must be set before the
        // call.
        SendMessageW(m_elements.handle(), LB_SETCURSEL, static_cast<WPARAM>(m_currentElement), 0);
        loadElement();
        SetFocus(m_elements.handle());
    }
    // Runs at every activation, after the first one has put the tab size into its edit box. The
    // page becomes active whatever the reading returns.
    readBack();
    updateStates();
    return true;
}

bool VFileOptEditorPage::readBack()
{
    return updateData(true);
}

void VFileOptEditorPage::showCurrentColours()
{
    m_foreground.setColour(m_currentForeground);
    m_background.setColour(m_currentBackground);
}

void VFileOptEditorPage::selectFace()
{
    HWND box = GetDlgItem(handle(), editorOptionsFontName);
    auto index =
        SendMessageW(box, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(m_fontName.c_str()));
    // A face that is not in the list is replaced by the first entry, in m_fontName too, so that
    // the sample and the sizes match the box. With an empty list the name stays and the index of
    // -1 leaves nothing selected.
    if (index == CB_ERR && SendMessageW(box, CB_GETCOUNT, 0, 0) > 0) {
        index = 0;
        m_fontName = entryText(box, 0);
    }
    SendMessageW(box, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void VFileOptEditorPage::fillSizes()
{
    const CSFontSizeComboBox sizes(GetDlgItem(handle(), editorOptionsFontSize));
    const ScreenDc screen;
    sizes.fillSizes(screen.dc, m_fontName);
    // The text is set after the list is filled and shows whole points. m_fontSize itself is not
    // rounded: 210 twips show as 11 and stay 210.
    SetDlgItemTextW(handle(), editorOptionsFontSize, std::to_wstring(wholePoints(m_fontSize)).c_str());
}

void VFileOptEditorPage::loadElement()
{
    const auto selected = static_cast<int>(SendMessageW(m_elements.handle(), LB_GETCURSEL, 0, 0));
    // No selection gives -1, which falls back to the comment element, as does an index beyond the
    // last element. This keeps the index into elementColours in range.
    m_currentElement = selected < 0 || selected > textSelection ? comment : selected;
    const ElementColours& element = elementColours[m_currentElement];
    m_currentForeground = m_colours[element.foreground];
    m_currentBackground = m_colours[element.background];
    // Replaces the stored pair just loaded if the element follows the system, and otherwise leaves
    // it. m_colours is not changed.
    systemColours(m_currentElement, m_useSystemColours != 0, m_currentForeground, m_currentBackground);
    updateStates();
    showCurrentColours();
    repaintSample();
}

void VFileOptEditorPage::updateStates()
{
    HWND page = handle();
    const bool systemElement = hasSystemColours(m_currentElement);
    EnableWindow(GetDlgItem(page, editorOptionsSystemColours), systemElement);
    // The pickers are locked only when a system element is selected and the box is checked.
    // Comments and keywords can be coloured with the box in either state. The state is taken from
    // the button itself, so the button must be up to date before this call.
    const bool pickers = !(systemElement && IsDlgButtonChecked(page, editorOptionsSystemColours) == BST_CHECKED);
    EnableWindow(m_foreground.handle(), pickers);
    EnableWindow(m_background.handle(), pickers);
    repaintSample();
}

void VFileOptEditorPage::onSizeTyped(std::int32_t twips)
{
    // An emptied box is a normal step while typing, so it brings no message and the last size
    // stays.
    if (twips == emptySize)
        return;
    // Twelve points arrive as 240 and are taken. A value outside the limits only brings the
    // message, and m_fontSize keeps the last good size.
    if (twips >= smallestSize && twips <= largestSize) {
        m_fontSize = twips;
        repaintSample();
        return;
    }
    showMessageBox(handle(), loadString(EditorOptionsText::sizeOutOfRange), {}, MB_OK | MB_ICONINFORMATION);
}

void VFileOptEditorPage::onSizeDropDown()
{
    const std::int32_t typed = CSFontSizeComboBox(GetDlgItem(handle(), editorOptionsFontSize)).getSize();
    if (typed == emptySize || typed == notASize)
        showMessageBox(handle(), loadString(EditorOptionsText::notAValidNumber), {}, MB_OK | MB_ICONINFORMATION);
    else if (typed < smallestSize || typed > largestSize)
        showMessageBox(handle(), loadString(EditorOptionsText::sizeOutOfRange), {}, MB_OK | MB_ICONINFORMATION);
    // Runs after a message as well and rewrites the box from m_fontSize, so a rejected entry gives
    // way to the last good size.
    fillSizes();
}

void VFileOptEditorPage::onColourChosen(COLORREF colour, int id)
{
    const ElementColours& element = elementColours[m_currentElement];
    if (id == editorOptionsForeground) {
        m_currentForeground = colour;
        // The colour goes both into the shown pair and into the element's stored slot. Without the
        // second, selecting another element and coming back would lose it. For ordinary text a new
        // background lands in backgroundColour.
        m_colours[element.foreground] = colour;
    } else if (id == editorOptionsBackground) {
        m_currentBackground = colour;
        m_colours[element.background] = colour;
    }
    readBack();
    updateStates();
}

void VFileOptEditorPage::resetAll()
{
    HWND page = handle();
    // Text and selection are reset through this flag alone: their stored colours stay, but the
    // system's are shown in their place. Comments and keywords do not follow the system, so their
    // slots are set one by one.
    m_useSystemColours = 1;
    m_colours[commentColour] = defaultCommentColour;
    m_colours[commentBackground] = defaultCommentsBackground;
    m_colours[keywordColour] = defaultKeywordColour;
    m_colours[keywordBackground] = defaultCommentsBackground;
    m_tabSize = 4;
    // 200 twips are 10 points. The tab size above must agree with the text put into its edit box
    // below.
    m_fontSize = 200;
    // The button has to be set as well as the member, because updateStates, reached through
    // loadElement, reads the button.
    CheckDlgButton(page, editorOptionsSystemColours, BST_CHECKED);
    m_currentForeground = GetSysColor(COLOR_WINDOWTEXT);
    m_currentBackground = GetSysColor(COLOR_WINDOW);
    showCurrentColours();
    SetDlgItemTextW(page, editorOptionsTabSize, L"4");
    m_currentElement = text;
    SendMessageW(m_elements.handle(), LB_SETCURSEL, static_cast<WPARAM>(text), 0);
    m_fontName = loadString(EditorOptionsText::resetFace);
    // May settle on another face when the reset face is not listed, so the sizes are filled only
    // afterwards.
    selectFace();
    const CSFontSizeComboBox sizes(GetDlgItem(page, editorOptionsFontSize));
    {
        const ScreenDc screen;
        sizes.fillSizes(screen.dc, m_fontName);
    }
    HWND sizeBox = GetDlgItem(page, editorOptionsFontSize);
    const std::wstring points = std::to_wstring(wholePoints(m_fontSize));
    const auto found =
        SendMessageW(sizeBox, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(points.c_str()));
    // CB_ERR would clear the selection, so the first size is selected when the list has no entry
    // for the points.
    SendMessageW(sizeBox, CB_SETCURSEL, static_cast<WPARAM>(found == CB_ERR ? 0 : found), 0);
    // Comes after the flag, the button and the list selection are set, since the shown colours and
    // the enabled states follow from all three.
    loadElement();
    InvalidateRect(page, nullptr, TRUE);
}

void VFileOptEditorPage::repaintSample()
{
    HWND frame = GetDlgItem(handle(), editorOptionsSample);
    if (frame == nullptr)
        return;
    RECT area{};
    GetWindowRect(frame, &area);
    // A RECT is laid out as two points, hence the count of 2. The null window means that the
    // corners are converted from screen coordinates to those of the page.
    MapWindowPoints(nullptr, handle(), reinterpret_cast<POINT*>(&area), 2);
    m_sampleRect = area;
    // No erasing is asked for, because paintSample fills the whole area itself; erasing first
    // would only add flicker.
    InvalidateRect(handle(), &m_sampleRect, FALSE);
}

void VFileOptEditorPage::paintSample()
{
    HWND page = handle();
    HWND frame = GetDlgItem(page, editorOptionsSample);
    PAINTSTRUCT paint{};
    // BeginPaint and EndPaint run even without a sample frame. They mark the page as painted, and
    // Windows would otherwise go on sending WM_PAINT.
    HDC dc = BeginPaint(page, &paint);
    if (frame != nullptr) {
        RECT area{};
        // The client area leaves out the frame's border, so the border is not painted over.
        GetClientRect(frame, &area);
        MapWindowPoints(frame, page, reinterpret_cast<POINT*>(&area), 2);
        m_sampleRect = area;
        const int points = wholePoints(m_fontSize);
        // A negative height asks for the height of the characters without the internal leading.
        // Ten points at 96 pixels an inch give 10 * 96 / 72, rounded to 13, so -13 is passed.
        HFONT font = CreateFontW(-MulDiv(points, GetDeviceCaps(dc, LOGPIXELSY), 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE,
                                 FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                 FIXED_PITCH | FF_MODERN, m_fontName.c_str());
        HGDIOBJ before = SelectObject(dc, font);
        COLORREF foreground = m_currentForeground;
        COLORREF background = m_currentBackground;
        // Asks the system again at each painting, so the sample shows the colours in force at that
        // moment.
        systemColours(m_currentElement, m_useSystemColours != 0, foreground, background);
        SetTextColor(dc, foreground);
        SetBkColor(dc, background);
        TEXTMETRICW metrics{};
        GetTextMetricsW(dc, &metrics);
        const std::wstring sample = loadString(EditorOptionsText::sample);
        const int width = area.right - area.left;
        const int height = area.bottom - area.top;
        // Centres the text by its estimated width, average character width times length. In an
        // area 200 wide, ten characters of 8 start 60 from the left.
        const POINT at{area.left + (width - metrics.tmAveCharWidth * static_cast<int>(sample.size())) / 2,
                       area.top + (height - metrics.tmHeight) / 2};
        // Draws no characters: with ETO_OPAQUE and an empty text the call just fills the area with
        // the background colour.
        ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &area, nullptr, 0, nullptr);
        textOutComplex(dc, at, sample, &area, ETO_OPAQUE | ETO_CLIPPED);
        // The former font must go back into the device context first, because a font should not be
        // deleted while it is still selected.
        SelectObject(dc, before);
        DeleteObject(font);
    }
    EndPaint(page, &paint);
}

bool VFileOptEditorPage::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    switch (message) {
    case WM_PAINT:
        paintSample();
        result = 0;
        return true;
    // Refreshes the shown pair from the new system colours and then breaks instead of returning,
    // so the message still reaches the base class.
    case WM_SYSCOLORCHANGE: loadElement(); break;
    case fontSizeTypedMessage:
        onSizeTyped(static_cast<std::int32_t>(wParam));
        result = 0;
        return true;
    case messageNumber(ColourPickerMessage::colourChanged):
        onColourChosen(static_cast<COLORREF>(wParam), static_cast<int>(lParam));
        result = 0;
        return true;
    default: break;
    }
    const auto onControl = [this](int id, int code) {
        if (id == editorOptionsElements && code == LBN_SELCHANGE) {
            loadElement();
        } else if (id == editorOptionsSystemColours && code == BN_CLICKED) {
            // The new state of the box must be read into m_useSystemColours first, because
            // loadElement chooses the colours by that member.
            readBack();
            loadElement();
        } else if (id == editorOptionsResetAll && code == BN_CLICKED) {
            resetAll();
        } else if (id == editorOptionsFontName && code == CBN_SELCHANGE) {
            m_fontName = CSFontNameComboBox(GetDlgItem(handle(), editorOptionsFontName)).currentText();
            repaintSample();
        } else if (id == editorOptionsFontSize && (code == CBN_EDITCHANGE || code == CBN_SELCHANGE)) {
            // At CBN_SELCHANGE the edit part still holds the old text, unlike at CBN_EDITCHANGE,
            // so the call is told which of the two happened.
            CSFontSizeComboBox(GetDlgItem(handle(), editorOptionsFontSize)).tellParentSize(code == CBN_SELCHANGE);
        } else if (id == editorOptionsFontSize && code == CBN_DROPDOWN) {
            onSizeDropDown();
        }
    };
    if (dispatchControlCommand(message, wParam, lParam, result, onControl))
        return true;
    return CSPropertyPage::handleMessage(message, wParam, lParam, result);
}

} // namespace zentyr::ui
