/*
 * Hosts the table-linking COM control in a child dialog and turns clicks on the dialog's buttons
 * into calls on that control. The order of calls matters: the dialog is created first, then
 * `createControl` makes the control and the callback objects, then `initialise` attaches those
 * objects and hands them over with the session. Until `createControl` has succeeded `m_control` is
 * null, and the operations that need it answer E_FAIL. `m_linkMethod` mirrors the radio pair
 * through the data exchange and decides which way `autoLink` links.
 */
#include "ui/wizard/VLHostDialog.h"

#include "database/DBDatabaseDefinition.h"
#include "framework/Bstr.h"
#include "support/user/MessageBoxes.h"
#include "ui/dialogs/DataExchange.h"
#include "ui/wizard/LinkHostIds.h"
#include "ui/wizard/LinkHostMessages.h"

namespace zentyr::ui {
namespace {

/// Where the control's window starts from the client's left edge, and ends above its bottom edge, in dialog units.
constexpr int controlLeftUnits = 7;
constexpr int controlBottomUnits = 32;
/// The gap between the control's window and the column of buttons, in pixels.
constexpr int controlGapPixels = 10;

// The controls to the right of the control's window. `onInitDialog` registers each to shift
// sideways with the right edge, so that the gap to the growing control stays the same.
constexpr unsigned movingControls[] = {
    linkHostArrangeButton,     linkHostAutoLinkGroup,     linkHostByNameRadio,      linkHostByKeyRadio,
    linkHostLinkButton,        linkHostOrderLinksButton,  linkHostClearLinksButton, linkHostDeleteLinkButton,
    linkHostLinkOptionsButton, linkHostIndexLegendButton,
};

} // namespace

VLHostDialog::VLHostDialog(HWND parent) : CSResizeDialog(linkHostTemplate, parent, false, true) {}

VLHostDialog::~VLHostDialog() = default;

// COM must be initialised on the calling thread. `m_control` is set only after both the object and
// its window exist, so a non-null `m_control` also means that `m_controlWindow` and the callback
// objects are there; the other methods test `m_control` alone and rely on that.
bool VLHostDialog::createControl()
{
    ComPtr<ITableLinkingControl> control;
    if (FAILED(CoCreateInstance(tableLinkingControlClassId, nullptr, CLSCTX_INPROC_SERVER,
                                __uuidof(ITableLinkingControl), reinterpret_cast<void**>(control.put()))) ||
        !control || FAILED(control->createWindow(handle(), linkHostControlWindow, &m_controlWindow))) {
        showMessageBox(handle(), linkControlMissing, L"", MB_OK);
        return false;
    }
    m_control = std::move(control);
    SetWindowLongPtrW(m_controlWindow, GWL_STYLE, GetWindowLongPtrW(m_controlWindow, GWL_STYLE) | WS_BORDER);
    SetWindowLongPtrW(m_controlWindow, GWL_EXSTYLE, GetWindowLongPtrW(m_controlWindow, GWL_EXSTYLE) | WS_EX_CLIENTEDGE);
    // Windows caches the frame, so changed border styles take effect only after a SetWindowPos
    // with SWP_FRAMECHANGED. Size and position are left for `placeControlWindow`.
    SetWindowPos(m_controlWindow, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_FRAMECHANGED);
    m_fieldBrowser = makeComObject<LinkFieldBrowser>();
    m_connection = makeComObject<LinkConnection>();
    m_dataDirectory = makeComObject<LinkDataDirectory>();
    m_buttonState = makeComObject<LinkButtonState>();
    m_help = makeComObject<LinkHelp>();
    placeControlWindow();
    return true;
}

BOOL VLHostDialog::onInitDialog()
{
    CSResizeDialog::onInitDialog();
    for (const unsigned id : movingControls)
        addControl(id, {0, 0, 1, 0}, true);
    // Puts the stored method into the radios. A method given to `setLinkMethod` before the window
    // existed shows from here on.
    updateData(false);
    return TRUE;
}

// Takes the top and right limits from the Arrange button and the left and bottom ones from dialog
// units. With a dialog font of base units 8 by 16, 7 units across are 14 pixels and 32 units down
// are 64. In a client area of 600 by 400 with the button at x 500, y 12, the window spans x 14 to
// 490 and y 12 to 336, so it is 476 by 324.
void VLHostDialog::placeControlWindow()
{
    RECT client{};
    GetClientRect(handle(), &client);
    RECT button{};
    GetWindowRect(GetDlgItem(handle(), linkHostArrangeButton), &button);
    // The button's rectangle comes in screen coordinates and has to be in client coordinates
    // before it is combined with the client rectangle.
    MapWindowPoints(nullptr, handle(), reinterpret_cast<POINT*>(&button), 2);
    RECT units{controlLeftUnits, 0, 0, controlBottomUnits};
    MapDialogRect(handle(), &units);
    const RECT place{client.left + units.left, button.top, button.left - controlGapPixels,
                     client.bottom - units.bottom};
    MoveWindow(m_controlWindow, place.left, place.top, place.right - place.left, place.bottom - place.top, TRUE);
    // The first two factors make the window grow in width and height with the dialog, where the
    // buttons' third factor only moves them sideways.
    addControl(m_controlWindow, {1, 1, 0, 0}, true, &place);
}

// Runs in both directions: `updateData(false)` checks the radio whose position in the group is
// `m_linkMethod`, and `updateData(true)` stores the position of the checked one. The values of
// `LinkMethodChoice` must therefore follow the order of the radios.
Status VLHostDialog::doDataExchange(DataExchange& exchange)
{
    return exchangeRadio(exchange, linkHostByNameRadio, m_linkMethod);
}

// Needs a successful `createControl` first; without one, or with a null session or database, it
// gives E_FAIL and changes nothing.
HRESULT VLHostDialog::initialise(IQueryEngine* session, DBDatabaseDefinition* database, LinkFieldCaption caption,
                                 bool sortFieldNames)
{
    if (!session || !database || !m_control)
        return E_FAIL;
    m_session = ComPtr<IQueryEngine>(session);
    // The callback objects get their windows and database before the control receives them, so
    // they are ready if it calls back during its own initialisation.
    m_buttonState->attach({GetDlgItem(handle(), linkHostDeleteLinkButton),
                           GetDlgItem(handle(), linkHostLinkOptionsButton),
                           GetDlgItem(handle(), linkHostClearLinksButton),
                           GetDlgItem(handle(), linkHostOrderLinksButton), GetDlgItem(handle(), linkHostLinkButton)},
                          GetDlgItem(handle(), linkHostByNameRadio), GetDlgItem(handle(), linkHostByKeyRadio));
    m_fieldBrowser->attach(handle(), database);
    m_connection->attach(database);
    m_help->attach(handle());
    const LinkCallbacks callbacks{m_fieldBrowser.get(), m_connection.get(), m_dataDirectory.get(), m_buttonState.get(),
                                  m_help.get()};
    // This dialog is a child window, so the icon is asked of the top-level window above it. The
    // answer is null when that window has no big icon set.
    auto icon = reinterpret_cast<HICON>(SendMessageW(GetAncestor(handle(), GA_ROOT), WM_GETICON, ICON_BIG, 0));
    ComPtr<ITableLinkingControl2> second;
    HRESULT result = S_OK;
    // Only the second interface takes the sorting choice. A control without it is initialised
    // through the first one, and `sortFieldNames` then has no effect.
    if (SUCCEEDED(m_control->QueryInterface(__uuidof(ITableLinkingControl2), reinterpret_cast<void**>(second.put()))) &&
        second)
        result = second->initialiseSorted(session, callbacks, icon, sortFieldNames ? 1 : 0);
    else
        result = m_control->initialise(session, callbacks, icon);
    // The caption mode is set only on a control that initialised; otherwise the caller gets the
    // failure of the initialisation itself.
    return SUCCEEDED(result) ? m_control->setDisplayMode(caption) : result;
}

HRESULT VLHostDialog::addTable(IQETable& table)
{
    return m_control ? m_control->addTable(&table) : E_FAIL;
}

HRESULT VLHostDialog::addLink(IQELink& link)
{
    return m_control ? m_control->addLink(&link) : E_FAIL;
}

HRESULT VLHostDialog::getLinkCount(std::int32_t& count)
{
    // Cleared before the control is asked, so that a caller without a control reads 0 and not an
    // old count. `getLink`, `getLayout` and `getViewSetting` clear their outputs first in the same
    // way.
    count = 0;
    return m_control ? m_control->getLinkCount(&count) : E_FAIL;
}

HRESULT VLHostDialog::getLink(std::int32_t index, ComPtr<IQELink>& link)
{
    link = nullptr;
    return m_control ? m_control->getLink(index, link.put()) : E_FAIL;
}

HRESULT VLHostDialog::setLayout(const std::wstring& layout)
{
    if (!m_control)
        return E_FAIL;
    const Bstr text(layout);
    return m_control->setLayout(text.get());
}

HRESULT VLHostDialog::getLayout(std::wstring& layout)
{
    layout.clear();
    if (!m_control)
        return E_FAIL;
    Bstr text;
    const HRESULT result = m_control->getLayout(text.put());
    if (SUCCEEDED(result))
        layout = text.view();
    return result;
}

HRESULT VLHostDialog::setViewSetting(std::int16_t setting)
{
    return m_control ? m_control->setViewSetting(setting) : E_FAIL;
}

HRESULT VLHostDialog::getViewSetting(std::int16_t& setting)
{
    setting = 0;
    return m_control ? m_control->getViewSetting(&setting) : E_FAIL;
}

HRESULT VLHostDialog::autoArrange()
{
    return m_control ? m_control->arrange() : E_FAIL;
}

HRESULT VLHostDialog::resetState()
{
    return m_control ? m_control->selectLink(0) : E_FAIL;
}

// Works before the window exists too: the value waits in `m_linkMethod` until `onInitDialog` shows
// it.
void VLHostDialog::setLinkMethod(LinkMethodChoice method)
{
    m_linkMethod = static_cast<int>(method);
    if (handle())
        updateData(false);
}

// Reads the radios into `m_linkMethod` first, because a click on a radio does not update the
// member by itself. Without a window the stored value is the answer.
LinkMethodChoice VLHostDialog::getLinkMethod()
{
    if (handle())
        updateData(true);
    return static_cast<LinkMethodChoice>(m_linkMethod);
}

// Each method hands the control the address of its own flag, whose value is kept between calls and
// can be set or read through `setFlags`, `byKeyFlag` and `byNameFlag`. A flag that is nonzero
// after the call switches the choice to the other method: with "by key" chosen (1) and
// `m_byKeyFlag` left at 1, `m_linkMethod` becomes 0 and the radios show "by name".
HRESULT VLHostDialog::autoLink()
{
    if (!m_control)
        return E_FAIL;
    HRESULT result = S_OK;
    if (getLinkMethod() == LinkMethodChoice::byKey) {
        result = m_control->linkByKey(&m_byKeyFlag);
        if (m_byKeyFlag)
            m_linkMethod = static_cast<int>(LinkMethodChoice::byName);
    } else {
        result = m_control->linkByName(&m_byNameFlag);
        if (m_byNameFlag)
            m_linkMethod = static_cast<int>(LinkMethodChoice::byKey);
    }
    updateData(false);
    return result;
}

// Clicks on the two radios arrive here as well and fall to the default case; their state is read
// when linking starts.
void VLHostDialog::onCommand(int id)
{
    if (!m_control)
        return;
    switch (id) {
    case linkHostArrangeButton: m_control->arrange(); break;
    case linkHostLinkButton: autoLink(); break;
    case linkHostOrderLinksButton: m_control->orderLinks(); break;
    case linkHostClearLinksButton: m_control->clearLinks(0); break;
    case linkHostDeleteLinkButton: m_control->deleteLink(); break;
    case linkHostLinkOptionsButton: m_control->linkOptions(); break;
    case linkHostIndexLegendButton: m_control->indexLegend(); break;
    default: break;
    }
}

bool VLHostDialog::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    // A nonzero lParam is the window of the control that sent the notification; menu and
    // accelerator commands carry 0 and go on to the base class.
    if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED && lParam) {
        onCommand(LOWORD(wParam));
        result = 0;
        return true;
    }
    // The host lies on the page, whose themed background the buttons and radios are drawn on.
    if ((message == WM_CTLCOLORSTATIC || message == WM_CTLCOLORBTN) && GetParent(handle())) {
        // The parent's answer is the background brush. When it gives none, the message falls
        // through to the base class for the default colours.
        result = SendMessageW(GetParent(handle()), message, wParam, lParam);
        if (result)
            return true;
    }
    // wParam is nonzero when the window is being shown, not hidden. The message still goes on to
    // the base class afterwards.
    if (message == WM_SHOWWINDOW && wParam && m_control) {
        m_control->measureBoxes();
        m_control->reportButtonState();
    }
    return CSResizeDialog::handleMessage(message, wParam, lParam, result);
}

} // namespace zentyr::ui
