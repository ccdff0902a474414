#include "ui/chart-expert/VChartExpertAxesPage.h"

#include "model/chart/RDChartStyle.h"
#include "ui/chart-expert/ChartExpertIds.h"
#include "ui/chart-expert/ChartKinds.h"

namespace zentyr::ui {

VChartExpertAxesPage::VChartExpertAxesPage() : CSPropertyPage(chartAxesPageTemplate), m_flat(nullptr), m_threeD(nullptr)
{}

void VChartExpertAxesPage::setStyle(RDChartStyle* style)
{
    m_style = style;
    m_flat.loadFromStyle(style);
    m_threeD.loadFromStyle(style);
}

void VChartExpertAxesPage::setNumberFormatNames(std::span<const std::wstring> names)
{
    m_flat.setNumberFormatNames(names);
    m_threeD.setNumberFormatNames(names);
}

bool VChartExpertAxesPage::isThreeD() const
{
    return m_style && m_style->look().isThreeDChart();
}

void VChartExpertAxesPage::store()
{
    if (isThreeD())
        m_threeD.storeToStyle();
    else
        m_flat.storeToStyle();
}

void VChartExpertAxesPage::readControls()
{
    m_flat.readControls();
    m_threeD.readControls();
}

BOOL VChartExpertAxesPage::onInitDialog()
{
    const BOOL result = CSPropertyPage::onInitDialog();
    RECT place{};
    GetWindowRect(GetDlgItem(handle(), chartAxesPageFrame), &place);
    MapWindowPoints(nullptr, handle(), reinterpret_cast<POINT*>(&place), 2);
    for (VChartAxesSettingsDialog* axes :
         {static_cast<VChartAxesSettingsDialog*>(&m_flat), static_cast<VChartAxesSettingsDialog*>(&m_threeD)}) {
        if (succeeded(axes->create(handle())))
            SetWindowPos(axes->handle(), nullptr, place.left, place.top, place.right - place.left,
                         place.bottom - place.top, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    m_initialised = true;
    return result;
}

bool VChartExpertAxesPage::onSetActive()
{
    if (m_style) {
        const ChartLook& look = m_style->look();
        const bool threeD = look.isThreeDChart();
        const bool flat = !threeD && !look.isPieChart();
        ShowWindow(m_threeD.handle(), threeD ? SW_SHOW : SW_HIDE);
        ShowWindow(m_flat.handle(), flat ? SW_SHOW : SW_HIDE);
        if (flat)
            m_flat.showSecondDataAxis(hasSeriesAxis(look) ? SW_SHOW : SW_HIDE);
        store();
    }
    return CSPropertyPage::onSetActive();
}

bool VChartExpertAxesPage::onKillActive()
{
    readControls();
    store();
    return CSPropertyPage::onKillActive();
}

} // namespace zentyr::ui
