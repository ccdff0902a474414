// What the two editors of texts in the formula language share, the formula editor and the custom function editor:
// the syntax, which the workshop's box changes and the function and operator trees and the colouring follow; the
// syntax's template of a new text; Check with the compiler, whose error is selected where it lies; and a save that
// asks before it keeps a text with an error, then records the new text as its kind's command.
//
//     class VFormulaEditorFrame final : public VFormulaLanguageEditorFrame { ... };   // its title, trees, command
//
// The editor works on the object through its formula base; the object stays held by the pane while it is shown.
#pragma once

#include "ui/workshop/VEditorFrame.h"

namespace zentyr {
class RDFormulaFieldDefinitionBase;
}

namespace zentyr::ui {

class VFormulaLanguageEditorFrame : public VEditorFrame
{
public:
    VFormulaLanguageEditorFrame(RDFormulaFieldDefinitionBase& object, RDFieldManager& fields,
                                VFormulaWorkshopFrame* workshop, unsigned helpId);
    ~VFormulaLanguageEditorFrame() override;

    bool save(bool askOnError) override;
    bool isModified() const override;
    void setSyntax(FormulaSyntax syntax, bool initial) override;
    void setTemplateText(FormulaSyntax syntax) override;
    void check() override;
    void showErrorRecord(const CSErrorRef& error) override;

    /// The text and syntax that the object had when the editor opened or last saved.
    const std::wstring& savedText() const { return m_savedText; }
    FormulaSyntax savedSyntax() const { return m_savedSyntax; }
    /// Takes these as what was saved, the editor showing the object's present text: for a formula that comes over
    /// from the formula expert unsaved.
    void takeSavedState(std::wstring text, FormulaSyntax syntax, bool modified);

protected:
    std::wstring objectText() const override;
    Status checkText(const std::wstring& text) override;
    void applyLanguage() override;
    void afterLoad() override;

    /// The text to check and save: the editor's, or none where the untouched template counts as empty.
    virtual std::wstring textToSave() const = 0;
    /// A new object's template becomes its saved text, so that it is not modified.
    virtual bool templateIsSaved() const { return false; }
    /// Where the template puts the caret, from the template's text.
    virtual std::size_t templateCaret(const std::wstring& text) const = 0;
    /// The question asked before a text with an error is saved.
    virtual StringId errorSaveQuestion() const = 0;
    /// Records the saved text's change, from the object's saved text, as its kind's command; false, with the error
    /// shown, when the command failed and the object kept its saved text.
    virtual bool recordChange(const std::wstring& text, FormulaSyntax syntax) = 0;
    /// Names that the editor colours as keywords besides the language's and the functions'.
    virtual std::wstring ownKeywords() const { return {}; }

    /// Sets the text and syntax on the object and compiles it.
    Status checkStep(const std::wstring& text, FormulaSyntax syntax);
    /// The function and operator trees of the syntax: the functions in custom-function mode or not.
    void makeLanguageTrees(bool customFunctionMode);

    RDFormulaFieldDefinitionBase& m_object;
    FormulaSyntax m_savedSyntax;

private:
    void showCheckError();
};

} // namespace zentyr::ui
