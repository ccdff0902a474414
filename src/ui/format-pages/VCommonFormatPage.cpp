/*
 * Edits the options that fields, texts and other report objects have in common. Most controls are
 * rows of one table, which `FormatControls` moves between the dialog and the state record; the
 * name, the maximum lines and the blank-line box are handled by hand around it. Loading fills the
 * table, lets `loadExtras` correct it and then shows it, and saving goes the other way. A click or
 * a list choice is stored in the state at once, so that the sample can be redrawn from it.
 * `applyEnableRules` then reads the live controls to decide what the user may reach.
 */
#include "ui/format-pages/VCommonFormatPage.h"

#include "fields/ValueType.h"
#include "formats/field/RDCommonFieldFormat.h"
#include "formats/field/RDStringFieldFormat.h"
#include "model/objects/RDReportObject.h"
#include "support/objects/CSUniqueName.h"
#include "support/strings/StringTable.h"
#include "support/user/DesktopUser.h"
#include "ui/dialogs/ControlState.h"
#include "ui/format-dialogs/FormatSample.h"
#include "ui/format-dialogs/VFormatObjectState.h"
#include "ui/format-pages/FormatPageIds.h"
#include "ui/format-pages/FormatPageMessages.h"

#include <algorithm>
#include <array>
#include <cwctype>

namespace zentyr::ui {
namespace {

using Format = RDReportObjectFormatInstance;
using Common = RDCommonFieldFormat;

// The angle for each entry of the rotation list, in the order of `rotationNames`: index 1 is 90
// and index 2 is 270.
constexpr double rotations[] = {0, 90, 270};
// Here the stored value equals the list index. The order must match `alignmentNames`, or a choice
// would be stored as another alignment.
constexpr double alignments[] = {0, 1, 2, 3, 4};

// Ties a control's id to the option or the condition formula it edits and to the part of the state
// that holds it. The two negated rows show the opposite of what is stored: Suppress is checked
// when `visible` is false, and Close Border when `splitBorder` is false. `editFormula` finds the
// part through this table, so a new formula button needs a row here.
constexpr FormatBinding commonRows[] = {
    {commonSuppressDuplicatedCheck, ControlKind::check, FormatPart::fieldCommon,
     option<&RDCommonFieldFormatInstance::suppressIfDuplicated>},
    {commonSuppressDuplicatedFormula,
     ControlKind::formulaButton,
     FormatPart::fieldCommon,
     {},
     FormatPropertyId::suppressIfDuplicate},
    {commonCanGrowCheck, ControlKind::check, FormatPart::object, option<&Format::canGrow>},
    {commonCanGrowFormula, ControlKind::formulaButton, FormatPart::object, {}, FormatPropertyId::expand},
    {commonKeepTogetherCheck, ControlKind::check, FormatPart::object, option<&Format::keepTogether>},
    {commonKeepTogetherFormula,
     ControlKind::formulaButton,
     FormatPart::object,
     {},
     FormatPropertyId::keepObjectTogether},
    {commonSuppressCheck, ControlKind::check, FormatPart::object, option<&Format::visible>, FormatPropertyId::none,
     FormatShown::negated},
    {commonSuppressFormula, ControlKind::formulaButton, FormatPart::object, {}, FormatPropertyId::objectVisibility},
    {commonCloseBorderCheck, ControlKind::check, FormatPart::object, option<&Format::splitBorder>,
     FormatPropertyId::none, FormatShown::negated},
    {commonCloseBorderFormula, ControlKind::formulaButton, FormatPart::object, {}, FormatPropertyId::splitAdornment},
    {commonLockCheck, ControlKind::check, FormatPart::object, option<&Format::lockPositionAndSize>},
    {commonReadOnlyCheck, ControlKind::check, FormatPart::object, option<&Format::readOnly>},
    {commonRepeatCheck, ControlKind::check, FormatPart::object, option<&Format::repeatOnHorizontalPages>},
    {commonAlignmentList, ControlKind::choice, FormatPart::object, option<&Format::horizontalAlignment>,
     FormatPropertyId::none, FormatShown::asIs, alignments},
    {commonAlignmentFormula, ControlKind::formulaButton, FormatPart::object, {}, FormatPropertyId::horAlignment},
    {commonRotationList, ControlKind::choice, FormatPart::object, option<&Format::rotation>, FormatPropertyId::none,
     FormatShown::asIs, rotations},
    {commonCssClassEdit, ControlKind::text, FormatPart::object, option<&Format::cssClass>},
    {commonCssClassFormula, ControlKind::formulaButton, FormatPart::object, {}, FormatPropertyId::cssClassText},
    {commonToolTipEdit, ControlKind::text, FormatPart::object, option<&Format::toolTipText>},
    {commonToolTipFormula, ControlKind::formulaButton, FormatPart::object, {}, FormatPropertyId::toolTipText},
    {commonDisplayStringFormula, ControlKind::formulaButton, FormatPart::object, {}, FormatPropertyId::displayString},
};

// The buttons that `showFormulaButtons` refreshes. They also appear in `commonRows`, where their
// property comes from.
constexpr int formulaButtons[] = {
    commonSuppressDuplicatedFormula, commonCanGrowFormula,     commonKeepTogetherFormula,
    commonSuppressFormula,           commonCloseBorderFormula, commonAlignmentFormula,
    commonCssClassFormula,           commonToolTipFormula,     commonDisplayStringFormula,
};

/// The buttons that the default formats, which have no formulas, hide.
constexpr int conditionButtons[] = {commonSuppressFormula, commonKeepTogetherFormula, commonCloseBorderFormula,
                                    commonCanGrowFormula,  commonToolTipFormula,      commonDisplayStringFormula};

constexpr StringId alignmentNames[] = {FormatPageText::alignDefault, FormatPageText::alignLeft,
                                       FormatPageText::alignCentred, FormatPageText::alignRight,
                                       FormatPageText::alignJustified};
constexpr StringId rotationNames[] = {FormatPageText::rotationNone, FormatPageText::rotationQuarter,
                                      FormatPageText::rotationThreeQuarters};

constexpr std::int32_t stringType = static_cast<std::int32_t>(ValueType::string);
constexpr std::int32_t persistentMemoType = static_cast<std::int32_t>(ValueType::persistentMemo);

/// The bit of a string's maximum lines, as its table has it.
OptionBits stringLinesBit(const VFormatObjectState& state)
{
    // The field format is used without a test, so callers ask `showsStringLines` first.
    return FormatControls::optionBit(state.fieldFormat->string(),
                                     option<&RDStringFieldFormatInstance::maxNumberOfLines>);
}

void fillList(HWND page, int id, std::span<const StringId> names)
{
    // Clearing first lets the list be filled again without doubled entries, which would shift the
    // indexes that the table relies on.
    SendDlgItemMessageW(page, id, CB_RESETCONTENT, 0, 0);
    for (const StringId name : names)
        addComboText(page, id, name);
}

} // namespace

VCommonFormatPage::VCommonFormatPage(VObjectPropertySheet& sheet)
    : VFormatEditorPage(sheet, commonFormatTemplate), m_controls(commonRows)
{}

bool VCommonFormatPage::init(VFormatObjectState* state, RDFieldManager* fields)
{
    VFormatEditorPage::init(state, fields);
    // The other methods use `m_state` without testing it, so the page must not be used when this
    // gives false.
    return m_state != nullptr;
}

bool VCommonFormatPage::isText() const
{
    return m_state->kind == FormatObjectKind::text;
}

bool VCommonFormatPage::hasFieldFormat() const
{
    return m_state->fieldFormat != nullptr;
}

// The maximum number of lines is kept in the string format, which persistent memos use as well. A
// true result also guarantees that there is a field format.
bool VCommonFormatPage::showsStringLines() const
{
    return hasFieldFormat() && (m_state->valueType == stringType || m_state->valueType == persistentMemoType);
}

// Runs after the table's load, because it overrides some of the values that the load has just set.
void VCommonFormatPage::loadExtras()
{
    const VFormatObjectState& state = *m_state;
    // Empty is the starting point and means that there is no common number; it stays so when no
    // bit below says otherwise.
    m_maxLinesEmpty = true;
    m_suppressBlankLines = BST_UNCHECKED;
    if (showsStringLines() && state.fieldFormat->string().hasOption(stringLinesBit(state))) {
        m_maxLines = state.fieldFormat->string().maxNumberOfLines;
        m_maxLinesEmpty = false;
    }
    const RDTextObjectOptions* text = state.textOptions.get();
    if (text && (state.kind == FormatObjectKind::text || state.kind == FormatObjectKind::textsAndFields)) {
        // For texts this option is in the text options, not in the field format that the table's
        // row reads. With the bit clear, the table's own state is left standing.
        if (text->mask & RDTextObjectOptions::suppressIfDuplicatedBit)
            m_controls.set(commonSuppressDuplicatedCheck, {.number = text->suppressIfDuplicated ? 1.0 : 0.0});
        // A clear bit means that the texts differ, which shows as the third state whatever the
        // stored value is.
        m_suppressBlankLines = !(text->mask & RDTextObjectOptions::suppressBlankLinesBit) ? BST_INDETERMINATE
                               : text->suppressEmbeddedFieldBlankLines                    ? BST_CHECKED
                                                                                          : BST_UNCHECKED;
        // Comes after the string format, so in a selection of texts and fields the texts' number
        // is the one shown if both have one.
        if (text->mask & RDTextObjectOptions::maxNumberOfLinesBit) {
            m_maxLines = text->maxNumberOfLines;
            m_maxLinesEmpty = false;
        }
    }
    // What does not apply shows off, and is never mixed.
    if (!state.canGrowAllowed)
        m_controls.set(commonCanGrowCheck, {.number = 0});
    if (!state.repeatAllowed)
        m_controls.set(commonRepeatCheck, {.number = 0});
    if (state.isGridLike())
        m_controls.set(commonKeepTogetherCheck, {.number = 0});
}

// Loading goes from the state to the table, through `loadExtras`, and from there to the controls.
// Saving reads the controls, checks the name and then stores.
Status VCommonFormatPage::doDataExchange(DataExchange& exchange)
{
    if (!exchange.saving()) {
        m_controls.load(*m_state);
        loadExtras();
    }
    RETURN_IF_ERROR(m_controls.exchange(exchange));
    if (!exchange.saving()) {
        // A row can be mixed after one load and definite after the next, so the check styles are
        // set again each time.
        m_controls.showCheckStyles(handle());
        setItemText(handle(), commonNameEdit, m_state->objectName);
        setItemText(handle(), commonMaxLinesEdit, m_maxLinesEmpty ? std::wstring() : std::to_wstring(m_maxLines));
        // The three-state style has to be set before the state, as a two-state box cannot show
        // indeterminate. Otherwise the box is made two-state, so the user cannot choose "mixed".
        SendDlgItemMessageW(handle(), commonSuppressBlankLinesCheck, BM_SETSTYLE,
                            m_suppressBlankLines == BST_INDETERMINATE ? BS_AUTO3STATE : BS_AUTOCHECKBOX, TRUE);
        CheckDlgButton(handle(), commonSuppressBlankLinesCheck, static_cast<UINT>(m_suppressBlankLines));
        return Status::ok;
    }
    // The name is the part that can be refused, so it comes before `storeExtras`: a bad name
    // returns without storing the rest.
    RETURN_IF_ERROR(exchangeName(exchange));
    storeExtras();
    return Status::ok;
}

void VCommonFormatPage::storeExtras()
{
    VFormatObjectState& state = *m_state;
    const std::wstring lines = itemText(handle(), commonMaxLinesEdit);
    m_maxLinesEmpty = lines.empty();
    // Text that does not begin with a number gives 0. Large numbers are capped to fit sixteen
    // bits, so 70000 becomes 65535 and does not wrap to 4464.
    if (!m_maxLinesEmpty)
        m_maxLines = static_cast<std::uint16_t>(std::min(_wtoi(lines.c_str()), 0xFFFF));
    m_suppressBlankLines = static_cast<int>(IsDlgButtonChecked(handle(), commonSuppressBlankLinesCheck));
    const bool canGrow = m_controls.flag(commonCanGrowCheck) && !m_controls.isIndeterminate(commonCanGrowCheck);
    // An object that surely cannot grow has no use for a limit, so 0 is stored as a definite value
    // whatever was typed. If Can Grow is mixed, the typed number stands.
    if (!canGrow && !m_controls.isIndeterminate(commonCanGrowCheck)) {
        m_maxLines = 0;
        m_maxLinesEmpty = false;
    }

    // Writes the table's rows first; the masks below are then cleared again for options that do
    // not apply, so this order must stay.
    m_controls.store(state);
    // Options that do not apply are left as each object has them.
    if (!state.canGrowAllowed)
        state.format->setOptionMask(state.format->getOptionMask() & ~ObjectOption::canGrow);
    if (!state.repeatAllowed)
        state.format->setOptionMask(state.format->getOptionMask() & ~ObjectOption::repeatOnHorizontalPages);
    if (state.isGridLike())
        state.format->setOptionMask(state.format->getOptionMask() & ~ObjectOption::keepTogether);

    if (showsStringLines()) {
        RDStringFieldFormat& string = state.fieldFormat->string();
        // An empty box clears the bit and leaves the number alone, so each field keeps its own
        // maximum.
        if (m_maxLinesEmpty) {
            string.setOptionMask(string.getOptionMask() & ~stringLinesBit(state));
        } else {
            string.maxNumberOfLines = m_maxLines;
            string.markOption(stringLinesBit(state));
            state.maxLines = m_maxLines;
        }
    }
    RDTextObjectOptions* text = state.textOptions.get();
    if (text && (state.kind == FormatObjectKind::text || state.kind == FormatObjectKind::textsAndFields)) {
        // Sets or clears one bit of the text options' mask and keeps the others.
        const auto mark = [&](std::uint16_t bit, bool set) { text->mask = set ? text->mask | bit : text->mask & ~bit; };
        // Where growing is not allowed, the number and its bit stay as they were loaded, so the
        // forced 0 above does not reach the text.
        if (state.canGrowAllowed) {
            mark(RDTextObjectOptions::maxNumberOfLinesBit, !m_maxLinesEmpty);
            if (!m_maxLinesEmpty)
                text->maxNumberOfLines = m_maxLines;
        }
        const bool duplicatedMixed = m_controls.isIndeterminate(commonSuppressDuplicatedCheck);
        // The value is assigned even when the box is mixed; the cleared bit is what says that it
        // does not count.
        mark(RDTextObjectOptions::suppressIfDuplicatedBit, !duplicatedMixed);
        text->suppressIfDuplicated = m_controls.flag(commonSuppressDuplicatedCheck);
        mark(RDTextObjectOptions::suppressBlankLinesBit, m_suppressBlankLines != BST_INDETERMINATE);
        text->suppressEmbeddedFieldBlankLines = m_suppressBlankLines == BST_CHECKED;
    }
}

BOOL VCommonFormatPage::onInitDialog()
{
    HWND page = handle();
    // The lists need their entries before values are shown, because a combo box cannot select an
    // entry that it does not have.
    fillList(page, commonAlignmentList, alignmentNames);
    fillList(page, commonRotationList, rotationNames);
    VFormatEditorPage::onInitDialog();
    // A text's alignment is on its Paragraph page.
    if (isText())
        for (const int id : {commonAlignmentList, commonAlignmentLabel, commonAlignmentFormula})
            show(page, id, false);
    // The display string is a formula on a field's value, so its button is hidden for objects
    // without a field format and where there is no report object.
    if (!m_reportObject || !hasFieldFormat()) {
        show(page, commonDisplayStringLabel, false);
        show(page, commonDisplayStringFormula, false);
    }
    // Rotation's formula, the lock and read-only are not offered here; their values still pass through.
    for (const int id : {commonRotationFormula, commonLockCheck, commonReadOnlyCheck})
        show(page, id, false);
    // Comes last because the rules read the rotation list and the check boxes, which must show
    // their values by then.
    applyEnableRules();
    return TRUE;
}

bool VCommonFormatPage::onSetActive()
{
    if (!VFormatEditorPage::onSetActive())
        return false;
    // The pages of the sheet share one state record, so another page may have changed it since the
    // last visit. The controls are loaded again before the rules read them.
    updateData(false);
    applyEnableRules();
    return true;
}

// Can be run again after any change, as it works from the state and the live controls. Later steps
// narrow what earlier ones allowed, so their order matters.
void VCommonFormatPage::applyEnableRules()
{
    HWND page = handle();
    const VFormatObjectState& state = *m_state;
    const bool text = isText();
    const bool textsAndFields = state.kind == FormatObjectKind::textsAndFields;
    show(page, commonSuppressBlankLinesCheck, text);
    enable(page, commonSuppressBlankLinesCheck, text);
    // An object that is neither a field nor a text has no repeated values to suppress, so that
    // group is hidden and its alignment controls are disabled.
    if (!hasFieldFormat() && !text && !textsAndFields) {
        for (const int id : {commonSuppressDuplicatedCheck, commonFieldGroup, commonSuppressDuplicatedFormula})
            show(page, id, false);
        for (const int id : {commonAlignmentFormula, commonAlignmentList, commonAlignmentLabel})
            enable(page, id, false);
    }
    if (text)
        show(page, commonSuppressDuplicatedFormula, false);

    const int rotation = comboIndex(page, commonRotationList);
    // No chosen entry (-1, the angles differ) counts as upright, like index 0, so Can Grow stays
    // available.
    const bool upright = rotation <= 0;
    // Without a field manager the page is showing default formats. The formula buttons are hidden
    // there, and Can Grow depends on the rotation alone.
    if (m_fieldManager) {
        const bool growable = state.canGrowAllowed && upright;
        enable(page, commonCanGrowCheck, growable);
        enable(page, commonCanGrowFormula, growable);
        enable(page, commonDisplayStringFormula, hasFieldFormat());
    } else {
        for (const int id : conditionButtons)
            show(page, id, false);
        if (hasFieldFormat())
            for (const int id : {commonSuppressDuplicatedFormula, commonAlignmentFormula})
                show(page, id, false);
        enable(page, commonCssClassFormula, false);
        show(page, commonToolTipLabel, false);
        show(page, commonToolTipEdit, false);
        if (!upright)
            enable(page, commonCanGrowCheck, false);
    }
    // Rotation is offered for fields and texts; for other kinds the list goes together with its
    // label and unit.
    if (!hasFieldFormat() && !text && !textsAndFields)
        for (const int id : {commonRotationList, commonRotationLabel, commonRotationUnit})
            show(page, id, false);
    if (state.isGridLike()) {
        enable(page, commonKeepTogetherCheck, false);
        enable(page, commonKeepTogetherFormula, false);
    }
    showFormulaButtons();

    // A maximum makes sense only for something that grows, so this follows the box as it is now,
    // not the stored option. Pictures and subreports can grow but have no lines to count.
    const bool maxLines =
        isChecked(page, commonCanGrowCheck) && !state.isPictureLike() && state.kind != FormatObjectKind::subreport;
    for (const int id : {commonMaxLinesLabel, commonMaxLinesNote, commonMaxLinesEdit})
        enable(page, id, maxLines);
    if (m_sheet.anyObjectLocked())
        show(page, commonLockCheck, false);
    // A name belongs to one object, so it cannot be edited for a selection, nor where there is no
    // name to start from.
    const bool named = !m_sheet.isMultiple() && !state.objectName.empty();
    enable(page, commonNameEdit, named);
    enable(page, commonNameLabel, named);
    // The read-only box is hidden but still holds its value, so it can be asked here.
    enable(page, commonRepeatCheck, state.repeatAllowed && !isChecked(page, commonReadOnlyCheck));
}

// Makes each button show whether the state holds a formula for it, and repaints the sample, since
// a formula may change how the object looks.
void VCommonFormatPage::showFormulaButtons()
{
    for (const int id : formulaButtons)
        showFormulaButton(id, m_controls.presenceOf(*m_state, id));
    InvalidateRect(GetDlgItem(handle(), commonSample), nullptr, TRUE);
}

void VCommonFormatPage::onRotationChosen()
{
    HWND page = handle();
    const int rotation = comboIndex(page, commonRotationList);
    // Choosing 90 degrees, index 1, clears Can Grow. No click comes from the user for that box, so
    // the table is told to take its new value by hand.
    if (rotation > 0) {
        // A turned object cannot grow.
        check(page, commonCanGrowCheck, false);
        m_controls.takeControl(page, commonCanGrowCheck);
    }
    // Turning back to upright enables the box again but does not check it. Default formats have no
    // particular object that could forbid growing, so they need no permission.
    const bool growable = rotation <= 0 && (m_state->canGrowAllowed || !m_fieldManager);
    enable(page, commonCanGrowCheck, growable);
    enable(page, commonCanGrowFormula, growable);
}

void VCommonFormatPage::editFormula(int buttonId)
{
    const FormatPropertyId property = m_controls.conditionOf(buttonId);
    // The row's position leads to the part, object format or field format, in which the formula is
    // kept. The id must be in the table; `onControl` passes on only ids that have a condition.
    const std::size_t index =
        static_cast<std::size_t>(std::ranges::find(commonRows, buttonId, &FormatBinding::id) - std::begin(commonRows));
    // Null when the state lacks that part, for example no field format; there is then nothing to
    // edit.
    RDFormatOptionsBase* format = FormatControls::partOf(*m_state, commonRows[index].part);
    if (!format)
        return;
    const auto displayStringPresent = [this] {
        return m_state->format->conditions().getCompiled(FormatPropertyId::displayString) != nullptr;
    };
    // Asked before the editor runs, because the comparison at the end needs the state from before
    // the change.
    const bool wasPresent = displayStringPresent();
    RDFormulaFieldDefinition* formula = format->getConditionFormula(property);
    // Nothing has been written to the format at this point, so leaving here keeps the old formula.
    if (!VFormatEditorPage::editFormula(property, formula))
        return;
    format->setConditionFormula(formula, property);
    // Without the mark the new formula would look like one that the objects do not share.
    format->markOption(FormatControls::formulaBit(*format, property));
    showFormulaButtons();
    // The sheet is told only when a display string formula appears or disappears. Replacing one
    // formula by another leaves its presence the same and sends nothing.
    if (property == FormatPropertyId::displayString && displayStringPresent() != wasPresent)
        m_sheet.displayStringChanged(!wasPresent);
}

void VCommonFormatPage::onControl(int id, int code)
{
    HWND page = handle();
    const bool clicked = code == BN_CLICKED;
    // Formula buttons are sorted out first, because the general click branch below would otherwise
    // treat them as check boxes.
    if (m_controls.conditionOf(id) != FormatPropertyId::none && clicked) {
        editFormula(id);
        return;
    }
    // The chosen angle is taken before `onRotationChosen` runs, which may then take a second
    // control, Can Grow. Both reach the state with the one store below.
    if (id == commonRotationList && code == CBN_SELCHANGE) {
        m_controls.takeControl(page, id);
        onRotationChosen();
    } else if ((id == commonAlignmentList && code == CBN_SELCHANGE) || (clicked && id != commonNameEdit)) {
        m_controls.takeControl(page, id);
    } else {
        return;
    }
    // Storing at once keeps the state in step with the controls, and the sample is drawn from the
    // state. Typed text does not come this way; it is taken when the page is saved.
    m_controls.store(*m_state);
    // These are the three controls that the enable rules read, so a change of another one does not
    // need them.
    if (id == commonCanGrowCheck || id == commonReadOnlyCheck || id == commonRotationList)
        applyEnableRules();
    InvalidateRect(GetDlgItem(page, commonSample), nullptr, TRUE);
}

Status VCommonFormatPage::exchangeName(DataExchange& exchange)
{
    // The checks go from cheap to strict, and the name reaches the state only after the last one.
    // A page for several objects or for default formats has no name to change and passes.
    if (!exchange.prepareControl(commonNameEdit))
        return Status::ok;
    const std::wstring name = itemText(handle(), commonNameEdit);
    // A change of letter case alone is not taken.
    if (!m_reportObject || m_sheet.isMultiple() || _wcsicmp(name.c_str(), m_state->objectName.c_str()) == 0)
        return Status::ok;
    // Comes after the test above because `m_reportObject` is null for default formats.
    CSUniqueName& unique = m_reportObject->uniqueName();
    if (!unique.isFreeFor(name))
        return exchange.failWith(FormatPageText::nameTaken, std::array<MessageInsert, 1>{name});
    if (!CSUniqueName::isValidName(name))
        return exchange.failWith(FormatPageText::nameNotValid, std::array<MessageInsert, 1>{name});
    m_state->objectName = name;
    return Status::ok;
}

bool VCommonFormatPage::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    // The sample is drawn by its owner, so its draw request is answered before the message can be
    // taken for something else.
    if (answerSampleDraw(m_state, message, lParam, commonSample, result))
        return true;
    if (dispatchControlCommand(message, wParam, lParam, result, [&](int id, int code) {
            // The table hears of every command, including those that `onControl` ignores, such as
            // typing in a text box.
            m_controls.noteCommand(id, code);
            onControl(id, code);
        }))
        return true;
    return VFormatEditorPage::handleMessage(message, wParam, lParam, result);
}

} // namespace zentyr::ui
