/*
 * Edits what a click on an object opens: one hyperlink kind with its text, formula or report part.
 * init takes the shared state, onInitDialog builds two hidden panels, and load settles the kind,
 * which showKind turns into visible and enabled controls. A click on another radio button goes
 * through choose and back to showKind. Formula changes reach the state's format at once, while
 * kind and text wait for onApply, which reads the edit box or has the matching panel apply itself.
 * m_kind steers these steps, so it must be set before the controls are refreshed.
 */
#include "ui/format-pages/VHyperlinkFormatPage.h"

#include "fields/RDFieldDefinition.h"
#include "framework/ResourceStrings.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "fields/kinds/RDGroupNameFieldDefinition.h"
#include "fields/kinds/RDSummaryFieldDefinitionBase.h"
#include "model/areas/RDSection.h"
#include "model/objects/ObjectMessages.h"
#include "model/objects/RDReportObject.h"
#include "support/errors/ErrorChain.h"
#include "support/options/PasteReportPartInfoOptions.h"
#include "ui/controls/filedialog/CSFileDialog.h"
#include "ui/dialogs/ControlState.h"
#include "ui/format-dialogs/FormatControls.h"
#include "ui/format-dialogs/VFormatObjectState.h"
#include "ui/format-pages/FormatPageIds.h"
#include "ui/format-pages/FormatPageMessages.h"
#include "ui/hyperlink-panels/HyperlinkPanelIds.h"
#include "ui/hyperlink-panels/VHyperLinkReportPartDlg.h"
#include "ui/hyperlink-panels/VHyperLinkReportPartDrillDown.h"

#include <algorithm>

namespace zentyr::ui {
namespace {

using namespace FormatPageText;

/// Each kind: its radio button (0 for none), its label and its hint; 0 and none for the kinds that have no such.
struct KindRow
{
    HyperlinkType kind;
    // With 0 here the whole radio group stays unchecked, as checkKindRadio compares this with the
    // ids in kindRadios.
    int radio;
    // For StringId::none showKind leaves the label's old text in place; those kinds hide the label
    // anyway.
    StringId label;
    StringId hint;
};

// Read in both directions: rowOf goes from a kind to its row, and handleMessage from a clicked
// radio button to its kind. A radio id must therefore stand in one row only.
constexpr KindRow kindRows[] = {
    {HyperlinkType::website, hyperlinkWebsiteRadio, websiteAddressLabel, websiteHint},
    {HyperlinkType::email, hyperlinkEmailRadio, emailAddressLabel, emailHint},
    {HyperlinkType::file, hyperlinkFileRadio, fileNameLabel, fileHint},
    {HyperlinkType::reportFile, 0, reportFileNameLabel, websiteHint},
    {HyperlinkType::websiteFieldValue, hyperlinkWebsiteFieldRadio, websiteFieldLabel, websiteFieldHint},
    {HyperlinkType::emailFieldValue, hyperlinkEmailFieldRadio, emailFieldLabel, emailFieldHint},
    {HyperlinkType::none, hyperlinkNoneRadio, noHyperlinkLabel, noHyperlinkHint},
    {HyperlinkType::drillDown, hyperlinkDrillDownRadio, StringId::none, invalidHyperlinkHint},
    {HyperlinkType::reportObject, hyperlinkReportObjectRadio, StringId::none, reservedHint},
    {HyperlinkType::mixed, 0, mixedHyperlinkLabel, mixedHyperlinkHint},
};

const KindRow& rowOf(HyperlinkType kind)
{
    const auto found = std::ranges::find(kindRows, kind, &KindRow::kind);
    return found == std::end(kindRows) ? kindRows[static_cast<int>(HyperlinkType::none)] : *found;
}

// A reportFile is not among these, so its address is shown in a disabled edit box and onApply
// leaves its stored text alone.
bool isAddressKind(HyperlinkType kind)
{
    return kind == HyperlinkType::website || kind == HyperlinkType::email || kind == HyperlinkType::file;
}

// For these kinds the edit box shows the field's name, which is never stored as the hyperlink
// text.
bool isFieldValueKind(HyperlinkType kind)
{
    return kind == HyperlinkType::websiteFieldValue || kind == HyperlinkType::emailFieldValue;
}

// These kinds hide the address controls and are edited in a panel of their own.
bool isReportPartKind(HyperlinkType kind)
{
    return kind == HyperlinkType::drillDown || kind == HyperlinkType::reportObject;
}

/// The icon shown beside an address of the kind; none for other kinds.
int iconOf(HyperlinkType kind)
{
    switch (kind) {
    case HyperlinkType::website: return hyperlinkWebsiteIcon;
    case HyperlinkType::email: return hyperlinkEmailIcon;
    case HyperlinkType::file: return hyperlinkFileIcon;
    default: return 0;
    }
}

// The same strings fill an empty address and are recognised again in onApply, so both places must
// take them from here.
std::wstring prefixOf(HyperlinkType kind)
{
    switch (kind) {
    case HyperlinkType::website: return loadString(ObjectText::websitePrefix);
    case HyperlinkType::email: return loadString(ObjectText::emailPrefix);
    case HyperlinkType::file: return loadString(filePrefix);
    default: return {};
    }
}

/// The field whose value a field-value hyperlink takes: a group name's condition field, a summary's summarised one.
const RDFieldDefinition* linkedField(const RDFieldDefinition* field)
{
    // A null field passes through: both casts of null give null, and the last line returns it.
    if (const auto* groupName = dynamic_cast<const RDGroupNameFieldDefinition*>(field))
        return groupName->getGroupConditionField();
    if (const auto* summary = dynamic_cast<const RDSummaryFieldDefinitionBase*>(field))
        return summary->getSummarizedField();
    return field;
}

constexpr FormatPropertyId hyperlinkProperty = FormatPropertyId::hyperlinkText;
// A radio button has to be listed here to be checked or unchecked with the kind.
constexpr int kindRadios[] = {hyperlinkWebsiteRadio,      hyperlinkEmailRadio,       hyperlinkFileRadio,
                              hyperlinkWebsiteFieldRadio, hyperlinkEmailFieldRadio,  hyperlinkNoneRadio,
                              hyperlinkDrillDownRadio,    hyperlinkReportObjectRadio};

} // namespace

VHyperlinkFormatPage::VHyperlinkFormatPage(VObjectPropertySheet& sheet)
    : VFormatEditorPage(sheet, hyperlinkFormatTemplate)
{}

// Defined here because the header only declares VHyperLinkReportPartDlg, and destroying the
// unique_ptr to it needs the complete type.
VHyperlinkFormatPage::~VHyperlinkFormatPage() = default;

// A false return means there is no format to edit. The other methods use m_state->format without a
// test, so the page must not be shown then.
bool VHyperlinkFormatPage::init(VFormatObjectState* state, RDFieldManager* fields)
{
    VFormatEditorPage::init(state, fields);
    if (!m_state || !m_state->format)
        return false;
    const RDReportObjectFormat& format = *m_state->format;
    // Without the hyperlink option the selection has no common hyperlink, so the text starts empty
    // instead of showing one object's address.
    m_text = format.hasOption(ObjectOption::hyperlink) ? format.hyperlinkText : std::wstring();
    return true;
}

bool VHyperlinkFormatPage::isEditable() const
{
    // A selection that is read-only in part counts as read-only.
    const RDReportObjectFormat& format = *m_state->format;
    return isEditAllowed() && format.hasOption(ObjectOption::readOnly) && !format.readOnly;
}

// Climbs from the report's folder until it contains the path, adding one "..\" a level. For
// C:\a\c\x.txt and the report C:\a\b\r.rpt, C:\a\b does not match, C:\a does, and the result is
// ..\c\x.txt.
std::wstring VHyperlinkFormatPage::relativeToReport(const std::wstring& path, const std::wstring& reportLocation)
{
    // A location without a backslash has no folder; the loop is then skipped and the path comes
    // back unchanged.
    std::wstring folder = reportLocation.substr(
        0, reportLocation.find_last_of(L'\\') == std::wstring::npos ? 0 : reportLocation.find_last_of(L'\\'));
    std::wstring prefix;
    while (!folder.empty()) {
        // The backslash test keeps C:\a from matching C:\ab\x.txt, where the folder's name is
        // merely the start of a longer one.
        if (path.compare(0, folder.size(), folder) == 0 && path.size() > folder.size() && path[folder.size()] == L'\\')
            return prefix + path.substr(folder.size() + 1);
        const std::size_t last = folder.find_last_of(L'\\');
        // The drive itself did not match either, so there is no common folder and the prefix
        // gathered so far is dropped.
        if (last == std::wstring::npos)
            break;
        prefix += L"..\\";
        folder.resize(last);
    }
    return path;
}

void VHyperlinkFormatPage::load()
{
    const RDReportObjectFormat& format = *m_state->format;
    m_kind = format.hyperlinkType;
    // The table has one row for links to report objects, so both stored forms fold into it;
    // onApply asks the panel which kind to store.
    if (m_kind == HyperlinkType::reportObjectAbsolute || m_kind == HyperlinkType::reportObjectRelative)
        m_kind = HyperlinkType::reportObject;
    const RDFormulaFieldDefinition* formula = format.getConditionFormula(hyperlinkProperty);
    // A stored text or formula under the kind none is shown as a website, since none would hide
    // that there is something to edit.
    if (m_kind == HyperlinkType::none && (!m_text.empty() || (formula && !formula->getText().empty())))
        m_kind = HyperlinkType::website;
    // Comes after the website guess so that a selection with differing hyperlinks ends as mixed
    // whatever the format holds.
    if (!format.hasOption(ObjectOption::hyperlink))
        m_kind = HyperlinkType::mixed;
    const RDFieldDefinition* field = linkedField(m_reportObject ? m_reportObject->getFieldDefinition() : nullptr);
    // Without a report object the name is a text for multiple fields; with one that has no field
    // it is empty.
    m_fieldName = !m_reportObject ? loadString(multipleFields) : field ? field->getFormulaForm() : std::wstring();
    // An empty address starts with its kind's prefix, but not where a formula supplies the
    // address.
    if (isAddressKind(m_kind) && !formula && m_text.empty())
        m_text = prefixOf(m_kind);
    if (isFieldValueKind(m_kind)) {
        // Treats the formula present as made from the field, so that a later switch to an address
        // kind removes it.
        m_generatedFormula = true;
        m_text = m_fieldName;
    }
    // A report part of a grid cannot be shown, nor a drill-down with nothing to drill into.
    if ((isReportPartKind(m_kind) && m_grid) || (m_kind == HyperlinkType::drillDown && m_drillDownList.empty())) {
        // Makes the next showKind give the invalid-hyperlink hint in place of the hint for none.
        m_invalidData = true;
        m_kind = HyperlinkType::none;
    }
    checkKindRadio();
    enableKinds();
    showKind();
}

void VHyperlinkFormatPage::checkKindRadio() const
{
    for (const int radio : kindRadios)
        CheckDlgButton(handle(), radio, rowOf(m_kind).radio == radio ? BST_CHECKED : BST_UNCHECKED);
}

// Runs from load alone, so whatever it depends on, such as the grid flag and the drill-down list,
// must be set before the dialog is created.
void VHyperlinkFormatPage::enableKinds()
{
    HWND page = handle();
    const bool editable = isEditable();
    enable(page, hyperlinkWebsiteFieldRadio, editable && m_stringFields);
    enable(page, hyperlinkEmailFieldRadio, editable && m_stringFields);
    enable(page, hyperlinkDrillDownRadio,
           m_reportPartsAllowed && editable && !m_grid && !m_drillDownList.empty() && !linksGroupCrossTabField());
    enable(page, hyperlinkReportObjectRadio, m_reportPartsAllowed && editable && !m_grid && m_state->reportPartLink);
    for (const int radio : {hyperlinkWebsiteRadio, hyperlinkEmailRadio, hyperlinkFileRadio, hyperlinkNoneRadio})
        enable(page, radio, editable);
}

void VHyperlinkFormatPage::showKind()
{
    HWND page = handle();
    const KindRow& row = rowOf(m_kind);
    const bool reportPart = isReportPartKind(m_kind);
    const bool labelled = !reportPart && m_kind != HyperlinkType::none && m_kind != HyperlinkType::mixed;
    show(page, hyperlinkAddressLabel, labelled);
    if (row.label != StringId::none)
        setItemText(page, hyperlinkAddressLabel, loadString(row.label));
    // Choosing none or a report part skips this and keeps the flag: going from a field value to
    // none and then to website still drops the formula at the last step, and onApply removes it if
    // none or a report part stays.
    if (!reportPart && !isFieldValueKind(m_kind) && m_kind != HyperlinkType::none && m_generatedFormula) {
        // The formula that the field's value made goes with its kind.
        m_state->format->setConditionFormula(nullptr, hyperlinkProperty);
        // Marked as well as cleared, so that the missing formula counts as a setting and not as a
        // mixed one.
        m_state->format->markOption(ObjectOption::hyperlinkFormula);
        m_generatedFormula = false;
    }
    setItemText(page, hyperlinkHint, loadString(m_invalidData ? invalidHyperlinkHint : row.hint));
    // The invalid hint is shown once; the next choice brings back the kind's own hint.
    m_invalidData = false;
    const bool editable = isEditable();
    const bool address = isAddressKind(m_kind);
    show(page, hyperlinkAddressEdit, !reportPart);
    setItemText(page, hyperlinkAddressEdit, m_text);
    // An empty selection at the end puts the caret behind the prefix, ready for the rest of the
    // address.
    SendDlgItemMessageW(page, hyperlinkAddressEdit, EM_SETSEL, m_text.size(), m_text.size());
    enable(page, hyperlinkAddressEdit, address && editable);
    show(page, hyperlinkFormulaButton, !reportPart);
    enable(page, hyperlinkFormulaButton, address && editable && m_fieldManager);
    show(page, hyperlinkIcon, address);
    const int icon = iconOf(m_kind);
    // Icons loaded as shared belong to the module, which frees them.
    const HANDLE shown = icon ? LoadImageW(resourceModule(), MAKEINTRESOURCEW(icon), IMAGE_ICON,
                                           GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), LR_SHARED)
                              : nullptr;
    // A null icon clears the one left by the previous kind.
    SendDlgItemMessageW(page, hyperlinkIcon, STM_SETICON, reinterpret_cast<WPARAM>(shown), 0);
    show(page, hyperlinkBrowseButton, !reportPart);
    enable(page, hyperlinkBrowseButton, m_kind == HyperlinkType::file && editable);
    // The panels lie over these controls, so they are hidden while a report-part kind is chosen.
    for (const int id : {hyperlinkInformationGroup, hyperlinkHintGroup, hyperlinkHint})
        show(page, id, !reportPart);
    // The pointer is null when the panel could not be created; the page then works on without it.
    if (m_reportPart && m_reportPart->handle())
        ShowWindow(m_reportPart->handle(), m_kind == HyperlinkType::reportObject ? SW_SHOW : SW_HIDE);
    if (m_drillDown && m_drillDown->handle())
        ShowWindow(m_drillDown->handle(), m_kind == HyperlinkType::drillDown ? SW_SHOW : SW_HIDE);
    // An unmarked formula option means that the formulas differ. Field-value kinds are left out,
    // as their formula follows from the field.
    const bool mixedFormula = !isFieldValueKind(m_kind) && !m_state->format->hasOption(ObjectOption::hyperlinkFormula);
    showFormulaButton(hyperlinkFormulaButton, mixedFormula ? FormulaPresence::mixed
                                              : m_state->format->getConditionFormula(hyperlinkProperty)
                                                  ? FormulaPresence::present
                                                  : FormulaPresence::absent);
}

// Replaces the text with the new kind's starting text: a prefix, the field's name or nothing.
// handleMessage calls it only for a kind other than the present one, so clicking the checked radio
// button keeps what was typed.
void VHyperlinkFormatPage::choose(HyperlinkType kind)
{
    m_kind = kind;
    checkKindRadio();
    if (isAddressKind(kind)) {
        m_text = prefixOf(kind);
    } else if (isFieldValueKind(kind)) {
        m_generatedFormula = true;
        m_text = m_fieldName;
    } else {
        m_text.clear();
    }
    showKind();
}

void VHyperlinkFormatPage::browse()
{
    CSFileDialog files(true, L"", L"", OFN_FILEMUSTEXIST | OFN_HIDEREADONLY, loadString(hyperlinkFileFilter), handle(),
                       0);
    if (!userAccepted(files.doModal(), handle()))
        return;
    // With no report location set there is nothing to be relative to, and the full path is kept.
    const std::wstring chosen =
        m_reportLocation.empty() ? files.getPathName() : relativeToReport(files.getPathName(), m_reportLocation);
    // The path goes into the edit box alone, which is where onApply reads the address.
    setItemText(handle(), hyperlinkAddressEdit, chosen);
    SendDlgItemMessageW(handle(), hyperlinkAddressEdit, EM_SETSEL, 0, -1);
    SendDlgItemMessageW(handle(), hyperlinkAddressEdit, EM_SCROLLCARET, 0, 0);
}

void VHyperlinkFormatPage::editFormula()
{
    RDReportObjectFormat& format = *m_state->format;
    RDFormulaFieldDefinition* formula = format.getConditionFormula(hyperlinkProperty);
    // On false the format gets neither the formula nor the option mark.
    if (!VFormatEditorPage::editFormula(hyperlinkProperty, formula))
        return;
    format.setConditionFormula(formula, hyperlinkProperty);
    // With the option marked, showKind shows the formula as present or absent instead of mixed.
    format.markOption(ObjectOption::hyperlinkFormula);
    showKind();
}

// Covers the area from the top left of the information group to the bottom right of the hint
// group. With the page's client origin at (100,100) and screen corners (110,200) and (410,420),
// the panel goes to (10,100), 300 wide and 220 high.
void VHyperlinkFormatPage::placeOverGroups(HWND panel) const
{
    RECT first{};
    RECT second{};
    GetWindowRect(GetDlgItem(handle(), hyperlinkInformationGroup), &first);
    GetWindowRect(GetDlgItem(handle(), hyperlinkHintGroup), &second);
    POINT corners[] = {{first.left, first.top}, {second.right, second.bottom}};
    // GetWindowRect gives screen coordinates, while a child window is placed in its parent's
    // client coordinates.
    MapWindowPoints(nullptr, handle(), corners, 2);
    // The panel stays hidden until showKind finds its kind chosen.
    SetWindowPos(panel, nullptr, corners[0].x, corners[0].y, corners[1].x - corners[0].x, corners[1].y - corners[0].y,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_HIDEWINDOW);
}

// A missing link, owner or section gives false, which leaves drill-down allowed as far as this
// test goes.
bool VHyperlinkFormatPage::linksGroupCrossTabField() const
{
    const RDReportObject* object = m_state->reportPartLink ? m_state->reportPartLink->getOwner() : nullptr;
    const RDSection* section = object ? object->getSection() : nullptr;
    return object && object->isFieldInCrossTab() && section && section->getAreaPairKind() == AreaPairKind::group;
}

void VHyperlinkFormatPage::createDrillDownPanel()
{
    auto panel = std::make_unique<VHyperLinkReportPartDrillDown>();
    panel->setFieldSource(&m_drillDownList);
    if (m_state) {
        panel->setPasteAvailable(!getPasteReportPartInfoOptions().objectName.empty());
        panel->setHyperlink(m_state);
    }
    // The member is set only after success, so a panel without a window is destroyed here and
    // later code finds null.
    if (failed(panel->create(handle())))
        return;
    placeOverGroups(panel->handle());
    panel->setReadOnly(!(m_reportPartsAllowed && isEditable()));
    m_drillDown = std::move(panel);
}

void VHyperlinkFormatPage::createReportPartPanel()
{
    auto panel = std::make_unique<VHyperLinkReportPartDlg>();
    const PasteReportPartInfoOptions& copied = getPasteReportPartInfoOptions();
    panel->setPasteAvailable(!copied.objectName.empty());
    // A copied part counts as foreign when its report's address differs from this report's
    // location.
    panel->setLinkFromAnotherReport(copied.reportUri != m_reportLocation);
    if (failed(panel->create(handle())))
        return;
    placeOverGroups(panel->handle());
    panel->initialise(m_state, m_fieldManager);
    m_reportPart = std::move(panel);
}

BOOL VHyperlinkFormatPage::onInitDialog()
{
    VFormatEditorPage::onInitDialog();
    // Both panels must exist before load, whose showKind shows the one that belongs to the kind.
    createDrillDownPanel();
    createReportPartPanel();
    load();
    return TRUE;
}

void VHyperlinkFormatPage::onApply()
{
    RDReportObjectFormat& format = *m_state->format;
    if (m_kind == HyperlinkType::mixed) {
        // Taking the option out of the mask says that the hyperlink has no common value; returning
        // here leaves text, kind, formula and link as they are.
        format.setOptionMask(format.getOptionMask() & ~ObjectOption::hyperlink);
        return;
    }
    format.markOption(ObjectOption::hyperlink);
    if (!isReportPartKind(m_kind)) {
        // Over several objects the link counts as changed even when the state's own link is empty.
        if (m_sheet.isMultiple())
            m_state->linkChanged = true;
        if (m_state->reportPartLink && !m_state->reportPartLink->isEmpty()) {
            // The new link is built first, so the owner is read from the old one before the
            // assignment destroys it.
            m_state->reportPartLink = std::make_unique<RDReportPartLink>(m_state->reportPartLink->getOwner());
            m_state->linkChanged = true;
        }
    }
    std::wstring text = itemText(handle(), hyperlinkAddressEdit);
    if (isAddressKind(m_kind)) {
        // A bare prefix of any address kind is stored as empty text; without a formula, load fills
        // in the prefix again next time.
        const bool onlyPrefix = text == prefixOf(HyperlinkType::website) || text == prefixOf(HyperlinkType::email) ||
                                text == prefixOf(HyperlinkType::file);
        format.hyperlinkText = onlyPrefix ? std::wstring() : text;
    } else if (isFieldValueKind(m_kind)) {
        format.hyperlinkText.clear();
        format.markOption(ObjectOption::hyperlinkFormula);
    } else if (m_kind == HyperlinkType::none || isReportPartKind(m_kind)) {
        format.setConditionFormula(nullptr, hyperlinkProperty);
        format.markOption(ObjectOption::hyperlinkFormula);
        format.hyperlinkText.clear();
    }
    HyperlinkType kind = m_kind;
    if (kind == HyperlinkType::drillDown && m_drillDown)
        m_drillDown->apply();
    if (kind == HyperlinkType::reportObject && m_reportPart) {
        // The panel must apply before it is asked for its kind, which replaces the general
        // reportObject in what is stored.
        m_reportPart->apply();
        kind = m_reportPart->getKind();
    }
    format.setHyperlinkType(kind);
}

bool VHyperlinkFormatPage::preTranslateMessage(MSG& message)
{
    // Ctrl+V pastes a copied report part into the panel of the kind, and then goes on as any key does.
    if (message.message == WM_KEYDOWN && message.wParam == 'V' && GetKeyState(VK_CONTROL) < 0 &&
        (message.hwnd == handle() || IsChild(handle(), message.hwnd))) {
        // Under the other kinds nothing is pasted here, and the key simply goes on to the base
        // class.
        if (m_kind == HyperlinkType::reportObject && m_reportPart)
            m_reportPart->paste(reportPartPasteContext);
        else if (m_kind == HyperlinkType::drillDown && m_drillDown)
            m_drillDown->paste();
    }
    return VFormatEditorPage::preTranslateMessage(message);
}

bool VHyperlinkFormatPage::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (dispatchControlCommand(message, wParam, lParam, result, [&](int id, int code) {
            if (code != BN_CLICKED)
                return;
            // Ids other than the two buttons are looked up among the radio buttons; a control that
            // matches no row does nothing.
            if (id == hyperlinkFormulaButton)
                editFormula();
            else if (id == hyperlinkBrowseButton)
                browse();
            else
                for (const KindRow& row : kindRows)
                    if (row.radio == id && row.kind != m_kind)
                        choose(row.kind);
        }))
        return true;
    return VFormatEditorPage::handleMessage(message, wParam, lParam, result);
}

} // namespace zentyr::ui
