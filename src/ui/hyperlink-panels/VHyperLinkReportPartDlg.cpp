/*
 * Keeps the target of a report-part hyperlink as three member texts and carries them between the
 * object state's link, the copied part, the panel's edits and the formula workshop. The page sets
 * the two paste flags first, since `initialise` reads and narrows the paste flag and trims the
 * paste menu by it. `initialise` and `paste` fill the members and derive the title from them
 * before `showTexts` puts them in the edits. `apply` alone reads the edits back, then writes to
 * the link only what differs. The free functions take a data context apart at its "+" signs and
 * braces and match the names against the report's fields.
 */
#include "ui/hyperlink-panels/VHyperLinkReportPartDlg.h"

#include "fields/RDFieldDefinition.h"
#include "fields/RDFieldManager.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "formats/GeneratedFormulaText.h"
#include "model/RDReportDefinition.h"
#include "model/objects/RDReportPartLink.h"
#include "support/errors/ErrorChain.h"
#include "support/options/PasteReportPartInfoOptions.h"
#include "support/propertysets/CSSummaryInfo.h"
#include "ui/dialogs/ControlState.h"
#include "ui/format-dialogs/VFormatObjectState.h"
#include "ui/hyperlink-panels/HyperlinkPanelIds.h"
#include "ui/hyperlink-panels/VReportPartMapFieldsDialog.h"
#include "ui/workshop/FormulaWorkshop.h"

#include <algorithm>

namespace zentyr::ui {
namespace {

using Item = RDReportPartLink::Item;

// The two prefixes are compared without regard to case, and `getKind` turns each into its own
// hyperlink type.
constexpr std::wstring_view absoluteServerPrefix = L"qxcuid:///";
constexpr std::wstring_view relativeServerPrefix = L"qxruid:///";
constexpr wchar_t currentReportTitle[] = L"<Current Report>";
/// A data context of a lone slash is the whole report, which a formula starts from empty.
constexpr std::wstring_view wholeReportContext = L"/";
/// The shortest formula that is a string literal with something between its quotes.
constexpr std::size_t shortestLiteral = 3;

/// The text between the quotes of a formula that is one string literal, else the formula.
std::wstring literalText(std::wstring text)
{
    // The first quote after the opening one must be the last character. `"abc"` gives abc, while
    // `"a"+"b"` has its next quote at index 2 of 6 and stays a formula. The empty literal `""` is
    // below the shortest length and comes back with its quotes.
    if (text.size() >= shortestLiteral && text.front() == L'"' && text.find(L'"', 1) == text.size() - 1)
        return text.substr(1, text.size() - 2);
    return text;
}

bool startsWithIgnoringCase(std::wstring_view text, std::wstring_view prefix)
{
    // The length test comes first because the comparison reads `prefix.size()` characters of a
    // view that need not end in a null.
    return text.size() >= prefix.size() &&
           CompareStringOrdinal(text.data(), static_cast<int>(prefix.size()), prefix.data(),
                                static_cast<int>(prefix.size()), TRUE) == CSTR_EQUAL;
}

bool isServerUri(std::wstring_view text)
{
    return startsWithIgnoringCase(text, absoluteServerPrefix) || startsWithIgnoringCase(text, relativeServerPrefix);
}

/// The parts of a context after its first "+", split at every "+".
std::vector<std::wstring_view> contextParts(std::wstring_view context)
{
    // The views point into the caller's text, which must outlive them. For `x+{A}+{B}` the signs
    // stand at 1 and 5, which gives `{A}` and `{B}`; a text without "+" gives no parts, and one
    // that ends in "+" gives an empty last part.
    std::vector<std::wstring_view> parts;
    std::size_t at = context.find(L'+');
    while (at != std::wstring_view::npos) {
        const std::size_t next = context.find(L'+', at + 1);
        parts.push_back(
            context.substr(at + 1, next == std::wstring_view::npos ? std::wstring_view::npos : next - at - 1));
        at = next;
    }
    return parts;
}

/// The name in braces in a part, or empty.
std::wstring_view bracedName(std::wstring_view part)
{
    const std::size_t open = part.find(L'{');
    if (open == std::wstring_view::npos)
        return {};
    const std::size_t close = part.find(L'}', open + 1);
    // `CStr({T.A})` gives T.A. Without a closing brace the name runs to the end of the part.
    return part.substr(open + 1, close == std::wstring_view::npos ? std::wstring_view::npos : close - open - 1);
}

std::wstring summaryTitleOf(const std::wstring& path)
{
    ComPtr<IStorage> storage;
    if (FAILED(StgOpenStorage(path.c_str(), nullptr, STGM_READ | STGM_SHARE_DENY_WRITE, nullptr, 0, storage.put())))
        return {};
    CSSummaryInfo summary;
    // A summary that cannot be read counts as one without a title, so both fall back to the file
    // name below.
    std::wstring title = summary.readFromStorage(*storage) ? summary.getTitle() : std::wstring();
    // For `C:\r\a.x` the last backslash is at 4 and the name starts at 5, "a.x"; a path without a
    // backslash is taken whole.
    if (title.empty())
        title = path.substr(path.find_last_of(L'\\') == std::wstring::npos ? 0 : path.find_last_of(L'\\') + 1);
    return title;
}

/// Calls `visit` with each field of the report that a copied context may be paired with (one in use that is no custom
/// function), until it answers false.
template <typename Visit>
void forEachMappableField(RDFieldManager& fields, Visit visit)
{
    // The flag is shared by both loops: once `visit` answers false, the fields of the later kinds
    // are not walked either.
    bool going = true;
    for (std::size_t kind = 0; kind < fieldKindCount && going; ++kind)
        fields.forEachField(static_cast<FieldKind>(kind), [&](RDFieldDefinition& field) {
            if (!field.isCustomFunctionField() && field.getUseCount() > 0)
                going = visit(static_cast<const RDFieldDefinition&>(field));
            return going;
        });
}

// Names must match exactly, case included. The result is null when no field in use has the name.
const RDFieldDefinition* findMappableField(RDFieldManager& fields, const std::wstring& name)
{
    const RDFieldDefinition* found = nullptr;
    forEachMappableField(fields, [&](const RDFieldDefinition& field) {
        if (field.getName() == name)
            found = &field;
        return !found;
    });
    return found;
}

} // namespace

VHyperLinkReportPartDlg::VHyperLinkReportPartDlg()
    : CSDialog(reportPartPanelTemplate, nullptr), m_pasteButton(reportPartPasteMenu, L"DROPDOWNARROW")
{}

std::vector<std::wstring> VHyperLinkReportPartDlg::contextFieldNames(const std::wstring& context)
{
    // The names keep the order in which they first appear. For `x+{T.A}+"/"+{T.B}+{T.A}` the
    // result is T.A, T.B: the "/" piece has no brace, and the second T.A is already there.
    std::vector<std::wstring> names;
    for (const std::wstring_view part : contextParts(context)) {
        if (part.find(L'{') == std::wstring_view::npos)
            continue;
        const std::wstring name(bracedName(part));
        if (std::ranges::find(names, name) == names.end())
            names.push_back(name);
    }
    return names;
}

// The names are gathered once and kept. Without a field manager the flag stays unset, so that a
// later `initialise` can still gather them.
void VHyperLinkReportPartDlg::collectReportFields()
{
    if (m_reportFieldsCollected || !m_fields)
        return;
    m_reportFieldsCollected = true;
    forEachMappableField(*m_fields, [this](const RDFieldDefinition& field) {
        m_reportFieldNames.push_back(field.getName());
        return true;
    });
}

bool VHyperLinkReportPartDlg::hasFieldsForContext() const
{
    // This compares counts alone, because which field stands for which is settled in the mapping
    // dialog. Two context names against three report fields pass, three against two do not, and a
    // context without names passes.
    return m_reportFieldNames.size() >= m_contextFieldNames.size();
}

bool VHyperLinkReportPartDlg::needsMapping() const
{
    // A part of this same report, or a context that names no field, is pasted as it stands.
    // Otherwise a single name that the report lacks is enough to ask for the mapping.
    if (!m_fromAnotherReport || m_contextFieldNames.empty() || m_reportFieldNames.empty())
        return false;
    return std::ranges::any_of(m_contextFieldNames, [this](const std::wstring& name) {
        return std::ranges::find(m_reportFieldNames, name) == m_reportFieldNames.end();
    });
}

void VHyperLinkReportPartDlg::initialise(VFormatObjectState* state, RDFieldManager* fields)
{
    // The panel should have its window by now: `showTexts` does nothing without one, and
    // `onInitDialog` does not fill the edits later.
    m_state = state;
    m_fields = fields;
    const HyperlinkType kind = state && state->format ? state->format->hyperlinkType : HyperlinkType::none;
    const RDReportPartLink* link = state ? state->reportPartLink.get() : nullptr;
    // The type is checked because a drill-down link keeps its field list in the same object name,
    // which must not appear here as an object.
    if (link && (kind == HyperlinkType::reportObject || kind == HyperlinkType::reportObjectAbsolute ||
                 kind == HyperlinkType::reportObjectRelative)) {
        m_selectFrom = link->getReportUri();
        m_objectName = link->getObjectName();
        m_dataContext = link->getDataContext();
        m_reportTitle = getReportTitle();
        showTexts();
    }
    const PasteReportPartInfoOptions& copied = getPasteReportPartInfoOptions();
    if (m_pasteAvailable) {
        collectReportFields();
        // The flag is separate from the list because a context that names no field also leaves the
        // list empty.
        if (!m_contextFieldsParsed && m_fields) {
            m_contextFieldNames = contextFieldNames(copied.dataContext);
            m_contextFieldsParsed = true;
        }
        // Paste stays on when at least one context can be used. A design-view context of three
        // fields, a report with two and no preview context turn it off, which disables the button
        // below and makes `paste` return at once.
        m_pasteAvailable = copied.dataContext.empty() || hasFieldsForContext() || !copied.previewDataContext.empty();
    }
    if (copied.previewDataContext.empty())
        m_pasteButton.removeMenuItem(reportPartPastePreview);
    if (copied.dataContext.empty() || !hasFieldsForContext())
        m_pasteButton.removeMenuItem(reportPartPasteDesignView);
    enable(handle(), reportPartPasteButton, m_pasteAvailable);
}

void VHyperLinkReportPartDlg::paste(int command)
{
    if (!m_pasteAvailable)
        return;
    const PasteReportPartInfoOptions& copied = getPasteReportPartInfoOptions();
    std::wstring context;
    if (command == reportPartPasteDesignView)
        context = copied.dataContext;
    else if (command == reportPartPastePreview)
        context = copied.previewDataContext;
    else
        context = copied.previewDataContext.empty() ? copied.dataContext : copied.previewDataContext;
    // The mapping concerns the design-view context only. A preview context that differs from it
    // passes unchanged, even where the report lacks the fields.
    if (needsMapping() && context == copied.dataContext) {
        if (!hasFieldsForContext())
            return;
        VReportPartMapFieldsDialog mapping(m_contextFieldNames, m_reportFieldNames, handle());
        // A cancelled mapping leaves the link as it was, because the members are assigned only
        // after this point.
        if (mapping.doModal() != IDOK)
            return;
        // The mapping goes first, since `contextFormula` looks the names up among this report's
        // fields to learn their types.
        context = contextFormula(mapping.applyMapping(context));
    }
    m_objectName = copied.objectName;
    // An empty report text stands for this report, so a part copied from it does not record its
    // own path.
    m_selectFrom = m_fromAnotherReport ? copied.reportUri : std::wstring();
    m_dataContext = std::move(context);
    m_reportTitle = getReportTitle();
    showTexts();
}

std::wstring VHyperLinkReportPartDlg::contextFormula(const std::wstring& context) const
{
    // With T.A a string and T.B a number, `x+{T.A}+{T.B}` becomes `"/"+{T.A}+"/"+CStr({T.B})`. A
    // name that is not found among the report's fields is wrapped in CStr as well.
    std::wstring formula;
    for (const std::wstring_view part : contextParts(context)) {
        if (part.find(L'{') == std::wstring_view::npos)
            continue;
        const std::wstring name(bracedName(part));
        const RDFieldDefinition* field = m_fields ? findMappableField(*m_fields, name) : nullptr;
        const bool isString = field && field->getValueType() == ValueType::string;
        if (!formula.empty())
            formula += L'+';
        formula += L"\"/\"+";
        formula += isString ? L'{' + name + L'}' : L"CStr({" + name + L"})";
    }
    return formula;
}

// This judges the member texts and not the edits. A file path and an empty report text both end as
// `reportObject`, provided one of the three texts is filled.
HyperlinkType VHyperLinkReportPartDlg::getKind() const
{
    if (m_objectName.empty() && m_selectFrom.empty() && m_dataContext.empty())
        return HyperlinkType::none;
    if (startsWithIgnoringCase(m_selectFrom, absoluteServerPrefix))
        return HyperlinkType::reportObjectAbsolute;
    if (startsWithIgnoringCase(m_selectFrom, relativeServerPrefix))
        return HyperlinkType::reportObjectRelative;
    return HyperlinkType::reportObject;
}

std::wstring VHyperLinkReportPartDlg::getReportTitle() const
{
    if (m_selectFrom.empty())
        return m_objectName.empty() ? std::wstring() : currentReportTitle;
    // A server URI is no file path, so it is sorted out before the title is sought in a file.
    if (isServerUri(m_selectFrom))
        return {};
    return summaryTitleOf(m_selectFrom);
}

void VHyperLinkReportPartDlg::showTexts()
{
    if (!handle())
        return;
    setItemText(handle(), reportPartSelectFromEdit, m_selectFrom);
    setItemText(handle(), reportPartObjectNameEdit, m_objectName);
    setItemText(handle(), reportPartDataContextEdit, m_dataContext);
    setItemText(handle(), reportPartTitleEdit, m_reportTitle);
}

void VHyperLinkReportPartDlg::readTexts()
{
    // Without a window the members keep what `initialise` or `paste` gave them, and `apply` writes
    // those. The title is not read back because it is derived from the other texts.
    if (!handle())
        return;
    m_selectFrom = itemText(handle(), reportPartSelectFromEdit);
    m_objectName = itemText(handle(), reportPartObjectNameEdit);
    m_dataContext = itemText(handle(), reportPartDataContextEdit);
}

bool VHyperLinkReportPartDlg::apply()
{
    readTexts();
    if (m_objectName.empty()) {
        m_selectFrom.clear();
        m_dataContext.clear();
    }
    if (!m_state)
        return false;
    // The link is made before the comparison, which needs one, and it stays with the state even
    // when the texts prove equal and the answer is false.
    if (!m_state->reportPartLink)
        m_state->reportPartLink = std::make_unique<RDReportPartLink>();
    RDReportPartLink& link = *m_state->reportPartLink;
    if (link.getReportUri() == m_selectFrom && link.getObjectName() == m_objectName &&
        link.getDataContext() == m_dataContext)
        return false;
    m_state->linkChanged = true;
    link.setText(Item::reportUri, m_selectFrom);
    link.setText(Item::objectName, m_objectName);
    link.setText(Item::dataContext, m_dataContext);
    return true;
}

void VHyperLinkReportPartDlg::editAsFormula(int editId)
{
    RDReportDefinition* report = m_fields ? m_fields->getReportDefinition() : nullptr;
    if (!report)
        return;
    std::wstring text = itemText(handle(), editId);
    if (editId == reportPartDataContextEdit && text == wholeReportContext)
        text.clear();
    RDFormulaFieldDefinition& formula =
        createFormattingFormula(*m_fields, text, FormulaResultKind::string, FormatPropertyId::hyperlinkText);
    // A report path such as `C:\a.x` does not compile as a formula, so it is put between quotes,
    // and the error of the attempt is cleared so that it does not linger as the current one. An
    // empty text is not compiled at all.
    if (!text.empty() && failed(formula.compile())) {
        clearCurrentError();
        report->setFormulaText(formula, L'"' + text + L'"', formula.getSyntax());
    }
    VFormulaEditorRequest request(&formula, m_fields, handle(), true, false);
    request.format = {FormulaResultKind::string, FormatPropertyId::hyperlinkText, nullptr};
    // The formula goes once the workshop is done with it; giving back the workshop's use may take it away already.
    FieldWatch made(&formula);
    FieldUse kept;
    const RDFormulaFieldDefinition* edited = editConditionFormulaInWorkshop(request, kept);
    if (m_state && m_state->format)
        m_state->format->markOption(ObjectOption::hyperlinkFormula);
    // The text is copied out before `kept` gives up its use, since the formula may disappear with
    // it.
    std::wstring newText = edited ? literalText(edited->getText()) : std::wstring();
    kept.reset();
    // The watch answers null once the formula is gone. One that still exists is removed only when
    // nothing uses it.
    if (RDFieldDefinition* left = made.get(); left && left->getUseCount() == 0)
        m_fields->removeField(*left);
    // No formula handed back and an empty formula come to the same here: the edit keeps its text.
    if (newText.empty())
        return;
    setItemText(handle(), editId, newText);
    // Only the report text decides the title, so only this member is updated at once; `apply`
    // reads the other two from their edits.
    if (editId == reportPartSelectFromEdit) {
        m_selectFrom = newText;
        m_reportTitle = getReportTitle();
        setItemText(handle(), reportPartTitleEdit, m_reportTitle);
    }
}

BOOL VHyperLinkReportPartDlg::onInitDialog()
{
    CSDialog::onInitDialog();
    m_pasteButton.attach(reportPartPasteButton, handle());
    ShowWindow(GetDlgItem(handle(), reportPartObjectNameFormula), SW_HIDE);
    return TRUE;
}

bool VHyperLinkReportPartDlg::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (message == WM_NOTIFY) {
        const auto* notice = reinterpret_cast<const DropDownButtonNotify*>(lParam);
        // Other controls send notices with other data behind the header, so `command` is read only
        // after the sender and the code match.
        if (notice->header.idFrom == reportPartPasteButton && notice->header.code == dropDownButtonNotification) {
            paste(notice->command);
            result = 0;
            return true;
        }
    }
    if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
        const auto edit = [](int button) {
            switch (button) {
            case reportPartDataContextFormula: return reportPartDataContextEdit;
            case reportPartSelectFromFormula: return reportPartSelectFromEdit;
            case reportPartObjectNameFormula: return reportPartObjectNameEdit;
            default: return 0;
            }
        }(LOWORD(wParam));
        // Zero means that the click came from no formula button, and the message goes on to the
        // base class.
        if (edit) {
            editAsFormula(edit);
            result = 0;
            return true;
        }
    }
    return CSDialog::handleMessage(message, wParam, lParam, result);
}

} // namespace zentyr::ui
