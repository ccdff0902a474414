/*
 * Edits the currency symbol options of a number or currency format: whether a symbol shows, fixed
 * or floating, its text, its position and its use once per page. loadValues brings the format to
 * the controls, applyEnablingRules and fillPositions adapt them, and writeValues puts them back
 * and redraws the sample. An option whose bit is missing from the mask is one the selected objects
 * disagree on; it shows as indeterminate or empty. m_filling mutes onControl while the page fills
 * its own controls, and m_loadedSymbol keeps the last loaded symbol for when the edit box is
 * blank.
 */
#include "fields/kinds/RDGroupNameFieldDefinition.h"
#include "formats/field/RDDefaultFieldFormats.h"
#include "formats/valuetext/NumberValueText.h"
#include "ui/dialogs/ControlState.h"
#include "ui/format-dialogs/VFormatObjectState.h"
#include "ui/style-pages/StyleFormatMasks.h"
#include "ui/style-pages/StylePageIds.h"
#include "ui/style-pages/VCustomNumberPages.h"

#include <array>

namespace zentyr::ui {
namespace {

using Numeric = RDNumericFieldFormatInstance;
using Property = FormatPropertyId;

// One table for both value kinds: the rows are the same except for the part they edit, and the
// system default check belongs to the common format in both.
template <FormatPart part>
constexpr FormatBinding currencyRows[] = {
    {currencySystemDefaultCheck, ControlKind::check, FormatPart::fieldCommon,
     option<&RDCommonFieldFormatInstance::useSystemDefaults>},
    {currencyOnePerPageCheck, ControlKind::check, part, option<&Numeric::oneSymbolPerPage>},
    {currencyEnableFormula, ControlKind::formulaButton, part, {}, Property::currencySymbolType},
    {currencyOnePerPageFormula, ControlKind::formulaButton, part, {}, Property::useOneCurrencySymbolPerPage},
    {currencyPositionFormula, ControlKind::formulaButton, part, {}, Property::currencyPositionType},
    {currencySymbolFormula, ControlKind::formulaButton, part, {}, Property::currencySymbol},
};

constexpr OptionAccess symbolTypeOption = option<&Numeric::currencySymbolType>;
constexpr OptionAccess symbolOption = option<&Numeric::currencySymbol>;
constexpr OptionAccess positionOption = option<&Numeric::currencyPosition>;
constexpr OptionAccess negativeOption = option<&Numeric::negativeType>;
constexpr OptionAccess onePerPageOption = option<&Numeric::oneSymbolPerPage>;
constexpr OptionAccess accountingOption = option<&Numeric::useAccountingFormat>;
constexpr OptionAccess useSystemDefaults = option<&RDCommonFieldFormatInstance::useSystemDefaults>;

/// The positions that look different with each negative type, in the list's order; the last row serves brackets and
/// a negative type that the selection disagrees on.
struct PositionEntries
{
    int count;
    std::array<CurrencyPosition, 4> positions;
    // Indexed by the numeric value of a CurrencyPosition, giving the list entry that stands for
    // it; positions goes the other way. In the last row value 3 gives entry 2, trailingOutside. In
    // shorter rows two values share an entry: in the first, values 2 and 3 both give entry 1.
    std::array<int, 4> entryOfPosition;
};

using Place = CurrencyPosition;
constexpr PositionEntries positionEntries[] = {
    {2, {Place::leadingInside, Place::trailingOutside}, {0, 0, 1, 1}},
    {3, {Place::leadingInside, Place::leadingOutside, Place::trailingInside}, {0, 1, 2, 2}},
    {3, {Place::leadingOutside, Place::trailingOutside, Place::trailingInside}, {0, 0, 2, 1}},
    {4, {Place::leadingInside, Place::leadingOutside, Place::trailingOutside, Place::trailingInside}, {0, 1, 3, 2}},
};

/// While the symbol is typed, the positions show as much of it as a symbol usually is.
constexpr std::size_t typedSymbolShown = 3;

/// The sample whose sign the positions are shown around.
constexpr double positionSample = 123;

// Takes the negative type as a number, or -1 when it is undetermined; -1 and values above 3 get
// the last row, so the index stays inside the table.
const PositionEntries& entriesFor(int negative)
{
    return positionEntries[negative < 0 || negative > 3 ? 3 : negative];
}

// True for an empty text as well as for one of spaces only.
bool isBlank(const std::wstring& text)
{
    return text.find_first_not_of(L' ') == std::wstring::npos;
}

} // namespace

VCustomCurrencyPage::VCustomCurrencyPage(VObjectPropertySheet& sheet, ValueType type)
    : VCustomNumberStylePage(sheet, customCurrencyTemplate, type, currencyRows<FormatPart::fieldNumber>,
                             currencyRows<FormatPart::fieldCurrency>)
{}

BOOL VCustomCurrencyPage::onInitDialog()
{
    const BOOL result = VFormatEditorPage::onInitDialog();
    // The user cannot click this box; onControl clears it when another choice departs from the
    // defaults, and writeValues saves what it shows.
    enable(handle(), currencySystemDefaultCheck, false);
    showFormulaButtons();
    loadValues();
    return result;
}

bool VCustomCurrencyPage::onSetActive()
{
    // Reloaded on each activation, and the positions rebuilt below, because they depend on the
    // negative type, which this page reads but does not set.
    loadValues();
    if (!VFormatEditorPage::onSetActive())
        return false;
    applyEnablingRules();
    fillPositions();
    return true;
}

// Gives the id of the checked radio button, or 0 when neither is checked, as loadValues leaves
// them for an undetermined symbol type.
int VCustomCurrencyPage::chosenPlace() const
{
    for (const int id : {currencyFixedRadio, currencyFloatingRadio})
        if (isChecked(handle(), id))
            return id;
    return 0;
}

// 0 is off, 1 is on and 2 is undetermined; callers that need a definite yes compare with 1.
int VCustomCurrencyPage::enableValue() const
{
    const UINT state = IsDlgButtonChecked(handle(), currencyEnableCheck);
    return state == BST_INDETERMINATE ? 2 : state == BST_CHECKED ? 1 : 0;
}

void VCustomCurrencyPage::loadValues()
{
    // Setting the edit text raises EN_CHANGE, which onControl would take for typing and write back
    // before the other controls are loaded.
    m_filling = true;
    HWND page = handle();
    m_controls.load(*m_state);
    DataExchange showing(*this, false);
    static_cast<void>(m_controls.exchange(showing));
    m_controls.showCheckStyles(page);
    m_loadedSymbol = m_format->currencySymbol;
    setItemText(page, currencySymbolEdit,
                m_format->hasOption(optionBitOf(*m_format, symbolOption)) ? m_format->currencySymbol : L"");
    const bool typeKnown = m_format->hasOption(optionBitOf(*m_format, symbolTypeOption));
    HWND box = GetDlgItem(page, currencyEnableCheck);
    // The style is set before the state, since a two-state box cannot show the indeterminate
    // state. With a known type the user can only switch between on and off.
    SendMessageW(box, BM_SETSTYLE, typeKnown ? BS_AUTOCHECKBOX : BS_AUTO3STATE, FALSE);
    const CurrencySymbolType type = m_format->currencySymbolType;
    CheckDlgButton(page, currencyEnableCheck,
                   !typeKnown                         ? BST_INDETERMINATE
                   : type == CurrencySymbolType::none ? BST_UNCHECKED
                                                      : BST_CHECKED);
    // A known type of none also checks the fixed button, so that switching the symbol on starts
    // from a definite place.
    check(page, currencyFixedRadio, typeKnown && type != CurrencySymbolType::floating);
    check(page, currencyFloatingRadio, typeKnown && type == CurrencySymbolType::floating);
    m_placeChoice = chosenPlace();
    m_filling = false;
}

void VCustomCurrencyPage::applyEnablingRules()
{
    HWND page = handle();
    const bool on = enableValue() == 1;
    // For a group name field the fixed place is not offered, so the choice is moved to floating
    // whatever was loaded.
    if (dynamic_cast<const RDGroupNameFieldDefinition*>(m_fieldDefinition)) {
        enable(page, currencyFixedRadio, false);
        check(page, currencyFixedRadio, false);
        check(page, currencyFloatingRadio, true);
    } else {
        enable(page, currencyFixedRadio, on);
    }
    for (const int id : {currencyFloatingRadio, currencyPositionList, currencyOnePerPageCheck, currencySymbolEdit})
        enable(page, id, on);
    for (const int id : {currencyOnePerPageFormula, currencyPositionFormula, currencySymbolFormula})
        enable(page, id, on && m_fieldManager);

    // A number that shows a symbol and has none of its own takes the default amount's.
    const bool followsDefaults =
        !m_common->hasOption(optionBitOf(*m_common, useSystemDefaults)) || m_common->useSystemDefaults;
    // This applies to numeric types other than currency, once the symbol is switched on. An
    // undetermined system default counts as following the defaults. The symbol, its type and its
    // position are copied into the format and the controls reloaded from it; both callers then run
    // fillPositions, because the list depends on the new symbol and position.
    if (m_type != ValueType::currency && isNumericType(m_type) && on &&
        (followsDefaults || itemText(page, currencySymbolEdit).empty())) {
        RDFieldFormat defaults;
        getDefaultFieldFormats().initialiseFieldFormat(defaults, ValueType::currency);
        const Numeric& currency = defaults.currency();
        setDeterminedOption(*m_format, symbolOption, toOptionValue(currency.currencySymbol));
        setDeterminedOption(*m_format, symbolTypeOption, toOptionValue(currency.currencySymbolType));
        setDeterminedOption(*m_format, positionOption, toOptionValue(currency.currencyPosition));
        loadValues();
    }
}

void VCustomCurrencyPage::fillPositions(bool typing)
{
    HWND page = handle();
    HWND list = GetDlgItem(page, currencyPositionList);
    m_filling = true;
    SendMessageW(list, CB_RESETCONTENT, 0, 0);
    const bool negativeKnown = m_format->hasOption(optionBitOf(*m_format, negativeOption));
    const int negative = negativeKnown ? static_cast<int>(m_format->negativeType) : -1;
    const PositionEntries& entries = entriesFor(negative);

    // Each entry is the sample number as the real formatter would print it. Separators, leading
    // zero and decimals are turned off so that entries differ only in where symbol and sign stand;
    // an undetermined negative type is shown with brackets.
    Numeric sample;
    sample.negativeType = negative < 0 ? NegativeType::bracketed : m_format->negativeType;
    sample.thousandsSeparators = false;
    sample.useLeadingZero = false;
    sample.setPrecision(0);
    const int enabled = enableValue();
    sample.currencySymbolType = enabled == 2                             ? CurrencySymbolType::fixed
                                : isChecked(page, currencyFloatingRadio) ? CurrencySymbolType::floating
                                                                         : CurrencySymbolType::fixed;
    // With typing set, a text such as "ABCDE" shows as "ABC" in the list, while writeValues still
    // stores all of it. A blank box falls back to the loaded symbol, as the entries would
    // otherwise show no symbol to place.
    const std::wstring typed =
        itemText(page, currencySymbolEdit).substr(0, typing ? typedSymbolShown : std::wstring::npos);
    sample.currencySymbol = isBlank(typed) ? m_loadedSymbol : typed;
    const double value = (sample.negativeType == NegativeType::none ? positionSample : -positionSample) * numberScale;
    for (int at = 0; at < entries.count; ++at) {
        sample.currencyPosition = entries.positions[static_cast<std::size_t>(at)];
        ValueTextPieces pieces;
        formatNumericValue(pieces, ValueType::number, &value, sample);
        SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(pieces.joinTexts().c_str()));
    }
    int chosen = 0;
    // The mask with 3 keeps the index inside the four-element table. An undetermined position
    // gives -1, which passes the range test below and makes CB_SETCURSEL clear the selection.
    if (m_format->hasOption(optionBitOf(*m_format, positionOption)))
        chosen = entries.entryOfPosition[static_cast<std::size_t>(m_format->currencyPosition) & 3];
    else
        chosen = -1;
    SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(chosen >= entries.count ? 0 : chosen), 0);
    m_filling = false;
}

void VCustomCurrencyPage::writeValues()
{
    HWND page = handle();
    const UINT systemDefault = IsDlgButtonChecked(page, currencySystemDefaultCheck);
    // Clearing the bit records that the option is undetermined, instead of forcing one value on
    // objects that differ; the other options below are treated the same way.
    if (systemDefault == BST_INDETERMINATE)
        m_common->setOptionMask(m_common->getOptionMask() & ~optionBitOf(*m_common, useSystemDefaults));
    else
        setDeterminedOption(*m_common, useSystemDefaults, toOptionValue(systemDefault == BST_CHECKED));

    const int enabled = enableValue();
    if (enabled == 2) {
        m_format->setOptionMask(m_format->getOptionMask() & ~optionBitOf(*m_format, symbolTypeOption));
    } else {
        const CurrencySymbolType type = enabled == 0                             ? CurrencySymbolType::none
                                        : isChecked(page, currencyFloatingRadio) ? CurrencySymbolType::floating
                                                                                 : CurrencySymbolType::fixed;
        setDeterminedOption(*m_format, symbolTypeOption, toOptionValue(type));
    }
    m_placeChoice = chosenPlace();

    const UINT onePerPage = IsDlgButtonChecked(page, currencyOnePerPageCheck);
    // A disabled box counts as undetermined, so the enabling rules must have been applied before
    // the values are written.
    if (IsWindowEnabled(GetDlgItem(page, currencyOnePerPageCheck)) && onePerPage != BST_INDETERMINATE)
        setDeterminedOption(*m_format, onePerPageOption, toOptionValue(onePerPage == BST_CHECKED));
    else
        m_format->setOptionMask(m_format->getOptionMask() & ~optionBitOf(*m_format, onePerPageOption));

    const auto entry = static_cast<int>(SendDlgItemMessageW(page, currencyPositionList, CB_GETCURSEL, 0, 0));
    const bool negativeKnown = m_format->hasOption(optionBitOf(*m_format, negativeOption));
    const PositionEntries& entries = entriesFor(negativeKnown ? static_cast<int>(m_format->negativeType) : -1);
    // With no selection CB_GETCURSEL gives CB_ERR, which is negative, and the position stays
    // undetermined.
    if (IsWindowEnabled(GetDlgItem(page, currencyPositionList)) && entry >= 0) {
        const CurrencyPosition position = entry < entries.count ? entries.positions[static_cast<std::size_t>(entry)]
                                                                : CurrencyPosition::leadingInside;
        setDeterminedOption(*m_format, positionOption, toOptionValue(position));
    } else {
        m_format->setOptionMask(m_format->getOptionMask() & ~optionBitOf(*m_format, positionOption));
    }

    const std::wstring symbol = itemText(page, currencySymbolEdit);
    if (IsWindowEnabled(GetDlgItem(page, currencySymbolEdit)) && !isBlank(symbol)) {
        setDeterminedOption(*m_format, symbolOption, toOptionValue(symbol));
    } else {
        // The blank text is not stored: the format gets back the loaded symbol, with its bit
        // cleared.
        m_format->currencySymbol = m_loadedSymbol;
        m_format->setOptionMask(m_format->getOptionMask() & ~optionBitOf(*m_format, symbolOption));
    }
    redrawSample();
}

void VCustomCurrencyPage::onControl(int id, int code)
{
    if (m_filling)
        return;
    HWND page = handle();
    const auto leaveDefaultsAndAccounting = [&] {
        check(page, currencySystemDefaultCheck, false);
        setDeterminedOption(*m_format, accountingOption, toOptionValue(false));
    };
    if (id == currencySymbolEdit && code == EN_CHANGE) {
        check(page, currencySystemDefaultCheck, false);
        // The list is rebuilt first because writeValues reads its selection; fillPositions
        // restores that selection from the format's position.
        fillPositions(true);
        writeValues();
    } else if (id == currencyEnableCheck && code == BN_CLICKED) {
        // The rules go first: they decide which controls are enabled, which writeValues tests, and
        // may reload the box itself, so its state is read again afterwards.
        applyEnablingRules();
        fillPositions();
        const bool on = enableValue() == 1;
        if (m_type == ValueType::currency && !on)
            check(page, currencySystemDefaultCheck, false);
        if (!on)
            setDeterminedOption(*m_format, accountingOption, toOptionValue(false));
        writeValues();
    } else if ((id == currencyFixedRadio || id == currencyFloatingRadio) && code == BN_CLICKED) {
        // A new choice turns off the system's default and the accounting format where they were on; where the
        // objects disagree on them, they still do.
        if (chosenPlace() != m_placeChoice) {
            if (IsDlgButtonChecked(page, currencySystemDefaultCheck) == BST_CHECKED)
                check(page, currencySystemDefaultCheck, false);
            if (m_format->hasOption(optionBitOf(*m_format, accountingOption)) && m_format->useAccountingFormat)
                setDeterminedOption(*m_format, accountingOption, toOptionValue(false));
        }
        // writeValues updates m_placeChoice, so the comparison with the former choice has to come
        // before it.
        writeValues();
        fillPositions();
    } else if (id == currencyPositionList && code == CBN_SELCHANGE) {
        leaveDefaultsAndAccounting();
        writeValues();
    } else if (id == currencyOnePerPageCheck && code == BN_CLICKED) {
        writeValues();
    }
}

} // namespace zentyr::ui
