// The base of the workshop's three text editors (formula, custom function, SQL expression): a child frame of the
// editor pane that holds the syntax-coloured editor and the commands that the three share: the save question, the
// syntax box of the workshop, the search that Find Next repeats, the bookmarks, word completion, moving the focus
// between the trees and the text, and the keys that the workshop's accelerators take first.
//
//     auto editor = std::make_unique<VFormulaEditorFrame>(formula, fields, &workshop);
//     editor->setReadOnly(readOnly);
//     RETURN_IF_ERROR(editor->createFrame(pane.handle(), rect));   // loads the object's text, not modified
//     ...
//     if (editor->queryClose(false) == IDCANCEL) return Status::userCancelled;
//
// The pane owns the editor. Each kind says how its object's text is read, checked and saved, its title and its
// language; the base keeps the text as it was loaded and saved, so that No to the save question puts it back.
#pragma once

#include "fields/FieldKind.h"
#include "fields/ValueType.h"
#include "formula/FormulaKind.h"
#include "support/Status.h"
#include "support/errors/CSErrorInfo.h"
#include "ui/controls/tree/VLazyTreeCtrl.h"
#include "ui/docking/CSECHostBar.h"
#include "ui/docking/DockFrame.h"
#include "ui/edit/VSECEditor.h"
#include "ui/function-trees/VFormulaEditorTree.h"
#include "ui/workshop/CompletionWords.h"

#include <array>
#include <memory>
#include <optional>
#include <string>

namespace zentyr {
class RDFieldManager;
class RDReportDocument;
} // namespace zentyr

namespace zentyr::ui {

class VCompletionList;
class VFieldTreeBuilder;
class VFindReplaceDialog;
class VFormulaWorkshopFrame;

/// The trees beside an editor, in the order of their bars.
enum class EditorTree : std::size_t { fields = 0, functions = 1, operators = 2 };
inline constexpr std::size_t editorTreeCount = 3;

/// Where Find and Find Next look.
enum class SearchTarget : std::int16_t { fieldTree = 0, functionTree = 1, operatorTree = 2, editorText = 3 };

class VEditorFrame : public DockFrame
{
public:
    VEditorFrame(RDFieldManager& fields, VFormulaWorkshopFrame* workshop, unsigned helpId);
    ~VEditorFrame() override;

    /// Makes the frame a visible child filling `rect`, with its editor holding the object's text.
    Status createFrame(HWND parent, const RECT& rect);

    /// The pane's close question: IDYES, IDNO (nothing to save, or the changes given up), IDCANCEL or -1.
    virtual int queryClose(bool discard) = 0;
    /// Checks and writes the text to the object; false when it was not saved.
    virtual bool save(bool askOnError) = 0;
    virtual bool isModified() const;
    /// Sets the workshop's caption suffix to the editor's title.
    virtual void updateCaption() = 0;
    virtual void setSyntax(FormulaSyntax syntax, bool initial);
    virtual std::wstring templateText(FormulaSyntax syntax) const;
    virtual void setTemplateText(FormulaSyntax syntax);
    /// Runs the Check command.
    virtual void check() = 0;

    void setReadOnly(bool readOnly);
    bool isReadOnly() const { return m_readOnly; }
    /// Selects a range of the text, in offsets of the whole text.
    void setSelection(std::int32_t start, std::int32_t end);
    void focusEditor() const;
    VSECEditor& editor() { return m_editor; }
    const VSECEditor& editor() const { return m_editor; }
    std::wstring editorText() const;
    /// Shows the error of a check: its place selected, its message shown.
    virtual void showErrorRecord(const CSErrorRef& error) = 0;
    /// The syntax of the text, or none for SQL.
    std::optional<FormulaSyntax> syntax() const { return m_syntax; }
    /// Whether the user may change the syntax in the workshop's box.
    void setSyntaxMayChange(bool may) { m_syntaxMayChange = may; }
    bool syntaxMayChange() const { return m_syntaxMayChange && m_syntax.has_value() && !m_readOnly; }

    /// A command of the editor's: true when it ran it.
    bool onCommand(int command);
    /// -1 when the command is not the editor's, else whether it is enabled; `checked` when it shows checked.
    int commandState(int command, bool& checked) const;
    /// The focus is on the text, one of the trees or the workshop's Expression Editor toolbar.
    bool hasFocus() const;
    /// The selection of the workshop's syntax box was ended; the editor follows it.
    void onSyntaxChosen();

    bool preTranslateMessage(MSG& message) override;

    /// The tree control of a tree, or null where the editor has none.
    VLazyTreeCtrl* treeControl(EditorTree tree) const { return m_trees[index(tree)].control.get(); }
    CSECHostBar* treeBar(EditorTree tree) const { return m_trees[index(tree)].bar.get(); }
    /// Puts the text of the tree's item into the formula at the caret, as Enter or a double-click on it does.
    void insertTreeItem(EditorTree tree, HTREEITEM item);
    /// Replaces the selection by the text, a long string cut into pieces; a "!" in it marks where the caret goes.
    void insertText(std::wstring text, bool caretMarker);
    /// Drags the text of the tree's item, as Unicode text that a target may copy; dropped into the editor, the caret
    /// goes where the text's "!" stood.
    void dragTreeItem(EditorTree tree, HTREEITEM item);
    /// Comments the lines of the selection, or uncomments them when all are commented.
    void toggleComment();
    /// Browse Data: a value of the field selected in the field tree, chosen in the Browse Data dialog, goes into the
    /// text as a literal.
    void browseData();
    /// The menu of the field tree: Browse Data, where its selected field has values to browse.
    void showFieldTreeMenu(POINT screen);
    /// The field tree's selected item stands for a field or column whose values can be browsed.
    bool canBrowseData() const;
    /// Whether every line of the selection begins with the comment marker.
    bool allLinesCommented() const;
    /// Ctrl+Space: the one word that fits replaces the word at the caret, or the list of those that fit opens.
    void completeWord();
    /// F1: the help topic of the function or operator that the text's selection or the word at the caret names, or
    /// that the function or operator tree has selected; the editor's own topic otherwise.
    std::uint32_t helpTopic() const;
    /// The completion list, while it is open.
    VCompletionList* completionList() const { return m_completion.get(); }
    const CompletionWords& completionWords() const { return m_words; }

protected:
    /// The data of the trees: the field tree only where the editor has one.
    virtual Status createTrees() = 0;
    /// The text that a tree's item puts into the text; `caretMarker` when a "!" in it marks where the caret goes.
    virtual bool getDragText(EditorTree tree, HTREEITEM item, std::wstring& text, bool& caretMarker) const;
    /// Refills the function and operator trees, as a change of syntax or of the sort flag asks.
    Status refillTrees();
    /// The names that the editor completes besides those of its trees.
    virtual void addOwnCompletionWords(CompletionWords&) const {}
    /// A field's value written as a literal of the editor's language; empty where fields are not browsed.
    virtual std::wstring valueLiteral(ValueType type, const void* bytes) const;
    /// Whether Comment/Uncomment may be used: not in SQL.
    virtual bool hasComments() const { return true; }
    /// The kind of the object edited, which the Find dialog is told.
    virtual FieldKind objectKind() const = 0;

    /// The object's stored text.
    virtual std::wstring objectText() const = 0;
    /// Applies the text to the object and compiles or verifies it: the status of that.
    virtual Status checkText(const std::wstring& text) = 0;
    /// The editor's language and keywords.
    virtual void applyLanguage() = 0;
    /// After the text was loaded: templates and syntax.
    virtual void afterLoad() {}
    /// The key under the workshop's settings where the editor keeps its bars.
    virtual std::wstring registryName() const = 0;

    /// Algorithm of the save question: IDYES, IDNO or IDCANCEL, stored as the last answer.
    int askSaveChanges();
    void replaceText(const std::wstring& text);
    void markUnmodified();
    RDReportDocument* document() const;
    void buildCompletionList();

    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

    RDFieldManager& m_fields;
    VFormulaWorkshopFrame* m_workshop;
    int m_lastAnswer = IDNO;
    unsigned m_helpId;
    std::wstring m_textAtLoad;
    std::wstring m_savedText;
    bool m_readOnly = false;
    std::optional<FormulaSyntax> m_syntax;
    bool m_syntaxMayChange = true;
    VSECEditor m_editor;
    std::wstring m_searchText;
    SearchTarget m_searchTarget = SearchTarget::editorText;
    bool m_matchCase = false;
    bool m_searchDown = true;
    HACCEL m_accelerators = nullptr;
    std::unique_ptr<VFindReplaceDialog> m_find;
    CompletionWords m_words;
    std::unique_ptr<VCompletionList> m_completion;
    std::int32_t m_wordLine = 0;
    std::int32_t m_wordStart = 0;
    std::wstring m_prefix;

    struct TreeParts
    {
        std::unique_ptr<LazyTreeModel> data;
        std::unique_ptr<CSECHostBar> bar;
        std::unique_ptr<VLazyTreeCtrl> control;
    };
    static constexpr std::size_t index(EditorTree tree) { return static_cast<std::size_t>(tree); }
    VFieldTreeBuilder* fieldTree() const;
    VFormulaEditorTree* formulaTree(EditorTree tree) const;

    std::array<TreeParts, editorTreeCount> m_trees;
    bool m_treesCreated = false;
    bool m_sort = false;

private:
    Status createTreeBars();
    void findNext();
    void openFind();
    void onFindRequest();
    /// Selects the next item after the selected one whose text holds the search text, going round to the first.
    bool searchTree(EditorTree tree);
    void moveToBookmark(bool next);
    void toggleTree(EditorTree tree);
    void cycleFocus(bool forwards);
    EditorTree treeOfId(int id) const;
    std::wstring commentMarker() const;
    bool routeCompletionKey(const MSG& message);
    void updateCompletion(bool forced);
    void commitCompletion();
    void closeCompletion();
    void replaceWord(std::int32_t startColumn, const std::wstring& word, const std::wstring& candidate);
};

} // namespace zentyr::ui
