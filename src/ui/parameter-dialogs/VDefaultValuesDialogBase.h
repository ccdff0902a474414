// The base of the Set Default Values dialogs, which edit a parameter's pick list while the parameter field dialog is
// open: the list of default values with their descriptions, the Display, Order and Order based on options, the arrows
// that move a value, Set Description, Import and Export. Each list row carries its own entry; the pick list is
// collected from the rows on OK, sorted by its order.
#pragma once

#include "fields/kinds/ParameterOptions.h"
#include "parameters/CPickList.h"
#include "ui/controls/buttons/CSImageButton.h"
#include "ui/dialogs/CSDialog.h"
#include "ui/dialogs/ControlBindings.h"
#include <string>
#include <vector>

namespace zentyr::ui {

class VDefaultValuesDialogBase : public CSDialog
{
public:
    /// The parameter field dialog's mode: 1 create, 2 edit; 0 shows the values without letting them change.
    enum class Mode { view = 0, create = 1, edit = 2 };

    VDefaultValuesDialogBase(unsigned templateId, HWND parent, ValueType type);

    void setPickList(const CPickList& list) { m_pickList = list; }
    const CPickList& pickList() const { return m_pickList; }
    void setMode(Mode mode) { m_mode = mode; }
    void setParameterKind(ParameterType kind) { m_kind = kind; }

    /// The default values as the list shows them, row by row.
    const std::vector<CPromptValueData>& rows() const { return m_rows; }

protected:
    BOOL onInitDialog() override;
    /// The Display, Order and Based On choices.
    Status doDataExchange(DataExchange& exchange) override;
    void onCancel() override;
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

    virtual void onCommand(int id, int code);
    virtual void updateButtons();
    virtual void disableWhenNotEditable();
    /// Whether a pick-list entry is shown when the dialog opens.
    virtual bool showsEntry(const CPromptValueData&) const { return true; }

    bool isEditable() const { return m_mode != Mode::view && m_kind != ParameterType::command; }
    Mode mode() const { return m_mode; }
    ValueType valueType() const { return m_type; }
    ParameterType parameterKind() const { return m_kind; }
    /// The entry takes the place of a row with the same text, or is appended; it is selected.
    void addValueItem(CPromptValueData entry);
    void removeRow(int row);
    void collectPickList();
    int selectedRow() const;
    int askOrTell(StringId text, UINT buttons);

private:
    void fillOptionCombos();
    void fillValueList();
    std::wstring displayText(const CPromptValueData& entry) const;
    void refreshRow(int row);
    void moveSelected(int by);
    void onSetDescription();
    void onImportExport(bool importing);
    void selectOptionsFromPickList();

    ValueType m_type;
    Mode m_mode = Mode::create;
    ParameterType m_kind = ParameterType::report;
    CPickList m_pickList;
    BoundControls<CPickList> m_options;
    std::vector<CPromptValueData> m_rows;
    int m_tabPosition = 0; ///< dialog units
    CSImageButton m_moveUp, m_moveDown;
};

} // namespace zentyr::ui
