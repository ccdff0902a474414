// The text editor of formula fields and of the report's other formulas (selection, search, formatting, running-total
// condition, group name and alert formulas) in the workshop's pane. It gives each kind its title, a new formula its
// syntax's template, checks the text with the compiler and shows an error where it lies, and saves the text as one
// "Edit Formula" command of the document's history (in single-formula mode the caller records the change).
//
//     VFormulaEditorFrame editor(formula, fields, &workshop);
//     RETURN_IF_ERROR(editor.createFrame(pane, rect));
//     editor.check();                 // "No errors found.", or the error's place selected and its message shown
//     editor.save(true);              // false when the user would not save a text with an error
#pragma once

#include "fields/FieldRef.h"
#include "ui/workshop/VEditorFrame.h"

namespace zentyr {
class RDFormulaFieldDefinition;
}

namespace zentyr::ui {

class VFormulaEditorFrame final : public VEditorFrame
{
public:
    VFormulaEditorFrame(RDFormulaFieldDefinition& formula, RDFieldManager& fields, VFormulaWorkshopFrame* workshop);
    ~VFormulaEditorFrame() override;

    RDFormulaFieldDefinition& formula() const { return m_formula; }

    int queryClose(bool discard) override;
    bool save(bool askOnError) override;
    bool isModified() const override;
    void updateCaption() override;
    void setSyntax(FormulaSyntax syntax, bool initial) override;
    std::wstring templateText(FormulaSyntax syntax) const override;
    void setTemplateText(FormulaSyntax syntax) override;
    void check() override;
    void showErrorRecord(const CSErrorRef& error) override;

protected:
    std::wstring objectText() const override;
    Status checkText(const std::wstring& text) override;
    void applyLanguage() override;
    void afterLoad() override;
    std::wstring registryName() const override { return L"Formula Workshop\\Formula\\ToolBar"; }

private:
    /// Sets the text and syntax on the formula and compiles it.
    Status checkStep(const std::wstring& text, FormulaSyntax syntax);
    /// The editor's text, with the untouched template counting as empty.
    std::wstring textToCheck() const;
    void restoreSaved();
    void showCompileError();

    RDFormulaFieldDefinition& m_formula;
    FormulaSyntax m_savedSyntax;
};

} // namespace zentyr::ui
