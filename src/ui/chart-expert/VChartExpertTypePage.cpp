#include "ui/chart-expert/VChartExpertTypePage.h"

#include "framework/ResourceStrings.h"
#include "model/chart/ChartStyleRules.h"
#include "model/chart/RDChartStyle.h"
#include "ui/chart-expert/ChartExpertIds.h"
#include "ui/chart-expert/ChartTypeSamples.h"
#include "ui/chart-expert/ChartTypeTable.h"

namespace zentyr::ui {
namespace {

constexpr std::array<int, mostChartSubtypes> subtypeButtons{chartTypeSubtype0, chartTypeSubtype1, chartTypeSubtype2,
                                                            chartTypeSubtype3, chartTypeSubtype4, chartTypeSubtype5};
constexpr SIZE kindIconSize{16, 16};
constexpr std::int32_t subtypesPerKind = 10;

bool hasOrientation(std::int32_t kind)
{
    return kind == ChartKind::bar || kind == ChartKind::line || kind == ChartKind::area;
}

} // namespace

VChartExpertTypePage::VChartExpertTypePage(ChartTypePageOwner* owner)
    : CSPropertyPage(chartTypePageTemplate), m_owner(owner)
{}

void VChartExpertTypePage::setStyle(RDChartStyle* style, std::int32_t extra)
{
    m_style = style;
    m_extra = extra;
    reload();
}

void VChartExpertTypePage::reload()
{
    if (!m_style)
        return;
    ChartLook& look = m_style->look();
    m_automatic = look.autoChartOptions != 0;
    m_kind = look.kind;
    m_subtypeCode = look.subtype;
    m_subtypeIndex = m_subtypeCode == noChartSubtype ? -1 : m_subtypeCode % subtypesPerKind;
    if (m_kind == ChartKind::none) {
        // A style that has no kind yet starts as a bar chart, in the style as well.
        m_kind = ChartKind::bar;
        m_subtypeCode = 0;
        m_subtypeIndex = 0;
        look.kind = ChartKind::bar;
        look.subtype = 0;
        m_style->applyToChartInterface();
        ChartStyleRules::applyKindDefaults(look);
    }
    m_orientation = look.graphDirection != 0 ? 0 : 1;
    if (m_initialised) {
        CheckDlgButton(handle(), chartTypeAutomaticCheck, m_automatic ? BST_CHECKED : BST_UNCHECKED);
        LVFINDINFOW find{LVFI_PARAM};
        find.lParam = m_kind;
        HWND list = GetDlgItem(handle(), chartTypeList);
        m_filling = true;
        const auto item = static_cast<int>(
            SendMessageW(list, LVM_FINDITEMW, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&find)));
        if (item >= 0) {
            ListView_SetItemState(list, item, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
            ListView_EnsureVisible(list, item, FALSE);
        }
        m_filling = false;
        showOrientation();
        showSubtypes();
    }
}

void VChartExpertTypePage::store()
{
    if (!m_style)
        return;
    ChartLook& look = m_style->look();
    look.autoChartOptions = m_automatic ? 1 : 0;
    if (m_kind != ChartKind::custom)
        m_subtypeCode = m_subtypeIndex < 0 ? noChartSubtype : m_subtypeIndex + m_kind * subtypesPerKind;
    look.kind = m_kind;
    look.subtype = m_subtypeCode;
    const bool alwaysVertical = m_kind == ChartKind::numericAxis || m_kind == ChartKind::gantt;
    look.graphDirection = alwaysVertical || m_orientation == 0 ? 1 : 0;
    if (m_initialised && m_owner)
        m_owner->chartTypeStored();
}

BOOL VChartExpertTypePage::onInitDialog()
{
    const BOOL result = CSPropertyPage::onInitDialog();
    CheckDlgButton(handle(), chartTypeAutomaticCheck, m_automatic ? BST_CHECKED : BST_UNCHECKED);
    fillKindList();
    showOrientation();
    m_initialised = true;
    showSubtypes();
    return result;
}

void VChartExpertTypePage::fillKindList()
{
    HWND list = GetDlgItem(handle(), chartTypeList);
    m_kindIcons.reset(ImageList_Create(kindIconSize.cx, kindIconSize.cy, ILC_COLOR24, offeredChartKinds, 0));
    for (std::int32_t kind = 0; kind < offeredChartKinds; ++kind) {
        const BitmapHandle icon = drawChartSample({kind, kind * subtypesPerKind, true}, kindIconSize);
        ImageList_Add(m_kindIcons.get(), icon.get(), nullptr); // an empty place where the library draws nothing
    }
    ListView_SetImageList(list, m_kindIcons.get(), LVSIL_SMALL);
    ListView_SetExtendedListViewStyle(list, LVS_EX_FULLROWSELECT);
    RECT client{};
    GetClientRect(list, &client);
    LVCOLUMNW column{LVCF_WIDTH};
    // The list scrolls up and down only: its one column leaves room for the scroll bar.
    column.cx = client.right - client.left - GetSystemMetrics(SM_CXVSCROLL);
    ListView_InsertColumn(list, 0, &column);
    m_filling = true;
    for (std::int32_t kind = 0; kind < offeredChartKinds; ++kind) {
        std::wstring name = loadString(offeredChartKind(kind)->name);
        LVITEMW item{LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM, kind};
        item.pszText = name.data();
        item.iImage = kind;
        item.lParam = kind;
        ListView_InsertItem(list, &item);
    }
    if (offeredChartKind(m_kind)) {
        ListView_SetItemState(list, m_kind, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        ListView_EnsureVisible(list, m_kind, FALSE);
    }
    m_filling = false;
}

void VChartExpertTypePage::showOrientation() const
{
    const int show = hasOrientation(m_kind) ? SW_SHOW : SW_HIDE;
    for (const int id : {chartTypeVertical, chartTypeHorizontal})
        ShowWindow(GetDlgItem(handle(), id), show);
    CheckRadioButton(handle(), chartTypeVertical, chartTypeHorizontal,
                     m_orientation == 0 ? chartTypeVertical : chartTypeHorizontal);
}

void VChartExpertTypePage::showSubtypes()
{
    if (!m_initialised)
        return;
    const int count = chartSubtypeCount(m_kind);
    if (m_subtypeIndex >= count)
        m_subtypeIndex = 0;
    for (int at = 0; at < static_cast<int>(subtypeButtons.size()); ++at) {
        HWND button = GetDlgItem(handle(), subtypeButtons[static_cast<std::size_t>(at)]);
        SendMessageW(button, BM_SETCHECK, at == m_subtypeIndex ? BST_CHECKED : BST_UNCHECKED, 0);
        ShowWindow(button, at < count ? SW_SHOW : SW_HIDE);
    }
    showDescription();
    drawPictures();
}

void VChartExpertTypePage::showDescription() const
{
    const bool available = m_kind != ChartKind::custom;
    ShowWindow(GetDlgItem(handle(), chartTypeDescription), available ? SW_SHOW : SW_HIDE);
    ShowWindow(GetDlgItem(handle(), chartTypeNotAvailable), available ? SW_HIDE : SW_SHOW);
    std::wstring text;
    if (const OfferedChartKind* offered = offeredChartKind(m_kind);
        offered && m_subtypeIndex >= 0 && m_subtypeIndex < static_cast<int>(offered->subtypes.size()))
        text = loadString(offered->subtypes[static_cast<std::size_t>(m_subtypeIndex)]);
    SetDlgItemTextW(handle(), chartTypeDescription, text.c_str());
}

void VChartExpertTypePage::drawPictures()
{
    const int count = chartSubtypeCount(m_kind);
    const bool vertical = !hasOrientation(m_kind) || m_orientation == 0;
    for (int at = 0; at < static_cast<int>(subtypeButtons.size()); ++at) {
        BitmapHandle picture;
        if (at < count)
            picture = drawChartSample({m_kind, m_kind * subtypesPerKind + at, vertical}, subtypePictureSize);
        SendDlgItemMessageW(handle(), subtypeButtons[static_cast<std::size_t>(at)], BM_SETIMAGE, IMAGE_BITMAP,
                            reinterpret_cast<LPARAM>(picture.get()));
        // The button draws the bitmap that it was given: the page keeps it until the next one.
        m_pictures[static_cast<std::size_t>(at)] = std::move(picture);
    }
}

void VChartExpertTypePage::readControls()
{
    if (!m_initialised)
        return;
    m_automatic = IsDlgButtonChecked(handle(), chartTypeAutomaticCheck) == BST_CHECKED;
    m_orientation = IsDlgButtonChecked(handle(), chartTypeHorizontal) == BST_CHECKED ? 1 : 0;
    const int count = chartSubtypeCount(m_kind);
    m_subtypeIndex = -1;
    for (int at = 0; at < count; ++at)
        if (IsDlgButtonChecked(handle(), subtypeButtons[static_cast<std::size_t>(at)]) == BST_CHECKED)
            m_subtypeIndex = at;
}

void VChartExpertTypePage::saveControls()
{
    readControls();
    store();
}

bool VChartExpertTypePage::onKillActive()
{
    saveControls();
    return CSPropertyPage::onKillActive();
}

void VChartExpertTypePage::onKindChosen(const NMLISTVIEW& change)
{
    if (m_filling || change.iItem < 0 || !(change.uNewState & LVIS_SELECTED))
        return;
    LVITEMW item{LVIF_PARAM, change.iItem};
    ListView_GetItem(change.hdr.hwndFrom, &item);
    const auto kind = static_cast<std::int32_t>(item.lParam);
    if (kind != m_kind) {
        m_kind = kind;
        if (m_subtypeIndex == -1)
            m_subtypeIndex = 0;
        showOrientation();
        showSubtypes();
    }
    if (!(change.uOldState & LVIS_SELECTED)) {
        readControls();
        store();
    }
}

bool VChartExpertTypePage::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (message == WM_NOTIFY) {
        const auto& header = *reinterpret_cast<const NMHDR*>(lParam);
        if (header.idFrom == chartTypeList && header.code == LVN_ITEMCHANGED) {
            onKindChosen(*reinterpret_cast<const NMLISTVIEW*>(lParam));
            result = 0;
            return true;
        }
    }
    if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
        const int id = LOWORD(wParam);
        if (id >= chartTypeSubtype0 && id <= chartTypeSubtype5) {
            readControls();
            showDescription();
            result = 0;
            return true;
        }
        if (id == chartTypeVertical || id == chartTypeHorizontal) {
            readControls();
            drawPictures();
            result = 0;
            return true;
        }
        if (id == chartTypeAutomaticCheck) {
            m_automatic = IsDlgButtonChecked(handle(), chartTypeAutomaticCheck) == BST_CHECKED;
            if (m_style)
                m_style->look().autoChartOptions = m_automatic ? 1 : 0;
            if (m_owner)
                m_owner->arrangePages();
            result = 0;
            return true;
        }
    }
    return CSPropertyPage::handleMessage(message, wParam, lParam, result);
}

} // namespace zentyr::ui
