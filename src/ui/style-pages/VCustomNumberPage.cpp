/*
 * Edits a number or currency format. Plain options go through the binding table, while the two
 * symbols and the zero text are moved by hand between their controls and m_format. An option's
 * mask bit says that its value is determined; with the bit clear, the texts handled here are shown
 * empty. Loading records the symbols that writeSymbols later puts back, so showSymbols has to run
 * before it. User changes enter through onControl, are stored at once and redraw the sample.
 */
#include "formats/field/RDDefaultFieldFormats.h"
#include "support/strings/Strings.h"
#include "ui/dialogs/ControlState.h"
#include "ui/format-dialogs/VFormatObjectState.h"
#include "ui/style-pages/StyleFormatMasks.h"
#include "ui/style-pages/StylePageIds.h"
#include "ui/style-pages/StylePagesMessages.h"
#include "ui/style-pages/VCustomNumberPages.h"

namespace zentyr::ui {
namespace {

using Numeric = RDNumericFieldFormatInstance;
using Property = FormatPropertyId;

/// The rounding entries stand for the rounding types from the finest.
constexpr double roundingEntries[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17};

// A template over the part, so that the number and the currency format get the same rows and
// differ only in the format they are bound to. The constructor hands over both instances and the
// base class keeps the one for the value type.
template <FormatPart part>
constexpr FormatBinding numberRows[] = {
    {customAccountingCheck, ControlKind::check, part, option<&Numeric::useAccountingFormat>},
    {customSuppressZeroCheck, ControlKind::check, part, option<&Numeric::suppressIfZero>},
    {customSuppressZeroFormula, ControlKind::formulaButton, part, {}, Property::suppressIfZero},
    {customDecimalsList, ControlKind::choice, part, option<&Numeric::decimalPlaces, &Numeric::setDecimalPlaces>},
    {customDecimalsFormula, ControlKind::formulaButton, part, {}, Property::nDecimalPlaces},
    {customRoundingList,
     ControlKind::choice,
     part,
     option<&Numeric::roundingType, &Numeric::setRoundingType>,
     {},
     FormatShown::asIs,
     roundingEntries},
    {customRoundingFormula, ControlKind::formulaButton, part, {}, Property::roundingType},
    {customNegativesList, ControlKind::choice, part, option<&Numeric::negativeType>},
    {customNegativesFormula, ControlKind::formulaButton, part, {}, Property::negativeType},
    {customReverseSignCheck, ControlKind::check, part, option<&Numeric::displayReverseSign>},
    {customReverseSignFormula, ControlKind::formulaButton, part, {}, Property::useReverseSignForDisplay},
    {customClippingCheck, ControlKind::check, part, option<&Numeric::allowFieldClipping>},
    {customClippingFormula, ControlKind::formulaButton, part, {}, Property::allowFieldClipping},
    {customDecimalSymbolFormula, ControlKind::formulaButton, part, {}, Property::decimalSymbol},
    {customThousandsCheck, ControlKind::check, part, option<&Numeric::thousandsSeparators>},
    {customThousandsFormula, ControlKind::formulaButton, part, {}, Property::useThousandsSeparators},
    {customThousandSymbolFormula, ControlKind::formulaButton, part, {}, Property::thousandSymbol},
    {customLeadingZeroCheck, ControlKind::check, part, option<&Numeric::useLeadingZero>},
    {customLeadingZeroFormula, ControlKind::formulaButton, part, {}, Property::useLeadingZero},
};

// Accessors for the options that the code below reads or writes directly. The thousands and
// accounting options have a row in the table as well, the other three only their controls.
constexpr OptionAccess decimalSymbolOption = option<&Numeric::decimalSymbol>;
constexpr OptionAccess thousandSymbolOption = option<&Numeric::thousandSymbol>;
constexpr OptionAccess thousandsOption = option<&Numeric::thousandsSeparators>;
constexpr OptionAccess zeroTextOption = option<&Numeric::zeroValueString>;
constexpr OptionAccess accountingOption = option<&Numeric::useAccountingFormat>;

/// The entries of a list, from consecutive strings of the string table; a missing string ends them.
struct ListEntries
{
    int list;
    StringId first;
    int count;
};

// The counts follow from the first value of each option. Decimal places and negative types start
// at 0, so the count is the last value plus one. Rounding types start at 1, so the last value is
// itself the count, and entry 0 stands for type 1 as in roundingEntries.
constexpr ListEntries listEntries[] = {
    {customDecimalsList, StyleText::decimals0, maxDecimalPlaces + 1},
    {customRoundingList, StyleText::rounding1, static_cast<int>(RoundingType::million)},
    {customNegativesList, StyleText::negativesNone, static_cast<int>(NegativeType::bracketed) + 1},
    {customZeroValuesCombo, StyleText::zeroDefault, 3},
};

/// Blanks alone are one blank; any other text loses the blanks at its ends.
std::wstring trimmedSymbol(const std::wstring& text)
{
    // A blank can itself be a symbol, so blanks alone must not be trimmed away: three blanks give
    // one blank, while a comma between two blanks gives the comma.
    if (!text.empty() && text.find_first_not_of(L' ') == std::wstring::npos)
        return L" ";
    const std::size_t first = text.find_first_not_of(L' ');
    // Only empty text gets here without a character to keep, since blanks alone have already
    // returned.
    if (first == std::wstring::npos)
        return {};
    return text.substr(first, text.find_last_not_of(L' ') - first + 1);
}

// Unlike trimmedSymbol, this turns blanks alone into empty text, which takeZeroText takes as no
// value for the option.
std::wstring trimmedText(const std::wstring& text)
{
    const std::size_t first = text.find_first_not_of(L' ');
    return first == std::wstring::npos ? std::wstring() : text.substr(first, text.find_last_not_of(L' ') - first + 1);
}

} // namespace

VCustomNumberPage::VCustomNumberPage(VObjectPropertySheet& sheet, ValueType type)
    : VCustomNumberStylePage(sheet, customNumberTemplate, type, numberRows<FormatPart::fieldNumber>,
                             numberRows<FormatPart::fieldCurrency>)
{}

BOOL VCustomNumberPage::onInitDialog()
{
    const BOOL result = VFormatEditorPage::onInitDialog();
    showFormulaButtons();
    if (isShareOfTotal(m_fieldDefinition))
        enable(handle(), customAccountingCheck, false);
    return result;
}

bool VCustomNumberPage::onSetActive()
{
    // Loads the controls afresh, since the sheet's pages share one field format and it may have
    // changed while another page was in front.
    updateData(false);
    return VFormatEditorPage::onSetActive();
}

void VCustomNumberPage::fillLists()
{
    for (const ListEntries& entries : listEntries) {
        SendDlgItemMessageW(handle(), entries.list, CB_RESETCONTENT, 0, 0);
        for (int at = 0; at < entries.count; ++at) {
            const std::wstring_view text =
                resourceString(static_cast<unsigned>(entries.first) + static_cast<unsigned>(at));
            if (text.empty())
                break;
            SendDlgItemMessageW(handle(), entries.list, CB_ADDSTRING, 0,
                                reinterpret_cast<LPARAM>(std::wstring(text).c_str()));
        }
    }
}

Status VCustomNumberPage::doDataExchange(DataExchange& exchange)
{
    if (!exchange.saving()) {
        // Stays set until showSymbols is done: setting the text of an edit raises EN_CHANGE, which
        // would otherwise leave the system defaults and write half-loaded symbols into the format.
        m_filling = true;
        // The lists need their entries before the exchange can select one of them.
        fillLists();
        m_controls.load(*m_state);
    }
    RETURN_IF_ERROR(m_controls.exchange(exchange));
    if (exchange.saving()) {
        // The rows go first, because writeSymbols reads the thousands option from the format to
        // decide whether the thousand symbol counts.
        m_controls.store(*m_state);
        writeSymbols();
        return Status::ok;
    }
    m_controls.showCheckStyles(handle());
    showSymbols();
    m_filling = false;
    return Status::ok;
}

void VCustomNumberPage::showSymbols()
{
    HWND page = handle();
    // Kept whether or not the options are determined: writeSymbols puts these values back when an
    // edit holds no symbol.
    m_loadedDecimalSymbol = m_format->decimalSymbol;
    m_loadedThousandSymbol = m_format->thousandSymbol;
    // An option without its bit is shown as empty text, so that the user does not take one
    // object's value for that of the whole selection.
    const auto shown = [&](const OptionAccess& access, const std::wstring& text) {
        return m_format->hasOption(optionBitOf(*m_format, access)) ? text : std::wstring();
    };
    setItemText(page, customDecimalSymbolEdit, shown(decimalSymbolOption, m_format->decimalSymbol));
    setItemText(page, customThousandSymbolEdit, shown(thousandSymbolOption, m_format->thousandSymbol));
    std::wstring zero = shown(zeroTextOption, m_format->zeroValueString);
    // The format holds a fixed string for the default zero text, and the user sees the entry from
    // the string table instead. takeZeroText translates the other way.
    if (zero == defaultZeroValueString)
        zero = loadString(StyleText::zeroDefault);
    setItemText(page, customZeroValuesCombo, zero);
    // An undetermined thousands option counts as off here, whatever value the format happens to
    // hold.
    const bool thousands =
        m_format->hasOption(optionBitOf(*m_format, thousandsOption)) && m_format->thousandsSeparators;
    enable(page, customThousandSymbolEdit, thousands);
    enable(page, customThousandSymbolFormula, thousands && m_fieldManager);
}

void VCustomNumberPage::writeSymbols()
{
    HWND page = handle();
    // Worked out again on each write, since the click that led here may just have changed the
    // option.
    const bool thousands =
        m_format->hasOption(optionBitOf(*m_format, thousandsOption)) && m_format->thousandsSeparators;
    enable(page, customThousandSymbolEdit, thousands);
    enable(page, customThousandSymbolFormula, thousands && m_fieldManager);

    const std::wstring decimal = trimmedSymbol(itemText(page, customDecimalSymbolEdit));
    // No symbol means undetermined, not a blank symbol: the loaded value returns and the bit is
    // cleared. If the page loaded a point and the user empties the edit, the format holds the
    // point again, with its bit off.
    if (decimal.empty()) {
        m_format->decimalSymbol = m_loadedDecimalSymbol;
        m_format->setOptionMask(m_format->getOptionMask() & ~optionBitOf(*m_format, decimalSymbolOption));
    } else {
        setDeterminedOption(*m_format, decimalSymbolOption, toOptionValue(decimal));
    }
    const std::wstring thousand = trimmedSymbol(itemText(page, customThousandSymbolEdit));
    // The symbol counts only while separators are on. With a comma in the edit and the check box
    // off, the loaded symbol returns and the bit is cleared, though the edit keeps its comma.
    if (thousands && !thousand.empty()) {
        setDeterminedOption(*m_format, thousandSymbolOption, toOptionValue(thousand));
    } else {
        m_format->thousandSymbol = m_loadedThousandSymbol;
        m_format->setOptionMask(m_format->getOptionMask() & ~optionBitOf(*m_format, thousandSymbolOption));
    }
    redrawSample();
}

void VCustomNumberPage::takeZeroText(const std::wstring& text)
{
    leaveSystemDefaults();
    // The accounting format brings a zero text of its own, so choosing another one ends it. The
    // check box is cleared by hand because the controls are not loaded again here.
    setDeterminedOption(*m_format, accountingOption, toOptionValue(false));
    check(handle(), customAccountingCheck, false);
    if (text.empty()) {
        m_format->zeroValueString.clear();
        m_format->setOptionMask(m_format->getOptionMask() & ~optionBitOf(*m_format, zeroTextOption));
    } else {
        // The entry's text depends on the string table, so the format gets the fixed default
        // string in its place; showSymbols recognises that string on the next load.
        const bool isDefault = text == loadString(StyleText::zeroDefault);
        setDeterminedOption(*m_format, zeroTextOption,
                            toOptionValue(isDefault ? std::wstring(defaultZeroValueString) : text));
    }
    redrawSample();
}

void VCustomNumberPage::chooseAccounting()
{
    // A format of its own receives the defaults, so the sheet's format changes only in the options
    // set below. The defaults are those of currency even when the page edits a number.
    RDFieldFormat defaults;
    getDefaultFieldFormats().initialiseFieldFormat(defaults, ValueType::currency);
    const Numeric& currency = defaults.currency();
    Numeric& format = *m_format;
    setDeterminedOption(format, option<&Numeric::negativeType>, toOptionValue(currency.negativeType));
    setDeterminedOption(format, option<&Numeric::currencySymbol>, toOptionValue(currency.currencySymbol));
    // A default position of leadingInside, or a default trailing minus, gives leadingOutside; any
    // other default gives leadingInside. For example, leadingOutside with bracketed negatives
    // becomes leadingInside.
    const bool outside = currency.currencyPosition == CurrencyPosition::leadingInside ||
                         currency.negativeType == NegativeType::trailingMinus;
    setDeterminedOption(format, option<&Numeric::currencyPosition>,
                        toOptionValue(outside ? CurrencyPosition::leadingOutside : CurrencyPosition::leadingInside));
    setDeterminedOption(format, option<&Numeric::currencySymbolType>, toOptionValue(CurrencySymbolType::fixed));
    setDeterminedOption(format, zeroTextOption, toOptionValue(std::wstring(L"-")));
    leaveSystemDefaults();
    // Shows the options just set. This reads the accounting check from the format too, so
    // onControl must have stored that row before calling here.
    updateData(false);
}

void VCustomNumberPage::onControl(int id, int code)
{
    if (m_filling)
        return;
    HWND page = handle();
    switch (id) {
    case customDecimalsList:
    case customRoundingList:
    case customNegativesList:
        if (code != CBN_SELCHANGE)
            return;
        leaveSystemDefaults();
        // The accounting format sets the negative type itself, so a choice of the user's own ends
        // it.
        if (id == customNegativesList) {
            setDeterminedOption(*m_format, accountingOption, toOptionValue(false));
            check(page, customAccountingCheck, false);
        }
        m_controls.takeControl(page, id);
        m_controls.storeRow(*m_state, id);
        redrawSample();
        break;
    case customThousandsCheck:
    case customLeadingZeroCheck:
    case customReverseSignCheck:
    case customSuppressZeroCheck:
    case customClippingCheck:
    case customAccountingCheck:
        if (code != BN_CLICKED)
            return;
        // Suppressing zeros and clipping leave the system defaults in force. So does clearing the
        // accounting check, while setting it leaves them through chooseAccounting.
        if (id != customSuppressZeroCheck && id != customClippingCheck && id != customAccountingCheck)
            leaveSystemDefaults();
        m_controls.takeControl(page, id);
        m_controls.storeRow(*m_state, id);
        if (id == customAccountingCheck && isChecked(page, id))
            chooseAccounting();
        // Runs for each of these checks: it enables or disables the thousand symbol after a change
        // of the separators, and it redraws the sample.
        writeSymbols();
        break;
    case customDecimalSymbolEdit:
    case customThousandSymbolEdit:
        if (code != EN_CHANGE)
            return;
        leaveSystemDefaults();
        writeSymbols();
        break;
    case customZeroValuesCombo:
        // At CBN_SELCHANGE the edit part still holds the previous text, so the chosen entry is
        // read from the list. At CBN_EDITCHANGE the edit is up to date and is read directly.
        if (code == CBN_SELCHANGE) {
            const auto chosen = SendDlgItemMessageW(page, id, CB_GETCURSEL, 0, 0);
            if (chosen == CB_ERR)
                return;
            // CB_GETLBTEXTLEN does not count the terminating null. CB_GETLBTEXT writes it too, and
            // it lands on the terminator that std::wstring keeps behind its last character.
            std::wstring text(static_cast<std::size_t>(SendDlgItemMessageW(page, id, CB_GETLBTEXTLEN, chosen, 0)),
                              L'\0');
            SendDlgItemMessageW(page, id, CB_GETLBTEXT, chosen, reinterpret_cast<LPARAM>(text.data()));
            takeZeroText(text.c_str());
        } else if (code == CBN_EDITCHANGE) {
            takeZeroText(trimmedText(itemText(page, id)));
        }
        break;
    default: return;
    }
}

} // namespace zentyr::ui
