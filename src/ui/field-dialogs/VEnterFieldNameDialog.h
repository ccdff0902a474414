// Asks the name of a new formula, parameter, running total, SQL expression or custom function, or a new name for one,
// and refuses an empty name and one that a field of the same kind has.
//
//     VEnterFieldNameDialog ask(fields, FieldKind::formula, owner);
//     if (ask.doModal() == IDOK) fields.addFormulaField(ask.name());
#pragma once

#include "fields/FieldKind.h"
#include "support/Status.h"
#include "ui/dialogs/CSDialog.h"
#include "ui/dialogs/ControlBindings.h"
#include "ui/field-dialogs/FieldNameIds.h"

#include <string>

namespace zentyr {
class RDFieldManager;
}

namespace zentyr::ui::FieldNameText {

DEFINE_STRING(renameFormula, 16870, "Rename Formula");
DEFINE_STRING(formulaName, 17414, "Formula Name");
DEFINE_STRING(emptyFormula, 17087, "Empty formula name!");
DEFINE_STRING(formulaExists, 17090, "Formula name already exists!");
DEFINE_STRING(renameParameter, 16897, "Rename Parameter");
DEFINE_STRING(parameterName, 17416, "Parameter Name");
DEFINE_STRING(emptyParameter, 17089, "Empty parameter field name!");
DEFINE_STRING(parameterExists, 17088, "Parameter field already exists!");
DEFINE_STRING(renameRunningTotal, 17345, "Rename Running Total");
DEFINE_STRING(runningTotalName, 17417, "Running Total Name");
DEFINE_STRING(emptyRunningTotal, 17412, "Empty running total name!");
DEFINE_STRING(runningTotalExists, 17342, "Running Total name already exists!");
DEFINE_STRING(renameSqlExpression, 17413, "Rename SQL Expression");
DEFINE_STRING(sqlExpressionName, 17415, "SQL Expression Name");
DEFINE_STRING(emptySqlExpression, 17410, "Empty SQL expression name!");
DEFINE_STRING(sqlExpressionExists, 17411, "SQL expression name already exists!");
DEFINE_STRING(renameCustomFunction, 18105, "Rename Custom Function");
DEFINE_STRING(customFunctionName, 18106, "Custom Function Name");

} // namespace zentyr::ui::FieldNameText

namespace zentyr::ui {

/// The name as the edit box shows it.
struct EnteredFieldName
{
    std::wstring text;
};

class VEnterFieldNameDialog : public CSDialog
{
public:
    /// The longest name.
    static constexpr std::size_t longestName = 255;

    VEnterFieldNameDialog(RDFieldManager& fields, FieldKind kind, HWND parent);
    VEnterFieldNameDialog(RDFieldManager& fields, FieldKind kind, unsigned templateId, HWND parent);
    /// Asks a new name for the field called `initialName`.
    VEnterFieldNameDialog(RDFieldManager& fields, FieldKind kind, std::wstring initialName, HWND parent);

    /// The name entered, once the dialog ended with OK.
    const std::wstring& name() const { return m_name; }
    unsigned helpId() const { return m_helpId; }

protected:
    BOOL onInitDialog() override;
    Status doDataExchange(DataExchange& exchange) override;
    void onOK() override;
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    void setTexts();
    void enableButtons();
    /// Shows the message and puts the focus back on the name.
    void refuse(const std::wstring& message);

    std::wstring m_name;
    RDFieldManager& m_fields;
    std::wstring m_initialName;
    FieldKind m_kind;
    StringId m_emptyMessage{};
    StringId m_existsMessage{};
    StringId m_caption{};
    unsigned m_helpId;
    BoundControls<EnteredFieldName> m_controls;
};

/// The same with "Use Expert" beside "Use Editor".
class VEnterFieldNameExpertDialog : public VEnterFieldNameDialog
{
public:
    VEnterFieldNameExpertDialog(RDFieldManager& fields, FieldKind kind, unsigned templateId, HWND parent)
        : VEnterFieldNameDialog(fields, kind, templateId, parent)
    {}

    bool getUseExpert() const { return m_useExpert; }

protected:
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    bool m_useExpert = false;
};

} // namespace zentyr::ui
