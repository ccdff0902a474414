#include "ui/parameter-dialogs/ParameterValueRows.h"

#include "ui/parameter-dialogs/ParameterDialogIds.h"

#include <algorithm>
#include <climits>
#include <span>

namespace zentyr::ui {
namespace {

using namespace parameter_ids;

// The controls of each row, in the template's order of rows. The pickers are left out: they place themselves over the
// field of their position whenever they show.
constexpr int discreteRow[] = {discreteLabel, discreteEdit, discreteCombo, nullBox, addValue};
constexpr int pickRow[] = {pickFromDefaults};
constexpr int rangeRow[] = {startLabel, startEdit, startCombo,   noLowerBound, includeStart, endLabel,
                            endEdit,    endCombo,  noUpperBound, includeEnd,   addRange};
constexpr int valuesRow[] = {valuesFrame, valuesHeader, valuesList, removeValue};
constexpr int buttonsRow[] = {buttonsFrame, resetValues, IDOK, IDCANCEL, helpButton};

} // namespace

POINT ParameterValueRows::placeOf(HWND control) const
{
    RECT place{};
    GetWindowRect(control, &place);
    MapWindowPoints(nullptr, m_dialog, reinterpret_cast<POINT*>(&place), 2);
    return {place.left, place.top};
}

void ParameterValueRows::attach(HWND dialog)
{
    m_dialog = dialog;
    RECT outer{};
    GetWindowRect(dialog, &outer);
    m_templateSize = {outer.right - outer.left, outer.bottom - outer.top};
    const std::array<std::span<const int>, rowCount> ids{discreteRow, pickRow, rangeRow, valuesRow, buttonsRow};
    for (std::size_t row = 0; row < rowCount; ++row) {
        Row& placed = m_rows[row];
        placed.top = INT_MAX;
        for (const int id : ids[row]) {
            const POINT topLeft = placeOf(GetDlgItem(dialog, id));
            placed.controls.push_back({id, topLeft});
            placed.top = std::min(placed.top, static_cast<int>(topLeft.y));
        }
    }
}

void ParameterValueRows::arrange(Shown shown)
{
    const std::array<bool, rowCount> used{shown.discrete, shown.pickFromDefaults, shown.range, shown.values, true};
    int top = m_rows[0].top;
    int offset = 0;
    for (std::size_t row = 0; row < rowCount; ++row) {
        offset = top - m_rows[row].top;
        for (const Placed& control : m_rows[row].controls)
            SetWindowPos(GetDlgItem(m_dialog, control.id), nullptr, control.topLeft.x, control.topLeft.y + offset, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        if (used[row] && row + 1 < rowCount)
            top += m_rows[row + 1].top - m_rows[row].top;
    }
    // The last offset is the buttons' row's, which closes the dialog.
    SetWindowPos(m_dialog, nullptr, 0, 0, m_templateSize.cx, m_templateSize.cy + offset,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void ParameterValueRows::centre(int button, HWND field) const
{
    HWND window = GetDlgItem(m_dialog, button);
    RECT buttonPlace{}, fieldPlace{};
    GetWindowRect(window, &buttonPlace);
    GetWindowRect(field, &fieldPlace);
    const int height = buttonPlace.bottom - buttonPlace.top;
    POINT topLeft{buttonPlace.left, (fieldPlace.top + fieldPlace.bottom - height) / 2};
    ScreenToClient(m_dialog, &topLeft);
    SetWindowPos(window, nullptr, topLeft.x, topLeft.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace zentyr::ui
