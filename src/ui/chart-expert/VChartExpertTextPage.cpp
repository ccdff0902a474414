/*
 * Edits the chart's titles and the fonts of its text elements on copies of the style's values:
 * reload fills the copies, the controls show them and store writes them back. Typed titles and
 * automatic flags also go to the style at once, while a chosen font stays in the copy until the
 * next store. Automatic titles are made from the data that the owner describes, and are remade
 * when the tab is shown and when updateTitles is called at OK.
 */
#include "ui/chart-expert/VChartExpertTextPage.h"

#include "framework/ResourceStrings.h"
#include "model/chart/RDChartStyle.h"
#include "pages/printers/Printer.h"
#include "ui/chart-expert/ChartExpertIds.h"
#include "ui/chart-expert/ChartExpertMessages.h"
#include "ui/chart-expert/ChartKinds.h"
#include "ui/dialogs/DataExchange.h"
#include "ui/font-dialogs/CSFontDialog.h"

namespace zentyr::ui {
namespace {

using namespace ChartTextPageText;

// Both arrays follow the order of ChartTitle, because one index serves the controls, m_titles and
// m_auto and is cast to ChartTitle in updateTitles.
constexpr std::array<int, chartTitleCount> titleEdits{chartTextTitle, chartTextSubtitle, chartTextFootnote,
                                                      chartTextGroup, chartTextData,     chartTextSeries};
constexpr std::array<int, chartTitleCount> autoBoxes{chartTextTitleAuto, chartTextSubtitleAuto, chartTextFootnoteAuto,
                                                     chartTextGroupAuto, chartTextDataAuto,     chartTextSeriesAuto};
constexpr int mostTitleChars = 255;

struct TextElement
{
    StringId name;
    ChartFont font;
};
/// The elements of the list, in its order; the list's data is the place in this table.
constexpr TextElement textElements[] = {
    {title, ChartFont::title},
    {subtitle, ChartFont::subtitle},
    {footnote, ChartFont::footnote},
    {legendTitle, ChartFont::legend},
    {groupTitle, ChartFont::groupTitle},
    {dataTitle, ChartFont::dataTitle},
    {seriesTitle, ChartFont::seriesTitle},
    {groupLabels, ChartFont::groupLabels},
    {dataLabels, ChartFont::dataLabels},
    {seriesLabels, ChartFont::seriesLabels},
};
// These are positions in textElements and have to move with its rows; pieElements likewise needs
// title, subtitle, footnote and legend to stay the first four.
constexpr std::size_t legendElement = 3, seriesTitleElement = 6, seriesLabelsElement = 9;
/// Pies list only their titles and their legend.
constexpr std::size_t pieElements = 4;

bool hasNoAxes(const ChartLook& look)
{
    // This is not the exact opposite of the sheet's hasAxes: gauge is listed here and not there,
    // so a new kind has to be considered in both.
    return look.isPieChart() || look.kind == ChartKind::funnel || look.kind == ChartKind::gauge;
}

/// The designer's font dialog on the default printer's fonts, or the screen's where there is no printer; the style
/// keeps heights in display units, the dialog in twips.
bool choosePrinterFont(HWND owner, LOGFONTW& font)
{
    constexpr int twipsPerInch = 1440;
    // The printer object must live until the dialog closes, as printerDc comes from it.
    const std::unique_ptr<Printer> printer = Printer::createDefaultPrinter();
    HDC printerDc = printer && printer->ensureDC() ? printer->getDC().outputDc() : nullptr;
    const WindowDc screen;
    const int screenDpi = GetDeviceCaps(screen.get(), LOGPIXELSY);
    LOGFONTW edited = font;
    // The sign is dropped on the way in and set to negative on the way out, which Windows reads as
    // a character height. At 96 dpi, -16 becomes 16 * 1440 / 96 = 240 twips, and 240 comes back as
    // -16.
    edited.lfHeight = MulDiv(std::abs(font.lfHeight), twipsPerInch, screenDpi);
    CSFontDialog dialog(owner, edited, printerDc ? printerDc : screen.get());
    if (dialog.doModal() != IDOK)
        return false;
    font = edited;
    font.lfHeight = -MulDiv(std::abs(edited.lfHeight), screenDpi, twipsPerInch);
    return true;
}

} // namespace

VChartExpertTextPage::VChartExpertTextPage(ChartTextPageOwner* owner)
    : CSPropertyPage(chartTextPageTemplate), m_owner(owner), m_chooseFont(&choosePrinterFont)
{}

void VChartExpertTextPage::setStyle(RDChartStyle* style, RDReportDefinition* report)
{
    m_style = style;
    m_report = report;
    reload();
}

void VChartExpertTextPage::reload()
{
    if (!m_style)
        return;
    const ChartLook& look = m_style->look();
    m_titles = look.titles;
    m_auto = look.titleByDefault;
    m_fonts = look.fonts;
    // Before onInitDialog there are no controls to fill; it shows the copies itself.
    if (m_initialised)
        showTitles();
}

void VChartExpertTextPage::store()
{
    if (!m_style)
        return;
    ChartLook& look = m_style->look();
    look.titles = m_titles;
    look.titleByDefault = m_auto;
    look.fonts = m_fonts;
}

void VChartExpertTextPage::makeTitle(ChartTitle which)
{
    if (!m_style || !m_owner)
        return;
    const auto at = static_cast<std::size_t>(which);
    m_titles[at] = makeAutoText(which, m_owner->textData(), m_style->look());
    if (m_initialised) {
        // Setting the text sends EN_CHANGE before the call returns; the flag keeps handleMessage
        // from taking that as typing.
        m_showing = true;
        SetDlgItemTextW(handle(), titleEdits[at], m_titles[at].c_str());
        m_showing = false;
    }
}

void VChartExpertTextPage::updateTitles()
{
    // Typed titles are left alone. This also works if the tab was never opened, since makeTitle
    // then changes only m_titles and store carries them to the style.
    for (std::size_t at = 0; at < chartTitleCount; ++at)
        if (m_auto[at])
            makeTitle(static_cast<ChartTitle>(at));
    store();
}

BOOL VChartExpertTextPage::onInitDialog()
{
    const BOOL result = CSPropertyPage::onInitDialog();
    // The limit holds for typing only; longer text set by the page, such as an automatic title, is
    // not cut.
    for (const int id : titleEdits)
        SendDlgItemMessageW(handle(), id, EM_LIMITTEXT, mostTitleChars, 0);
    m_initialised = true;
    showTitles();
    return result;
}

void VChartExpertTextPage::showTitles() const
{
    const_cast<VChartExpertTextPage*>(this)->m_showing = true;
    for (std::size_t at = 0; at < chartTitleCount; ++at) {
        SetDlgItemTextW(handle(), titleEdits[at], m_titles[at].c_str());
        CheckDlgButton(handle(), autoBoxes[at], m_auto[at] ? BST_CHECKED : BST_UNCHECKED);
        EnableWindow(GetDlgItem(handle(), titleEdits[at]), !m_auto[at]);
    }
    const_cast<VChartExpertTextPage*>(this)->m_showing = false;
}

void VChartExpertTextPage::showRows() const
{
    if (!m_style)
        return;
    const ChartLook& look = m_style->look();
    SetDlgItemTextW(handle(), chartTextGroupAuto, loadString(groupTitleLabel).c_str());
    SetDlgItemTextW(handle(), chartTextDataAuto, loadString(dataTitleLabel).c_str());
    SetDlgItemTextW(handle(), chartTextSeriesAuto,
                    loadString(look.isThreeDChart() ? seriesTitleLabel : data2TitleLabel).c_str());
    const auto show = [&](std::size_t at, bool shown) {
        ShowWindow(GetDlgItem(handle(), autoBoxes[at]), shown ? SW_SHOW : SW_HIDE);
        ShowWindow(GetDlgItem(handle(), titleEdits[at]), shown ? SW_SHOW : SW_HIDE);
    };
    const auto series = static_cast<std::size_t>(ChartTitle::series);
    for (const ChartTitle row : {ChartTitle::group, ChartTitle::data, ChartTitle::series})
        show(static_cast<std::size_t>(row), !hasNoAxes(look));
    // The series row is shown with the others first and hidden again for a chart without a series
    // axis. Hiding leaves its text and automatic flag unchanged, so updateTitles still remakes it.
    if (!hasNoAxes(look)) {
        if (hasSeriesAxis(look))
            EnableWindow(GetDlgItem(handle(), titleEdits[series]), !m_auto[series]);
        else
            show(series, false);
    }
}

void VChartExpertTextPage::fillElements()
{
    HWND list = GetDlgItem(handle(), chartTextElements);
    SendMessageW(list, LB_RESETCONTENT, 0, 0);
    const ChartLook& look = m_style->look();
    const std::size_t count = look.isPieChart() ? pieElements : std::size(textElements);
    for (std::size_t at = 0; at < count; ++at) {
        if (at == legendElement && !look.legendShown)
            continue;
        if ((at == seriesTitleElement || at == seriesLabelsElement) && !look.isThreeDChart())
            continue;
        const std::wstring name = loadString(textElements[at].name);
        const auto index = SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
        // The table position is stored with each entry because skipped rows shift the list. For a
        // chart that is neither pie nor 3D and has no legend, the group title is entry 3 but
        // position 4.
        SendMessageW(list, LB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(at));
    }
    // LB_SETCURSEL sends no LBN_SELCHANGE, so the sample is refreshed by hand.
    SendMessageW(list, LB_SETCURSEL, 0, 0);
    showSample();
}

int VChartExpertTextPage::chosenElement() const
{
    HWND list = GetDlgItem(handle(), chartTextElements);
    const auto index = SendMessageW(list, LB_GETCURSEL, 0, 0);
    // -1 means that nothing is selected; any other result is a position in textElements, not in
    // the list.
    return index < 0 ? -1 : static_cast<int>(SendMessageW(list, LB_GETITEMDATA, static_cast<WPARAM>(index), 0));
}

void VChartExpertTextPage::showSample()
{
    const int element = chosenElement();
    HWND sample = GetDlgItem(handle(), chartTextSample);
    if (element < 0) {
        SetWindowTextW(sample, L"");
        return;
    }
    // The page owns the font through m_sampleFont, as WM_SETFONT passes no ownership to the
    // control.
    m_sampleFont.reset(CreateFontIndirectW(&m_fonts[static_cast<std::size_t>(textElements[element].font)]));
    SendMessageW(sample, WM_SETFONT, reinterpret_cast<WPARAM>(m_sampleFont.get()), TRUE);
    SetWindowTextW(sample, loadString(sampleText).c_str());
}

void VChartExpertTextPage::chooseFont()
{
    const int element = chosenElement();
    if (element < 0 || !m_chooseFont)
        return;
    LOGFONTW& font = m_fonts[static_cast<std::size_t>(textElements[element].font)];
    // The dialog works on a copy, so a cancelled choice leaves m_fonts as it was.
    LOGFONTW chosen = font;
    if (!m_chooseFont(handle(), chosen))
        return;
    font = chosen;
    showSample();
}

bool VChartExpertTextPage::onSetActive()
{
    if (m_style) {
        // Kind, legend and data may have changed on other tabs, so rows, list and automatic titles
        // are rebuilt on each activation; the list selection returns to the first entry.
        showRows();
        fillElements();
        updateTitles();
    }
    return CSPropertyPage::onSetActive();
}

bool VChartExpertTextPage::onKillActive()
{
    store();
    return CSPropertyPage::onKillActive();
}

bool VChartExpertTextPage::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (message == WM_COMMAND) {
        const int id = LOWORD(wParam), code = HIWORD(wParam);
        for (std::size_t at = 0; at < chartTitleCount; ++at) {
            if (id == titleEdits[at] && code == EN_CHANGE && !m_showing) {
                m_titles[at] = windowText(GetDlgItem(handle(), id));
                if (m_style)
                    m_style->look().titles[at] = m_titles[at];
                result = 0;
                return true;
            }
            if (id == autoBoxes[at] && code == BN_CLICKED) {
                // Ticking the box replaces the typed text with a made one at once; clearing it
                // keeps the present text and opens the edit for changes.
                m_auto[at] = IsDlgButtonChecked(handle(), id) == BST_CHECKED;
                if (m_style)
                    m_style->look().titleByDefault[at] = m_auto[at];
                if (m_auto[at]) {
                    makeTitle(static_cast<ChartTitle>(at));
                    if (m_style)
                        m_style->look().titles[at] = m_titles[at];
                }
                EnableWindow(GetDlgItem(handle(), titleEdits[at]), !m_auto[at]);
                result = 0;
                return true;
            }
        }
        if (id == chartTextElements && code == LBN_SELCHANGE) {
            showSample();
            result = 0;
            return true;
        }
        if ((id == chartTextFont && code == BN_CLICKED) || (id == chartTextElements && code == LBN_DBLCLK)) {
            chooseFont();
            result = 0;
            return true;
        }
    }
    return CSPropertyPage::handleMessage(message, wParam, lParam, result);
}

} // namespace zentyr::ui
