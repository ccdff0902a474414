/*
 * Edits a field object's list of highlighting conditions in a modal dialog and yields a command
 * that holds the new list. The dialog works on clones in m_items, kept in the order of the list
 * box: loadSelected brings the selected item to the controls, and their notifications write back
 * to it. A typed value is first held as plain text and marked unchecked; checkValue parses it
 * after the focus has gone, and validatePending does so before New and OK. m_loading keeps the
 * dialog's own filling of controls from counting as the user's input.
 */
#include "ui/highlighting/VHighlightingExpert.h"

#include "designer/commands/format/HighlightingCommands.h"
#include "designer/interfaces/DesignerDialogRequest.h"
#include "document/RDReportDocument.h"
#include "fields/FieldList.h"
#include "fields/RDFieldManager.h"
#include "fields/kinds/RDOlapGenerationFieldDefinition.h"
#include "formats/GeneratedFormulaText.h"
#include "formats/highlighting/HighlightingItemKinds.h"
#include "formats/highlighting/HighlightingMessages.h"
#include "formats/highlighting/HighlightingValue.h"
#include "formats/object/HighlightingFormulas.h"
#include "formats/object/RDAdornmentType.h"
#include "formats/object/RDFontColour.h"
#include "formats/valuetext/TextToValue.h"
#include "model/RDReportDefinition.h"
#include "model/grid/RDGridGroup.h"
#include "model/grid/RDGridGroupCondition.h"
#include "model/grid/RDGridObject.h"
#include "model/objects/field/RDFieldObject.h"
#include "model/olap/OlapMemberNames.h"
#include "pages/fonts/LogicalFont.h"
#include "support/errors/ErrorChain.h"
#include "support/strings/StringTable.h"
#include "support/user/MessageBoxes.h"
#include "ui/dialogs/CSColourDialog.h"
#include "ui/dialogs/ControlState.h"
#include "ui/field-dialogs/VChooseFieldDialog.h"
#include "ui/format-pages/VNamedColourComboBox.h"
#include "ui/highlighting/HighlightingDialogMessages.h"
#include "ui/select-expert/ControlGroupExchange.h"
#include "ui/highlighting/HighlightingIds.h"
#include "ui/parameter-dialogs/ParameterValueChecks.h"

#include <windowsx.h>

#include <algorithm>
#include <cstdlib>

namespace zentyr::ui {
namespace {

namespace Text = HighlightingDialogText;

// In pixels; it sets the height of the list's entries and enters the scroll width in
// refillConditionList.
constexpr int entryHeight = 24;
/// The message that validates a value control once it has lost the focus.
constexpr UINT validateValueMessage = WM_USER + 1156 - 1024;
/// The "Value of" entries whose data is no field: the shown value, and "Other Fields...".
constexpr LPARAM noFieldData = 0;

// The position of a text is the code of its HighlightOperator: the combo index is cast to the enum
// and back. The order must match the enum, and the two equality tests must stay first, since
// booleans are offered just the first two.
constexpr StringId operatorTexts[] = {Text::isEqual,   Text::isNotEqual,       Text::isLess,    Text::isLessOrEqual,
                                      Text::isGreater, Text::isGreaterOrEqual, Text::isBetween, Text::isNotBetween};
// Here too the index is cast to the enum, HighlightFontStyle, so the order is fixed.
constexpr StringId fontStyleTexts[] = {HighlightingText::defaultFontStyle, HighlightingText::regularFontStyle,
                                       HighlightingText::italicFontStyle, HighlightingText::boldFontStyle,
                                       HighlightingText::boldItalicFontStyle};
// In the order of HighlightBorder, for the same reason.
constexpr StringId borderTexts[] = {HighlightingText::defaultBorderStyle,
                                    HighlightingText::noBorder,
                                    HighlightingText::singleBox,
                                    HighlightingText::doubleBox,
                                    HighlightingText::singleUnderline,
                                    HighlightingText::doubleUnderline,
                                    HighlightingText::singleOverline,
                                    HighlightingText::doubleOverline,
                                    HighlightingText::singleBoxDoubleUnderline};

bool isRange(HighlightOperator op)
{
    return op == HighlightOperator::between || op == HighlightOperator::notBetween;
}

/// A field that highlighting may compare: one value of a plain type.
bool qualifies(const RDFieldDefinition& field)
{
    // Parameters that can hold several values or a range are turned away whatever their type,
    // because a condition compares single values.
    if (field.allowsMultipleValues() || field.allowsRangeValues())
        return false;
    const ValueType type = field.getValueType();
    return field.isNumericType() || type == ValueType::boolean || type == ValueType::date || type == ValueType::time ||
           type == ValueType::string || type == ValueType::dateTime;
}

/// The type that a typed value is read as: every number type as a number.
ValueType parsedType(ValueType type)
{
    // Rests on the order of ValueType, where the kinds of number come no later than number itself.
    return static_cast<int>(type) <= static_cast<int>(ValueType::number) ? ValueType::number : type;
}

bool canParse(ValueType type)
{
    // Also rests on the enum's order: the types up to string can be read from text, and dateTime
    // is let in by name. For another type checkValue rejects whatever was typed.
    return static_cast<int>(type) <= static_cast<int>(ValueType::string) || type == ValueType::dateTime;
}

std::wstring valueText(const HighlightingValue* value)
{
    // A condition may lack a value, above all the upper one; it then shows as empty text.
    return value ? value->displayText() : std::wstring();
}

/// The four edges of a highlighting border, or none for the object's own.
struct Edges
{
    LineStyle left, right, top, bottom;
};

// No border and no answer differ: none gives four edges without a line, while a style not listed
// gives nullopt, on which drawSample falls back to the object's own edges.
std::optional<Edges> edgesOf(HighlightBorder border)
{
    using enum LineStyle;
    switch (border) {
    case HighlightBorder::none: return Edges{noLine, noLine, noLine, noLine};
    case HighlightBorder::singleBox: return Edges{singleLine, singleLine, singleLine, singleLine};
    case HighlightBorder::doubleBox: return Edges{doubleLine, doubleLine, doubleLine, doubleLine};
    case HighlightBorder::singleUnderline: return Edges{noLine, noLine, noLine, singleLine};
    case HighlightBorder::doubleUnderline: return Edges{noLine, noLine, noLine, doubleLine};
    case HighlightBorder::singleOverline: return Edges{noLine, noLine, singleLine, noLine};
    case HighlightBorder::doubleOverline: return Edges{noLine, noLine, doubleLine, noLine};
    case HighlightBorder::singleBoxDoubleUnderline: return Edges{singleLine, singleLine, singleLine, doubleLine};
    default: return std::nullopt;
    }
}

// The inward point is a step of one pixel towards the middle. A double line repeats the edge two
// steps in: a bottom edge at y 21 with a step of {0, -1} gets its second line at y 19.
void drawEdge(HDC dc, LineStyle style, POINT from, POINT to, POINT inward)
{
    if (style == LineStyle::noLine)
        return;
    MoveToEx(dc, from.x, from.y, nullptr);
    LineTo(dc, to.x, to.y);
    if (style == LineStyle::doubleLine) {
        MoveToEx(dc, from.x + 2 * inward.x, from.y + 2 * inward.y, nullptr);
        LineTo(dc, to.x + 2 * inward.x, to.y + 2 * inward.y);
    }
}

} // namespace

int VHighlightingList::entryAt(LPARAM point) const
{
    const int count = static_cast<int>(SendMessageW(handle(), LB_GETCOUNT, 0, 0));
    // At least 1, because the height divides below and a failed message answers -1.
    const int height = std::max(1, static_cast<int>(SendMessageW(handle(), LB_GETITEMHEIGHT, 0, 0)));
    // With entries 24 high and entry 2 at the top, a point at y 50 lies two entries further down,
    // on entry 4. A point above the list, possible while the mouse is captured, counts as on the
    // top visible entry.
    const int top = static_cast<int>(SendMessageW(handle(), LB_GETTOPINDEX, 0, 0));
    // Past the last entry counts as on the last.
    return count == 0 ? -1 : std::clamp(top + std::max(0, GET_Y_LPARAM(point)) / height, 0, count - 1);
}

bool VHighlightingList::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    switch (message) {
    case WM_LBUTTONDOWN:
        // The press is just noted and still goes on to the list box, which selects the entry as
        // usual.
        m_pressed = entryAt(lParam);
        m_pressPoint = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        m_dragging = false;
        break;
    case WM_MOUSEMOVE:
        // A drag begins once the mouse has moved past the system's drag distance with the button
        // held, so a slightly shaky click stays a click.
        if (m_pressed >= 0 && (wParam & MK_LBUTTON) && !m_dragging &&
            (std::abs(GET_X_LPARAM(lParam) - m_pressPoint.x) > GetSystemMetrics(SM_CXDRAG) ||
             std::abs(GET_Y_LPARAM(lParam) - m_pressPoint.y) > GetSystemMetrics(SM_CYDRAG))) {
            m_dragging = true;
            // With the capture, the moves and the release arrive even when the mouse is outside
            // the list.
            SetCapture(handle());
        }
        if (m_dragging) {
            // Moves during a drag are kept from the list box, which would otherwise change the
            // selection along with the mouse.
            result = 0;
            return true;
        }
        break;
    case WM_LBUTTONUP:
        if (m_dragging) {
            m_dragging = false;
            // This sends WM_CAPTURECHANGED at once. That branch leaves m_pressed alone, so the
            // drop below still knows which entry is being moved.
            ReleaseCapture();
            const int onto = entryAt(lParam);
            if (onDrop && m_pressed >= 0 && onto >= 0)
                onDrop(m_pressed, onto);
            m_pressed = -1;
            result = 0;
            return true;
        }
        m_pressed = -1;
        break;
    case WM_CAPTURECHANGED:
        // Another window took the mouse: the drag ends without a drop. The list taking it again goes on.
        if (reinterpret_cast<HWND>(lParam) != handle())
            m_dragging = false;
        break;
    default: break;
    }
    return Window::handleMessage(message, wParam, lParam, result);
}

// The object must belong to a report, because its report definition is dereferenced here to set up
// the value lists.
VHighlightingExpert::VHighlightingExpert(RDFieldObject& object, HWND parent, const HighlightingItems& input)
    : CSResizeDialog(highlightingTemplate, parent, true, true),
      m_object(object),
      m_input(input),
      m_values(*object.getReportDefinition())
{}

VHighlightingExpert::~VHighlightingExpert() = default;

std::wstring VHighlightingExpert::conditionText(const HighlightingItem& item)
{
    const std::wstring name = item.displayName();
    std::wstring a = valueText(item.getLowerValue());
    std::wstring b = valueText(item.getUpperValue());
    const HighlightingValue* lower = item.getLowerValue();
    const HighlightingValue* upper = item.getUpperValue();
    // Bounds entered the wrong way round are swapped in the text alone: 10 and 5 read as 5 <= name
    // <= 10, while the item keeps them as entered. Values of different types, or that cannot be
    // compared, stay in their order.
    if (isRange(item.getOperator()) && lower && upper && lower->valueType() == upper->valueType() &&
        lower->compare(*upper).value_or(0) > 0)
        std::swap(a, b);
    switch (item.getOperator()) {
    case HighlightOperator::equal: return name + L" = " + a;
    case HighlightOperator::notEqual: return name + L" <> " + a;
    case HighlightOperator::less: return name + L" < " + a;
    case HighlightOperator::lessOrEqual: return name + L" <= " + a;
    case HighlightOperator::greater: return name + L" > " + a;
    case HighlightOperator::greaterOrEqual: return name + L" >= " + a;
    case HighlightOperator::between: return a + L" <= " + name + L" <= " + b;
    // For 5 and 10 this reads: name < 5 or name > 10, with the word between them taken from the
    // string table.
    case HighlightOperator::notBetween:
        return name + L" < " + a + L" " + loadString(Text::orWord) + L" " + name + L" > " + b;
    }
    return name;
}

namespace {

/// In a Japanese or Korean user interface the labels go to the right of their inputs, the operator below the values,
/// and the word "and" below the label of the values.
void exchangeForJapaneseOrKorean(HWND dialog)
{
    static constexpr int labels[] = {highlightingValueOfLabel, highlightingOperatorLabel, highlightingAnd,
                                     highlightingValueLabel};
    static constexpr int inputs[] = {highlightingValueOf,     highlightingOperator,  highlightingLowerPicker,
                                     highlightingUpperPicker, highlightingLowerEdit, highlightingUpperEdit};
    static constexpr int operatorList[] = {highlightingOperator};
    static constexpr int values[] = {highlightingLowerPicker, highlightingUpperPicker, highlightingLowerEdit,
                                     highlightingUpperEdit,   highlightingAnd,         highlightingValueLabel};
    static constexpr int andWord[] = {highlightingAnd};
    static constexpr int valueLabel[] = {highlightingValueLabel};
    if (!isJapaneseOrKoreanUi())
        return;
    exchangeControlGroups(dialog, labels, inputs, true);
    exchangeControlGroups(dialog, operatorList, values, false);
    exchangeControlGroups(dialog, andWord, valueLabel, false);
    HWND andControl = GetDlgItem(dialog, highlightingAnd);
    // SS_RIGHT is taken off so that the word starts at the left of its new place.
    SetWindowLongPtrW(andControl, GWL_STYLE, GetWindowLongPtrW(andControl, GWL_STYLE) & ~LONG_PTR{SS_RIGHT});
}

} // namespace

BOOL VHighlightingExpert::onInitDialog()
{
    CSResizeDialog::onInitDialog();
    HWND dialog = handle();
    // The arrows take the size of their pictures before the layout learns their places.
    m_up.attach(highlightingUpButton, dialog);
    m_down.attach(highlightingDownButton, dialog);
    // Has to run before the controls are added to the layout, which takes the places it finds as
    // its base.
    exchangeForJapaneseOrKorean(dialog);
    // The list grows with the dialog; the editor keeps its width at the right and grows in height. The frames draw
    // only their lines: the dialog paints what lies inside them.
    addControl(highlightingListFrame, {1, 1, 0, 0}, false);
    addControl(highlightingList, {1, 1, 0, 0});
    for (const int id : {highlightingPriorityLabel, highlightingUpButton, highlightingDownButton})
        addControl(id, {0, 0, 1, 0});
    for (const int id :
         {highlightingNewButton, highlightingRemoveButton, highlightingOkButton, IDCANCEL, highlightingHelp})
        addControl(id, {0, 0, 1, 1});
    addControl(highlightingEditorFrame, {0, 1, 1, 0}, false);
    for (const int id :
         {highlightingValueOfLabel,    highlightingValueOf,     highlightingOperatorLabel,   highlightingOperator,
          highlightingValueLabel,      highlightingLowerEdit,   highlightingLowerPicker,     highlightingAnd,
          highlightingUpperEdit,       highlightingUpperPicker, highlightingFontStyleLabel,  highlightingFontStyle,
          highlightingFontColourLabel, highlightingFontColour,  highlightingBackgroundLabel, highlightingBackground,
          highlightingBorderLabel,     highlightingBorder,      highlightingSampleLabel,     highlightingSample})
        addControl(id, {0, 0, 1, 0});
    // The combos must be filled before loadSelected, which selects entries in them.
    fillValueOf();
    for (const StringId text : fontStyleTexts)
        addComboText(dialog, highlightingFontStyle, text);
    for (const StringId text : borderTexts)
        addComboText(dialog, highlightingBorder, text);
    fillColours();
    SendDlgItemMessageW(dialog, highlightingList, LB_SETITEMHEIGHT, 0, entryHeight);
    // The dialog edits clones, so Cancel leaves the object's conditions as they were. An empty
    // slot or a failed clone ends the dialog as cancelled instead of showing a shortened list.
    for (const std::unique_ptr<HighlightingItem>& item : m_input) {
        std::unique_ptr<HighlightingItem> copy = item ? item->clone() : nullptr;
        if (!copy) {
            endDialog(IDCANCEL);
            return TRUE;
        }
        m_items.push_back(std::move(copy));
    }
    refreshEntries();
    // Selects the last entry. For an empty list the -1 becomes an unsigned number with all bits
    // set, which the list box takes as no selection.
    SendDlgItemMessageW(dialog, highlightingList, LB_SETCURSEL, m_items.empty() ? -1 : m_items.size() - 1, 0);
    ignoreStatus(m_list.subclassItem(dialog, highlightingList));
    // The list reports a drag by its two positions; the reordering is done here, where the items
    // are.
    m_list.onDrop = [this](int from, int onto) { onDrop(from, onto); };
    loadSelected();
    return TRUE;
}

// Fills the combo whose item data decides what itemForValueOf creates: a field pointer stands for
// that field or grid group, and 0 for the shown value or for Other Fields.
void VHighlightingExpert::fillValueOf()
{
    HWND dialog = handle();
    RDFieldDefinition* own = m_object.getFieldDefinition();
    const auto add = [&](const std::wstring& text, LPARAM data) {
        const auto at =
            SendDlgItemMessageW(dialog, highlightingValueOf, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
        // Uses the position that the combo returned, so text and data stay together even if the
        // combo sorts its entries.
        SendDlgItemMessageW(dialog, highlightingValueOf, CB_SETITEMDATA, at, data);
    };
    // Inside a cross-tab the choices are the grid's groups and not the report's fields.
    if (const auto* grid = m_object.isFieldInCrossTab()
                               ? dynamic_cast<const RDGridObject*>(m_object.getContainingObject())
                               : nullptr) {
        fillGridValueOf(*grid, add);
        return;
    }
    // A memo field cannot be compared, so it does not offer its own value.
    if (!own || !own->isMemoType())
        add(loadString(Text::thisField), noFieldData);
    if (RDFieldManager* manager = m_object.getReportDefinition()->getFieldManager()) {
        FieldList list;
        FieldListOptions options;
        options.includeGroupNames = true;
        options.includeParameters = true;
        if (succeeded(getFieldsUsedList(*manager, list, options))) {
            for (const FieldListItem& item : list) {
                // The first table entry ends the walk, and what follows it in the list is not
                // offered.
                if (item.kind == FieldListItem::Kind::table || item.kind == FieldListItem::Kind::olapTable)
                    break;
                if (!item.field || item.field == own || !qualifies(*item.field))
                    continue;
                // The combo keeps bare pointers as item data. The fields behind them are entered
                // in m_heldFields, which is not cleared until OK or Cancel.
                m_heldFields.emplace_back(item.field);
                add(item.field->getPlainDisplayName(), reinterpret_cast<LPARAM>(item.field));
            }
        }
    }
    // Must stay the last entry, because itemForValueOf recognises it by its position.
    add(loadString(Text::otherFields), noFieldData);
}

void VHighlightingExpert::fillGridValueOf(const RDGridObject& grid,
                                          const std::function<void(const std::wstring&, LPARAM)>& add)
{
    // The grid's groups of each direction, outermost first, as their names and fields.
    struct Group
    {
        std::wstring name;
        RDFieldDefinition* field;
    };
    const auto groupsOf = [](std::size_t count, auto groupAt) {
        std::vector<Group> groups;
        for (std::size_t at = 0; at < count; ++at) {
            const RDGridGroup& group = *groupAt(at);
            // Groups without a condition field are left out, so a level counts just the groups
            // that have one.
            if (const RDGridGroupCondition* condition = group.getCondition();
                condition && condition->getConditionField())
                groups.push_back({group.getAlias(), condition->getConditionField()});
        }
        return groups;
    };
    const std::vector<Group> rows =
        groupsOf(grid.getRowCount(), [&](std::size_t at) { return static_cast<const RDGridGroup*>(grid.getRow(at)); });
    const std::vector<Group> columns = groupsOf(
        grid.getColumnCount(), [&](std::size_t at) { return static_cast<const RDGridGroup*>(grid.getColumn(at)); });
    // A field of one of the groups names its direction and its level, the outermost 0.
    const RDFieldDefinition* own = m_object.getFieldDefinition();
    // Gives the position of the object's field among the groups, or -1 when it is in none of them.
    const auto levelIn = [&](const std::vector<Group>& groups) {
        const auto found = std::ranges::find(groups, own, &Group::field);
        return found == groups.end() ? -1 : static_cast<int>(found - groups.begin());
    };
    const int rowLevel = levelIn(rows);
    // The columns are searched only if the rows do not have the field, so at most one of the two
    // levels is set.
    const int columnLevel = rowLevel < 0 ? levelIn(columns) : -1;
    if (rowLevel < 0 && columnLevel < 0 && (!own || !own->isMemoType()))
        add(loadString(Text::thisField), noFieldData);
    // Adds the groups from the outermost inwards, up to the given count. Groups without a name are
    // passed over, since the name is what a grid condition stores.
    const auto addGroups = [&](const std::vector<Group>& groups, std::size_t count) {
        for (std::size_t at = 0; at < count && at < groups.size(); ++at) {
            if (groups[at].name.empty())
                continue;
            m_heldFields.emplace_back(groups[at].field);
            add(groups[at].name, reinterpret_cast<LPARAM>(groups[at].field));
        }
    };
    // A field at level 1 is offered groups 0 and 1 of its own direction: the outer one and its
    // own. A field that belongs to no group, such as a summarised cell, is offered the rows and
    // then the columns.
    if (rowLevel >= 0) {
        addGroups(rows, static_cast<std::size_t>(rowLevel) + 1);
    } else if (columnLevel >= 0) {
        addGroups(columns, static_cast<std::size_t>(columnLevel) + 1);
    } else {
        addGroups(rows, rows.size());
        addGroups(columns, columns.size());
    }
    // From here on a set m_grid marks the grid case: itemForValueOf then creates conditions by
    // group name, and comparedType looks up their type by that name.
    m_grid = &grid;
    // The level serves as the entry index, and New starts from it; outside the groups it is entry
    // 0.
    m_valueOfChoice = std::max({rowLevel, columnLevel, 0});
    selectCombo(handle(), highlightingValueOf, m_valueOfChoice);
}

void fillHighlightingOperators(HWND combo, ValueType type)
{
    SendMessageW(combo, CB_RESETCONTENT, 0, 0);
    // A boolean can be equal or not equal, but it has no order, so the other operators are
    // withheld.
    const std::size_t count = type == ValueType::boolean ? 2 : std::size(operatorTexts);
    for (std::size_t at = 0; at < count; ++at)
        SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(loadString(operatorTexts[at]).c_str()));
}

void focusValueControl(HWND control, bool picker)
{
    // A picker's typing box takes the focus itself: the picker handing it on would tell of a lost focus, which asks
    // for the value again.
    COMBOBOXINFO box{.cbSize = sizeof(COMBOBOXINFO)};
    SetFocus(picker && GetComboBoxInfo(control, &box) && box.hwndItem ? box.hwndItem : control);
    // Selects the whole text in both kinds of control. The edit takes the start and end as two
    // parameters, the combo as a packed pair.
    SendMessageW(control, picker ? CB_SETEDITSEL : EM_SETSEL, 0, picker ? MAKELPARAM(0, -1) : -1);
}

void refillConditionList(HWND list, std::span<const std::wstring> texts, bool drawn, int entryHeight)
{
    // Kept because the reset below drops the selection. It is restored if that position still
    // exists; callers that add, remove or move an entry then select their own.
    const int chosen = static_cast<int>(SendMessageW(list, LB_GETCURSEL, 0, 0));
    SendMessageW(list, LB_RESETCONTENT, 0, 0);
    int widest = 0;
    const HDC dc = GetDC(list);
    // A fresh device context has the system font, so the list's own font goes in before the texts
    // are measured.
    const HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(list, WM_GETFONT, 0, 0)));
    for (const std::wstring& text : texts) {
        // A list that is marked as drawn by its owner gets empty strings, but the real texts are
        // still measured.
        SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(drawn ? L"" : text.c_str()));
        SIZE size{};
        GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
        widest = std::max<int>(widest, size.cx);
    }
    SelectObject(dc, old);
    ReleaseDC(list, dc);
    // Makes room for what stands beside the text: a text 100 wide with entries 24 high gives 100 +
    // 48 + 10 = 158. drawEntry starts its text at twice the height plus 7, so the two must change
    // together.
    SendMessageW(list, LB_SETHORIZONTALEXTENT, widest + 2 * entryHeight + 10, 0);
    if (chosen >= 0 && chosen < static_cast<int>(texts.size()))
        SendMessageW(list, LB_SETCURSEL, chosen, 0);
}

void VHighlightingExpert::fillOperators(ValueType type)
{
    fillHighlightingOperators(GetDlgItem(handle(), highlightingOperator), type);
}

void VHighlightingExpert::fillColours()
{
    // The default comes first in both combos, since onNew takes entry 0 as the colour of a new
    // condition.
    HWND dialog = handle();
    const RDFontColour* font = m_object.getFontColour();
    const COLORREF fontColour = font ? font->colour : RGB(0, 0, 0);
    const VNamedColourComboBox fonts(GetDlgItem(dialog, highlightingFontColour));
    // The flag lets the object's own colour be told from the same colour chosen by name.
    fonts.addColour(fontColour | defaultColourFlag, loadString(Text::defaultColour));
    fonts.addStandardColours();
    const COLORREF back = m_object.getAdornment().backColour;
    const COLORREF window = GetSysColor(COLOR_WINDOW);
    const VNamedColourComboBox backs(GetDlgItem(dialog, highlightingBackground));
    // An object without a background is shown in the window colour. No color below carries that
    // same colour, and just the flags tell the two entries apart.
    backs.addColour((back == noBackColour ? window : back) | defaultColourFlag, loadString(Text::defaultColour));
    backs.addColour(window | noColourFlag, loadString(Text::noColour));
    backs.addStandardColours();
}

int VHighlightingExpert::selection() const
{
    return static_cast<int>(SendDlgItemMessageW(handle(), highlightingList, LB_GETCURSEL, 0, 0));
}

HighlightingItem* VHighlightingExpert::selectedItem() const
{
    // An empty selection is -1 and gives a null item; the handlers that edit an item test for
    // that.
    const int at = selection();
    return at >= 0 && at < static_cast<int>(m_items.size()) ? m_items[static_cast<std::size_t>(at)].get() : nullptr;
}

ValueType VHighlightingExpert::comparedType(const HighlightingItem& item) const
{
    // A condition on another field has that field's type, and one on a grid group the type that
    // the grid finds for its name. Otherwise, also when the name is not found, the object's own
    // field decides, or unknown without one.
    if (const RDFieldDefinition* field = item.getComparedField())
        return field->getValueType();
    if (const auto* gridItem = dynamic_cast<const GridValueHighlightingItem*>(&item); gridItem && m_grid) {
        ValueType type = ValueType::unknown;
        if (m_grid->findGroupByAlias(gridItem->getName(), type))
            return type;
    }
    const RDFieldDefinition* own = m_object.getFieldDefinition();
    return own ? own->getValueType() : ValueType::unknown;
}

int VHighlightingExpert::lowerControl() const
{
    // Depends on m_pickerMode, so loadSelected must set the mode before it asks for the control.
    return m_pickerMode ? highlightingLowerPicker : highlightingLowerEdit;
}

int VHighlightingExpert::upperControl() const
{
    return m_pickerMode ? highlightingUpperPicker : highlightingUpperEdit;
}

void VHighlightingExpert::refreshEntries()
{
    // The texts are all rebuilt after an edit; refillConditionList keeps the selection, so the
    // callers need not restore it when the positions are unchanged.
    std::vector<std::wstring> texts;
    for (const std::unique_ptr<HighlightingItem>& item : m_items)
        texts.push_back(conditionText(*item));
    refillConditionList(GetDlgItem(handle(), highlightingList), texts, false, entryHeight);
}

void VHighlightingExpert::enableEditor(bool enabled)
{
    HWND dialog = handle();
    for (const int id : {highlightingValueOf, highlightingOperator, highlightingLowerEdit, highlightingLowerPicker,
                         highlightingUpperEdit, highlightingUpperPicker, highlightingFontStyle, highlightingFontColour,
                         highlightingBackground, highlightingBorder, highlightingValueOfLabel, highlightingAnd,
                         highlightingFontStyleLabel, highlightingFontColourLabel, highlightingBackgroundLabel,
                         highlightingBorderLabel, highlightingSampleLabel, highlightingSample})
        enable(dialog, id, enabled);
}

void VHighlightingExpert::showUpperValue(HighlightOperator op)
{
    HWND dialog = handle();
    // The two value controls of each pair lie in the same role: the mode picks one of them and
    // hides the other, and the upper pair shows just for the two range operators.
    const bool range = isRange(op);
    show(dialog, highlightingAnd, range);
    show(dialog, highlightingUpperEdit, range && !m_pickerMode);
    show(dialog, highlightingUpperPicker, range && m_pickerMode);
    show(dialog, highlightingLowerEdit, !m_pickerMode);
    show(dialog, highlightingLowerPicker, m_pickerMode);
    // Below the values, the operator list takes the place of the upper value while that is hidden.
    if (isJapaneseOrKoreanUi() && m_operatorInUpperPlace == range)
        exchangeOperatorAndUpperValue();
}

void VHighlightingExpert::exchangeOperatorAndUpperValue()
{
    HWND dialog = handle();
    RECT operatorBase{}, upperBase{};
    // If the layout knows no base for one of them, nothing moves and m_operatorInUpperPlace stays
    // as it is.
    if (!layout().getBaseRect(highlightingOperator, operatorBase) ||
        !layout().getBaseRect(highlightingUpperEdit, upperBase))
        return;
    // Both follow the dialog's size alike, so that they change places where they are as in the layout's base.
    const int dx = upperBase.left - operatorBase.left, dy = upperBase.top - operatorBase.top;
    // The sign sends them in opposite directions. With the operator at y 100 and the upper value
    // at y 60, dy is -40: the operator goes up by 40 and the edit down by 40.
    for (const auto& [id, sign] : {std::pair{highlightingOperator, 1}, std::pair{highlightingUpperEdit, -1}}) {
        HWND control = GetDlgItem(dialog, id);
        RECT place{};
        GetWindowRect(control, &place);
        // GetWindowRect answers in screen coordinates, while SetWindowPos places a child in those
        // of its parent.
        MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&place), 2);
        SetWindowPos(control, nullptr, place.left + sign * dx, place.top + sign * dy, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // The layout's base places change as well; otherwise the next resize would be reckoned from
    // the old ones and put the controls back.
    OffsetRect(&operatorBase, dx, dy);
    OffsetRect(&upperBase, -dx, -dy);
    layout().update(highlightingOperator, operatorBase, {0, 0, 1, 0}, true);
    layout().update(highlightingUpperEdit, upperBase, {0, 0, 1, 0}, true);
    m_operatorInUpperPlace = !m_operatorInUpperPlace;
}

void VHighlightingExpert::loadSelected()
{
    HWND dialog = handle();
    // Setting the texts below sends change notifications, and without this flag onValueTyped would
    // take them for typing and mark the values unchecked.
    m_loading = true;
    HighlightingItem* item = selectedItem();
    // Remembers whose settings the editor holds, so that a later change of selection can return to
    // this entry when its value is still unchecked.
    m_shown = selection();
    enableEditor(item != nullptr);
    updateButtons();
    if (!item) {
        m_loading = false;
        return;
    }
    LPARAM data = 0;
    const LRESULT entry = item->selectInList(GetDlgItem(dialog, highlightingValueOf), data);
    selectCombo(dialog, highlightingValueOf, static_cast<int>(entry));
    // Kept for checkValue, which reads the typed text as this type.
    m_comparedType = comparedType(*item);
    // The pickers offer the compared field's values: a level of an OLAP grid's dimension the members that the grid
    // shows of it.
    RDFieldDefinition* compared = item->getComparedField() ? item->getComparedField() : m_object.getFieldDefinition();
    // Conditions on the shown value have no compared field, so the object's own field supplies the
    // values.
    if (compared && compared->isOlapGenerationField()) {
        std::vector<std::wstring> members;
        ignoreStatus(
            listMemberNames(static_cast<const RDOlapGenerationFieldDefinition&>(*compared), m_object, members));
        for (const int id : {highlightingLowerPicker, highlightingUpperPicker}) {
            SendDlgItemMessageW(dialog, id, CB_RESETCONTENT, 0, 0);
            // A member name longer than longestValueText is cut to that length in the list.
            for (const std::wstring& member : members)
                SendDlgItemMessageW(dialog, id, CB_ADDSTRING, 0,
                                    reinterpret_cast<LPARAM>(member.substr(0, longestValueText).c_str()));
        }
    } else {
        m_values.setField(compared, dialog);
        m_values.fillComboBox(GetDlgItem(dialog, highlightingLowerPicker));
        m_values.fillComboBox(GetDlgItem(dialog, highlightingUpperPicker));
    }
    // Pickers are used if the lower one has something to offer, plain edits otherwise. This comes
    // after the filling and before the first use of lowerControl and upperControl.
    m_pickerMode = SendDlgItemMessageW(dialog, highlightingLowerPicker, CB_GETCOUNT, 0, 0) > 0;
    // Refilled on each load, because the number of operators depends on the type; the selection
    // below needs the new list.
    fillOperators(m_comparedType);
    selectCombo(dialog, highlightingOperator, static_cast<int>(item->getOperator()));
    setItemText(dialog, lowerControl(), valueText(item->getLowerValue()));
    setItemText(dialog, upperControl(), valueText(item->getUpperValue()));
    selectCombo(dialog, highlightingFontStyle, static_cast<int>(item->getFontStyle()));
    selectCombo(dialog, highlightingBorder, static_cast<int>(item->getBorderStyle()));
    for (const auto& [id, colour] : {std::pair{highlightingFontColour, item->getFontColour()},
                                     std::pair{highlightingBackground, item->getBackgroundColour()}}) {
        const VNamedColourComboBox box(GetDlgItem(dialog, id));
        // A colour that is not among the entries is shown as a custom one.
        if (box.selectColour(colour) < 0)
            box.chooseCustom(colour);
    }
    // Needs the new picker mode to decide which of the value controls to show.
    showUpperValue(item->getOperator());
    InvalidateRect(GetDlgItem(dialog, highlightingSample), nullptr, TRUE);
    m_loading = false;
}

void VHighlightingExpert::updateButtons()
{
    HWND dialog = handle();
    // The arrows stop at the ends: of three entries, 0 cannot go up and 2 cannot go down. With
    // none selected, both arrows and Remove are off.
    const int chosen = selection();
    const int count = static_cast<int>(m_items.size());
    enable(dialog, highlightingUpButton, chosen > 0);
    enable(dialog, highlightingDownButton, chosen >= 0 && chosen < count - 1);
    enable(dialog, highlightingRemoveButton, chosen >= 0);
    enable(dialog, highlightingNewButton, SendDlgItemMessageW(dialog, highlightingValueOf, CB_GETCOUNT, 0, 0) > 0);
}

// Creates the kind of condition that fits a "Value of" entry, and copies the settings of an
// existing one into it when given. A null result means that the user chose no field, and the
// callers then leave the items alone.
std::unique_ptr<HighlightingItem> VHighlightingExpert::itemForValueOf(int entry, const HighlightingItem* from)
{
    HWND dialog = handle();
    const auto data = SendDlgItemMessageW(dialog, highlightingValueOf, CB_GETITEMDATA, entry, 0);
    const int last = static_cast<int>(SendDlgItemMessageW(dialog, highlightingValueOf, CB_GETCOUNT, 0, 0)) - 1;
    RDFieldDefinition* field = reinterpret_cast<RDFieldDefinition*>(data);
    std::unique_ptr<HighlightingItem> item;
    if (m_grid && field) {
        // A value of the grid's rows or columns, named as the grid names the group.
        wchar_t name[256]{};
        // The entry's text is the group's name, and the condition finds its group by that name.
        SendDlgItemMessageW(dialog, highlightingValueOf, CB_GETLBTEXT, entry, reinterpret_cast<LPARAM>(name));
        item = std::make_unique<GridValueHighlightingItem>(name);
    } else if (entry == last && !m_grid) {
        // Another field, chosen among those that qualify.
        const FieldUse picked = chooseField(dialog, *m_object.getReportDefinition(), {}, [](const FieldListItem& each) {
            // Entries without a field pass the filter, and fields must qualify for a comparison.
            return !each.field || qualifies(*each.field);
        });
        RDFieldDefinition* chosen = picked.get();
        if (!chosen)
            return nullptr;
        m_heldFields.emplace_back(chosen);
        // Goes in before Other Fields, which so remains last; the new field can be chosen directly
        // from now on.
        const auto at = SendDlgItemMessageW(dialog, highlightingValueOf, CB_INSERTSTRING, last,
                                            reinterpret_cast<LPARAM>(chosen->getPlainDisplayName().c_str()));
        SendDlgItemMessageW(dialog, highlightingValueOf, CB_SETITEMDATA, at, reinterpret_cast<LPARAM>(chosen));
        item = std::make_unique<FieldValueHighlightingItem>(chosen);
    } else if (field) {
        item = std::make_unique<FieldValueHighlightingItem>(field);
    } else {
        item = std::make_unique<CurrentValueHighlightingItem>();
    }
    // Operator, values and format are carried over. The values are cloned, because each condition
    // owns its own and the old one is still in the list.
    if (from) {
        item->setOperator(from->getOperator());
        item->setLowerValue(from->getLowerValue() ? from->getLowerValue()->clone() : nullptr);
        item->setUpperValue(from->getUpperValue() ? from->getUpperValue()->clone() : nullptr);
        item->setBorderStyle(from->getBorderStyle());
        item->setFontColour(from->getFontColour());
        item->setBackgroundColour(from->getBackgroundColour());
        item->setFontStyle(from->getFontStyle());
    }
    // Comes last, so that it also applies to the values just copied when the new field has another
    // type.
    item->changeValueType(comparedType(*item));
    return item;
}

void VHighlightingExpert::onNew()
{
    HWND dialog = handle();
    // The selection is about to move to the new entry, so an unchecked value of the present one is
    // dealt with first.
    if (!validatePending())
        return;
    std::unique_ptr<HighlightingItem> item = itemForValueOf(m_valueOfChoice, nullptr);
    if (!item)
        return;
    item->setOperator(HighlightOperator::equal);
    item->setFontStyle(HighlightFontStyle::unchanged);
    item->setBorderStyle(HighlightBorder::unchanged);
    // Entry 0 of both colour combos is the default, so a new condition changes no colour until the
    // user picks one.
    const auto firstColour = [&](int id) {
        return static_cast<COLORREF>(SendDlgItemMessageW(dialog, id, CB_GETITEMDATA, 0, 0));
    };
    item->setFontColour(firstColour(highlightingFontColour));
    item->setBackgroundColour(firstColour(highlightingBackground));
    m_items.push_back(std::move(item));
    refreshEntries();
    SendDlgItemMessageW(dialog, highlightingList, LB_SETCURSEL, m_items.size() - 1, 0);
    // Nothing has been typed for the new entry yet, so there is nothing to check.
    m_lowerValid = m_upperValid = true;
    loadSelected();
    // The value boxes are emptied under the flag, so that this does not count as typing.
    m_loading = true;
    setItemText(dialog, lowerControl(), {});
    setItemText(dialog, upperControl(), {});
    m_loading = false;
    focusValueControl(lowerControl());
}

void VHighlightingExpert::onRemove()
{
    const int chosen = selection();
    if (chosen < 0)
        return;
    m_items.erase(m_items.begin() + chosen);
    refreshEntries();
    // The selection goes to the last entry left, or to none.
    SendDlgItemMessageW(handle(), highlightingList, LB_SETCURSEL, m_items.empty() ? -1 : m_items.size() - 1, 0);
    // An unchecked value went with its entry; without the reset it would be held against the entry
    // shown next.
    m_lowerValid = m_upperValid = true;
    loadSelected();
}

void VHighlightingExpert::onDrop(int from, int onto)
{
    const int count = static_cast<int>(m_items.size());
    if (from < 0 || onto < 0 || from >= count || onto >= count || from == onto)
        return;
    // The entry goes after the one that it was dropped on.
    std::unique_ptr<HighlightingItem> moved = std::move(m_items[static_cast<std::size_t>(from)]);
    m_items.erase(m_items.begin() + from);
    // Removing the entry moves the later ones up by one. In A B C D, dropping A on C removes it
    // and inserts at 2, giving B C A D; dropping D on A inserts at 1, giving A D B C.
    const int to = onto > from ? onto : onto + 1;
    m_items.insert(m_items.begin() + to, std::move(moved));
    refreshEntries();
    SendDlgItemMessageW(handle(), highlightingList, LB_SETCURSEL, to, 0);
    loadSelected();
}

bool VHighlightingExpert::preTranslateMessage(MSG& message)
{
    // Delete in the list removes the entry, as Remove does.
    if (message.message == WM_KEYDOWN && message.wParam == VK_DELETE &&
        message.hwnd == GetDlgItem(handle(), highlightingList)) {
        onRemove();
        return true;
    }
    return CSResizeDialog::preTranslateMessage(message);
}

void VHighlightingExpert::onMove(int by)
{
    HWND dialog = handle();
    const int chosen = selection();
    const int to = chosen + by;
    // Also refuses a step past either end, such as up from entry 0.
    if (chosen < 0 || to < 0 || to >= static_cast<int>(m_items.size()))
        return;
    std::swap(m_items[static_cast<std::size_t>(chosen)], m_items[static_cast<std::size_t>(to)]);
    refreshEntries();
    SendDlgItemMessageW(dialog, highlightingList, LB_SETCURSEL, to, 0);
    // The same condition is still in the editor at its new position, so the controls need no
    // reload and an unchecked value stays pending.
    m_shown = to;
    updateButtons();
    // The arrow that can no longer move hands the focus to the other.
    const int used = by < 0 ? highlightingUpButton : highlightingDownButton;
    if (!IsWindowEnabled(GetDlgItem(dialog, used)))
        SetFocus(GetDlgItem(dialog, by < 0 ? highlightingDownButton : highlightingUpButton));
}

void VHighlightingExpert::onValueOfChanged()
{
    HighlightingItem* item = selectedItem();
    const int entry = comboIndex(handle(), highlightingValueOf);
    if (!item || entry < 0)
        return;
    // What is compared is part of the condition's class, so the item is replaced by a new one that
    // takes over the other settings.
    std::unique_ptr<HighlightingItem> replaced = itemForValueOf(entry, item);
    if (replaced) {
        m_valueOfChoice = entry;
        m_items[static_cast<std::size_t>(selection())] = std::move(replaced);
        refreshEntries();
    }
    // Runs in both cases: it shows the new type's operators and values, or puts the combo back
    // when no field was chosen.
    loadSelected();
}

void VHighlightingExpert::onColourChosen(int id)
{
    HighlightingItem* item = selectedItem();
    if (!item)
        return;
    const VNamedColourComboBox box(GetDlgItem(handle(), id));
    COLORREF colour = box.chosenColour();
    // The custom entry asks for a colour, starting from the item's present one.
    if (box.isCustomChosen()) {
        CSColourDialog choose(id == highlightingFontColour ? item->getFontColour() : item->getBackgroundColour(),
                              CC_RGBINIT | CC_FULLOPEN, handle());
        if (choose.doModal() != IDOK) {
            // The combo already stands on the custom entry, so a cancelled choice reloads the
            // item's real colour.
            loadSelected();
            return;
        }
        colour = choose.colour();
        box.chooseCustom(colour);
    }
    if (id == highlightingFontColour)
        item->setFontColour(colour);
    else
        item->setBackgroundColour(colour);
    refreshEntries();
    InvalidateRect(GetDlgItem(handle(), highlightingSample), nullptr, TRUE);
}

void VHighlightingExpert::onValueTyped(int id, bool chosen)
{
    HighlightingItem* item = selectedItem();
    // Texts set by the dialog itself arrive here too and are ignored while m_loading is set.
    if (!item || m_loading)
        return;
    const bool lower = id == highlightingLowerEdit || id == highlightingLowerPicker;
    (lower ? m_lowerValid : m_upperValid) = false;
    // Until it is checked, the item holds the text as it stands: a value chosen in a picker is in its box only once
    // the picker has told of the choice.
    std::wstring text = itemText(handle(), id);
    if (const auto entry = SendDlgItemMessageW(handle(), id, CB_GETCURSEL, 0, 0); chosen && entry != CB_ERR) {
        // Sized from the entry's length before the text is fetched; a failed length counts as 0.
        // The closing null that the combo writes lands on the string's own terminator.
        text.assign(static_cast<std::size_t>(
                        std::max<LRESULT>(SendDlgItemMessageW(handle(), id, CB_GETLBTEXTLEN, entry, 0), 0)),
                    L'\0');
        SendDlgItemMessageW(handle(), id, CB_GETLBTEXT, entry, reinterpret_cast<LPARAM>(text.data()));
    }
    // Held as a string whatever the compared type, so the list follows each keystroke, even
    // through a half-typed date. checkValue replaces it with a value of the right type.
    std::unique_ptr<HighlightingValue> pending = HighlightingValue::createValue(ValueType::string, text.c_str());
    if (lower)
        item->setLowerValue(std::move(pending));
    else
        item->setUpperValue(std::move(pending));
    refreshEntries();
}

bool VHighlightingExpert::checkValue(int id)
{
    HWND dialog = handle();
    HighlightingItem* item = selectedItem();
    // Without a selected item there is nothing to check, which counts as success.
    if (!item)
        return true;
    const bool lower = id == highlightingLowerEdit || id == highlightingLowerPicker;
    const std::wstring text = itemText(dialog, id);
    // An amount in any number type is read as a plain number, while m_comparedType keeps the exact
    // type for the message below.
    const ValueType type = parsedType(m_comparedType);
    bool valid = canParse(m_comparedType);
    ValueBytes bytes;
    if (valid)
        bytes = textToValueChecked(type, text, valid);
    if (valid) {
        // Text that is accepted but yields no bytes makes a value without data.
        std::unique_ptr<HighlightingValue> value =
            HighlightingValue::createValue(type, bytes.isNull() ? nullptr : bytes.get(), false, true);
        // The text shown is the value's, which is no typing of the user's.
        const bool loading = m_loading;
        // The former state is put back afterwards and not simply cleared, so a check made during a
        // load does not end the load's protection.
        m_loading = true;
        // The user sees the value in its own display form, which may differ from what was typed.
        setItemText(dialog, id, valueText(value.get()));
        m_loading = loading;
        if (lower)
            item->setLowerValue(std::move(value));
        else
            item->setUpperValue(std::move(value));
        (lower ? m_lowerValid : m_upperValid) = true;
        refreshEntries();
        InvalidateRect(GetDlgItem(dialog, highlightingSample), nullptr, TRUE);
        return true;
    }
    // The mark stays unset after the message, so the next loss of focus, New or OK asks again.
    showMessageBox(dialog, typeMessage(m_comparedType), windowText(dialog), MB_OK | MB_ICONWARNING);
    focusValueControl(id);
    return false;
}

void VHighlightingExpert::focusValueControl(int id) const
{
    ui::focusValueControl(GetDlgItem(handle(), id), id == highlightingLowerPicker || id == highlightingUpperPicker);
}

bool VHighlightingExpert::validatePending()
{
    // Stops at the first value that fails, so the user gets one message at a time and the focus
    // stays on the control that it is about.
    if (!m_lowerValid && !checkValue(lowerControl()))
        return false;
    if (!m_upperValid && !checkValue(upperControl()))
        return false;
    return true;
}

void VHighlightingExpert::onOK()
{
    if (!validatePending())
        return;
    // The order in m_items is the order handed on. The held fields are released at the same time,
    // as the combo's pointers are no longer needed.
    m_result = std::move(m_items);
    m_heldFields.clear();
    endDialog(IDOK);
}

void VHighlightingExpert::onCancel()
{
    // m_result is not touched, so a cancelled dialog hands on no conditions.
    m_items.clear();
    m_heldFields.clear();
    endDialog(IDCANCEL);
}

void VHighlightingExpert::drawSample(HDC dc, const RECT& area, const HighlightingItem& item, const wchar_t* text) const
{
    // The two flags lie outside the colour itself and are taken off before GDI sees it.
    const COLORREF back = item.getBackgroundColour() & ~(defaultColourFlag | noColourFlag);
    const HBRUSH brush = CreateSolidBrush(back);
    FillRect(dc, &area, brush);
    DeleteObject(brush);
    // The font of the object, in the item's style.
    LOGFONTW logFont{};
    // An object without a font of its own is shown in the system's default GUI font.
    if (const RDFontColour* format = m_object.getFontColour(); format && format->getFont())
        format->getFont()->getLogFont(logFont, false);
    else
        GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof logFont, &logFont);
    // A negative height asks for the size of the characters and not of the line. Two thirds of the
    // area are used: 22 pixels give -14.
    logFont.lfHeight = -(area.bottom - area.top) * 2 / 3;
    switch (item.getFontStyle()) {
    case HighlightFontStyle::regular: logFont.lfItalic = FALSE, logFont.lfWeight = FW_NORMAL; break;
    case HighlightFontStyle::italic: logFont.lfItalic = TRUE, logFont.lfWeight = FW_NORMAL; break;
    case HighlightFontStyle::bold: logFont.lfItalic = FALSE, logFont.lfWeight = FW_BOLD; break;
    case HighlightFontStyle::boldItalic: logFont.lfItalic = TRUE, logFont.lfWeight = FW_BOLD; break;
    // A style left unchanged keeps the weight and slant of the object's font.
    default: break;
    }
    const HFONT font = CreateFontIndirectW(&logFont);
    const HGDIOBJ oldFont = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, item.getFontColour() & ~defaultColourFlag);
    RECT textArea = area;
    DrawTextW(dc, text, -1, &textArea, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    // A font that is still selected cannot be deleted, so the old one goes back first.
    SelectObject(dc, oldFont);
    DeleteObject(font);
    // The border's edges: the item's, or the object's own.
    const RDAdornmentType& own = m_object.getAdornment();
    const Edges edges =
        edgesOf(item.getBorderStyle())
            .value_or(Edges{own.leftLineStyle, own.rightLineStyle, own.topLineStyle, own.bottomLineStyle});
    const HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
    // A rectangle's right and bottom lie just outside it, so the edges are drawn one pixel in.
    const LONG right = area.right - 1, bottom = area.bottom - 1;
    drawEdge(dc, edges.left, {area.left, area.top}, {area.left, bottom}, {1, 0});
    drawEdge(dc, edges.right, {right, area.top}, {right, bottom}, {-1, 0});
    drawEdge(dc, edges.top, {area.left, area.top}, {right, area.top}, {0, 1});
    // LineTo leaves out its end point, so the bottom edge runs one pixel further to fill the lower
    // right corner.
    drawEdge(dc, edges.bottom, {area.left, bottom}, {right + 1, bottom}, {0, -1});
    SelectObject(dc, oldPen);
}

void VHighlightingExpert::drawEntry(const DRAWITEMSTRUCT& draw) const
{
    // Windows asks for item -1 when an empty list has the focus. The second test covers an index
    // beyond the items.
    if (draw.itemID == static_cast<UINT>(-1) || draw.itemID >= m_items.size())
        return;
    const HighlightingItem& item = *m_items[draw.itemID];
    const bool selected = (draw.itemState & ODS_SELECTED) != 0;
    FillRect(draw.hDC, &draw.rcItem, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    const int height = draw.rcItem.bottom - draw.rcItem.top;
    // The swatch is twice as wide as the entry is high, less a margin of one pixel: an entry 24
    // high gets one of 46 by 22.
    RECT swatch{draw.rcItem.left + 1, draw.rcItem.top + 1, draw.rcItem.left + 2 * height - 1, draw.rcItem.bottom - 1};
    drawSample(draw.hDC, swatch, item, L"ab12");
    RECT text = draw.rcItem;
    text.left += 2 * height + 7;
    SetBkMode(draw.hDC, TRANSPARENT);
    SetTextColor(draw.hDC, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    const std::wstring condition = conditionText(item);
    // DT_NOPREFIX keeps an ampersand in a name or value as it is instead of underlining the next
    // letter.
    DrawTextW(draw.hDC, condition.c_str(), -1, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

bool VHighlightingExpert::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    // The list and the sample are painted here; other owner-drawn controls go on to the colour
    // combos' own answer below.
    if (message == WM_DRAWITEM) {
        const auto& draw = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (draw.CtlID == highlightingList) {
            drawEntry(draw);
            result = TRUE;
            return true;
        }
        if (draw.CtlID == highlightingSample) {
            FillRect(draw.hDC, &draw.rcItem, GetSysColorBrush(COLOR_WINDOW));
            if (const HighlightingItem* item = selectedItem()) {
                std::wstring sample = valueText(item->getLowerValue());
                drawSample(draw.hDC, draw.rcItem, *item, sample.empty() ? L"ab12" : sample.c_str());
            }
            result = TRUE;
            return true;
        }
    }
    if ((message == WM_MEASUREITEM || message == WM_DRAWITEM) &&
        VNamedColourComboBox::answerOwnerDraw(message, lParam, result))
        return true;
    if (message == WM_QUERYENDSESSION) {
        // Windows shutting down or the user logging off ends the dialog as Cancel does.
        onCancel();
        result = TRUE;
        return true;
    }
    if (message == validateValueMessage) {
        // A press of Cancel or Remove takes the focus too: their mouse-down does not ask for the value.
        POINT cursor{};
        GetCursorPos(&cursor);
        const HWND under = WindowFromPoint(cursor);
        const bool leaving =
            (GetKeyState(VK_LBUTTON) & 0x8000) &&
            (under == GetDlgItem(handle(), IDCANCEL) || under == GetDlgItem(handle(), highlightingRemoveButton));
        const bool lower = static_cast<int>(wParam) == lowerControl();
        // While another window is active, such as a message box or another program, the check is
        // put off: the value stays marked, and New, OK or a change of entry looks at it again.
        if (!leaving && GetActiveWindow() == handle() && !(lower ? m_lowerValid : m_upperValid))
            checkValue(static_cast<int>(wParam));
        result = 0;
        return true;
    }
    const auto onControl = [this](int id, int notification) {
        HWND dialog = handle();
        HighlightingItem* item = selectedItem();
        switch (id) {
        case highlightingOkButton:
            if (notification == BN_CLICKED)
                onOK();
            return;
        case highlightingList:
            if (notification == LBN_SELCHANGE) {
                const int chosen = selection();
                // The list box has already moved to the new entry, but the controls still hold the
                // old one with an unchecked value.
                if (m_shown >= 0 && m_shown != chosen && (!m_lowerValid || !m_upperValid)) {
                    // The entry left keeps a value that checks, and goes with one that does not.
                    SendDlgItemMessageW(dialog, highlightingList, LB_SETCURSEL, m_shown, 0);
                    // The old entry was selected again above because checkValue writes to the
                    // selected item. The text is tested quietly first, so that a bad value brings
                    // no message here.
                    const int pendingId = !m_lowerValid ? lowerControl() : upperControl();
                    bool valid = true;
                    textToValueChecked(parsedType(m_comparedType), itemText(dialog, pendingId), valid);
                    if (valid && canParse(m_comparedType)) {
                        validatePending();
                    } else {
                        // The entry whose value cannot be read is dropped, and the marks go with
                        // it.
                        m_items.erase(m_items.begin() + m_shown);
                        m_lowerValid = m_upperValid = true;
                        refreshEntries();
                        // The removal moves the later entries up: after a click on 3 with entry 1
                        // dropped, the wanted entry is at 2.
                        SendDlgItemMessageW(dialog, highlightingList, LB_SETCURSEL,
                                            chosen > m_shown ? chosen - 1 : chosen, 0);
                        loadSelected();
                        return;
                    }
                    SendDlgItemMessageW(dialog, highlightingList, LB_SETCURSEL, chosen, 0);
                }
                loadSelected();
            }
            return;
        case highlightingValueOf:
            if (notification == CBN_SELCHANGE && !m_loading)
                onValueOfChanged();
            return;
        case highlightingOperator:
            if (notification == CBN_SELCHANGE && item && !m_loading) {
                // The combo's index is the operator's code; no selection, -1, falls back to the
                // first.
                item->setOperator(static_cast<HighlightOperator>(std::max(comboIndex(dialog, id), 0)));
                showUpperValue(item->getOperator());
                refreshEntries();
            }
            return;
        case highlightingFontStyle:
        case highlightingBorder:
            if (notification == CBN_SELCHANGE && item && !m_loading) {
                // As with the operator, the index is the enum's value and -1 counts as 0.
                const int at = std::max(comboIndex(dialog, id), 0);
                if (id == highlightingFontStyle)
                    item->setFontStyle(static_cast<HighlightFontStyle>(at));
                else
                    item->setBorderStyle(static_cast<HighlightBorder>(at));
                refreshEntries();
                InvalidateRect(GetDlgItem(dialog, highlightingSample), nullptr, TRUE);
            }
            return;
        case highlightingFontColour:
        case highlightingBackground:
            if (notification == CBN_SELCHANGE && !m_loading)
                onColourChosen(id);
            return;
        case highlightingLowerEdit:
        case highlightingUpperEdit:
            // The check is posted and not made at once, so the change of focus is complete before
            // a message box can open or the focus is sent back.
            if (notification == EN_CHANGE)
                onValueTyped(id);
            else if (notification == EN_KILLFOCUS)
                PostMessageW(dialog, validateValueMessage, static_cast<WPARAM>(id), 0);
            return;
        case highlightingLowerPicker:
        case highlightingUpperPicker:
            // On a choice from the list the box does not hold the new text yet, so the flag tells
            // onValueTyped to read the entry.
            if (notification == CBN_EDITCHANGE || notification == CBN_SELCHANGE)
                onValueTyped(id, notification == CBN_SELCHANGE);
            else if (notification == CBN_KILLFOCUS)
                PostMessageW(dialog, validateValueMessage, static_cast<WPARAM>(id), 0);
            return;
        default: break;
        }
        // The cases above filter their own notifications; the buttons below react to plain clicks
        // alone.
        if (notification != BN_CLICKED)
            return;
        switch (id) {
        case highlightingNewButton: onNew(); break;
        case highlightingRemoveButton: onRemove(); break;
        case highlightingUpButton: onMove(-1); break;
        case highlightingDownButton: onMove(1); break;
        default: break;
        }
    };
    if (dispatchControlCommand(message, wParam, lParam, result, onControl))
        return true;
    return CSResizeDialog::handleMessage(message, wParam, lParam, result);
}

Status runHighlightingExpert(DesignerDialogRequest& request)
{
    // The cast also gives null for a request without an object, so both that and an object of
    // another kind end as not supported.
    auto* object = dynamic_cast<RDFieldObject*>(request.object);
    if (!object)
        return reportError(Status::notSupported);
    VHighlightingExpert expert(*object, request.owner, object->getHighlightingItems());
    RETURN_IF_ERROR(modalAnswer(expert.doModal()));
    // Built after every OK without comparing the old and new lists. The result is taken out of the
    // dialog, which ends with this function.
    request.command = std::make_unique<RDHighlightingCommand>(request.document, *object, expert.takeResult());
    return Status::ok;
}

} // namespace zentyr::ui
