/*
 * Runs the system's Open or Save As dialog with a places bar at its left, a properties or preview
 * pane beside the file list, an optional check box, and a network view for Web Folders. The
 * constructor fills the structure, and `doModal` hands it to the system and turns the outcome into
 * an answer. While the dialog runs, the system's notifications drive the rest: the end of
 * initialising takes over the frame window, and the first folder change then makes the one-time
 * layout. `m_networkMode` decides whether OK, going up and the resulting path belong to the
 * network view or to the system.
 */
#include "ui/controls/filedialog/CSFileDialog.h"

#include "framework/ResourceStrings.h"
#include "support/errors/ErrorChain.h"
#include "support/files/FileSystem.h"
#include "support/strings/StringTable.h"
#include "support/system/Folders.h"
#include "support/user/MessageBoxes.h"
#include "ui/controls/filedialog/FileDialogMessages.h"
#include "ui/dialogs/ControlState.h"
#include "ui/resources/FileDialogIds.h"

#include <shlobj.h>

#include <algorithm>
#include <array>
#include <cwctype>

namespace zentyr::ui {
namespace {

/// Margins around the places bar and the gap above the check box, at 96 dots per inch.
constexpr int horizontalMargin = 7, verticalMargin = 7, checkBoxGap = 10;
constexpr int placeIconSize = 32;
constexpr int paneGap = 8;
// Posted by `onInitDone` to the template's own dialog and handled in `handleMessage`. It must stay
// in the range for private messages, above WM_USER.
constexpr UINT placeCheckBoxMessage = 1337;
// In characters, the ending zero included. With multiple selection the folder and all the names
// share this room.
constexpr std::size_t fileBufferLength = 32768;
// Without WS_VISIBLE, so the pane stays hidden until `layoutPane` shows it.
constexpr DWORD paneStyle = WS_CHILD;

/// One place of the bar: its button, folder, picture and label.
struct PlaceRow
{
    // Tested against the mask of places that the constructor was given.
    unsigned bit;
    // Also the number of the string resource for the button's tip, so the two must be changed
    // together.
    int command;
    int folder;
    int icon;
    const wchar_t* label;
};
// The order here is the order of the buttons. The commands must stay within `firstPlace` to
// `webFoldersPlace`, because `placesBarMessage` recognises clicks and tips by that range.
constexpr PlaceRow placeRows[] = {
    {FilePlace::history, 10002, CSIDL_RECENT, fileDialogHistoryIcon, L"History"},
    {FilePlace::desktop, 10003, CSIDL_DESKTOPDIRECTORY, fileDialogDesktopIcon, L"Desktop"},
    {FilePlace::documents, 10004, CSIDL_PERSONAL, fileDialogDocumentsIcon, L"My Documents"},
    {FilePlace::favorites, 10005, CSIDL_FAVORITES, fileDialogFavoritesIcon, L"Favorites"},
    {FilePlace::webFolders, 10006, CSIDL_NETHOOD, fileDialogWebFoldersIcon, L"Web Folders"},
};
constexpr int firstPlace = 10002, desktopPlace = 10003, webFoldersPlace = 10006;

// Compares two paths as text, ignoring case and separators at the end. It does not resolve short
// names or links, so two spellings of one folder can still differ.
bool sameFolder(const std::wstring& a, const std::wstring& b)
{
    // Stops at three characters so that a drive's root keeps its separator: "C:\Docs\" becomes
    // "C:\Docs", but "C:\" stays as it is.
    const auto trimmed = [](std::wstring path) {
        while (path.size() > 3 && (path.back() == L'\\' || path.back() == L'/'))
            path.pop_back();
        return path;
    };
    return CompareStringOrdinal(trimmed(a).c_str(), -1, trimmed(b).c_str(), -1, TRUE) == CSTR_EQUAL;
}

// The window's rectangle in client coordinates of `parent`, which is what SetWindowPos expects for
// a child. The rectangle is mapped as two points, its corners.
RECT windowRectIn(HWND window, HWND parent)
{
    RECT rect{};
    GetWindowRect(window, &rect);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

std::wstring textOf(HWND window)
{
    // One character more than the length, for the ending zero that GetWindowTextW writes. The
    // length may be an overestimate, so the text is then cut to the count really copied.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

std::wstring dialogText(HWND dialog, UINT message)
{
    // Zeroed first, so that a message that writes nothing yields an empty text.
    wchar_t buffer[MAX_PATH * 4]{};
    SendMessageW(dialog, message, static_cast<WPARAM>(std::size(buffer)), reinterpret_cast<LPARAM>(buffer));
    return buffer;
}

} // namespace

// The structure keeps plain pointers into `m_filter`, `m_fileBuffer` and `m_defaultExtension`.
// These members must not be reassigned or resized, nor the object moved, while the structure is in
// use.
CSFileDialog::CSFileDialog(bool open, std::wstring defaultExtension, std::wstring fileName, DWORD flags,
                           std::wstring filter, HWND parent, unsigned places)
    : m_open(open), m_defaultExtension(std::move(defaultExtension)), m_places(places)
{
    // "|" separates the texts of the filter; the system wants each ended by a zero.
    for (wchar_t& character : filter)
        if (character == L'|')
            character = L'\0';
    // The list of filters must end with two zeros: this one and the one that `c_str` supplies.
    // "Text|*.txt" becomes "Text", zero, "*.txt", zero, zero. An empty filter leaves a single
    // character, which is why the size is compared with 1 below.
    m_filter = filter + L'\0';
    m_fileBuffer.assign(fileBufferLength, L'\0');
    // A longer name is cut so that the last zero of the buffer survives.
    fileName.copy(m_fileBuffer.data(), std::min(fileName.size(), fileBufferLength - 1));
    m_structure.lStructSize = sizeof m_structure;
    m_structure.hwndOwner = parent;
    m_structure.hInstance = resourceModule();
    m_structure.lpstrFilter = m_filter.size() > 1 ? m_filter.c_str() : nullptr;
    // The system counts filters from 1; the network view is given the index less one.
    m_structure.nFilterIndex = 1;
    m_structure.lpstrFile = m_fileBuffer.data();
    m_structure.nMaxFile = static_cast<DWORD>(m_fileBuffer.size());
    m_structure.lpstrDefExt = m_defaultExtension.empty() ? nullptr : m_defaultExtension.c_str();
    // The hook and the template are needed for everything added here. Sizing is taken out even if
    // the caller asks for it, because the layout works from a list size measured once in
    // `makeFirstLayout`.
    m_structure.Flags =
        (flags | OFN_EXPLORER | OFN_ENABLEHOOK | OFN_ENABLETEMPLATE | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST) &
        ~static_cast<DWORD>(OFN_ENABLESIZING);
    m_structure.lpTemplateName = MAKEINTRESOURCEW(fileDialogChildTemplate);
    m_structure.lpfnHook = &CommonDialogWindow::hookProcedure<OPENFILENAMEW>;
    // The dialog's own places bar stands in for the system's.
    m_structure.FlagsEx = OFN_EX_NOPLACESBAR;
    // Cast to the base class first: the number carries no type, so whoever turns it back must name
    // exactly the type that went in.
    m_structure.lCustData = reinterpret_cast<LPARAM>(static_cast<CommonDialogWindow*>(this));
}

CSFileDialog::~CSFileDialog() = default;

// Blocks until the dialog closes.
INT_PTR CSFileDialog::doModal()
{
    const BOOL chosen = m_open ? GetOpenFileNameW(&m_structure) : GetSaveFileNameW(&m_structure);
    m_frame.unsubclass();
    // A file chosen in the network view ends the system's dialog with Cancel.
    if (!chosen && m_network && m_network->m_fileChosen) {
        // Cleared so that a later run that is really cancelled is not taken for a choice.
        m_network->m_fileChosen = false;
        // Run for what it does with a chosen file; its result is dropped because the answer here
        // is IDOK regardless of the system's Cancel.
        static_cast<void>(answerOf(TRUE));
        return IDOK;
    }
    return answerOf(chosen);
}

// In the network view the folder's text and the typed name are joined as they stand, with no
// separator added. Otherwise this reads the buffer up to its first zero, which after a choice of
// several files is just their folder.
std::wstring CSFileDialog::getPathName() const
{
    if (m_networkMode && m_network)
        return m_network->list().currentFolderText() + m_typedName;
    return m_fileBuffer.data();
}

std::vector<std::wstring> CSFileDialog::getPathNames() const
{
    if (m_networkMode || !(m_structure.Flags & OFN_ALLOWMULTISELECT))
        return {getPathName()};
    // Several files come as their folder and then each name, each ended by a zero, and a zero after the last.
    std::vector<std::wstring> parts;
    // Each step skips a text and its zero, and an empty text ends the list. "C:\Docs", "a.txt",
    // "b.txt" gives three parts, and from them the paths of the two files in C:\Docs.
    for (std::size_t at = 0; at < m_fileBuffer.size() && m_fileBuffer[at] != L'\0';) {
        parts.emplace_back(m_fileBuffer.data() + at);
        at += parts.back().size() + 1;
    }
    // A single file comes as one full path, with no folder before it; an empty buffer gives an
    // empty result.
    if (parts.size() <= 1)
        return parts;
    std::vector<std::wstring> paths;
    for (std::size_t index = 1; index < parts.size(); ++index)
        paths.push_back(appendToFolder(parts[0], parts[index]));
    return paths;
}

// Converts from 96 dots per inch to the screen's, rounded to the nearest: 7 becomes 9 at 120.
// `m_dpi` is read in `onInitDone`, so sizes must not be scaled before that.
int CSFileDialog::scaled(int pixels) const
{
    return MulDiv(pixels, m_dpi, 96);
}

// The handles are kept because `onInitDone` moves both controls into the frame, after which
// looking them up in this dialog would find nothing.
BOOL CSFileDialog::onInitDialog()
{
    m_placesBar = GetDlgItem(handle(), fileDialogPlacesBar);
    m_checkBox = GetDlgItem(handle(), fileDialogCheckBox);
    return TRUE;
}

// The name is typed in a plain edit box or in a combo box, depending on the dialog's form. Callers
// only read and set its window text, which works for both.
HWND CSFileDialog::fileNameField() const
{
    HWND edit = frameItem(FileDialogControl::fileName);
    return edit ? edit : frameItem(FileDialogControl::fileNameCombo);
}

// Null when no toolbar of the frame knows the command for going up; callers have to check.
HWND CSFileDialog::dialogToolbar() const
{
    // The system's toolbar is the one with the folder commands; the places bar is a toolbar too.
    for (HWND toolbar = FindWindowExW(m_frame.handle(), nullptr, TOOLBARCLASSNAMEW, nullptr); toolbar;
         toolbar = FindWindowExW(m_frame.handle(), toolbar, TOOLBARCLASSNAMEW, nullptr))
        if (SendMessageW(toolbar, TB_COMMANDTOINDEX, FileDialogCommand::upOneLevel, 0) >= 0)
            return toolbar;
    return nullptr;
}

// The system's dialog messages go to the frame, not to the template's dialog, so this needs the
// frame that `onInitDone` attaches.
std::wstring CSFileDialog::currentFolder() const
{
    return dialogText(m_frame.handle(), CDM_GETFOLDERPATH);
}

std::wstring CSFileDialog::currentFile() const
{
    return dialogText(m_frame.handle(), CDM_GETFILEPATH);
}

void CSFileDialog::onInitDone()
{
    // The template's dialog is a child of the system's dialog, and that parent holds the controls
    // that are moved and measured from here on.
    HWND frame = GetParent(handle());
    if (failed(m_frame.subclass(frame)))
        return;
    const WindowDc screen;
    // Must come before the first use of `scaled`, a few lines below.
    m_dpi = GetDeviceCaps(screen.get(), LOGPIXELSX);
    // The size is a placeholder; `layoutPane` gives the pane its real place. The font is taken
    // from the frame to match the system's controls.
    if (m_pane.create(paneStyle, {0, 0, 10, 10}, frame, -1) == Status::ok)
        SendMessageW(m_pane.handle(), WM_SETFONT, SendMessageW(frame, WM_GETFONT, 0, 0), FALSE);
    if (m_checkBox) {
        RECT place{};
        GetWindowRect(m_checkBox, &place);
        // The height that the dialog gains when the box is shown: the box and the gap above it.
        m_checkBoxHeight = place.bottom - place.top + scaled(checkBoxGap);
        SetParent(m_checkBox, frame);
        ShowWindow(m_checkBox, SW_HIDE);
        SendMessageW(m_checkBox, WM_SETFONT, SendMessageW(frame, WM_GETFONT, 0, 0), FALSE);
        // Posted rather than sent, so the box is placed after this notification has returned.
        // Until then `onFolderChange` leaves the box alone.
        PostMessageW(handle(), placeCheckBoxMessage, 0, 0);
    }
    // The bar lies left of the system's controls, in the frame that holds them; the frame passes its commands and
    // notices back here. A toolbar keeps telling the window it was made in unless it is told of its new one: the
    // clicks of its places, its drawing and its tips would go to the template's dialog, which does nothing with them.
    if (m_placesBar) {
        SetParent(m_placesBar, frame);
        SendMessageW(m_placesBar, TB_SETPARENT, reinterpret_cast<WPARAM>(frame), 0);
    }
    setUpPlacesBar();
}

void CSFileDialog::setUpPlacesBar()
{
    if (!m_placesBar)
        return;
    // The toolbar needs the size of the structure before any button is added, and the picture size
    // before the pictures.
    SendMessageW(m_placesBar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    SendMessageW(m_placesBar, TB_SETBITMAPSIZE, 0, MAKELPARAM(placeIconSize, placeIconSize));
    // Kept in a member because the toolbar uses the list without owning it.
    m_placeImages.reset(ImageList_Create(placeIconSize, placeIconSize, ILC_COLOR32 | ILC_MASK, 5, 1));
    SendMessageW(m_placesBar, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(m_placeImages.get()));
    buildPlaces();
    // Highlight and shadow get the colour of the button's face, so the raised edges do not stand
    // out.
    COLORSCHEME colours{sizeof colours, GetSysColor(COLOR_BTNFACE), GetSysColor(COLOR_BTNFACE)};
    SendMessageW(m_placesBar, TB_SETCOLORSCHEME, 0, reinterpret_cast<LPARAM>(&colours));
}

// Adds a button for each place that was asked for and exists, and records it in `m_placeButtons`,
// which the layout, the clicks and the marking of the current folder all go by.
void CSFileDialog::buildPlaces()
{
    for (const PlaceRow& row : placeRows) {
        if (!(m_places & row.bit))
            continue;
        std::wstring path;
        // Web Folders is tested in its own way and leaves `path` empty, which later keeps it from
        // matching any folder on disk.
        const bool exists = row.command == webFoldersPlace
                                ? webFoldersAvailable()
                                : specialFolderExists(row.folder) && getSpecialFolderPath(row.folder, path);
        if (!exists)
            continue;
        const IconHandle icon(static_cast<HICON>(
            LoadImageW(resourceModule(), MAKEINTRESOURCEW(row.icon), IMAGE_ICON, placeIconSize, placeIconSize, 0)));
        // The image list makes its own copy, so the icon can be released at the end of the turn. A
        // picture that does not load leaves a button with its label alone.
        const int image = icon ? ImageList_AddIcon(m_placeImages.get(), icon.get()) : I_IMAGENONE;
        TBBUTTON button{image,
                        row.command,
                        TBSTATE_ENABLED,
                        BTNS_BUTTON | BTNS_CHECKGROUP,
                        {},
                        static_cast<DWORD_PTR>(row.folder),
                        reinterpret_cast<INT_PTR>(row.label)};
        SendMessageW(m_placesBar, TB_ADDBUTTONSW, 1, reinterpret_cast<LPARAM>(&button));
        m_placeButtons.push_back({row.command, row.folder, path});
    }
    SendMessageW(m_placesBar, TB_AUTOSIZE, 0, 0);
}

std::vector<int> CSFileDialog::placeButtons() const
{
    std::vector<int> ids;
    for (const PlaceButton& button : m_placeButtons)
        ids.push_back(button.command);
    return ids;
}

// Adds the two buttons to the system's own toolbar. It must run once, or they would appear twice;
// `m_layoutDone` sees to that.
void CSFileDialog::addPaneButtons()
{
    HWND toolbar = dialogToolbar();
    if (!toolbar)
        return;
    for (const auto& [command, picture] : {std::pair{FileDialogCommand::propertiesPane, fileDialogPropertiesPicture},
                                           std::pair{FileDialogCommand::previewPane, fileDialogPreviewPicture}}) {
        TBADDBITMAP bitmap{resourceModule(), static_cast<UINT_PTR>(picture)};
        // The toolbar answers with the index of the added picture, which the button then refers
        // to.
        const auto image = static_cast<int>(SendMessageW(toolbar, TB_ADDBITMAP, 1, reinterpret_cast<LPARAM>(&bitmap)));
        TBBUTTON button{image, command, TBSTATE_ENABLED, BTNS_CHECK, {}, 0, 0};
        SendMessageW(toolbar, TB_ADDBUTTONSW, 1, reinterpret_cast<LPARAM>(&button));
    }
    // Wide enough for every button, the new ones too.
    const auto count = static_cast<int>(SendMessageW(toolbar, TB_BUTTONCOUNT, 0, 0));
    RECT last{};
    // The right edge of the last button is the width needed, plus 2 pixels: an edge at 210 gives a
    // toolbar 212 wide.
    SendMessageW(toolbar, TB_GETITEMRECT, static_cast<WPARAM>(count - 1), reinterpret_cast<LPARAM>(&last));
    RECT place = windowRectIn(toolbar, m_frame.handle());
    SetWindowPos(toolbar, nullptr, 0, 0, last.right + 2, place.bottom - place.top, SWP_NOMOVE | SWP_NOZORDER);
}

// Makes room at the left for the bar by widening the frame and shifting what it holds. Each call
// widens again, so it belongs to the first layout alone.
void CSFileDialog::widenForPlacesBar()
{
    if (!m_placesBar || m_placeButtons.empty()) {
        ShowWindow(m_placesBar, SW_HIDE);
        return;
    }
    const DWORD buttonSize = static_cast<DWORD>(SendMessageW(m_placesBar, TB_GETBUTTONSIZE, 0, 0));
    const int barWidth = LOWORD(buttonSize), buttonHeight = HIWORD(buttonSize);
    int barHeight = buttonHeight * static_cast<int>(m_placeButtons.size());
    if (m_checkBox && m_showCheckBox && !m_checkBoxCaption.empty()) {
        const RECT box = windowRectIn(frameItem(FileDialogControl::fileTypes), m_frame.handle());
        // Lets the bar reach down to the bottom of the check box. At 96 dots per inch, with the
        // file types ending at 300 and a box 16 high, this is 300 + 26 - 7 = 319; starting at 7,
        // the bar ends at 326, as the box does.
        barHeight = std::max(barHeight, static_cast<int>(box.bottom + m_checkBoxHeight - scaled(verticalMargin)));
    }
    // A margin on either side of the bar: 80 wide at 96 dots per inch makes 94.
    const int widening = barWidth + 2 * scaled(horizontalMargin);
    // Every control of the system's moves right; our child dialog and the pane grow instead.
    for (HWND child = GetWindow(m_frame.handle(), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        const RECT place = windowRectIn(child, m_frame.handle());
        if (child == handle())
            SetWindowPos(child, nullptr, 0, 0, place.right - place.left + widening, place.bottom - place.top,
                         SWP_NOMOVE | SWP_NOZORDER);
        else if (child != m_pane.handle())
            SetWindowPos(child, nullptr, place.left + widening, place.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    }
    RECT frame{};
    GetWindowRect(m_frame.handle(), &frame);
    SetWindowPos(m_frame.handle(), nullptr, 0, 0, frame.right - frame.left + widening, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER);
    // The bar is a child of the frame too, so the loop above has shifted it along with the others;
    // this puts it into the space that was opened.
    SetWindowPos(m_placesBar, HWND_TOP, scaled(horizontalMargin), scaled(verticalMargin), barWidth, barHeight, 0);
    SendMessageW(m_placesBar, TB_SETBUTTONSIZE, 0, MAKELPARAM(barWidth, buttonHeight));
}

// Runs after the toolbar has its new buttons and the bar its final height, since it measures both.
// It never shrinks the dialog.
void CSFileDialog::growToHoldBarAndToolbar()
{
    // The system sizes its dialog for its own controls: a bar of five places can be taller than that, and the toolbar
    // with the two pane buttons wider, at a low resolution.
    RECT client{};
    GetClientRect(m_frame.handle(), &client);
    int right = 0, bottom = 0;
    if (HWND toolbar = dialogToolbar())
        right = windowRectIn(toolbar, m_frame.handle()).right + scaled(horizontalMargin);
    // The style bit is read instead of calling IsWindowVisible, which would also say no while the
    // frame itself is still hidden.
    if (m_placesBar && (GetWindowLongW(m_placesBar, GWL_STYLE) & WS_VISIBLE))
        bottom = windowRectIn(m_placesBar, m_frame.handle()).bottom + scaled(verticalMargin);
    // With a client area 400 wide and a toolbar ending at 420, the margin of 7 makes this 27.
    const int wider = std::max(0, right - static_cast<int>(client.right));
    const int taller = std::max(0, bottom - static_cast<int>(client.bottom));
    if (!wider && !taller)
        return;
    RECT frame{};
    GetWindowRect(m_frame.handle(), &frame);
    SetWindowPos(m_frame.handle(), nullptr, 0, 0, frame.right - frame.left + wider, frame.bottom - frame.top + taller,
                 SWP_NOMOVE | SWP_NOZORDER);
    // The template's dialog grows by the same amounts, to keep covering the frame's client area.
    const RECT child = windowRectIn(handle(), m_frame.handle());
    SetWindowPos(handle(), nullptr, 0, 0, child.right - child.left + wider, child.bottom - child.top + taller,
                 SWP_NOMOVE | SWP_NOZORDER);
}

// The order matters: buttons first, then the shift for the bar, then the growth that measures the
// result of both.
void CSFileDialog::makeFirstLayout()
{
    addPaneButtons();
    widenForPlacesBar();
    growToHoldBarAndToolbar();
    const RECT list = windowRectIn(frameItem(FileDialogControl::fileList), m_frame.handle());
    // The full size of the list, with no pane beside it. Later layouts start from this and not
    // from the current list, which may already be halved.
    m_listSize = {list.right - list.left, list.bottom - list.top};
    m_layoutDone = true;
}

void CSFileDialog::layoutPane()
{
    HWND list = frameItem(FileDialogControl::fileList);
    if (!list || !m_pane.handle())
        return;
    const RECT place = windowRectIn(list, m_frame.handle());
    // The pane takes half of the width beyond the gap between them.
    const int listWidth = m_paneShown ? (m_listSize.cx - paneGap) / 2 : m_listSize.cx;
    // At a full width of 409 the list gets (409 - 8) / 2 = 200, and the pane starts 208 from the
    // list's left and takes the remaining 201. The pane's width comes from subtraction, so an odd
    // pixel is not lost.
    SetWindowPos(list, nullptr, 0, 0, listWidth, m_listSize.cy, SWP_NOMOVE | SWP_NOZORDER);
    if (m_paneShown)
        SetWindowPos(m_pane.handle(), HWND_TOP, place.left + listWidth + paneGap, place.top,
                     m_listSize.cx - listWidth - paneGap, m_listSize.cy, SWP_SHOWWINDOW);
    else
        ShowWindow(m_pane.handle(), SW_HIDE);
}

// Moves the pressed look from the last place to this one; 0 stands for no place. It navigates
// nowhere.
void CSFileDialog::pressPlace(int button)
{
    if (m_pressedPlace && m_pressedPlace != button)
        SendMessageW(m_placesBar, TB_CHECKBUTTON, static_cast<WPARAM>(m_pressedPlace), FALSE);
    m_pressedPlace = button;
    if (button)
        SendMessageW(m_placesBar, TB_CHECKBUTTON, static_cast<WPARAM>(button), TRUE);
}

void CSFileDialog::pressPlaceOfFolder()
{
    const std::wstring folder = currentFolder();
    int pressed = 0;
    // If two places share a folder, the later button is the one pressed.
    for (const PlaceButton& button : m_placeButtons)
        if (!button.path.empty() && sameFolder(button.path, folder))
            pressed = button.command;
    if (!pressed && m_pressedPlace)
        SendMessageW(m_placesBar, TB_CHECKBUTTON, static_cast<WPARAM>(m_pressedPlace), FALSE);
    if (!pressed)
        m_pressedPlace = 0;
    else
        pressPlace(pressed);
}

void CSFileDialog::onFolderChange()
{
    if (!m_frame.handle())
        return;
    // Done here and not in `onInitDone`; the flag keeps later folder changes from widening the
    // dialog again.
    if (!m_layoutDone)
        makeFirstLayout();
    layoutPane();
    if (HWND toolbar = dialogToolbar(); toolbar && m_paneShown) {
        const bool properties = m_pane.mode() == PreviewPaneMode::properties;
        SendMessageW(toolbar, TB_CHECKBUTTON, FileDialogCommand::propertiesPane, properties);
        SendMessageW(toolbar, TB_CHECKBUTTON, FileDialogCommand::previewPane, !properties);
    }
    // The folder may have changed by other means than the bar, so the pressed place is worked out
    // from the folder itself.
    pressPlaceOfFolder();
    if (m_checkBoxPlaced)
        placeCheckBox();
}

// A hidden pane is not kept up to date; `showPane` gives it the current file when it opens.
void CSFileDialog::onFileNameChange()
{
    if (m_paneShown)
        m_pane.setFile(currentFile());
}

void CSFileDialog::showPane(PreviewPaneMode mode)
{
    HWND toolbar = dialogToolbar();
    // Pressing the button of the mode on show closes the pane; the other button switches the mode
    // and leaves it open.
    if (m_paneShown && m_pane.mode() == mode) {
        m_paneShown = false;
    } else {
        m_paneShown = true;
        m_pane.setMode(mode);
        m_pane.setFile(currentFile());
    }
    if (toolbar) {
        // A check button flips by itself when clicked and the two form no group, so both are set
        // outright. Otherwise switching modes would leave both pressed.
        const bool properties = m_paneShown && mode == PreviewPaneMode::properties;
        const bool preview = m_paneShown && mode == PreviewPaneMode::preview;
        SendMessageW(toolbar, TB_CHECKBUTTON, FileDialogCommand::propertiesPane, properties);
        SendMessageW(toolbar, TB_CHECKBUTTON, FileDialogCommand::previewPane, preview);
    }
    layoutPane();
}

void CSFileDialog::onPropertiesPane()
{
    showPane(PreviewPaneMode::properties);
}

void CSFileDialog::onPreviewPane()
{
    showPane(PreviewPaneMode::preview);
}

void CSFileDialog::onListView()
{
    if (m_network)
        m_network->setStyle(NetworkViewStyle::list);
    // Cleared before the layout, which reads it to give the list its full width back.
    m_paneShown = false;
    layoutPane();
}

void CSFileDialog::onDetailsView()
{
    if (m_network)
        m_network->setStyle(NetworkViewStyle::details);
    m_paneShown = false;
    layoutPane();
}

bool CSFileDialog::onOk()
{
    // The system handles the name, but for the network view of the Web Folders place.
    return m_networkMode && m_network && onNetworkOk();
}

void CSFileDialog::onCheckBox()
{
    // Asked of the frame, where the box now lives, and stored so that the answer outlasts the
    // window.
    m_checkBoxChecked = IsDlgButtonChecked(m_frame.handle(), fileDialogCheckBox) == BST_CHECKED;
}

// Moves the controls whose top is at `below` or lower and changes the height of the frame and of
// the template's dialog. A negative change undoes an earlier growth. The check box is left out
// because `placeCheckBox` positions it itself.
void CSFileDialog::growDialog(int heightChange, int below)
{
    for (HWND child = GetWindow(m_frame.handle(), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        const RECT place = windowRectIn(child, m_frame.handle());
        if (child != m_checkBox && child != handle() && place.top >= below)
            SetWindowPos(child, nullptr, place.left, place.top + heightChange, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    }
    const RECT child = windowRectIn(handle(), m_frame.handle());
    SetWindowPos(handle(), nullptr, 0, 0, child.right - child.left, child.bottom - child.top + heightChange,
                 SWP_NOMOVE | SWP_NOZORDER);
    RECT frame{};
    GetWindowRect(m_frame.handle(), &frame);
    SetWindowPos(m_frame.handle(), nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top + heightChange,
                 SWP_NOMOVE | SWP_NOZORDER);
}

void CSFileDialog::placeCheckBox()
{
    if (!m_checkBox)
        return;
    const bool shown = m_showCheckBox && !m_checkBoxCaption.empty();
    const RECT types = windowRectIn(frameItem(FileDialogControl::fileTypes), m_frame.handle());
    // This runs again at folder changes, so the height changes just when the box appears or
    // disappears. A box 16 high with its gap of 10 adds 26 once and takes 26 away when it is
    // hidden.
    if (shown != m_checkBoxShownBefore)
        growDialog(shown ? m_checkBoxHeight : -m_checkBoxHeight, types.bottom + 1);
    m_checkBoxShownBefore = shown;
    SetWindowTextW(m_checkBox, m_checkBoxCaption.c_str());
    check(m_frame.handle(), fileDialogCheckBox, m_checkBoxChecked);
    // Measured for its height alone; position and width follow the box of file types.
    const RECT place = windowRectIn(m_checkBox, m_frame.handle());
    SetWindowPos(m_checkBox, nullptr, types.left, types.bottom + scaled(checkBoxGap), types.right - types.left,
                 place.bottom - place.top, SWP_NOZORDER | (shown ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
}

void CSFileDialog::goToPlace(int command)
{
    const auto found = std::find_if(m_placeButtons.begin(), m_placeButtons.end(),
                                    [command](const PlaceButton& button) { return button.command == command; });
    if (found == m_placeButtons.end())
        return;
    if (command == webFoldersPlace) {
        startNetworkMode();
        return;
    }
    // Remembered before it is cleared, since leaving the network view must navigate even to the
    // place that is already marked.
    const bool wasNetwork = m_networkMode;
    // Must be off before OK is sent below: `onOk` would otherwise take the path for a name in the
    // network view.
    m_networkMode = false;
    if (command != m_pressedPlace || wasNetwork) {
        if (command == desktopPlace) {
            // Setting the selection sends no notice, so the closing of the list is reported by
            // hand, as if the user had picked the first entry.
            SendDlgItemMessageW(m_frame.handle(), FileDialogControl::lookIn, CB_SETCURSEL, 0, 0);
            SendMessageW(m_frame.handle(), WM_COMMAND, MAKEWPARAM(FileDialogControl::lookIn, CBN_CLOSEUP),
                         reinterpret_cast<LPARAM>(frameItem(FileDialogControl::lookIn)));
        } else {
            // Item -1 stands for every item, so nothing is left selected in the list when OK is
            // sent.
            if (HWND view = FindWindowExW(frameItem(FileDialogControl::fileList), nullptr, WC_LISTVIEWW, nullptr)) {
                LVITEMW none{};
                none.stateMask = LVIS_SELECTED;
                SendMessageW(view, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&none));
            }
            // Navigates by typing: the folder's path goes into the name field and OK makes the
            // system open it. The message is sent, not posted, so the system has read the path
            // before the user's own text is put back.
            HWND name = fileNameField();
            const std::wstring typed = textOf(name);
            SetWindowTextW(name, found->path.c_str());
            SendMessageW(m_frame.handle(), WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                         reinterpret_cast<LPARAM>(GetDlgItem(m_frame.handle(), IDOK)));
            SetWindowTextW(name, typed.c_str());
        }
        afterNavigate();
    }
    pressPlace(command);
}

// Puts the network view in place of the system's list, creating it at first use and reusing it
// later.
void CSFileDialog::startNetworkMode()
{
    m_networkMode = true;
    pressPlace(webFoldersPlace);
    HWND toolbar = dialogToolbar();
    if (m_network)
        m_network->refresh();
    else {
        m_network = std::make_unique<CSNetworkPlacesView>();
        // The new view takes over the places of the folder box and the file list, so both are
        // measured in the frame's coordinates.
        const RECT combo = windowRectIn(frameItem(FileDialogControl::lookIn), m_frame.handle());
        const RECT list = windowRectIn(frameItem(FileDialogControl::fileList), m_frame.handle());
        const bool details = toolbar && SendMessageW(toolbar, TB_ISBUTTONCHECKED, FileDialogCommand::detailsView, 0);
        m_network->setStyle(details ? NetworkViewStyle::details : NetworkViewStyle::list);
        const auto filterIndex = static_cast<int>(m_structure.nFilterIndex) - 1;
        if (failed(m_network->create(m_frame.handle(), toolbar, combo, list, m_structure.lpstrFilter, filterIndex))) {
            // Without a view the mode is taken back, so that OK and going up belong to the system
            // again.
            m_network.reset();
            m_networkMode = false;
            return;
        }
    }
    // The network view takes the full width of the list, so an open pane is closed; `onListView`
    // does that and switches the view to its list style.
    if (m_paneShown && toolbar) {
        SendMessageW(toolbar, TB_CHECKBUTTON, FileDialogCommand::listView, TRUE);
        onListView();
    }
    afterNavigate();
}

// The view is kept for the next visit; `afterNavigate` merely hides it.
void CSFileDialog::endNetworkMode()
{
    m_networkMode = false;
    afterNavigate();
}

// Brings the controls in line with `m_networkMode`, which callers must set first.
void CSFileDialog::afterNavigate()
{
    if (HWND toolbar = dialogToolbar()) {
        // Enables everything first, for the network view turns some buttons off.
        // `disableFolderButtons` must therefore come last.
        for (int command = FileDialogCommand::firstToolbarCommand; command <= FileDialogCommand::lastToolbarCommand;
             ++command)
            SendMessageW(toolbar, TB_ENABLEBUTTON, static_cast<WPARAM>(command), TRUE);
        for (int command : {FileDialogCommand::propertiesPane, FileDialogCommand::previewPane})
            SendMessageW(toolbar, TB_ENABLEBUTTON, static_cast<WPARAM>(command), TRUE);
    }
    EnableWindow(frameItem(FileDialogControl::fileTypes), TRUE);
    if (!m_network)
        return;
    m_network->show(m_networkMode);
    if (!m_networkMode)
        return;
    m_network->refresh();
    m_network->resize(m_listSize.cx, m_listSize.cy);
    m_network->disableFolderButtons();
}

bool CSFileDialog::onUpOneLevel()
{
    // The network view has folders of its own; elsewhere the system goes up.
    if (!m_networkMode || !m_network)
        return false;
    m_network->list().upOneLevel();
    return true;
}

bool CSFileDialog::openNetworkFolder(const std::wstring& name)
{
    return m_network && m_network->list().openFolderByName(name);
}

// Posted, so that the OK being handled finishes before the next one starts.
void CSFileDialog::clickOk() const
{
    PostMessageW(m_frame.handle(), WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(m_frame.handle(), IDOK)));
}

// A message text that cannot be filled in shows as an empty box instead of failing.
void CSFileDialog::warn(StringId message, const std::wstring& name) const
{
    const std::wstring text = fillTemplate(message, std::array<MessageInsert, 1>{name}).value_or(std::wstring());
    showMessageBox(m_frame.handle(), text, m_open ? L"Open" : L"Save As", MB_OK | MB_ICONEXCLAMATION);
}

// Deals with OK in the network view: it opens a folder, warns, hands a full path to the system, or
// accepts the file. Each path returns true, so the system does not handle this same click.
bool CSFileDialog::onNetworkOk()
{
    HWND field = fileNameField();
    std::wstring name = textOf(field);
    const std::size_t lastSeparator = name.find_last_of(L"\\/");
    const std::wstring_view base = lastSeparator == std::wstring::npos
                                       ? std::wstring_view(name)
                                       : std::wstring_view(name).substr(lastSeparator + 1);
    // Only the part after the last separator is searched for a dot: with "txt" as the default,
    // "v1.2\report" becomes "v1.2\report.txt". "." and ".." contain a dot and pass unchanged to
    // the tests below.
    if (!name.empty() && base.find(L'.') == std::wstring_view::npos && !m_defaultExtension.empty())
        name += L"." + m_defaultExtension;
    // `getPathName` appends this to the current folder, so it has to follow each later change of
    // the name.
    m_typedName = name;
    const bool hasDrive = name.size() >= 2 && std::iswalpha(name[0]) && name[1] == L':';
    // A path with a drive or a server does not depend on the network view. The mode ends first, so
    // the OK posted next goes to the system.
    if (hasDrive || name.starts_with(L"\\\\")) {
        endNetworkMode();
        SetWindowTextW(field, name.c_str());
        clickOk();
        return true;
    }
    CSShellFolderList& list = m_network->list();
    // With no folder open there is nothing that a relative name could be joined to.
    if (list.currentFolderText().empty()) {
        warn(FileDialogText::pathNotFound, name);
        return true;
    }
    if (const std::size_t separator = name.find_last_of(L"\\/"); separator != std::wstring::npos) {
        // Takes such a path in two rounds: "team\notes.txt" opens "team", leaves "notes.txt" in
        // the field and posts OK, which comes back here without a separator. With nothing after
        // the separator, opening the folder is all.
        if (openNetworkFolder(name.substr(0, separator))) {
            const std::wstring rest = name.substr(separator + 1);
            SetWindowTextW(field, rest.c_str());
            if (!rest.empty())
                clickOk();
            return true;
        }
        name = name.substr(separator + 1);
        m_typedName = name;
    }
    if (name == L".") {
        SetWindowTextW(field, L"");
        return true;
    }
    // When there is no level above, the name goes on to the tests below.
    if (name == L".." && list.upOneLevel())
        return true;
    // Tried before the name is taken for a file, so the name of a folder opens it instead of
    // ending the dialog.
    if (openNetworkFolder(name)) {
        SetWindowTextW(field, L"");
        return true;
    }
    // For saving, a name that does not exist yet is acceptable, so the test applies to opening
    // alone.
    if (m_open && !list.hasName(name)) {
        warn(FileDialogText::fileNotFound, name);
        return true;
    }
    // Set before Cancel is posted: it is how `doModal` tells this ending from a real Cancel.
    m_network->m_fileChosen = true;
    PostMessageW(m_frame.handle(), WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(m_frame.handle(), IDCANCEL)));
    return true;
}

void CSFileDialog::onTypeChange(const OPENFILENAMEW& structure)
{
    // The notice counts filters from 1, the network list from 0.
    if (m_networkMode && m_network)
        m_network->list().setFilterIndex(static_cast<int>(structure.nFilterIndex) - 1);
}

// Takes the bar's messages as they arrive at the frame, the bar's parent since `onInitDone`. True
// means handled, with `result` set; false leaves the message to others.
bool CSFileDialog::placesBarMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (!m_placesBar)
        return false;
    // The sender is compared as well as the number, so that another control with a command in this
    // range is not taken for a place.
    if (message == WM_COMMAND && reinterpret_cast<HWND>(lParam) == m_placesBar && LOWORD(wParam) >= firstPlace &&
        LOWORD(wParam) <= webFoldersPlace) {
        goToPlace(LOWORD(wParam));
        result = 0;
        return true;
    }
    if (message != WM_NOTIFY)
        return false;
    auto& header = *reinterpret_cast<NMHDR*>(lParam);
    if (header.code == NM_CUSTOMDRAW && header.hwndFrom == m_placesBar) {
        auto& draw = reinterpret_cast<NMTBCUSTOMDRAW&>(header);
        // Before anything is drawn the whole bar is filled with the shadow colour; the default
        // drawing then puts the buttons on top.
        if (draw.nmcd.dwDrawStage == CDDS_PREPAINT) {
            RECT client{};
            GetClientRect(m_placesBar, &client);
            FillRect(draw.nmcd.hdc, &client, GetSysColorBrush(COLOR_BTNSHADOW));
        }
        result = CDRF_DODEFAULT;
        return true;
    }
    // This notice comes from the tip window and not from the bar, so it is recognised by the
    // button's number, which is also that of the string to load.
    if (header.code == TTN_GETDISPINFOW && header.idFrom >= firstPlace && header.idFrom <= webFoldersPlace) {
        auto& tip = reinterpret_cast<NMTTDISPINFOW&>(header);
        tip.hinst = resourceModule();
        tip.lpszText = MAKEINTRESOURCEW(header.idFrom);
        result = 0;
        return true;
    }
    return false;
}

// Notices are acted on and still reported as unhandled, so the system goes on with them; the
// posted message for the check box is the one that ends here.
bool CSFileDialog::handleMessage(UINT message, WPARAM, LPARAM lParam, LRESULT& result)
{
    switch (message) {
    case WM_NOTIFY:
        switch (reinterpret_cast<NMHDR*>(lParam)->code) {
        case CDN_INITDONE: onInitDone(); break;
        case CDN_FOLDERCHANGE: onFolderChange(); break;
        case CDN_SELCHANGE: onFileNameChange(); break;
        case CDN_TYPECHANGE: onTypeChange(*reinterpret_cast<OFNOTIFYW*>(lParam)->lpOFN); break;
        default: break;
        }
        return false;
    default:
        if (message == placeCheckBoxMessage) {
            placeCheckBox();
            // From now on `onFolderChange` places the box again after each change of folder.
            m_checkBoxPlaced = true;
            result = 0;
            return true;
        }
        return false;
    }
}

} // namespace zentyr::ui
