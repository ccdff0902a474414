/*
 * Edits the common and numeric formats of the state in place and keeps the list entry, the symbol
 * controls and the sample in step with them. init must succeed before the dialog is created,
 * because the other methods use the pointers it takes without a check. The base class calls the
 * overrides to fill the list, find the entry and apply or restore formats. A click on a symbol
 * control goes the other way: it writes the option, ends the use of the system's default and has
 * the base look for the matching entry again.
 */
#include "ui/style-pages/VNumberFieldFormatStylePage.h"

#include "fields/kinds/RDGroupNameFieldDefinition.h"
#include "formats/field/RDDefaultFieldFormats.h"
#include "ui/dialogs/ControlState.h"
#include "ui/format-dialogs/VFormatObjectState.h"
#include "ui/style-pages/StyleFormatMasks.h"
#include "ui/style-pages/StylePageIds.h"
#include "ui/style-pages/StylePagesMessages.h"
#include "ui/style-pages/VCustomNumberPages.h"
#include "ui/style-pages/VNumberCustomStyleSheet.h"

namespace zentyr::ui {
namespace {

using Numeric = RDNumericFieldFormatInstance;

// Each constant names an option whose bit in the format's mask tells whether it is determined. A
// clear bit is shown as an indeterminate check box.
constexpr OptionAccess symbolTypeOption = option<&Numeric::currencySymbolType>;
constexpr OptionAccess symbolOption = option<&Numeric::currencySymbol>;
constexpr OptionAccess noPagesOption = option<&Numeric::suppressIfNoHorizontalPages>;
constexpr OptionAccess prefixOption = option<&Numeric::prefixText>;
constexpr OptionAccess useSystemDefaults = option<&RDCommonFieldFormatInstance::useSystemDefaults>;

constexpr int pageNumberControls[] = {numberSuppressNoPagesCheck, numberPageNumberGroup, numberPrefixLabel,
                                      numberSuffixLabel,          numberPrefixEdit,      numberSuffixEdit};

// For other types fillList adds nothing, so the custom entry gets index 0 and findEntry gives
// customStyleIndex whatever the format holds.
bool lists(ValueType type)
{
    return type == ValueType::int32 || type == ValueType::number || type == ValueType::currency;
}

} // namespace

VNumberFieldFormatStylePage::VNumberFieldFormatStylePage(VObjectPropertySheet& sheet)
    : VValueStylePage(sheet, numberStyleTemplate)
{}

bool VNumberFieldFormatStylePage::init(VFormatObjectState* state, RDFieldManager* fields)
{
    VFormatEditorPage::init(state, fields);
    if (!m_state || !m_state->fieldFormat)
        return false;
    m_type = static_cast<ValueType>(m_state->valueType);
    m_common = &m_state->fieldFormat->common();
    m_format = &m_state->fieldFormat->numeric(m_type);
    // While the formats match a predefined style, selectMatchingEntry saves no copies. These first
    // ones are then what restoreCopies has to give back.
    saveCopies();
    noteFormulasAtStart();
    setTitle(loadString(m_type == ValueType::currency ? StyleText::currencyTitle : StyleText::numberTitle));
    return true;
}

BOOL VNumberFieldFormatStylePage::onInitDialog()
{
    HWND page = handle();
    const bool pageNumber = m_state->horizontalPageNumber;
    for (const int id : pageNumberControls)
        show(page, id, pageNumber);
    if (pageNumber) {
        const bool agreed = m_format->hasOption(optionBitOf(*m_format, noPagesOption));
        // Only the three-state style lets the user click back to the indeterminate state, so it is
        // set just where the option is open.
        SendDlgItemMessageW(page, numberSuppressNoPagesCheck, BM_SETSTYLE, agreed ? BS_AUTOCHECKBOX : BS_AUTO3STATE,
                            FALSE);
        CheckDlgButton(page, numberSuppressNoPagesCheck,
                       !agreed                                 ? BST_INDETERMINATE
                       : m_format->suppressIfNoHorizontalPages ? BST_CHECKED
                                                               : BST_UNCHECKED);
    }
    // The one bit of the prefix option covers both texts. While it is clear, neither is put into
    // its edit.
    if (m_format->hasOption(optionBitOf(*m_format, prefixOption))) {
        setItemText(page, numberPrefixEdit, m_format->prefixText);
        setItemText(page, numberSuffixEdit, m_format->suffixText);
    }
    // The base call fills the list and, through selectMatchingEntry, calls showFormats, so the
    // symbol controls need no setup here.
    return VValueStylePage::onInitDialog();
}

int VNumberFieldFormatStylePage::fillList()
{
    if (!lists(m_type))
        return 0;
    HWND list = GetDlgItem(handle(), styleList);
    // A position in the list box is used directly as the style's index, so the list box must not
    // sort its strings.
    for (int style = 0; style < m_styles.size(); ++style) {
        const std::wstring text =
            m_type == ValueType::currency ? m_styles.getCurrencyText(style) : m_styles.getNumberText(style);
        SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
    return m_styles.size();
}

int VNumberFieldFormatStylePage::findEntry() const
{
    return lists(m_type) ? m_styles.findStyle(m_type, *m_common, *m_format) : customStyleIndex;
}

void VNumberFieldFormatStylePage::applyEntry(int entry)
{
    // The list keeps its system default entry as a currency format. The page's own type needs its
    // own default, so this entry does not go through applyStyle.
    if (m_styles.isSystemDefault(entry))
        VNumberStyleList::applySystemDefaultStyle(m_type, *m_common, *m_format);
    else
        m_styles.applyStyle(entry, m_type, *m_common, *m_format);
    // Whatever prefix and suffix the format holds after the style is applied, those in the edits
    // win.
    takePrefixAndSuffix();
}

void VNumberFieldFormatStylePage::saveCopies()
{
    m_savedCommon = *m_common;
    m_savedFormat = *m_format;
}

void VNumberFieldFormatStylePage::restoreCopies()
{
    *m_common = m_savedCommon;
    *m_format = m_savedFormat;
    // The copies may be older than the text in the edits, which is kept.
    takePrefixAndSuffix();
}

bool VNumberFieldFormatStylePage::formatsHaveFormulas() const
{
    return hasConditionFormulas(*m_format);
}

bool VNumberFieldFormatStylePage::showsGroupName() const
{
    // The cast of a null field definition gives null, so a page without a field counts as not
    // showing a group name.
    return dynamic_cast<const RDGroupNameFieldDefinition*>(m_fieldDefinition) != nullptr;
}

void VNumberFieldFormatStylePage::showFormats()
{
    HWND page = handle();
    const bool determined = m_format->hasOption(optionBitOf(*m_format, symbolTypeOption));
    HWND box = GetDlgItem(page, numberShowSymbolCheck);
    SendMessageW(box, BM_SETSTYLE, determined ? BS_AUTOCHECKBOX : BS_AUTO3STATE, FALSE);
    // With -1 neither radio button is checked, which is how an open symbol type is shown.
    int choice = -1;
    if (!determined) {
        CheckDlgButton(page, numberShowSymbolCheck, BST_INDETERMINATE);
    } else {
        const CurrencySymbolType type = m_format->currencySymbolType;
        CheckDlgButton(page, numberShowSymbolCheck, type == CurrencySymbolType::none ? BST_UNCHECKED : BST_CHECKED);
        // Without a symbol the floating button is checked though disabled. Ticking the box next
        // therefore gives a floating symbol.
        choice = type == CurrencySymbolType::fixed ? numberFixedRadio : numberFloatingRadio;
    }
    check(page, numberFixedRadio, choice == numberFixedRadio);
    check(page, numberFloatingRadio, choice == numberFloatingRadio);
    const bool shown = determined && m_format->currencySymbolType != CurrencySymbolType::none;
    const bool floating = shown && m_format->currencySymbolType == CurrencySymbolType::floating;
    // On a group name a floating symbol cannot be changed to a fixed one here, but a symbol that
    // is already fixed keeps its button enabled.
    enable(page, numberFixedRadio, shown && !(floating && showsGroupName()) && isEditAllowed());
    enable(page, numberFloatingRadio, shown && isEditAllowed());
    // This comes last so that it overrides the enabling above.
    if (isShareOfTotal(m_fieldDefinition))
        for (const int id : {numberShowSymbolCheck, numberFixedRadio, numberFloatingRadio})
            enable(page, id, false);
}

void VNumberFieldFormatStylePage::onShowSymbol()
{
    HWND page = handle();
    const UINT state = IsDlgButtonChecked(page, numberShowSymbolCheck);
    if (state == BST_INDETERMINATE) {
        // Only the mask bit is cleared; the stored symbol type keeps its value.
        m_format->setOptionMask(m_format->getOptionMask() & ~optionBitOf(*m_format, symbolTypeOption));
    } else if (state == BST_CHECKED) {
        // When neither button is checked, as after an open symbol type, the symbol becomes
        // floating.
        const bool floating = isChecked(page, numberFloatingRadio) || !isChecked(page, numberFixedRadio);
        setDeterminedOption(*m_format, symbolTypeOption,
                            toOptionValue(floating ? CurrencySymbolType::floating : CurrencySymbolType::fixed));
        // The symbol itself comes from the defaults of currency even when the page edits a number,
        // and it replaces the one that the format had.
        RDFieldFormat defaults;
        getDefaultFieldFormats().initialiseFieldFormat(defaults, ValueType::currency);
        setDeterminedOption(*m_format, symbolOption, toOptionValue(defaults.currency().currencySymbol));
    } else {
        setDeterminedOption(*m_format, symbolTypeOption, toOptionValue(CurrencySymbolType::none));
    }
    // With the flag left on, findStyle would compare the changed format with the system default
    // style alone and could not find another predefined style.
    setDeterminedOption(*m_common, useSystemDefaults, toOptionValue(false));
    // This must follow the changes: it reads the formats to find the entry and then sets the
    // controls from them through showFormats.
    selectMatchingEntry();
    redrawSample();
}

void VNumberFieldFormatStylePage::onSymbolPlace(int id)
{
    // The format follows the button that is checked after the click; a notification from an
    // unchecked one changes nothing.
    if (!isChecked(handle(), id))
        return;
    setDeterminedOption(
        *m_format, symbolTypeOption,
        toOptionValue(id == numberFixedRadio ? CurrencySymbolType::fixed : CurrencySymbolType::floating));
    setDeterminedOption(*m_common, useSystemDefaults, toOptionValue(false));
    selectMatchingEntry();
    redrawSample();
}

void VNumberFieldFormatStylePage::takePrefixAndSuffix()
{
    // For other objects the edits are hidden, so their text must not reach the format.
    if (!m_state->horizontalPageNumber)
        return;
    const std::wstring prefix = itemText(handle(), numberPrefixEdit);
    const std::wstring suffix = itemText(handle(), numberSuffixEdit);
    if (prefix == m_format->prefixText && suffix == m_format->suffixText)
        return;
    m_format->prefixText = prefix;
    m_format->suffixText = suffix;
    // Marking the prefix option determines both texts, as onInitDialog expects when it fills the
    // edits.
    m_format->markOption(optionBitOf(*m_format, prefixOption));
}

void VNumberFieldFormatStylePage::onControl(int id, int code)
{
    if (code == BN_CLICKED && id == numberShowSymbolCheck)
        onShowSymbol();
    else if (code == BN_CLICKED && (id == numberFixedRadio || id == numberFloatingRadio))
        onSymbolPlace(id);
    else if (code == EN_CHANGE && (id == numberPrefixEdit || id == numberSuffixEdit)) {
        // The list entry is not looked up again, because findStyle compares neither the prefix nor
        // the suffix.
        takePrefixAndSuffix();
        redrawSample();
    }
}

void VNumberFieldFormatStylePage::runCustomSheet()
{
    VNumberCustomStyleSheet sheet(handle(), m_sheet, *m_state, m_fieldManager, m_type, m_fieldDefinition);
    // The answer is not needed: the sheet has edited or restored the very format that m_format
    // points to, and onCustomize looks up its entry either way.
    sheet.run();
}

bool VNumberFieldFormatStylePage::onKillActive()
{
    // The base may ask about dropped formulas. If the user cancels, the page stays and nothing
    // below is written.
    if (!VValueStylePage::onKillActive())
        return false;
    if (m_state->horizontalPageNumber) {
        const UINT state = IsDlgButtonChecked(handle(), numberSuppressNoPagesCheck);
        // An indeterminate box leaves the option as it is. A ticked box over a false option
        // compares true with false, so true is stored.
        if (state != BST_INDETERMINATE && (state == BST_CHECKED) != m_format->suppressIfNoHorizontalPages)
            setDeterminedOption(*m_format, noPagesOption, toOptionValue(state == BST_CHECKED));
        takePrefixAndSuffix();
    }
    return true;
}

} // namespace zentyr::ui
