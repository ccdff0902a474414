/*
 * Edits grid lines one kind at a time, with m_current naming the kind that the controls stand for.
 * Choosing a kind loads the controls from m_lines; the control handlers write changes straight
 * back for that kind and invalidate the sample, which is drawn from the same members.
 * setEnabledStates reads the controls and not the members, so it has to run after they are set.
 * The grand-total choices live apart in m_grandTotals and are not written into m_lines, so a
 * caller has to read both.
 */
#include "ui/grid-format/VFormatGridLinesDialog.h"

#include "ui/controls/lists/CSComboBox.h"
#include "ui/dialogs/ControlState.h"
#include "ui/format-pages/FormatPageMessages.h"
#include "ui/grid-format/GridFormatIds.h"
#include "ui/grid-format/GridFormatMessages.h"

#include <algorithm>
#include <array>

namespace zentyr::ui {
namespace {

using Kind = GridLineKind;

/// The texts of the listed kinds, in kind order.
constexpr StringId kindTexts[] = {
    GridFormatText::rowLabelsVertical,    GridFormatText::rowLabelsHorizontal,    GridFormatText::rowLabelsTop,
    GridFormatText::rowLabelsBottom,      GridFormatText::rowLabelsLeft,          GridFormatText::rowLabelsRight,
    GridFormatText::columnLabelsVertical, GridFormatText::columnLabelsHorizontal, GridFormatText::columnLabelsTop,
    GridFormatText::columnLabelsBottom,   GridFormatText::columnLabelsLeft,       GridFormatText::columnLabelsRight,
    GridFormatText::cellsVertical,        GridFormatText::cellsHorizontal,        GridFormatText::cellsBottom,
    GridFormatText::cellsRight,
};
// A text's place here is also its list entry and the value cast to a kind in onKindChosen. The
// assertion checks the number of texts, not their order.
static_assert(std::size(kindTexts) == gridLineListedKindCount);

/// The style list's entries.
constexpr GridLineStyle listedStyles[] = {GridLineStyle::single, GridLineStyle::dashed, GridLineStyle::dotted};
constexpr unsigned styleNameCount = 5;
/// Each entry of the width list is this many twips wider than the one before it: half a point.
constexpr int widthStep = 20;
// Entries 0 to 7 stand for widths of 0 to 140 twips.
constexpr unsigned widthEntryCount = 8;

/// The listed kinds that have a grand-total line, with its place among the four.
constexpr std::array<std::pair<Kind, std::size_t>, 4> grandTotalKinds = {{
    {Kind::cellVertical, 0},
    {Kind::columnLabelVertical, 1},
    {Kind::cellHorizontal, 2},
    {Kind::rowLabelHorizontal, 3},
}};
// Ordered by the places in grandTotalKinds: place 2 pairs cellHorizontal there with
// grandTotalCellHorizontal here.
constexpr Kind grandTotalLines[] = {Kind::grandTotalCellVertical, Kind::grandTotalColumnLabelVertical,
                                    Kind::grandTotalCellHorizontal, Kind::grandTotalRowLabelHorizontal};

// Gives the entry in the shortened style list, so dashed is 1; a style that the list lacks, such
// as doubled, falls back to entry 0, single.
int styleEntryOf(GridLineStyle style)
{
    const auto found = std::ranges::find(listedStyles, style);
    return found == std::end(listedStyles) ? 0 : static_cast<int>(found - std::begin(listedStyles));
}

} // namespace

VFormatGridLinesDialog::VFormatGridLinesDialog(const RDGridLines& lines, bool showGrid, HWND parent)
    : CSDialog(formatGridLinesTemplate, parent),
      m_lines(lines),
      m_hideGrandTotals(lines.hasShortenedTotals()),
      m_showGrid(showGrid)
{
    // The flags start from the drawn state of the grand-total lines in the caller's set; from here
    // on the dialog changes the flags alone.
    for (std::size_t at = 0; at < m_grandTotals.size(); ++at)
        m_grandTotals[at] = lines.isLineDrawn(grandTotalLines[at]);
}

BOOL VFormatGridLinesDialog::onInitDialog()
{
    CSDialog::onInitDialog();
    HWND dialog = handle();
    HWND styles = GetDlgItem(dialog, gridLinesStyleList);
    fillComboFromStringTable(styles, static_cast<unsigned>(FormatPageText::lineNone), styleNameCount);
    // Of the five styles the list keeps single, dashed and dotted.
    SendMessageW(styles, CB_DELETESTRING, static_cast<WPARAM>(GridLineStyle::doubled), 0);
    // Enum values serve as entry numbers, which hold only until a deletion moves the later entries
    // up. The two deletions must keep this order as long as none is numbered below doubled, and
    // what remains must match listedStyles.
    SendMessageW(styles, CB_DELETESTRING, static_cast<WPARAM>(GridLineStyle::none), 0);
    fillDialogComboFromStringTable(dialog, gridLinesWidthList, static_cast<unsigned>(GridFormatText::widthHairline),
                                   widthEntryCount);
    SendDlgItemMessageW(dialog, gridLinesWidthList, CB_SETCURSEL, 0, 0);
    static_cast<void>(m_colourPicker.subclassItem(dialog, gridLinesColourList));
    for (const StringId text : kindTexts)
        SendDlgItemMessageW(dialog, gridLinesKindList, LB_ADDSTRING, 0,
                            reinterpret_cast<LPARAM>(loadString(text).c_str()));
    // Selecting from code sends no LBN_SELCHANGE, which is why onKindChosen is called by hand
    // below.
    SendDlgItemMessageW(dialog, gridLinesKindList, LB_SETCURSEL, 0, 0);
    // Set before onKindChosen, whose call to setEnabledStates reads this box.
    check(dialog, gridLinesShowCheck, m_showGrid);
    onKindChosen();
    // The first kind takes the style that the list shows: one that the list lacks becomes single.
    onStyleChosen();
    return TRUE;
}

// Before a kind is chosen m_current is empty and equals no entry, so the result is empty too. For
// rowLabelHorizontal it is 3, the index into m_grandTotals.
std::optional<std::size_t> VFormatGridLinesDialog::grandTotalOfCurrent() const
{
    for (const auto& [kind, place] : grandTotalKinds)
        if (m_current == kind)
            return place;
    return std::nullopt;
}

void VFormatGridLinesDialog::onKindChosen()
{
    HWND dialog = handle();
    const auto chosen = SendDlgItemMessageW(dialog, gridLinesKindList, LB_GETCURSEL, 0, 0);
    if (chosen < 0 || static_cast<std::size_t>(chosen) >= gridLineListedKindCount)
        return;
    m_current = static_cast<Kind>(chosen);
    const RDGridLineFormat& line = m_lines.getLine(*m_current);
    // With the grid hidden the box shows unchecked, yet the line's own flag stays in m_lines and
    // comes back when the grid is shown again.
    check(dialog, gridLinesDrawCheck, m_showGrid && line.isDrawn());
    m_colourPicker.setColour(line.getColour());
    SendDlgItemMessageW(dialog, gridLinesStyleList, CB_SETCURSEL, static_cast<WPARAM>(styleEntryOf(line.getStyle())),
                        0);
    // Widths between two entries round down and large ones stop at the last: 50 twips selects
    // entry 2, 200 twips entry 7. The stored width stays as it is until the user picks another.
    SendDlgItemMessageW(dialog, gridLinesWidthList, CB_SETCURSEL,
                        static_cast<WPARAM>(std::min<int>(line.getWidth() / widthStep, widthEntryCount - 1)), 0);
    if (!m_hideGrandTotals) {
        const std::optional<std::size_t> grandTotal = grandTotalOfCurrent();
        check(dialog, gridLinesGrandTotalCheck, grandTotal && m_grandTotals[*grandTotal]);
    }
    setEnabledStates();
    redrawSample();
}

void VFormatGridLinesDialog::setEnabledStates()
{
    HWND dialog = handle();
    const bool shown = isChecked(dialog, gridLinesShowCheck);
    for (const int id : {gridLinesShortGroup, gridLinesTallGroup, gridLinesDrawCheck})
        enable(dialog, id, shown);
    enable(dialog, gridLinesGrandTotalCheck, !m_hideGrandTotals && shown && grandTotalOfCurrent());
    // Colour and style need a drawn line, and the width a single one as well; the style is taken
    // from the list's present entry.
    const bool drawn = shown && isChecked(dialog, gridLinesDrawCheck);
    const auto style = SendDlgItemMessageW(dialog, gridLinesStyleList, CB_GETCURSEL, 0, 0);
    const bool single = style == styleEntryOf(GridLineStyle::single);
    for (const int id : {gridLinesColourList, gridLinesColourLabel, gridLinesStyleList, gridLinesStyleLabel})
        enable(dialog, id, drawn);
    for (const int id : {gridLinesWidthList, gridLinesWidthLabel})
        enable(dialog, id, drawn && single);
    // The two group boxes take turns: the tall one appears together with the grand-total box, the
    // short one when that box is hidden.
    show(dialog, gridLinesGrandTotalCheck, !m_hideGrandTotals);
    show(dialog, gridLinesTallGroup, !m_hideGrandTotals);
    show(dialog, gridLinesShortGroup, m_hideGrandTotals);
}

void VFormatGridLinesDialog::onDrawClicked()
{
    HWND dialog = handle();
    if (m_showGrid && m_current) {
        const bool drawn = isChecked(dialog, gridLinesDrawCheck);
        m_lines.setLineDrawn(*m_current, drawn);
        // Drawing the whole kind and drawing just its grand-total line exclude each other.
        // Checking Draw for cellVertical clears m_grandTotals[0] and its box; unchecking Draw
        // leaves the flag alone.
        if (const std::optional<std::size_t> grandTotal = grandTotalOfCurrent(); grandTotal && drawn) {
            m_grandTotals[*grandTotal] = false;
            check(dialog, gridLinesGrandTotalCheck, false);
        }
    }
    setEnabledStates();
    redrawSample();
}

void VFormatGridLinesDialog::onGrandTotalClicked()
{
    HWND dialog = handle();
    const std::optional<std::size_t> grandTotal = grandTotalOfCurrent();
    if (m_showGrid && m_current && grandTotal) {
        const bool only = isChecked(dialog, gridLinesGrandTotalCheck);
        // The reverse of onDrawClicked. Unchecking a box from code sends no BN_CLICKED, so the
        // line's flag has to be cleared here as well. Taking the grand-total choice back does not
        // turn Draw on again.
        if (only) {
            check(dialog, gridLinesDrawCheck, false);
            m_lines.setLineDrawn(*m_current, false);
        }
        m_grandTotals[*grandTotal] = only;
    }
    redrawSample();
}

void VFormatGridLinesDialog::onStyleChosen()
{
    HWND dialog = handle();
    const auto entry = SendDlgItemMessageW(dialog, gridLinesStyleList, CB_GETCURSEL, 0, 0);
    if (entry < 0 || !m_current)
        return;
    // The entry indexes listedStyles, so 1 gives dashed; the cap at 2 keeps the index inside the
    // array.
    const GridLineStyle style = listedStyles[std::min<std::size_t>(static_cast<std::size_t>(entry), 2)];
    m_lines.setLineStyle(*m_current, style);
    setEnabledStates();
    // Other styles have the width list disabled, so it returns to its first entry. This sends no
    // CBN_SELCHANGE, and onWidthChosen does not run.
    if (style != GridLineStyle::single)
        SendDlgItemMessageW(dialog, gridLinesWidthList, CB_SETCURSEL, 0, 0);
    redrawSample();
}

void VFormatGridLinesDialog::onWidthChosen()
{
    const auto entry = SendDlgItemMessageW(handle(), gridLinesWidthList, CB_GETCURSEL, 0, 0);
    if (entry < 0 || !m_current)
        return;
    // The inverse of the division in onKindChosen: entry 3 stores 60 twips.
    m_lines.setLineWidth(*m_current, static_cast<std::int32_t>(entry) * widthStep);
    redrawSample();
}

void VFormatGridLinesDialog::onColourChosen(COLORREF colour)
{
    if (!m_current)
        return;
    m_lines.setLineColour(*m_current, colour);
    redrawSample();
}

// Drawing happens later, when the invalidated control makes Windows send WM_DRAWITEM to
// handleMessage.
void VFormatGridLinesDialog::redrawSample()
{
    InvalidateRect(GetDlgItem(handle(), gridLinesSample), nullptr, TRUE);
}

void VFormatGridLinesDialog::onSampleClicked(POINT dialogPoint)
{
    HWND sample = GetDlgItem(handle(), gridLinesSample);
    POINT point = dialogPoint;
    // The point moves into the sample's client coordinates, the system in which GetClientRect
    // gives the box.
    MapWindowPoints(handle(), sample, &point, 1);
    RECT box{};
    GetClientRect(sample, &box);
    if (!PtInRect(&box, point))
        return;
    const std::optional<GridLineKind> kind = gridLineAt(box, point);
    if (!kind || kind == m_current)
        return;
    // The kind's value is its list entry. The selection sends no notification, so the controls are
    // loaded by the explicit call.
    SendDlgItemMessageW(handle(), gridLinesKindList, LB_SETCURSEL, static_cast<WPARAM>(*kind), 0);
    onKindChosen();
}

void VFormatGridLinesDialog::onControl(int id, int code)
{
    switch (id) {
    case gridLinesKindList:
        if (code == LBN_SELCHANGE)
            onKindChosen();
        break;
    case gridLinesStyleList:
        if (code == CBN_SELCHANGE)
            onStyleChosen();
        break;
    case gridLinesWidthList:
        if (code == CBN_SELCHANGE)
            onWidthChosen();
        break;
    case gridLinesDrawCheck:
        if (code == BN_CLICKED)
            onDrawClicked();
        break;
    case gridLinesGrandTotalCheck:
        if (code == BN_CLICKED)
            onGrandTotalClicked();
        break;
    case gridLinesShowCheck:
        if (code == BN_CLICKED) {
            // m_showGrid must change before onKindChosen, which uses it for the Draw box. The
            // further setEnabledStates covers the case where no kind is selected and onKindChosen
            // returns early.
            m_showGrid = isChecked(handle(), gridLinesShowCheck);
            onKindChosen();
            setEnabledStates();
        }
        break;
    default: break;
    }
}

bool VFormatGridLinesDialog::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    switch (message) {
    case WM_DRAWITEM: {
        const auto& draw = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (draw.CtlID != gridLinesSample)
            break;
        drawGridLinesSample(draw.hDC, draw.rcItem, m_lines, m_current, m_grandTotals);
        result = TRUE;
        return true;
    }
    // The picker sends the colour in wParam and its control id in lParam.
    case messageNumber(ColourPickerMessage::colourChanged):
        if (static_cast<int>(lParam) != gridLinesColourList)
            break;
        onColourChosen(static_cast<COLORREF>(wParam));
        result = 0;
        return true;
    case WM_LBUTTONDOWN:
        // The casts to short keep the sign of the coordinates: 0xFFFF is -1, not 65535. The click
        // then goes on to the usual handling.
        onSampleClicked({static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
        break;
    default: break;
    }
    if (dispatchControlCommand(message, wParam, lParam, result, [this](int id, int code) { onControl(id, code); }))
        return true;
    return CSDialog::handleMessage(message, wParam, lParam, result);
}

} // namespace zentyr::ui
