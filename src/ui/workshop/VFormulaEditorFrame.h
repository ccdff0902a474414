// The text editor of formula fields and of the report's other formulas (selection, search, formatting, running-total
// condition, group name and alert formulas) in the workshop's pane. It gives each kind its title and its field tree,
// a new formula its syntax's template (which checks as an empty formula), and saves the text as one "Edit Formula"
// command of the document's history; in single-formula mode the caller records the change.
//
//     VFormulaEditorFrame editor(formula, fields, &workshop);
//     RETURN_IF_ERROR(editor.createFrame(pane, rect));
//     editor.check();                 // "No errors found.", or the error's place selected and its message shown
//     editor.save(true);              // false when the user would not save a text with an error
#pragma once

#include "ui/workshop/VFormulaLanguageEditorFrame.h"

namespace zentyr {
class RDFormulaFieldDefinition;
}

namespace zentyr::ui {

class VFormulaEditorFrame final : public VFormulaLanguageEditorFrame
{
public:
    VFormulaEditorFrame(RDFormulaFieldDefinition& formula, RDFieldManager& fields, VFormulaWorkshopFrame* workshop);
    ~VFormulaEditorFrame() override;

    RDFormulaFieldDefinition& formula() const { return m_formula; }

    int queryClose(bool discard) override;
    void updateCaption() override;
    std::wstring templateText(FormulaSyntax syntax) const override;

protected:
    std::wstring registryName() const override { return L"Formula Workshop\\Formula\\ToolBar"; }
    Status createTrees() override;
    FieldKind objectKind() const override { return FieldKind::formula; }
    std::wstring textToSave() const override;
    std::size_t templateCaret(const std::wstring& text) const override;
    StringId errorSaveQuestion() const override;
    bool recordChange(const std::wstring& text, FormulaSyntax syntax) override;

private:
    RDFormulaFieldDefinition& m_formula;
};

} // namespace zentyr::ui
