// The in-place editor of the Formula Expert's Value cells: a combo box laid over the cell, filled with what the
// argument may take (FormulaExpertValueChoices.h), which turns the entry chosen, a typed value, a value given in the
// Supply Value dialog or a field chosen among all the report's into the row's new argument. It keeps the fields that
// it offers, those chosen with "Choose Other Field..." among them.
//
// The expert owns it and answers its questions about the rows:
//
//     FormulaExpertValueEditor values(expert, fields, formula);
//     values.attach(expert.handle(), list, images);
//     values.begin(row);                      // the list asked to edit the cell
//     values.end(index, typed);               // the combo box reported the end of the edit
#pragma once

#include "fields/FieldUse.h"
#include "ui/formula-expert/FormulaExpertValueChoices.h"
#include "ui/workshop-tree/cells/VCellComboBox.h"
#include "ui/workshop-tree/cells/VCellListCtrl.h"

#include <optional>
#include <string>
#include <vector>

namespace zentyr {
class RDFieldManager;
}

namespace zentyr::ui {

class FormulaExpertValueEditor
{
public:
    /// What the editor asks of the rows that it edits.
    class Rows
    {
    public:
        virtual ~Rows() = default;
        virtual const FLCustomFunctionArgument* argumentOf(int row) const = 0;
        virtual const RDCustomFunctionArgumentInfo* describedArgument(int row) const = 0;
        virtual const std::optional<FormulaExpertArgument>& currentArgument(int row) const = 0;
        virtual void takeArgument(int row, FormulaExpertArgument argument) = 0;
    };

    FormulaExpertValueEditor(Rows& rows, RDFieldManager& fields, const RDFieldDefinition& editing)
        : m_rows(rows), m_fields(fields), m_editing(editing)
    {}
    ~FormulaExpertValueEditor();

    /// Binds the template's combo box, which becomes the list's child so that it reports to the list's parent.
    void attach(HWND owner, VCellListCtrl& list, int comboId, int column, HIMAGELIST images);
    void destroy();
    std::vector<FieldUse>& fieldList() { return m_fieldList; }

    bool isShown() const { return m_shown; }
    void begin(int row);
    /// Ends an open edit as losing the focus does, which keeps its choice.
    void endOpenEdit();
    /// The edit that ends next keeps the box open and changes nothing.
    void abandon() { m_abandon = m_shown; }
    void end(int index, const std::wstring& typed);
    void clear();

private:
    void supplyValue(int row);
    void chooseOtherField(int row);

    Rows& m_rows;
    RDFieldManager& m_fields;
    const RDFieldDefinition& m_editing;
    HWND m_owner = nullptr;
    VCellListCtrl* m_list = nullptr;
    int m_column = 0;
    VCellComboBox m_combo;
    std::vector<FieldUse> m_fieldList;
    std::vector<ValueChoice> m_choices;
    int m_row = -1;
    bool m_shown = false;
    bool m_abandon = false;
};

} // namespace zentyr::ui
