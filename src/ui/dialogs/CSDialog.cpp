#include "ui/dialogs/CSDialog.h"

#include "ui/window/CSThemeApi.h"

namespace zentyr::ui {

namespace {

// The pane of a tab control, in its normal state.
constexpr int tabPanePart = 9;
constexpr int tabPaneState = 1;

} // namespace

bool listHoldsId(const unsigned* ids, unsigned id)
{
    for (; ids && *ids; ++ids)
        if (*ids == id)
            return true;
    return false;
}

BOOL CSDialog::onInitDialog()
{
    static_cast<void>(Dialog::onInitDialog());
    if (getThemeApi().isThemed() && getTabButtonIds()) {
        m_themed = true;
        buildTabBrushes();
    }
    return TRUE;
}

void CSDialog::buildTabBrushes()
{
    const unsigned* buttons = getTabButtonIds();
    CSThemeApi& themes = getThemeApi();
    HWND tabControl = getTabControlId() ? GetDlgItem(handle(), static_cast<int>(getTabControlId())) : nullptr;
    if (!buttons || !themes.isThemed() || !tabControl)
        return;
    RECT client{};
    GetClientRect(tabControl, &client);
    WindowDc dialogDc(handle());
    DcHandle pane(CreateCompatibleDC(dialogDc.get()));
    BitmapHandle paneBitmap(CreateCompatibleBitmap(dialogDc.get(), client.right, client.bottom));
    if (!pane || !paneBitmap)
        return;
    DcSelection selected(pane.get(), paneBitmap.get());
    HANDLE theme = themes.openThemeData(tabControl, L"TAB");
    if (!theme)
        return;
    const HRESULT drawn = themes.drawThemeBackground(theme, pane.get(), tabPanePart, tabPaneState, &client, nullptr);
    themes.closeThemeData(theme);
    if (drawn != S_OK)
        return;
    std::vector<BrushHandle> brushes;
    for (const unsigned* id = buttons; *id; ++id) {
        HWND control = GetDlgItem(handle(), static_cast<int>(*id));
        brushes.push_back(control ? brushForControl(control, tabControl, pane.get()) : BrushHandle());
    }
    m_tabBrushes = std::move(brushes);
}

BrushHandle CSDialog::brushForControl(HWND control, HWND tabControl, HDC pane) const
{
    RECT bounds{};
    GetWindowRect(control, &bounds);
    POINT source{bounds.left, bounds.top};
    ScreenToClient(tabControl, &source);
    const int width = bounds.right - bounds.left, height = bounds.bottom - bounds.top;
    WindowDc dialogDc(handle());
    DcHandle piece(CreateCompatibleDC(dialogDc.get()));
    BitmapHandle bitmap(CreateCompatibleBitmap(dialogDc.get(), width, height));
    if (!piece || !bitmap)
        return {};
    {
        DcSelection selected(piece.get(), bitmap.get());
        BitBlt(piece.get(), 0, 0, width, height, pane, source.x, source.y, SRCCOPY);
    }
    return BrushHandle(CreatePatternBrush(bitmap.get()));
}

HBRUSH CSDialog::answerControlColour(HDC dc, HWND control, HBRUSH plainAnswer) const
{
    if (!m_themed)
        return plainAnswer;
    const auto id = static_cast<unsigned>(GetDlgCtrlID(control));
    if (listHoldsId(getTabStaticIds(), id)) {
        SetBkMode(dc, TRANSPARENT);
        return static_cast<HBRUSH>(GetStockObject(HOLLOW_BRUSH));
    }
    const unsigned* buttons = getTabButtonIds();
    for (std::size_t at = 0; buttons && buttons[at] && at < m_tabBrushes.size(); ++at)
        if (buttons[at] == id && m_tabBrushes[at])
            return m_tabBrushes[at].get();
    return plainAnswer;
}

bool CSDialog::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) {
        auto plain = reinterpret_cast<HBRUSH>(defaultProcessing());
        result = reinterpret_cast<LRESULT>(
            answerControlColour(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam), plain));
        return true;
    }
    return Dialog::handleMessage(message, wParam, lParam, result);
}

} // namespace zentyr::ui
