// The text editor of a custom function of the report in the workshop's pane. It follows the formula editor: a new
// function opens with its syntax's template (which counts as its saved text, so that it is not modified), Check shows
// the first error that lies in the function, and Save is one "Edit Custom Function" command of the document's history,
// also in single-formula mode. It has no field tree: a custom function sees only its arguments.
//
//     VCustomFunctionEditorFrame editor(function, fields, &workshop);
//     RETURN_IF_ERROR(editor.createFrame(pane, rect));
//     editor.makeReadOnly();          // a function linked to the repository
#pragma once

#include "ui/workshop/VEditorFrame.h"

namespace zentyr {
class RDCustomFunctionFieldDefinition;
}

namespace zentyr::ui {

class VCustomFunctionEditorFrame final : public VEditorFrame
{
public:
    VCustomFunctionEditorFrame(RDCustomFunctionFieldDefinition& function, RDFieldManager& fields,
                               VFormulaWorkshopFrame* workshop);
    ~VCustomFunctionEditorFrame() override;

    int queryClose(bool discard) override;
    bool save(bool askOnError) override;
    bool isModified() const override;
    void updateCaption() override;
    void setSyntax(FormulaSyntax syntax, bool initial) override;
    std::wstring templateText(FormulaSyntax syntax) const override;
    void setTemplateText(FormulaSyntax syntax) override;
    void check() override;
    void showErrorRecord(const CSErrorRef& error) override;

    void makeReadOnly() { setReadOnly(true); }
    void makeEditable() { setReadOnly(false); }

protected:
    std::wstring objectText() const override;
    Status checkText(const std::wstring& text) override;
    void applyLanguage() override;
    void afterLoad() override;
    std::wstring registryName() const override { return L"Formula Workshop\\Custom Functions\\ToolBar"; }
    Status createTrees() override;
    FieldKind objectKind() const override { return FieldKind::customFunction; }
    void addOwnCompletionWords(CompletionWords& words) const override;

private:
    Status checkStep(const std::wstring& text, FormulaSyntax syntax);
    void showCheckError();

    RDCustomFunctionFieldDefinition& m_function;
    FormulaSyntax m_savedSyntax;
};

} // namespace zentyr::ui
