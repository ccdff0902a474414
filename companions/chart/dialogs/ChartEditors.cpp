/*
 * Runs the modal dialogs that change a graph's look, all from one table of editors. runChartEditor
 * reads the look from the graph, takes the editor of the asked kind, lays its dialog out in memory
 * and shows it; editorProcedure fills the controls from the look and reads them back on OK. Rows
 * and choices tie controls to fields of GraphLook, and hooks add what they cannot express. The
 * graph is written only after every value has been accepted, so cancelling leaves it as it was.
 */
#include "companions/chart/dialogs/ChartEditors.h"

#include "companions/chart/dialogs/ChartEditorIds.h"
#include "companions/chart/dialogs/GraphLook.h"
#include "support/system/DialogBindings.h"
#include "support/system/DialogLayout.h"

#include <algorithm>
#include <span>
#include <string>

namespace zentyr::chart_editors {
namespace {

using Row = DialogBinding<GraphLook>;

/// A list or a drop-down list whose chosen entry is one field of the look.
struct ChoiceRow
{
    int control;
    const wchar_t* label;
    // Holds the index of the chosen entry, so the order of the names is part of what the field
    // means.
    std::uint16_t GraphLook::* field;
    std::size_t count;
    // A plain function pointer, so the lambdas that fill it can capture nothing.
    const wchar_t* (*name)(std::size_t);
    // True makes a list box, false a drop-down list; the two take different window messages, so
    // filling and reading look at this too.
    bool list = false;
};

/// The hand-written part of an editor: what it shows beside its rows, and its checks of the values read.
struct EditorHooks
{
    // Runs last while the dialog opens, after the choices and rows are filled, so it may overwrite
    // what they show.
    void (*initialise)(HWND dialog, GraphLook& look) = nullptr;
    // Runs on a button click or a new selection in any control of the dialog; a hook that cares
    // for one control must compare the id itself.
    void (*changed)(HWND dialog, int control, GraphLook& look) = nullptr;
    /// False, with the control to refuse and why, when the values read cannot be kept.
    bool (*check)(HWND dialog, GraphLook& look, int& control, std::wstring& why) = nullptr;
};

// One entry of the table in editorOf. An editor without rows leaves fill and read null, and the
// callers test for that.
struct Editor
{
    const wchar_t* title;
    std::span<const ChoiceRow> choices;
    std::span<const Row> rows;
    void (*fill)(HWND, const GraphLook&);
    // Gives the row whose value was refused, with the reason in the string, or null when every row
    // was read.
    const Row* (*read)(HWND, GraphLook&, std::wstring&);
    EditorHooks hooks;
    /// A line of text above the controls, filled by the editor's initialisation.
    int infoLabel = 0;
    /// How many of the rows stand above the choices.
    std::size_t rowsBeforeChoices = 0;
};

// The row array is a template argument, so each array gets a function of its own with the one
// signature that Editor::fill can point to, and the array keeps its length. The same holds for
// readRows and enableRows.
template <const auto& rows>
void fillRows(HWND dialog, const GraphLook& look)
{
    fillBoundControls(dialog, rows, look);
}

template <const auto& rows>
const Row* readRows(HWND dialog, GraphLook& look, std::wstring& why)
{
    return readBoundControls(dialog, rows, look, why);
}

template <const auto& rows>
void enableRows(HWND dialog)
{
    enableBoundControls(dialog, rows);
}

// The kinds.
constexpr ChoiceRow typeChoices[] = {
    {chartTypeList, L"&Chart type:", &GraphLook::chartType, std::size(chartTypeChoices),
     [](std::size_t i) { return chartTypeChoices[i].name; }, true},
};
constexpr Row typeRows[] = {
    {.control = chartTypeHorizontalCheck, .label = L"&Horizontal bars", .flag = &GraphLook::horizontal},
};

// The options.
constexpr ChoiceRow optionChoices[] = {
    {chartOptionsLegendPlaceCombo, L"Legend &place:", &GraphLook::legendPlace, std::size(legendPlaces),
     [](std::size_t i) { return legendPlaces[i]; }},
};
// The first row must stay the legend switch: this editor sets rowsBeforeChoices to 1, which puts
// that row above the drop-down list of legend places.
constexpr Row optionRows[] = {
    {.control = chartOptionsLegendCheck, .label = L"Show the &legend", .flag = &GraphLook::legendShown},
    {.control = chartOptionsValueLabelsCheck,
     .label = L"Label risers with their &values",
     .flag = &GraphLook::valueLabels},
    {.control = chartOptionsNameLabelsCheck,
     .label = L"Label risers with their &groups",
     .flag = &GraphLook::nameLabels},
};

// The series.
constexpr Row seriesRows[] = {
    {.control = seriesOptionsGapEdit,
     .label = L"&Gap between bars (%):",
     .number = &GraphLook::barGap,
     .name = L"The gap between bars",
     .lowest = 0,
     .highest = 100},
    {.control = seriesOptionsMarkerSizeEdit,
     .label = L"&Marker size:",
     .number = &GraphLook::markerSize,
     .name = L"The marker size",
     .lowest = 250,
     .highest = 1250},
    {.control = seriesOptionsLineMarkersCheck, .label = L"Lines show their mar&kers", .flag = &GraphLook::lineMarkers},
};

// The grid and scale.
constexpr Row gridRows[] = {
    {.control = gridMajorCheck, .label = L"&Major gridlines", .flag = &GraphLook::majorGrid},
    {.control = gridMinorCheck, .label = L"M&inor gridlines", .flag = &GraphLook::minorGrid},
    {.control = gridDivisionsEdit,
     .label = L"&Divisions (0 as the data falls):",
     .number = &GraphLook::divisions,
     .name = L"The divisions",
     .lowest = 0,
     .highest = 100},
    {.control = gridManualRangeCheck, .label = L"&Fixed range of values", .flag = &GraphLook::manualRange},
    {.control = gridLowestEdit,
     .label = L"&Lowest value:",
     .text = &GraphLook::lowest,
     .enabledBy = gridManualRangeCheck},
    {.control = gridHighestEdit,
     .label = L"&Highest value:",
     .text = &GraphLook::highest,
     .enabledBy = gridManualRangeCheck},
};

// The texts count only while the fixed range is ticked, so an unfinished number does not block OK
// otherwise. Equal ends are refused too: 5 and 5 would leave a range of no height. The control set
// here is the one that gets the focus.
bool checkRange(HWND, GraphLook& look, int& control, std::wstring& why)
{
    if (!look.manualRange)
        return true;
    double lowest = 0, highest = 0;
    if (!readNumber(look.lowest, lowest)) {
        control = gridLowestEdit;
        why = L"The lowest value must be a number.";
        return false;
    }
    if (!readNumber(look.highest, highest)) {
        control = gridHighestEdit;
        why = L"The highest value must be a number.";
        return false;
    }
    if (highest <= lowest) {
        control = gridHighestEdit;
        why = L"The highest value must be greater than the lowest.";
        return false;
    }
    return true;
}

// The titles.
constexpr Row titleRows[] = {
    {.control = titleTitleEdit, .label = L"&Title:", .text = &GraphLook::title},
    {.control = titleSubtitleEdit, .label = L"&Subtitle:", .text = &GraphLook::subtitle},
    {.control = titleFootnoteEdit, .label = L"&Footnote:", .text = &GraphLook::footnote},
    {.control = titleGroupsEdit, .label = L"&Groups title:", .text = &GraphLook::groupsTitle},
    {.control = titleSeriesEdit, .label = L"S&eries title:", .text = &GraphLook::seriesTitle},
    {.control = titleFirstValueEdit, .label = L"&Value axis title:", .text = &GraphLook::firstValueTitle},
    {.control = titleSecondValueEdit, .label = L"Se&cond value axis title:", .text = &GraphLook::secondValueTitle},
};

// The fonts: the rows show the font of the text chosen in the list, which keeps the others.
constexpr ChoiceRow formattingChoices[] = {
    {formattingObjectCombo, L"&Text:", &GraphLook::textObject, textObjectCount,
     [](std::size_t i) { return textObjectChoices[i].name; }},
};
constexpr Row formattingRows[] = {
    {.control = formattingFaceEdit, .label = L"&Font:", .text = &GraphLook::fontFace},
    {.control = formattingPointsEdit,
     .label = L"&Size (points):",
     .number = &GraphLook::fontPoints,
     .name = L"The size",
     .lowest = 1,
     .highest = 200},
    {.control = formattingBoldCheck, .label = L"&Bold", .flag = &GraphLook::fontBold},
    {.control = formattingItalicCheck, .label = L"&Italic", .flag = &GraphLook::fontItalic},
};

// Copies the chosen text's font into the single fields that the rows are bound to. textObject
// indexes fonts with no check here, so it must already be in range.
void showFont(GraphLook& look)
{
    const FontLook& font = look.fonts[look.textObject];
    look.fontFace = font.face;
    look.fontPoints = font.points;
    look.fontBold = font.bold;
    look.fontItalic = font.italic;
}

// The way back from showFont. It must run while textObject still names the text whose font is
// shown, or the font would land on another text.
void keepFont(GraphLook& look)
{
    look.fonts[look.textObject] = {look.fontFace, look.fontPoints, look.fontBold, look.fontItalic};
}

void initialiseFormatting(HWND dialog, GraphLook& look)
{
    // The font fields hold nothing of the chosen text until this call, which is why this editor
    // has no fill function and fills its rows here instead.
    showFont(look);
    fillRows<formattingRows>(dialog, look);
}

bool checkFont(HWND, GraphLook& look, int& control, std::wstring& why)
{
    // A name as long as the record's array is refused as well, since the ending null needs the
    // last place.
    if (look.fontFace.empty() || look.fontFace.size() >= std::size(TDGFontFaceRecord{}.face)) {
        control = formattingFaceEdit;
        why = L"The font must be named, in at most 29 letters.";
        return false;
    }
    // This check also stores: without it the font on show when OK is pressed would never reach the
    // array of fonts.
    keepFont(look);
    return true;
}

/// Says why a value was refused, and puts the focus on its control.
void refuse(HWND dialog, int control, const std::wstring& why)
{
    SetDlgItemTextW(dialog, chartEditorMessageLabel, why.c_str());
    SetFocus(GetDlgItem(dialog, control));
    // Selects the whole text, so that typing replaces the refused value.
    SendDlgItemMessageW(dialog, control, EM_SETSEL, 0, -1);
}

// Moves the font rows from one text to another. When the message comes the list already shows the
// new entry, while look.textObject still names the old one; the old font is read and kept under
// that index first.
void changeTextObject(HWND dialog, int control, GraphLook& look)
{
    if (control != formattingObjectCombo)
        return;
    // With nothing selected the answer is -1, which must be caught before the cast to an unsigned
    // type.
    const LRESULT chosen = SendDlgItemMessageW(dialog, formattingObjectCombo, CB_GETCURSEL, 0, 0);
    if (chosen < 0 || static_cast<std::size_t>(chosen) >= textObjectCount)
        return;
    // The font shown is kept before another is shown; one that cannot be kept stays until the user mends it.
    std::wstring why;
    // Works on a copy, so that a refused value leaves the look untouched.
    GraphLook read = look;
    int refused = 0;
    if (const Row* row = readRows<formattingRows>(dialog, read, why))
        refused = row->control;
    else
        checkFont(dialog, read, refused, why);
    // Zero means that nothing was refused, so no control that can be refused may have the id 0.
    if (refused) {
        // Puts the list back on the old text, whose font is still in the rows. Setting the
        // selection by message sends no change notice, so this function is not entered again.
        SendDlgItemMessageW(dialog, formattingObjectCombo, CB_SETCURSEL, look.textObject, 0);
        refuse(dialog, refused, why);
        return;
    }
    // The copy already holds the old font in its array, stored by checkFont. Only after it is
    // taken over may the index move on and the new font be shown.
    look = read;
    look.textObject = static_cast<std::uint16_t>(chosen);
    showFont(look);
    fillRows<formattingRows>(dialog, look);
    SetDlgItemTextW(dialog, chartEditorMessageLabel, L"");
}

// The presets.
constexpr ChoiceRow modelChoices[] = {
    {modelPresetList, L"&Model:", &GraphLook::model, std::size(modelPresets),
     [](std::size_t i) { return modelPresets[i]; }, true},
};
constexpr ChoiceRow viewAngleRows[] = {
    {viewAngleList, L"&View:", &GraphLook::viewAngle, std::size(viewAngleChoices),
     [](std::size_t i) { return viewAngleChoices[i].name; }, true},
};

// The data.
constexpr Row dataRows[] = {
    {.control = dataBySeriesRadio, .label = L"Colour by &series", .radio = &GraphLook::byGroups, .radioValue = false},
    {.control = dataByGroupsRadio, .label = L"Colour by &groups", .radio = &GraphLook::byGroups, .radioValue = true},
};

// Three series and four groups read "3 series in 4 groups". The label belongs to no row, so it is
// set here.
void initialiseData(HWND dialog, GraphLook& look)
{
    const std::wstring size =
        std::to_wstring(look.seriesCount) + L" series in " + std::to_wstring(look.groupCount) + L" groups";
    SetDlgItemTextW(dialog, dataSizeLabel, size.c_str());
}

const Editor& editorOf(ChartEditor kind)
{
    static const Editor editors[] = {
        {L"Data Analyzer", {}, dataRows, fillRows<dataRows>, readRows<dataRows>, {initialiseData}, dataSizeLabel},
        {L"Chart Gallery", typeChoices, typeRows, fillRows<typeRows>, readRows<typeRows>},
        {L"Chart Type", typeChoices, typeRows, fillRows<typeRows>, readRows<typeRows>},
        {L"Chart Options", optionChoices, optionRows, fillRows<optionRows>, readRows<optionRows>, {}, 0, 1},
        {L"Series Options", {}, seriesRows, fillRows<seriesRows>, readRows<seriesRows>},
        {L"Grid and Scale",
         {},
         gridRows,
         fillRows<gridRows>,
         readRows<gridRows>,
         {nullptr, [](HWND dialog, int, GraphLook&) { enableRows<gridRows>(dialog); }, checkRange}},
        {L"Titles", {}, titleRows, fillRows<titleRows>, readRows<titleRows>},
        {L"Formatting",
         formattingChoices,
         formattingRows,
         nullptr,
         readRows<formattingRows>,
         {initialiseFormatting, changeTextObject, checkFont}},
        {L"Model Presets", modelChoices, {}, nullptr, nullptr},
        {L"3D View Angles", viewAngleRows, {}, nullptr, nullptr},
    };
    // The enumerator's value is the index, so the ten entries must stand in the order of
    // ChartEditor's enumerators; a new kind needs its entry at the same place.
    return editors[static_cast<std::size_t>(kind)];
}

// The layout, in dialog units.
constexpr short width = 240, margin = 7, inner = width - 2 * margin, labelWidth = 110, lineStep = 14, fieldStep = 17,
                listHeight = 84, messageHeight = 18, buttonsHeight = 28;
// Shared by the labels that no code looks up again.
constexpr WORD unnamedLabel = 0xFFFF;

// Builds the dialog from top to bottom: information line, rows above the choices, choices,
// remaining rows, message line, buttons. Gives the height through its second parameter.
DialogLayout layoutOf(const Editor& editor, short& height)
{
    // The height follows the rows: a first pass counts, the second places.
    const auto place = [&](DialogLayout* layout) {
        // Each step down stands outside the tests for layout, so that both passes end at the same
        // height; a step made in one pass only would push the buttons off their place.
        short y = margin;
        if (editor.infoLabel) {
            if (layout)
                layout->item(DialogItemClass::label, L"", static_cast<WORD>(editor.infoLabel), SS_LEFT, margin, y,
                             inner, 10);
            y += lineStep;
        }
        // Only the first radio button opens a group and takes the tab stop. The later ones join
        // its group, where choosing one clears the others. The flag lives outside placeRows, so it
        // holds across both calls.
        bool firstRadio = true;
        const auto placeRows = [&](std::span<const Row> rows) {
            for (const Row& row : rows) {
                if (row.flag || row.radio) {
                    const DWORD style = row.flag ? BS_AUTOCHECKBOX | WS_TABSTOP
                                                 : BS_AUTORADIOBUTTON | (firstRadio ? WS_GROUP | WS_TABSTOP : 0);
                    if (row.radio)
                        firstRadio = false;
                    if (layout)
                        layout->item(DialogItemClass::button, row.label, static_cast<WORD>(row.control), style, margin,
                                     y, inner, 10);
                    y += lineStep;
                } else {
                    if (layout) {
                        layout->item(DialogItemClass::label, row.label, unnamedLabel, SS_LEFT, margin,
                                     static_cast<short>(y + 2), labelWidth, 10);
                        layout->item(DialogItemClass::edit, L"", static_cast<WORD>(row.control),
                                     ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | (row.number ? ES_NUMBER : 0),
                                     margin + labelWidth, y, inner - labelWidth, 12);
                    }
                    y += fieldStep;
                }
            }
        };
        // Held to the number of rows, because first and subspan must not reach past the span.
        const std::size_t above = std::min(editor.rowsBeforeChoices, editor.rows.size());
        placeRows(editor.rows.first(above));
        for (const ChoiceRow& choice : editor.choices) {
            if (choice.list) {
                if (layout) {
                    layout->item(DialogItemClass::label, choice.label, unnamedLabel, SS_LEFT, margin, y, inner, 10);
                    // No sorting style is set here or on the drop-down list, so a position in the
                    // control equals the index of the entry, on which fillChoices and readChoices
                    // rely.
                    layout->item(DialogItemClass::listBox, L"", static_cast<WORD>(choice.control),
                                 LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP, margin, static_cast<short>(y + 11),
                                 inner, listHeight);
                }
                // Eleven units for the label above the list, then the list and a gap of four: 99
                // in all.
                y += 11 + listHeight + 4;
            } else {
                if (layout) {
                    layout->item(DialogItemClass::label, choice.label, unnamedLabel, SS_LEFT, margin,
                                 static_cast<short>(y + 2), labelWidth, 10);
                    // The height of 100 is that of the opened list; closed, the control takes a
                    // single line, so y moves on by one field step only.
                    layout->item(DialogItemClass::comboBox, L"", static_cast<WORD>(choice.control),
                                 CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, margin + labelWidth, y, inner - labelWidth,
                                 100);
                }
                y += fieldStep;
            }
        }
        placeRows(editor.rows.subspan(above));
        if (layout)
            layout->item(DialogItemClass::label, L"", chartEditorMessageLabel, SS_LEFT, margin, y, inner,
                         messageHeight);
        // Chart Options comes to 7 for the margin, 14 for the legend switch, 17 for the place, 28
        // for two more switches, 18 for the message and 28 for the buttons: 112.
        return static_cast<short>(y + messageHeight + buttonsHeight);
    };
    // The layout needs its height when it is made, so the counting pass must come first.
    height = place(nullptr);
    DialogLayout layout(editor.title, width, height);
    place(&layout);
    layout.okAndCancel(width, height);
    return layout;
}

// Lives on the stack of runChartEditor, which outlasts the modal dialog that points to it. The
// look in it changes when a read is accepted, and in the hooks.
struct EditorState
{
    const Editor* editor;
    GraphLook look;
};

void fillChoices(HWND dialog, const Editor& editor, const GraphLook& look)
{
    for (const ChoiceRow& choice : editor.choices) {
        const UINT add = choice.list ? LB_ADDSTRING : CB_ADDSTRING;
        const UINT select = choice.list ? LB_SETCURSEL : CB_SETCURSEL;
        for (std::size_t i = 0; i < choice.count; ++i)
            SendDlgItemMessageW(dialog, choice.control, add, 0, reinterpret_cast<LPARAM>(choice.name(i)));
        const std::uint16_t chosen = look.*choice.field;
        // A stored value beyond the entries selects nothing. readChoices then finds no selection
        // and leaves the field alone, so a value that the list does not know survives an OK.
        SendDlgItemMessageW(dialog, choice.control, select, chosen < choice.count ? chosen : static_cast<WPARAM>(-1),
                            0);
    }
}

void readChoices(HWND dialog, const Editor& editor, GraphLook& look)
{
    for (const ChoiceRow& choice : editor.choices) {
        const LRESULT chosen =
            SendDlgItemMessageW(dialog, choice.control, choice.list ? LB_GETCURSEL : CB_GETCURSEL, 0, 0);
        if (chosen >= 0 && static_cast<std::size_t>(chosen) < choice.count)
            look.*choice.field = static_cast<std::uint16_t>(chosen);
    }
}

/// Reads every control into the look; false, having said why and focused the control, when one is refused.
bool readAll(HWND dialog, EditorState& state)
{
    const Editor& editor = *state.editor;
    // All reading goes into a copy, so a refusal halfway leaves the state as it was and the user
    // can go on or cancel.
    GraphLook look = state.look;
    std::wstring why;
    int refused = 0;
    if (editor.read) {
        if (const Row* row = editor.read(dialog, look, why))
            refused = row->control;
    }
    // The choices come before the check, because a check may depend on one: checkFont stores the
    // font under the chosen text.
    if (!refused)
        readChoices(dialog, editor, look);
    // The result is judged by refused and not by what the check returns, so a check that refuses
    // must set its control.
    if (!refused && editor.hooks.check)
        editor.hooks.check(dialog, look, refused, why);
    if (refused) {
        refuse(dialog, refused, why);
        return false;
    }
    state.look = look;
    return true;
}

INT_PTR CALLBACK editorProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Null until WM_INITDIALOG has stored the pointer. Windows sends some messages before that
    // one, and they must reach the default branch without touching the state.
    auto* state = reinterpret_cast<EditorState*>(GetWindowLongPtrW(dialog, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG: {
        state = reinterpret_cast<EditorState*>(lParam);
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        const Editor& editor = *state->editor;
        // The order matters: the lists get their entries and selection, then the rows their
        // values, and the hook comes last because it builds on both.
        fillChoices(dialog, editor, state->look);
        if (editor.fill)
            editor.fill(dialog, state->look);
        if (editor.hooks.initialise)
            editor.hooks.initialise(dialog, state->look);
        return TRUE;
    }
    case WM_COMMAND: {
        const int control = LOWORD(wParam);
        const int code = HIWORD(wParam);
        // A refused value keeps the dialog open with the message on show; only a full read ends it
        // with 1, the answer that lets the graph be written.
        if (control == IDOK) {
            if (readAll(dialog, *state))
                EndDialog(dialog, 1);
            return TRUE;
        }
        if (control == IDCANCEL) {
            EndDialog(dialog, 0);
            return TRUE;
        }
        // List boxes report a new selection with the same code as drop-down lists, so this test
        // covers both.
        if ((code == BN_CLICKED || code == CBN_SELCHANGE) && state->editor->hooks.changed)
            state->editor->hooks.changed(dialog, control, state->look);
        return FALSE;
    }
    default: return FALSE;
    }
}

} // namespace

// Gives 1 when the user accepted the dialog and the look was handed to writeLook, and 0 when the
// look could not be read, the dialog was cancelled or it could not be shown.
std::int32_t runChartEditor(ChartEditor kind, HWND owner, TDGGraph graph, TDGList selection)
{
    EditorState state{&editorOf(kind), {}};
    GraphLook before;
    if (!readLook(graph, before))
        return 0;
    // Opens the editor on the text that is selected in the chart. It is set in before, ahead of
    // the copy, so that the two looks start out equal.
    if (const std::optional<std::uint16_t> text = selectedTextObject(selection))
        before.textObject = *text;
    state.look = before;
    short height = 0;
    DialogLayout layout = layoutOf(*state.editor, height);
    HMODULE module = nullptr;
    // Finds the module that holds this function, which need not be the program itself. The
    // reference count stays unchanged, so there is no handle to release.
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&runChartEditor), &module);
    const INT_PTR answer =
        DialogBoxIndirectParamW(module, layout.get(), owner, editorProcedure, reinterpret_cast<LPARAM>(&state));
    // Covers cancelling, which gives 0, and a dialog that could not be made, which gives -1.
    if (answer != 1)
        return 0;
    // Takes the look as read and the look as edited, so before must stay unchanged while the
    // dialog runs.
    writeLook(graph, before, state.look);
    return 1;
}

} // namespace zentyr::chart_editors
