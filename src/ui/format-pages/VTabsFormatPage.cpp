/*
 * Edits a list of tab stops held twice, in m_list and as texts in the combo box, where the same
 * index must mean the same stop. Stops arrive in twips through setTabStops, become hundredths of
 * the user's unit in onInitDialog, and are turned back by tabStops. Set, Delete and Delete All
 * change both copies together, and the alignment radios follow the selected stop. The list has to
 * stay sorted by position, because setStop finds the place of a new stop by that order.
 */
#include "ui/format-pages/VTabsFormatPage.h"

#include "framework/ResourceStrings.h"
#include "support/strings/NumberText.h"
#include "support/user/MessageBoxes.h"
#include "ui/UiMessages.h"
#include "ui/dialogs/ControlState.h"
#include "ui/dialogs/MeasurementExchange.h"
#include "ui/format-pages/FormatPageIds.h"
#include "ui/format-pages/FormatPageMessages.h"

#include <algorithm>
#include <cmath>

namespace zentyr::ui {
namespace {

constexpr double hundredths = 100;
/// A stop lies past 0 and at most 500 units along.
constexpr double farthestStop = 500;
/// A position keeps its first two decimals; the rest are cut off. Most decimal texts have no exact binary double
/// (1.15 is read as 1.1499999...), so the cut allows for far less than a hundredth's error.
constexpr double readingError = 1e-6;

struct KindRadio
{
    TabKind kind;
    int radio;
};

constexpr KindRadio kindRadios[] = {{TabKind::left, tabsLeftRadio},
                                    {TabKind::right, tabsRightRadio},
                                    {TabKind::centre, tabsCentreRadio},
                                    {TabKind::decimal, tabsDecimalRadio}};

// Always two decimals, so 125 becomes 1.25 in the user's number format. setStop searches the combo
// box with text made here, which is why an exact match finds an equal position.
std::wstring positionText(std::int32_t position)
{
    return formatNumberLocale(position / hundredths, 2, Notation::fixed);
}

double twipsInUnit()
{
    return twipsPerUnit(getMeasurementUnits());
}

} // namespace

VTabsFormatPage::VTabsFormatPage() : CSPropertyPage(tabsFormatTemplate) {}

std::vector<RDTabStop> VTabsFormatPage::tabStops() const
{
    // Until the dialog has been set up m_list is empty, so the stops are given back just as they
    // came in.
    if (!m_initialised)
        return m_stops;
    std::vector<RDTabStop> stops;
    // Adding a half before the cut rounds to the nearest twip: in inches, 125 hundredths give 1800
    // twips, and 33 give 475 from 475.2.
    for (const Stop& stop : m_list)
        stops.emplace_back(stop.kind, static_cast<Twips>(std::trunc(twipsInUnit() * stop.position / hundredths + 0.5)));
    return stops;
}

// CB_INSERTSTRING puts the text at the given index without sorting, so the combo box keeps the
// order of m_list. The caller adds the stop to m_list itself.
int VTabsFormatPage::insertItem(std::size_t at, const Stop& stop)
{
    const std::wstring text = positionText(stop.position);
    return static_cast<int>(
        SendDlgItemMessageW(handle(), tabsPositionCombo, CB_INSERTSTRING, at, reinterpret_cast<LPARAM>(text.c_str())));
}

BOOL VTabsFormatPage::onInitDialog()
{
    CSPropertyPage::onInitDialog();
    HWND page = handle();
    if (getMeasurementUnits() == MeasurementUnit::inches)
        setItemText(page, tabsUnitLabel, L"(" + loadString(inchesLabel) + L")");
    m_list.clear();
    for (const RDTabStop& stop : m_stops) {
        // The reverse conversion, rounded to the nearest hundredth: 1000 twips in inches are 69.44
        // hundredths, kept as 69.
        const Stop own{static_cast<std::int32_t>(std::trunc(stop.position * hundredths / twipsInUnit() + 0.5)),
                       stop.kind};
        // The text goes in before the stop is added, so the list's size is still the index of the
        // new end.
        insertItem(m_list.size(), own);
        m_list.push_back(own);
    }
    SetFocus(GetDlgItem(page, tabsPositionCombo));
    if (m_list.empty()) {
        reset();
    } else {
        selectCombo(page, tabsPositionCombo, 0);
        showKind(m_list.front().kind);
    }
    // From here on tabStops answers from m_list, which is now complete.
    m_initialised = true;
    showButtons();
    // FALSE tells Windows that the focus has already been set, so it doesn't move it to the first
    // control.
    return FALSE;
}

// Sets m_kind together with the radios, so that the next Set uses the alignment that is shown.
void VTabsFormatPage::showKind(TabKind kind)
{
    m_kind = kind;
    for (const KindRadio& row : kindRadios)
        CheckDlgButton(handle(), row.radio, row.kind == kind ? BST_CHECKED : BST_UNCHECKED);
}

void VTabsFormatPage::showButtons()
{
    HWND page = handle();
    const bool typed = !itemText(page, tabsPositionCombo).empty();
    enable(page, tabsSetButton, typed);
    enable(page, tabsDeleteButton, typed);
    enable(page, tabsDeleteAllButton, typed || !m_list.empty());
}

// Leaves the page ready for a new entry. With the text gone there is nothing to set or delete, but
// Delete All stays available while the list has stops.
void VTabsFormatPage::reset()
{
    HWND page = handle();
    showKind(TabKind::left);
    SetDlgItemTextW(page, tabsPositionCombo, L"");
    SetFocus(GetDlgItem(page, tabsPositionCombo));
    enable(page, tabsDeleteAllButton, !m_list.empty());
    enable(page, tabsSetButton, false);
    enable(page, tabsDeleteButton, false);
}

void VTabsFormatPage::setStop()
{
    HWND page = handle();
    bool parsed = false;
    const double value = parseNumberLocale(itemText(page, tabsPositionCombo), parsed);
    if (!parsed || value <= 0 || value > farthestStop) {
        showMessageBox(page, loadString(FormatPageText::notATabStop), {}, MB_OK | MB_ICONEXCLAMATION);
        SetFocus(GetDlgItem(page, tabsPositionCombo));
        return;
    }
    // 1.15 times 100 can come out just below 115; the small allowance lifts it over before the
    // cast cuts off the fraction. 1.999 still becomes 199.
    const Stop stop{static_cast<std::int32_t>(value * hundredths + readingError), m_kind};
    const std::wstring text = positionText(stop.position);
    const auto found = SendDlgItemMessageW(page, tabsPositionCombo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                           reinterpret_cast<LPARAM>(text.c_str()));
    // A stop already at this position only changes its alignment. The combo box index serves
    // directly as the index into m_list.
    if (found >= 0) {
        m_list[static_cast<std::size_t>(found)].kind = m_kind;
        selectCombo(page, tabsPositionCombo, static_cast<int>(found));
        return;
    }
    // Finds the first stop farther along, or the end if there is none. With stops at 100 and 300,
    // a new one at 200 goes to index 1.
    const auto before = std::ranges::find_if(m_list, [&](const Stop& other) { return other.position > stop.position; });
    // Worked out before the insertion, which makes the iterator invalid.
    const auto at = static_cast<std::size_t>(before - m_list.begin());
    m_list.insert(before, stop);
    selectCombo(page, tabsPositionCombo, insertItem(at, stop));
    showButtons();
}

void VTabsFormatPage::deleteStop()
{
    HWND page = handle();
    int index = comboIndex(page, tabsPositionCombo);
    // Typed text may leave nothing selected in the list, so a stop showing exactly that text is
    // looked for. If there is none, nothing is deleted.
    if (index < 0) {
        const std::wstring text = itemText(page, tabsPositionCombo);
        index = static_cast<int>(SendDlgItemMessageW(page, tabsPositionCombo, CB_FINDSTRINGEXACT,
                                                     static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text.c_str())));
    }
    if (index < 0)
        return;
    m_list.erase(m_list.begin() + index);
    SendDlgItemMessageW(page, tabsPositionCombo, CB_DELETESTRING, static_cast<WPARAM>(index), 0);
    if (m_list.empty()) {
        reset();
        return;
    }
    // The stop that moved into the gap is shown next, or the new last one: after deleting index 2
    // of three stops, index 1 is shown.
    const int shown = std::min(index, static_cast<int>(m_list.size()) - 1);
    selectCombo(page, tabsPositionCombo, shown);
    // Selecting from code sends no CBN_SELCHANGE, so the radios have to be updated here.
    showKind(m_list[static_cast<std::size_t>(shown)].kind);
}

void VTabsFormatPage::deleteAll()
{
    // Emptied before reset, which looks at the list to decide whether Delete All stays enabled.
    m_list.clear();
    SendDlgItemMessageW(handle(), tabsPositionCombo, CB_RESETCONTENT, 0, 0);
    reset();
}

bool VTabsFormatPage::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (dispatchControlCommand(message, wParam, lParam, result, [&](int id, int code) {
            HWND page = handle();
            if (id == tabsSetButton && code == BN_CLICKED) {
                setStop();
            } else if (id == tabsDeleteButton && code == BN_CLICKED) {
                deleteStop();
            } else if (id == tabsDeleteAllButton && code == BN_CLICKED) {
                deleteAll();
            } else if (id == tabsPositionCombo && code == CBN_EDITCHANGE) {
                showButtons();
            } else if (id == tabsPositionCombo && code == CBN_SELCHANGE) {
                const int index = comboIndex(page, tabsPositionCombo);
                if (index >= 0)
                    showKind(m_list[static_cast<std::size_t>(index)].kind);
                // The combo box's edit doesn't hold the chosen text yet when this notice arrives,
                // so showButtons, which reads it, can't be used. A chosen stop allows all three
                // actions anyway.
                for (const int button : {tabsSetButton, tabsDeleteButton, tabsDeleteAllButton})
                    enable(page, button, true);
            } else if (code == BN_CLICKED) {
                // A radio only sets the alignment for the next Set; the stored stop keeps its own
                // until then. Other buttons match no row and change nothing.
                for (const KindRadio& row : kindRadios)
                    if (row.radio == id)
                        m_kind = row.kind;
            }
        }))
        return true;
    return CSPropertyPage::handleMessage(message, wParam, lParam, result);
}

} // namespace zentyr::ui
