#include "ui/docking/CSECToolBar.h"

#include <commctrl.h>

namespace zentyr::ui {
namespace {

constexpr DWORD barStyleBits = 0x40FFFF;
/// Flat, list, no parent alignment, no resizing, no vertical move, no divider.
constexpr DWORD controlStyle = 0x184E;
constexpr int unlimitedLength = 32767;
constexpr SIZE autoSizeButton{23, 22};
constexpr SIZE autoSizeImage{16, 16};

} // namespace

Status CSECToolBar::create(HWND parent, UINT id, DWORD style)
{
    m_barStyle = style & barStyleBits;
    if (id == standardToolbarId)
        m_barStyle |= barHideInPlace;
    const DWORD windowStyle = (style & 0xFFFF0000 & ~barGripper) | controlStyle;
    RETURN_IF_ERROR(createBound(0, TOOLBARCLASSNAMEW, windowStyle, {0, 0, 0, 0}, parent, static_cast<int>(id)));
    HWND control = handle();
    SendMessageW(control, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    SendMessageW(control, TB_SETBITMAPSIZE, 0, MAKELPARAM(m_imageSize.cx, m_imageSize.cy));
    SendMessageW(control, TB_SETBUTTONSIZE, 0, MAKELPARAM(m_buttonSize.cx, m_buttonSize.cy));
    SendMessageW(control, TB_SETEXTENDEDSTYLE, 0, TBSTYLE_EX_DRAWDDARROWS);
    return Status::ok;
}

BOOL CSECToolBar::setButtons(const UINT* ids, int count)
{
    while (SendMessageW(handle(), TB_BUTTONCOUNT, 0, 0) > 0)
        SendMessageW(handle(), TB_DELETEBUTTON, 0, 0);
    // The control is flat, and a flat control's separators are 6 pixels wide.
    const int separator = separatorWidth(true, false);
    int image = 0;
    for (int index = 0; index < count; ++index) {
        TBBUTTON button{};
        button.fsState = TBSTATE_ENABLED;
        button.iString = -1;
        if (ids && ids[index] == 0) {
            button.fsStyle = BTNS_SEP;
            button.iBitmap = separator;
        } else {
            button.idCommand = ids ? static_cast<int>(ids[index]) : 0;
            button.iBitmap = image++;
        }
        if (!SendMessageW(handle(), TB_ADDBUTTONSW, 1, reinterpret_cast<LPARAM>(&button)))
            return FALSE;
    }
    return TRUE;
}

void CSECToolBar::setDropDownButton(UINT command)
{
    TBBUTTONINFOW info{sizeof info, TBIF_STYLE};
    if (SendMessageW(handle(), TB_GETBUTTONINFOW, command, reinterpret_cast<LPARAM>(&info)) < 0)
        return;
    info.fsStyle |= BTNS_DROPDOWN;
    SendMessageW(handle(), TB_SETBUTTONINFOW, command, reinterpret_cast<LPARAM>(&info));
}

void CSECToolBar::setAutoSizeButtons()
{
    for (const ToolbarRecord& record : readRecords()) {
        if (record.command == 0)
            continue;
        TBBUTTONINFOW info{sizeof info, TBIF_STYLE};
        SendMessageW(handle(), TB_GETBUTTONINFOW, static_cast<WPARAM>(record.command), reinterpret_cast<LPARAM>(&info));
        info.fsStyle |= BTNS_AUTOSIZE;
        SendMessageW(handle(), TB_SETBUTTONINFOW, static_cast<WPARAM>(record.command), reinterpret_cast<LPARAM>(&info));
    }
    m_buttonSize = autoSizeButton;
    m_imageSize = autoSizeImage;
    SendMessageW(handle(), TB_SETBITMAPSIZE, 0, MAKELPARAM(m_imageSize.cx, m_imageSize.cy));
    SendMessageW(handle(), TB_SETBUTTONSIZE, 0, MAKELPARAM(m_buttonSize.cx, m_buttonSize.cy));
}

std::vector<ToolbarRecord> CSECToolBar::readRecords() const
{
    std::vector<ToolbarRecord> records;
    const auto count = static_cast<int>(SendMessageW(handle(), TB_BUTTONCOUNT, 0, 0));
    for (int index = 0; index < count; ++index) {
        TBBUTTON button{};
        SendMessageW(handle(), TB_GETBUTTON, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&button));
        RECT rect{};
        SendMessageW(handle(), TB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&rect));
        ToolbarRecord record;
        record.image = button.iBitmap;
        record.command = button.idCommand;
        record.state = button.fsState;
        record.style = button.fsStyle;
        record.width = rect.right - rect.left;
        record.height = rect.bottom - rect.top;
        records.push_back(record);
    }
    return records;
}

void CSECToolBar::writeWraps(const std::vector<ToolbarRecord>& records) const
{
    for (std::size_t index = 0; index < records.size(); ++index) {
        const auto command = static_cast<WPARAM>(records[index].command);
        if (records[index].isSeparator() && command == 0) {
            // A separator has no command to be found by: its state is set through its place.
            TBBUTTONINFOW info{sizeof info, TBIF_STATE | TBIF_BYINDEX};
            info.fsState = records[index].state;
            SendMessageW(handle(), TB_SETBUTTONINFOW, index, reinterpret_cast<LPARAM>(&info));
        } else {
            SendMessageW(handle(), TB_SETSTATE, command, MAKELPARAM(records[index].state, 0));
        }
    }
}

SIZE CSECToolBar::calcLayout(DWORD mode, int length)
{
    std::vector<ToolbarRecord> records = readRecords();
    const SeparatorRule rule{true};
    const int buttonWidth = static_cast<int>(m_buttonSize.cx);
    if (!(m_barStyle & barSizeFixed)) {
        if (m_barStyle & barSizeDynamic) {
            if (mode & layoutMostRecentWidth)
                sizeToolBar(records, m_mostRecentWidth, false, buttonWidth, rule);
            else if (mode & layoutHorizontalDock)
                sizeToolBar(records, unlimitedLength, false, buttonWidth, rule);
            else if (mode & layoutVerticalDock)
                sizeToolBar(records, 0, false, buttonWidth, rule);
            else if (length != -1)
                sizeToolBar(records, length, (mode & layoutLengthIsHeight) != 0, buttonWidth, rule);
            else
                sizeToolBar(records, m_mostRecentWidth, false, buttonWidth, rule);
        } else {
            wrapToolBar(records, (mode & layoutHorizontal) ? unlimitedLength : 0, buttonWidth);
        }
    }
    const SIZE size = calcSize(records, rule);
    if (mode & layoutCommit) {
        if ((m_barStyle & barFloating) && (m_barStyle & barSizeDynamic))
            m_mostRecentWidth = static_cast<int>(size.cx);
        writeWraps(records);
    }
    return size;
}

SIZE CSECToolBar::wrapToLength(int maxWidth)
{
    std::vector<ToolbarRecord> records = readRecords();
    // A separator counts as wide as the control draws it: one that holds a control is as wide as that control.
    for (ToolbarRecord& record : records)
        if (record.isSeparator())
            record.image = record.width;
    wrapToolBar(records, maxWidth, static_cast<int>(m_buttonSize.cx));
    writeWraps(records);
    return calcSize(records, SeparatorRule{true});
}

} // namespace zentyr::ui
