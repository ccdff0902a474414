#include "model/areas/RDSectionOptions.h"
#include "ui/dialogs/ControlState.h"
#include "ui/dialogs/Dialog.h"
#include "ui/section-expert/SectionExpertIds.h"
#include "ui/section-expert/VFormatSectionSheet.h"

namespace zentyr::ui {
namespace {

/// What the box gives a section that had no background, and what the list shows while there is none.
constexpr COLORREF silver = RGB(0xC0, 0xC0, 0xC0);

struct NamedColour
{
    COLORREF colour;
    const wchar_t* name;
};

constexpr NamedColour standardColours[] = {
    {RGB(0, 0, 0), L"Black"},          {RGB(0x80, 0, 0), L"Maroon"},     {RGB(0, 0x80, 0), L"Green"},
    {RGB(0x80, 0x80, 0), L"Olive"},    {RGB(0, 0, 0x80), L"Navy"},       {RGB(0x80, 0, 0x80), L"Purple"},
    {RGB(0, 0x80, 0x80), L"Teal"},     {RGB(0x80, 0x80, 0x80), L"Gray"}, {silver, L"Silver"},
    {RGB(0xFF, 0, 0), L"Red"},         {RGB(0, 0xFF, 0), L"Lime"},       {RGB(0xFF, 0xFF, 0), L"Yellow"},
    {RGB(0, 0, 0xFF), L"Blue"},        {RGB(0xFF, 0, 0xFF), L"Fuchsia"}, {RGB(0, 0xFF, 0xFF), L"Aqua"},
    {RGB(0xFF, 0xFF, 0xFF), L"White"},
};

/// The entry of the colour, which is added after the standard ones when it is none of them.
LRESULT entryOf(HWND list, COLORREF colour)
{
    const auto count = SendMessageW(list, CB_GETCOUNT, 0, 0);
    for (LRESULT at = 0; at < count; ++at)
        if (static_cast<COLORREF>(SendMessageW(list, CB_GETITEMDATA, static_cast<WPARAM>(at), 0)) == colour)
            return at;
    wchar_t name[16]{};
    swprintf(name, std::size(name), L"#%02X%02X%02X", GetRValue(colour), GetGValue(colour), GetBValue(colour));
    const LRESULT added = SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    SendMessageW(list, CB_SETITEMDATA, static_cast<WPARAM>(added), colour);
    return added;
}

} // namespace

VFormatSectionColourPage::VFormatSectionColourPage(VFormatSectionSheet& sheet)
    : VFormatSectionPage(sheet, sectionColourTemplate)
{}

void VFormatSectionColourPage::load(VSectionListEntry& entry)
{
    m_entry = &entry;
    m_changed = false;
    m_backColour = entry.options->backColour;
    if (handle())
        showColour();
}

void VFormatSectionColourPage::save(VSectionListEntry& entry)
{
    if (!m_changed)
        return;
    entry.options->backColour = m_backColour;
    entry.changed = true;
}

BOOL VFormatSectionColourPage::onInitDialog()
{
    VFormatSectionPage::onInitDialog();
    HWND list = GetDlgItem(handle(), sectionBackColourList);
    for (const NamedColour& colour : standardColours) {
        const LRESULT at = SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(colour.name));
        SendMessageW(list, CB_SETITEMDATA, static_cast<WPARAM>(at), colour.colour);
    }
    if (m_entry)
        showColour();
    return TRUE;
}

bool VFormatSectionColourPage::onSetActive()
{
    if (m_entry)
        showColour();
    return VFormatSectionPage::onSetActive();
}

void VFormatSectionColourPage::showColour()
{
    const bool hasColour = m_backColour != noBackColour;
    HWND list = GetDlgItem(handle(), sectionBackColourList);
    check(handle(), sectionBackColourCheck, hasColour);
    SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(entryOf(list, hasColour ? m_backColour : silver)), 0);
    showFormulaButton(sectionBackColourFormula,
                      m_entry->options->getConditionFormula(FormatPropertyId::sectionBackColor) != nullptr);
    enable(handle(), sectionBackColourList, hasColour && m_editable);
    enable(handle(), sectionBackColourFormula, m_editable);
    enable(handle(), sectionBackColourCheck, m_editable);
}

bool VFormatSectionColourPage::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    const auto onControl = [this](int id, int code) {
        if (!m_entry)
            return;
        HWND list = GetDlgItem(handle(), sectionBackColourList);
        if (id == sectionBackColourCheck && code == BN_CLICKED) {
            m_changed = true;
            m_backColour = isChecked(handle(), sectionBackColourCheck) ? silver : noBackColour;
            showColour();
        } else if (id == sectionBackColourList && code == CBN_SELCHANGE) {
            const LRESULT chosen = SendMessageW(list, CB_GETCURSEL, 0, 0);
            if (chosen != CB_ERR) {
                m_backColour =
                    static_cast<COLORREF>(SendMessageW(list, CB_GETITEMDATA, static_cast<WPARAM>(chosen), 0));
                m_changed = true;
            }
        } else if (id == sectionBackColourFormula && code == BN_CLICKED) {
            RDFormulaFieldDefinition* formula =
                m_entry->options->getConditionFormula(FormatPropertyId::sectionBackColor);
            if (m_sheet.editConditionFormula(handle(), FormulaResultKind::backgroundColour,
                                             FormatPropertyId::sectionBackColor, formula)) {
                m_entry->options->setConditionFormula(formula, FormatPropertyId::sectionBackColor);
                m_changed = true;
                showColour();
            }
        }
    };
    if (dispatchControlCommand(message, wParam, lParam, result, onControl))
        return true;
    return VFormatSectionPage::handleMessage(message, wParam, lParam, result);
}

} // namespace zentyr::ui
