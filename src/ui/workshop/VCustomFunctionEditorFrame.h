// The text editor of a custom function of the report in the workshop's pane. It follows the formula editor: a new
// function opens with its syntax's template (which counts as its saved text, so that it is not modified), Check shows
// the error that lies in the function, and Save is one "Edit Custom Function" command of the document's history, also
// in single-formula mode. It has no field tree: a custom function sees only its arguments.
//
//     VCustomFunctionEditorFrame editor(function, fields, &workshop);
//     RETURN_IF_ERROR(editor.createFrame(pane, rect));
//     editor.makeReadOnly();          // a function linked to the repository
#pragma once

#include "ui/workshop/VFormulaLanguageEditorFrame.h"

namespace zentyr {
class RDCustomFunctionFieldDefinition;
}

namespace zentyr::ui {

class VCustomFunctionEditorFrame final : public VFormulaLanguageEditorFrame
{
public:
    VCustomFunctionEditorFrame(RDCustomFunctionFieldDefinition& function, RDFieldManager& fields,
                               VFormulaWorkshopFrame* workshop);
    ~VCustomFunctionEditorFrame() override;

    int queryClose(bool discard) override;
    void updateCaption() override;
    std::wstring templateText(FormulaSyntax syntax) const override;

    void makeReadOnly() { setReadOnly(true); }
    void makeEditable() { setReadOnly(false); }

protected:
    std::wstring registryName() const override { return L"Formula Workshop\\Custom Functions\\ToolBar"; }
    Status createTrees() override;
    FieldKind objectKind() const override { return FieldKind::customFunction; }
    void addOwnCompletionWords(CompletionWords& words) const override;
    std::wstring textToSave() const override { return editorText(); }
    bool templateIsSaved() const override { return true; }
    std::size_t templateCaret(const std::wstring& text) const override;
    StringId errorSaveQuestion() const override;
    bool recordChange(const std::wstring& text, FormulaSyntax syntax) override;
    std::wstring ownKeywords() const override;

private:
    RDCustomFunctionFieldDefinition& m_function;
};

} // namespace zentyr::ui
