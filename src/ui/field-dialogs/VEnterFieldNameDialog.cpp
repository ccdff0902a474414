/*
 * Asks for a field name and accepts it only when it passes the checks for its kind. The
 * constructors settle the kind and the initial name, and setTexts derives the caption, the two
 * refusal messages and the help id from them. On OK the edit text goes through m_controls into the
 * checks; a refusal leaves the dialog open with the text selected, and success stores m_name and
 * ends it. The expert variant takes the same path and adds a flag for the button used.
 */
#include "ui/field-dialogs/VEnterFieldNameDialog.h"

#include "fields/RDFieldDefinition.h"
#include "fields/RDFieldManager.h"
#include "support/strings/StringTable.h"
#include "support/user/UserInterface.h"

#include <algorithm>

namespace zentyr::ui {
namespace {

namespace Text = FieldNameText;

// The string ids for one field kind. Custom functions leave the last two blank, because onOK takes
// their refusal text from the manager's status instead.
struct KindTexts
{
    StringId rename;
    StringId name;
    StringId empty;
    StringId exists;
};

KindTexts textsOf(FieldKind kind)
{
    switch (kind) {
    case FieldKind::parameter:
        return {Text::renameParameter, Text::parameterName, Text::emptyParameter, Text::parameterExists};
    case FieldKind::runningTotal:
        return {Text::renameRunningTotal, Text::runningTotalName, Text::emptyRunningTotal, Text::runningTotalExists};
    case FieldKind::sqlExpression:
        return {Text::renameSqlExpression, Text::sqlExpressionName, Text::emptySqlExpression,
                Text::sqlExpressionExists};
    case FieldKind::customFunction: return {Text::renameCustomFunction, Text::customFunctionName, {}, {}};
    default: return {Text::renameFormula, Text::formulaName, Text::emptyFormula, Text::formulaExists};
    }
}

// The offset is added to the template id: renaming a formula with template 16733 gives help id
// 36733, while naming a new one keeps 16733. Parameters and running totals have one offset for
// both uses.
unsigned helpOffset(FieldKind kind, bool renaming)
{
    switch (kind) {
    case FieldKind::formula: return renaming ? 20000 : 0;
    case FieldKind::parameter: return 20001;
    case FieldKind::runningTotal: return 20004;
    case FieldKind::sqlExpression: return renaming ? 20003 : 20002;
    default: return 0;
    }
}

// Ordinal comparison does not depend on the user's locale: "Total" equals "TOTAL", but a trailing
// space makes a difference. The lengths are passed because a view need not end in a null.
bool sameIgnoringCase(std::wstring_view a, std::wstring_view b)
{
    return CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()), TRUE) ==
           CSTR_EQUAL;
}

constexpr ControlBinding<EnteredFieldName> nameRows[] = {
    {fieldNameEdit, ControlKind::text, bound<EnteredFieldName, &EnteredFieldName::text>},
};

} // namespace

VEnterFieldNameDialog::VEnterFieldNameDialog(RDFieldManager& fields, FieldKind kind, HWND parent)
    : VEnterFieldNameDialog(fields, kind, enterFieldNameTemplate, parent)
{}

// The initial name stays empty here, which makes setTexts choose the texts for a new name.
VEnterFieldNameDialog::VEnterFieldNameDialog(RDFieldManager& fields, FieldKind kind, unsigned templateId, HWND parent)
    : CSDialog(templateId, parent), m_fields(fields), m_kind(kind), m_helpId(templateId), m_controls(nameRows)
{
    setTexts();
}

VEnterFieldNameDialog::VEnterFieldNameDialog(RDFieldManager& fields, FieldKind kind, std::wstring initialName,
                                             HWND parent)
    : CSDialog(enterFieldNameTemplate, parent),
      m_fields(fields),
      m_initialName(std::move(initialName)),
      m_kind(kind),
      m_helpId(enterFieldNameTemplate),
      m_controls(nameRows)
{
    // EM_LIMITTEXT restrains only what the user enters, not text set by the program, so a longer
    // initial name is cut here: 300 characters become 255.
    if (m_initialName.size() > longestName)
        m_initialName.resize(longestName);
    setTexts();
}

// Needs m_kind, m_initialName and the template id in m_helpId to be set already. It must run once
// per object, since a second call would add the help offset again.
void VEnterFieldNameDialog::setTexts()
{
    const bool renaming = !m_initialName.empty();
    const KindTexts texts = textsOf(m_kind);
    m_caption = renaming ? texts.rename : texts.name;
    m_emptyMessage = texts.empty;
    m_existsMessage = texts.exists;
    m_helpId += helpOffset(m_kind, renaming);
    m_controls.load(EnteredFieldName{m_initialName});
}

Status VEnterFieldNameDialog::doDataExchange(DataExchange& exchange)
{
    return m_controls.exchange(exchange);
}

BOOL VEnterFieldNameDialog::onInitDialog()
{
    CSDialog::onInitDialog();
    HWND dialog = handle();
    // If the string cannot be loaded, the template's own caption stays.
    if (const std::wstring caption = loadString(m_caption); !caption.empty())
        SetWindowTextW(dialog, caption.c_str());
    SendDlgItemMessageW(dialog, fieldNameEdit, EM_LIMITTEXT, longestName, 0);
    enableButtons();
    HWND edit = GetDlgItem(dialog, fieldNameEdit);
    SetFocus(edit);
    SendMessageW(edit, EM_SETSEL, 0, -1);
    // FALSE tells Windows that the focus is already placed; with TRUE it would set the focus
    // itself.
    return FALSE;
}

void VEnterFieldNameDialog::enableButtons()
{
    const bool named = GetWindowTextLengthW(GetDlgItem(handle(), fieldNameEdit)) > 0;
    EnableWindow(GetDlgItem(handle(), IDOK), named);
    // Only some templates have this button; on the others GetDlgItem gives null.
    if (HWND expert = GetDlgItem(handle(), fieldNameUseExpert))
        EnableWindow(expert, named);
}

void VEnterFieldNameDialog::refuse(const std::wstring& message)
{
    wchar_t title[256]{};
    GetWindowTextW(handle(), title, 256);
    userInterface().showMessageBox(handle(), message.c_str(), title, MB_OK | MB_ICONEXCLAMATION);
    HWND edit = GetDlgItem(handle(), fieldNameEdit);
    SetFocus(edit);
    SendMessageW(edit, EM_SETSEL, 0, -1);
}

void VEnterFieldNameDialog::onOK()
{
    // Brings the edit box's text into m_controls through doDataExchange; until then text() holds
    // what was loaded or exchanged before.
    if (!updateData(true))
        return;
    const std::wstring& name = m_controls.text(fieldNameEdit);
    if (m_kind == FieldKind::customFunction) {
        if (const Status status = m_fields.checkCustomFunctionName(name); failed(status)) {
            refuse(formatMessageText(status, name));
            return;
        }
    } else {
        if (name.empty()) {
            refuse(loadString(m_emptyMessage));
            return;
        }
        const auto& sameKind = m_fields.fieldsOfKind(m_kind);
        // Only fields of the same kind are compared: with a formula "Total" present, a new formula
        // "total" is refused, but a parameter "total" passes this test.
        if (std::ranges::any_of(sameKind, [&](const RDFieldDefinition* field) {
                return sameIgnoringCase(field->getStoredName(), name);
            })) {
            refuse(loadString(m_existsMessage));
            return;
        }
    }
    // Set only after every check has passed, so a refused name never reaches name().
    m_name = name;
    endDialog(IDOK);
}

bool VEnterFieldNameDialog::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (message == WM_COMMAND && LOWORD(wParam) == fieldNameEdit && HIWORD(wParam) == EN_CHANGE) {
        enableButtons();
        result = 0;
        return true;
    }
    return CSDialog::handleMessage(message, wParam, lParam, result);
}

bool VEnterFieldNameExpertDialog::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (message == WM_COMMAND && LOWORD(wParam) == fieldNameUseExpert && HIWORD(wParam) == BN_CLICKED) {
        // Set before onOK, so that it already holds when the dialog ends. An empty name()
        // afterwards means that the entry was refused; the flag is then cleared, or a later plain
        // OK would count as a request for the expert.
        m_useExpert = true;
        onOK();
        if (name().empty())
            m_useExpert = false;
        result = 0;
        return true;
    }
    return VEnterFieldNameDialog::handleMessage(message, wParam, lParam, result);
}

} // namespace zentyr::ui
