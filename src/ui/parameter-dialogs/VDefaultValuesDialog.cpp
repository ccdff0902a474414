#include "ui/parameter-dialogs/VDefaultValuesDialog.h"

#include "formats/field/RDDefaultFieldFormats.h"
#include "formats/valuetext/TextToValue.h"
#include "support/strings/StringTable.h"
#include "support/user/UserInterface.h"
#include "ui/controls/masked/CSEditMask.h"
#include "ui/controls/masked/MaskMessages.h"
#include "ui/parameter-dialogs/ParameterDialogIds.h"
#include "ui/parameter-dialogs/ParameterDialogMessages.h"
#include "ui/dialogs/ControlState.h"
#include "ui/resources/UiResourceIds.h"
#include <cmath>
#include <cwctype>
#include <iomanip>
#include <sstream>

namespace zentyr::ui {
namespace {

namespace Text = DefaultValuesText;

inline constexpr int longestLength = 65534;
inline constexpr int mostDecimals = 15;

/// A limit as its edit shows it: whole lengths, numbers without needless zeros.
std::wstring limitText(double value)
{
    std::wostringstream text;
    text << std::setprecision(15) << value;
    return text.str();
}

bool readNumber(const std::wstring& text, double& number)
{
    const ValueBytes value = parseValueText(ValueType::number, text);
    if (value.isNull())
        return false;
    number = *static_cast<const double*>(value.get()) / numberScale;
    return true;
}

/// Digits after the decimal separator of the text, which is a number.
int decimalsOf(const std::wstring& text, const std::wstring& separator)
{
    const auto at = text.rfind(separator);
    if (at == std::wstring::npos)
        return 0;
    int digits = 0;
    for (std::size_t index = at + separator.size(); index < text.size() && std::iswdigit(text[index]); ++index)
        ++digits;
    return digits;
}

/// Removes the "_" that stand at optional positions of the mask at either end of the text.
std::wstring withoutOptionalBlanks(std::wstring text, std::wstring_view mask)
{
    const auto optional = [&](std::size_t position) {
        return position < mask.size() && std::wstring_view(L"#9?Ca").find(mask[position]) != std::wstring_view::npos;
    };
    std::size_t first = 0;
    while (first < text.size() && text[first] == L'_' && optional(first))
        ++first;
    std::size_t end = text.size();
    while (end > first && text[end - 1] == L'_' && optional(end - 1))
        --end;
    return text.substr(first, end - first);
}

} // namespace

VDefaultValuesDialog::VDefaultValuesDialog(HWND parent, ValueType type) : VDefaultValueListDialog(parent, type) {}

BOOL VDefaultValuesDialog::onInitDialog()
{
    HWND dialog = handle();
    static_cast<void>(m_valueEdit.subclassItem(dialog, defaultValuesValueEdit));
    m_valueEdit.setValueKind(valueType());
    VDefaultValueListDialog::onInitDialog();
    show(dialog, defaultValuesMaskLabel, isString());
    show(dialog, defaultValuesMaskEdit, isString());
    SetDlgItemTextW(dialog, defaultValuesMaskEdit, editMask.c_str());
    m_valueEdit.setMask(isString() ? editMask : std::wstring());
    if (!isString() || editMask.empty())
        SetDlgItemTextW(dialog, defaultValuesValueEdit, L"");
    SetDlgItemTextW(dialog, defaultValuesLimitBox,
                    loadString(isString() ? Text::lengthLimit : Text::rangeLimit).c_str());
    SetDlgItemTextW(dialog, defaultValuesMinimumLabel,
                    loadString(isString() ? Text::minimumLength : Text::minimumValue).c_str());
    SetDlgItemTextW(dialog, defaultValuesMaximumLabel,
                    loadString(isString() ? Text::maximumLength : Text::maximumValue).c_str());
    SetDlgItemTextW(dialog, defaultValuesMinimumEdit, limitText(minimum).c_str());
    SetDlgItemTextW(dialog, defaultValuesMaximumEdit, limitText(maximum).c_str());
    check(dialog, defaultValuesLimitBox, isLimited && !(isString() && minimum == 0 && maximum == 0));
    applyMaskState();
    handLimitsToEdit();
    updateButtons();
    if (!isEditable())
        disableWhenNotEditable();
    return TRUE;
}

ValueType VDefaultValuesDialog::textType() const
{
    return parameterKind() != ParameterType::report && isIntegerType(m_unmappedType) ? m_unmappedType : valueType();
}

int VDefaultValuesDialog::valueControl() const
{
    return defaultValuesValueEdit;
}

bool VDefaultValuesDialog::masksOrLimits() const
{
    return isChecked(handle(), defaultValuesLimitBox) ||
           (isString() && !itemText(handle(), defaultValuesMaskEdit).empty());
}

void VDefaultValuesDialog::applyMaskState()
{
    HWND dialog = handle();
    const bool masked = isString() && !itemText(dialog, defaultValuesMaskEdit).empty();
    if (masked) {
        // A mask fixes the length, and its blanks read badly without a description.
        check(dialog, defaultValuesLimitBox, false);
        selectCombo(dialog, defaultValuesDisplayCombo, 0);
    }
    enable(dialog, defaultValuesLimitBox, !masked && isEditable());
    enable(dialog, defaultValuesDisplayCombo, !masked && isEditable());
    enableLimits();
}

void VDefaultValuesDialog::enableLimits()
{
    const bool on = isChecked(handle(), defaultValuesLimitBox) && isEditable();
    for (const int id :
         {defaultValuesMinimumLabel, defaultValuesMinimumEdit, defaultValuesMaximumLabel, defaultValuesMaximumEdit})
        enable(handle(), id, on);
}

void VDefaultValuesDialog::handLimitsToEdit()
{
    m_valueEdit.limitsOn = isLimited || (isString() && !editMask.empty());
    m_valueEdit.minimum = minimum;
    m_valueEdit.maximum = maximum;
}

bool VDefaultValuesDialog::withinLimits(const std::wstring& text) const
{
    if (text.empty())
        return false;
    if (isString()) {
        const auto length = static_cast<double>(text.size());
        return minimum <= length && length <= maximum;
    }
    double number = 0;
    return readNumber(text, number) && minimum <= number && number <= maximum;
}

bool VDefaultValuesDialog::showsEntry(const CPromptValueData& entry) const
{
    return !isLimited || (isString() && minimum == 0 && maximum == 0) || withinLimits(entry.text);
}

void VDefaultValuesDialog::disableWhenNotEditable()
{
    VDefaultValueListDialog::disableWhenNotEditable();
    for (const int id :
         {defaultValuesValueEdit, defaultValuesMinimumEdit, defaultValuesMaximumEdit, defaultValuesMaskEdit})
        enable(handle(), id, false);
}

void VDefaultValuesDialog::onCommand(int id, int code)
{
    HWND dialog = handle();
    if (id == defaultValuesMaskEdit && code == EN_CHANGE) {
        const std::wstring mask = itemText(dialog, defaultValuesMaskEdit);
        m_valueEdit.setMask(mask);
        if (mask.empty())
            SetDlgItemTextW(dialog, defaultValuesValueEdit, L"");
        applyMaskState();
    } else if (id == defaultValuesLimitBox && code == BN_CLICKED) {
        enableLimits();
    } else if (id == defaultValuesValueEdit && code == EN_CHANGE) {
        const std::wstring typed = itemText(dialog, defaultValuesValueEdit);
        const auto found = SendDlgItemMessageW(dialog, defaultValuesBrowseList, LB_FINDSTRING, static_cast<WPARAM>(-1),
                                               reinterpret_cast<LPARAM>(typed.c_str()));
        if (!typed.empty() && found != LB_ERR)
            SendDlgItemMessageW(dialog, defaultValuesBrowseList, LB_SETTOPINDEX, static_cast<WPARAM>(found), 0);
    } else if (id == defaultValuesBrowseList && code == LBN_SELCHANGE) {
        const auto chosen = static_cast<int>(SendDlgItemMessageW(dialog, defaultValuesBrowseList, LB_GETCURSEL, 0, 0));
        SetDlgItemTextW(dialog, defaultValuesValueEdit,
                        chosen < 0 ? L"" : listText(dialog, defaultValuesBrowseList, chosen).c_str());
    } else {
        VDefaultValueListDialog::onCommand(id, code);
        return;
    }
    updateButtons();
}

bool VDefaultValuesDialog::validateOptions()
{
    HWND dialog = handle();
    const std::wstring mask = itemText(dialog, defaultValuesMaskEdit);
    double low = 0, high = 0;
    if (isString()) {
        const auto readLength = [&](int id, double& length) {
            const std::wstring text = itemText(dialog, id);
            double number = -1;
            if (!readNumber(text, number) || number != std::floor(number) || number < 0 || number > longestLength) {
                askOrTell(Text::lengthRange, MB_OK);
                SetFocus(GetDlgItem(dialog, id));
                return false;
            }
            length = number;
            return true;
        };
        if (!readLength(defaultValuesMinimumEdit, low) || !readLength(defaultValuesMaximumEdit, high))
            return false;
    } else {
        for (const auto& [id, target] :
             {std::pair{defaultValuesMinimumEdit, &low}, std::pair{defaultValuesMaximumEdit, &high}})
            if (!readNumber(itemText(dialog, id), *target)) {
                askOrTell(Text::enterNumber, MB_OK);
                SetFocus(GetDlgItem(dialog, id));
                return false;
            }
    }
    if (parameterKind() != ParameterType::report && CSEditMask::isPasswordMask(mask)) {
        askOrTell(Text::noPasswordMask, MB_OK);
        SetFocus(GetDlgItem(dialog, defaultValuesMaskEdit));
        return false;
    }
    const bool limited = isChecked(dialog, defaultValuesLimitBox);
    if (!limited || (isString() && !mask.empty()))
        low = high = 0;
    const auto refuse = [&](StringId text) {
        askOrTell(text, MB_OK);
        SetFocus(GetDlgItem(dialog, defaultValuesMinimumEdit));
        SendDlgItemMessageW(dialog, defaultValuesMinimumEdit, EM_SETSEL, 0, -1);
        return false;
    };
    if (limited && isString() && low == 0 && high == 0)
        return refuse(Text::bothLengthsZero);
    if (limited && low > high)
        return refuse(ParameterDialogText::minimumAboveMaximum);
    minimum = low;
    maximum = high;
    isLimited = limited;
    editMask = isString() ? mask : std::wstring();
    handLimitsToEdit();
    return true;
}

bool VDefaultValuesDialog::validateValue(std::wstring& text, bool withMessages)
{
    HWND dialog = handle();
    const auto fail = [&](const std::wstring& message, std::size_t at) {
        if (withMessages) {
            wchar_t title[256]{};
            GetWindowTextW(dialog, title, 256);
            userInterface().showMessageBox(dialog, message.c_str(), title, MB_OK | MB_ICONEXCLAMATION);
            const auto offered = SendDlgItemMessageW(dialog, defaultValuesBrowseList, LB_FINDSTRINGEXACT,
                                                     static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text.c_str()));
            if (offered != LB_ERR)
                SendDlgItemMessageW(dialog, defaultValuesBrowseList, LB_SETCURSEL, static_cast<WPARAM>(offered), 0);
            SetFocus(GetDlgItem(dialog, defaultValuesValueEdit));
            SendDlgItemMessageW(dialog, defaultValuesValueEdit, EM_SETSEL, at, static_cast<LPARAM>(at + 1));
        }
        return false;
    };
    if (text.empty())
        return fail(formatMessageText(static_cast<StringId>(MaskText::valueRequired)), 0);
    std::size_t at = 0;
    std::wstring message;
    if (!m_valueEdit.validate(text, at, message))
        return fail(message, at);
    if (!isString()) {
        // No more decimals than the default format of the type shows.
        const RDFieldFormat* format = getDefaultFieldFormats().getFormatForValueType(valueType());
        const auto& numeric = format->numeric(valueType());
        const int places = std::min<int>(numeric.decimalPlaces, mostDecimals);
        if (decimalsOf(text, numeric.decimalSymbol) > places)
            return fail(formatMessageText(Text::tooManyDecimals, places), 0);
    }
    normalizeValueText(textType(), text);
    return true;
}

bool VDefaultValuesDialog::keepsValue(const CPromptValueData& entry)
{
    std::wstring text = entry.text;
    return validateValue(text, false);
}

bool VDefaultValuesDialog::addValue(std::wstring text, bool withMessages)
{
    if (!validateValue(text, withMessages))
        return false;
    addValueItem(CPromptValueData::fromText(valueType(), text));
    return true;
}

void VDefaultValuesDialog::addEntered()
{
    std::wstring text = itemText(handle(), defaultValuesValueEdit);
    if (isString() && !editMask.empty())
        text = withoutOptionalBlanks(std::move(text), editMask);
    if (addValue(std::move(text), true))
        SetFocus(GetDlgItem(handle(), defaultValuesValueEdit));
}

bool VDefaultValuesDialog::addOffered(int row)
{
    std::wstring text = listText(handle(), defaultValuesBrowseList, row);
    if (masksOrLimits())
        return addValue(std::move(text), false);
    normalizeValueText(textType(), text);
    addValueItem(CPromptValueData::fromText(valueType(), text));
    return true;
}

void VDefaultValuesDialog::offer(const CPromptValueData& entry)
{
    HWND dialog = handle();
    const std::wstring& text = entry.text;
    auto row = SendDlgItemMessageW(dialog, defaultValuesBrowseList, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                   reinterpret_cast<LPARAM>(text.c_str()));
    // The search ignores case; the values offered are kept apart by their exact texts.
    if (row != LB_ERR && listText(dialog, defaultValuesBrowseList, static_cast<int>(row)) != text)
        row = LB_ERR;
    if (row == LB_ERR)
        row = SendDlgItemMessageW(dialog, defaultValuesBrowseList, LB_ADDSTRING, 0,
                                  reinterpret_cast<LPARAM>(text.c_str()));
    SendDlgItemMessageW(dialog, defaultValuesBrowseList, LB_SETCURSEL, static_cast<WPARAM>(row), 0);
}

} // namespace zentyr::ui
