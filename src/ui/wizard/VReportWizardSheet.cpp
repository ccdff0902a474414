/*
 * Builds the report wizard from tables: the kind of report selects a row list, and each row makes
 * one page that the sheet owns in `m_pages` and shows in list order. When the dialog starts, the
 * sheet makes room among its buttons and then creates the header picture, whose bitmap is replaced
 * through `setHeaderBitmap`. The pages' choices live in the shared `WizardInfo`, which must be set
 * before `addPages` runs because its kind decides the pages. Finish then passes those choices
 * through `pruneChartChoice`.
 */
#include "ui/wizard/VReportWizardSheet.h"

#include "designer/wizard/WizardInfo.h"
#include "framework/ResourceStrings.h"
#include "support/errors/ErrorChain.h"
#include "ui/controls/values/MailingLabelTypes.h"
#include "ui/wizard/VWizardChartPage.h"
#include "ui/wizard/VWizardCrossTabPage.h"
#include "ui/wizard/VWizardDataLinkPage.h"
#include "ui/wizard/VWizardDataSourcePage.h"
#include "ui/wizard/VWizardFieldsPage.h"
#include "ui/wizard/VWizardGridStylePage.h"
#include "ui/wizard/VWizardGroupPage.h"
#include "ui/wizard/VWizardGroupSortPage.h"
#include "ui/wizard/VWizardLabelsPage.h"
#include "ui/wizard/VWizardRecordFilterPage.h"
#include "ui/wizard/VWizardReportStylePage.h"
#include "ui/wizard/VWizardSummariesPage.h"
#include "ui/wizard/WizardIds.h"
#include "ui/wizard/WizardMessages.h"

#include <algorithm>
#include <span>

namespace zentyr::ui {
namespace {

/// A page of the wizard: its template, and what makes it.
struct WizardPageRow
{
    unsigned templateId;
    std::unique_ptr<VWizardPage> (*make)(VWizardSheet& sheet);
};

// Gives the constructors of the different page classes one common function signature, so that a
// plain function pointer in a constant table can stand for each of them.
template <class Page>
std::unique_ptr<VWizardPage> makePage(VWizardSheet& sheet)
{
    return std::make_unique<Page>(sheet);
}

// These rows have names because more than one kind of report uses them; pages that belong to a
// single kind are written directly in its list.
constexpr WizardPageRow dataSourceRow{dataSourceWizardTemplate, makePage<VWizardDataSourcePage>};
constexpr WizardPageRow linkRow{dataLinkWizardTemplate, makePage<VWizardDataLinkPage>};
constexpr WizardPageRow fieldsRow{fieldsPageTemplate, makePage<VWizardFieldsPage>};
constexpr WizardPageRow recordFilterRow{wizardRecordFilterPageTemplate, makePage<VWizardRecordFilterPage>};

// The order of the rows is the order in which the pages are added to the sheet. The same holds for
// the two lists below.
constexpr WizardPageRow standardPages[] = {
    dataSourceRow,
    linkRow,
    fieldsRow,
    {wizardGroupingPageTemplate, makePage<VWizardGroupPage>},
    {wizardSummariesPageTemplate, makePage<VWizardSummariesPage>},
    {wizardGroupSortingPageTemplate, makePage<VWizardGroupSortPage>},
    {wizardChartPageTemplate, makePage<VWizardChartPage>},
    recordFilterRow,
    {wizardReportStylePageTemplate, makePage<VWizardReportStylePage>},
};

constexpr WizardPageRow crossTabPages[] = {
    dataSourceRow,
    linkRow,
    {wizardCrossTabPageTemplate, makePage<VWizardCrossTabPage>},
    {wizardCrossTabChartPageTemplate, makePage<VWizardCrossTabChartPage>},
    recordFilterRow,
    {wizardGridStylePageTemplate, makePage<VWizardGridStylePage>},
};

constexpr WizardPageRow labelsPages[] = {
    dataSourceRow, linkRow, fieldsRow, {wizardLabelsPageTemplate, makePage<VWizardLabelsPage>}, recordFilterRow,
};

// The spans refer to the constant tables above, so they stay valid for the whole run. A value
// outside the enumeration gives an empty span, and with it no pages.
std::span<const WizardPageRow> pagesOf(WizardKind kind)
{
    switch (kind) {
    case WizardKind::standard: return standardPages;
    case WizardKind::crossTab: return crossTabPages;
    case WizardKind::mailingLabels: return labelsPages;
    }
    return {};
}

// The standard caption also serves a value outside the enumeration, so there is a caption in every
// case.
StringId captionOf(WizardKind kind)
{
    switch (kind) {
    case WizardKind::crossTab: return crossTabWizardCaption;
    case WizardKind::mailingLabels: return mailingLabelsWizardCaption;
    case WizardKind::standard: break;
    }
    return standardWizardCaption;
}

/// The label that a mailing-label wizard starts with, in twips: its size and gaps, and the page's margins.
struct DefaultLabel
{
    RDReportKindLayout layout;
    Twips left, right, top, bottom;
};
// At 1440 twips to the inch the label is 1.75 inches wide and 0.5 inch high, with 0.3125 inch
// between columns and nothing between rows. The last four numbers follow the order left, right,
// top, bottom, which differs from the order in `WizardInfo::margins`.
const DefaultLabel defaultLabel{
    {.detailWidth = 2520, .detailHeight = 720, .horizontalGap = 450, .verticalGap = 0}, 404, 404, 720, 720};

/// The header picture keeps its place this far from the sheet's right edge.
constexpr int headerPictureRightGap = 39;
constexpr int headerPictureTop = 7;
constexpr unsigned firstHeaderPicture = 19322;

// The rectangle of a child control in the sheet's client coordinates. Passing two points lets
// MapWindowPoints treat them as one rectangle, which keeps left below right in a mirrored window
// too.
RECT rectOf(HWND sheet, int control)
{
    RECT rect{};
    GetWindowRect(GetDlgItem(sheet, control), &rect);
    MapWindowPoints(nullptr, sheet, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

} // namespace

// Takes the plain number so that a value can be tested before it is cast to `WizardKind`. A new
// kind must be added here as well as in `pagesOf` and `captionOf`.
bool isWizardKind(std::int32_t kind)
{
    return kind == static_cast<std::int32_t>(WizardKind::standard) ||
           kind == static_cast<std::int32_t>(WizardKind::crossTab) ||
           kind == static_cast<std::int32_t>(WizardKind::mailingLabels);
}

void pruneChartChoice(WizardInfo& choices)
{
    bool chartPossible = false;
    switch (choices.kind) {
    case WizardKind::standard:
        // The groups go before the chart is judged, because `hasChartableGroups` has to see what
        // is left. A standard report without fields thus loses its groups first and is then asked
        // whether they can feed a chart.
        if (choices.getFields().empty())
            choices.groups.clear();
        chartPossible = choices.hasChartableGroups();
        break;
    case WizardKind::crossTab: chartPossible = choices.hasCrossTabChartData(); break;
    case WizardKind::mailingLabels: break;
    }
    // Both conditions must hold for the chart to stay. For mailing labels `chartPossible` remains
    // false, so their chart is released even if it was wanted.
    if (!chartPossible || !choices.chart->wanted)
        choices.chart->release();
}

// The kind given here picks only the caption, while the pages follow `wizardInfo()->kind`; the
// caller has to pass the same kind in both places.
VReportWizardSheet::VReportWizardSheet(HWND parent, WizardKind kind, const SheetPictures& pictures)
    : VWizardSheet(idOf(captionOf(kind)), parent, pictures, true)
{}

VReportWizardSheet::~VReportWizardSheet() = default;

Status VReportWizardSheet::addPages()
{
    const std::span<const WizardPageRow> rows = pagesOf(wizardInfo()->kind);
    for (const WizardPageRow& row : rows) {
        // The page is stored before it is added, so the sheet already owns it when `addPage` gets
        // the reference. Growth of the vector moves only the pointers, and references to earlier
        // pages stay valid.
        m_pages.push_back(row.make(*this));
        addPage(*m_pages.back(), true);
    }
    if (wizardInfo()->kind == WizardKind::mailingLabels)
        chooseDefaultLabel(*wizardInfo());
    return Status::ok;
}

// Three outcomes: without any label types the built-in sizes are written; with a type that matches
// them in all eight measures that type's values are copied; with types but no match the choices
// keep what they had.
void chooseDefaultLabel(WizardInfo& choices)
{
    MailingLabelTypes types;
    // Without a labels file the built-in label is had all the same.
    ignoreStatus(loadMailingLabelTypes(types));
    const RDReportKindLayout& builtIn = defaultLabel.layout;
    // Compares the measures exactly and not a name, so a type that differs by a single twip does
    // not count as the default.
    const auto isDefault = [](const VMailingLabelType& type) {
        const RDReportKindLayout& layout = type.settings;
        const RECT& margins = type.rectangle;
        const RDReportKindLayout& builtIn = defaultLabel.layout;
        return layout.detailWidth == builtIn.detailWidth && layout.detailHeight == builtIn.detailHeight &&
               layout.horizontalGap == builtIn.horizontalGap && layout.verticalGap == builtIn.verticalGap &&
               margins.left == defaultLabel.left && margins.right == defaultLabel.right &&
               margins.top == defaultLabel.top && margins.bottom == defaultLabel.bottom;
    };
    if (types.empty()) {
        choices.labelLayout = builtIn;
        // The margins are stored as left, top, right, bottom. For the built-in label that gives
        // 404, 720, 404, 720.
        choices.margins[0] = defaultLabel.left;
        choices.margins[1] = defaultLabel.top;
        choices.margins[2] = defaultLabel.right;
        choices.margins[3] = defaultLabel.bottom;
        return;
    }
    const auto found = std::find_if(types.begin(), types.end(), isDefault);
    if (found == types.end())
        return;
    choices.labelLayout = found->settings;
    choices.margins[0] = found->rectangle.left;
    choices.margins[1] = found->rectangle.top;
    choices.margins[2] = found->rectangle.right;
    choices.margins[3] = found->rectangle.bottom;
}

void VReportWizardSheet::prepareFinish()
{
    pruneChartChoice(*wizardInfo());
}

void VReportWizardSheet::onInitDialog()
{
    arrangeButtons();
    VWizardSheet::onInitDialog();
    createHeaderPicture();
}

void VReportWizardSheet::arrangeButtons()
{
    // Where Finish stands on Next, Back and Next move left to let all the buttons show.
    HWND sheet = handle();
    // Equal rectangles mean that Finish covers Next, and only then is anything moved. Where they
    // already differ the buttons stay as they are, so a second call after the move changes
    // nothing.
    const RECT finish = rectOf(sheet, wizardFinishButtonId);
    const RECT next = rectOf(sheet, wizardNextButtonId);
    if (!EqualRect(&finish, &next))
        return;
    // The distance from Cancel to Help serves as one button step. With right edges at 400 for Help
    // and 320 for Cancel, Back and Next each move 80 pixels to the left, and Finish keeps its
    // place.
    const int shift = rectOf(sheet, sheetHelpButtonId).right - rectOf(sheet, IDCANCEL).right;
    for (const int button : {wizardBackButtonId, wizardNextButtonId}) {
        const RECT place = rectOf(sheet, button);
        SetWindowPos(GetDlgItem(sheet, button), nullptr, place.left - shift, place.top, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

// The static control starts with no size, since one with SS_BITMAP takes the size of the image it
// is given. In a client area 500 pixels wide its left edge is at 461. If the window cannot be
// made, the sheet works on without a picture.
void VReportWizardSheet::createHeaderPicture()
{
    HWND sheet = handle();
    RECT client{};
    GetClientRect(sheet, &client);
    m_headerPicture =
        CreateWindowExW(0, L"STATIC", nullptr, WS_CHILD | WS_VISIBLE | SS_BITMAP, client.right - headerPictureRightGap,
                        headerPictureTop, 0, 0, sheet,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(wizardHeaderPicture)), nullptr, nullptr);
    if (!m_headerPicture)
        return;
    addControl(m_headerPicture, {0, 0, 1, 0});
    // The page shown first became active before the picture was made: a sheet that starts past the first page shows
    // that page's picture.
    unsigned picture = firstHeaderPicture;
    HWND shown = PropSheet_GetCurrentPageHwnd(sheet);
    // The first page is left out on purpose: when it is the one shown, `firstHeaderPicture` stays.
    // So it does when the shown page names no bitmap of its own.
    for (const auto& page : m_pages)
        if (page->handle() == shown && page->headerBitmapId() && page.get() != m_pages.front().get())
            picture = page->headerBitmapId();
    setHeaderBitmap(picture);
}

void VReportWizardSheet::setHeaderBitmap(unsigned bitmapId)
{
    // Does nothing until `createHeaderPicture` has made the control, which is why that method sets
    // the picture itself at its end.
    if (!m_headerPicture)
        return;
    BitmapHandle bitmap;
    if (bitmapId)
        bitmap = BitmapHandle(LoadBitmapW(resourceModule(), MAKEINTRESOURCEW(bitmapId)));
    // The control gets the new bitmap before the assignment below gives up the old one, so it is
    // never left drawing a deleted bitmap. An id of 0 or a failed load sends null, and the control
    // is hidden.
    SendMessageW(m_headerPicture, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap.get()));
    m_headerBitmap = std::move(bitmap);
    ShowWindow(m_headerPicture, m_headerBitmap ? SW_SHOW : SW_HIDE);
}

} // namespace zentyr::ui
