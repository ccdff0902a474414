/*
 * Runs the pane of a formula editor: a text window with up to three docked trees, for fields,
 * functions and operators, whose items go into the text by double click, Enter or drag.
 * createFrame builds it in a fixed order, as the later steps use what the earlier ones made. Keys
 * pass preTranslateMessage first, where an open completion list, the trees and the accelerators
 * can use them up; commands and tree messages arrive in handleMessage and go on to onCommand or a
 * tree method. Work that has to wait until the current message is done is posted back to the
 * frame. The completion methods share the word's line, its start column and the last prefix, which
 * completeWord sets and the later updates rely on.
 */
#include "ui/workshop/VEditorFrame.h"

#include "fields/RDFieldManager.h"
#include "framework/ResourceStrings.h"
#include "model/RDReportDefinition.h"
#include "support/options/FormulaWorkshopOptions.h"
#include "support/errors/ErrorChain.h"
#include "support/strings/StringTable.h"
#include "support/user/MessageBoxes.h"
#include "support/user/UserInterface.h"
#include "ui/controls/tree/TreeMessages.h"
#include "ui/controls/tree/VFieldTreeBuilder.h"
#include "fields/values/ValueBytes.h"
#include "formats/valuetext/PlainValueText.h"
#include "ui/controls/values/VBrowseDataDialog.h"
#include "ui/edit/EditLanguages.h"
#include "ui/edit/EditMessages.h"
#include "ui/edit/TextDropSource.h"
#include "ui/workshop/VCompletionList.h"
#include "ui/workshop/VFindReplaceDialog.h"
#include "ui/workshop/VFormulaWorkshopFrame.h"
#include "ui/workshop/WorkshopIds.h"
#include "ui/workshop/WorkshopMessages.h"

#include <cwctype>

namespace zentyr::ui {
namespace {

constexpr DWORD editorStyle = WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | WS_TABSTOP;
// TVS_SHOWSELALWAYS keeps the selected item marked while the focus is in the text; browsing data
// and searching a tree start from that item.
constexpr DWORD treeStyle =
    WS_CHILD | WS_VISIBLE | WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS;

/// Posted to the editor frame: put the text of a tree's item (wParam the tree's id, lParam the item) into the text.
constexpr UINT insertTreeItemMessage = 1572;
/// Sent by the workshop when it moved.
constexpr UINT workshopMovedMessage = 1591;
/// Posted to the editor frame while the completion list is open: the word may have changed (wParam 1: forced).
constexpr UINT completionUpdateMessage = 1585;
/// Where the completion list opens, from the end of the word.
constexpr POINT completionOffset{10, 20};
/// A word that ends in one of these is no word to replace: the name goes in after it.
constexpr std::wstring_view wordEnders = L"+-*/\\^=:;]\"(){}|,<>~`";

// Bit 30 of a key message's lParam is set when the key was down already, so the repeats of a held
// key give false.
bool isFirstPress(LPARAM keyData)
{
    constexpr LPARAM wasDown = 1 << 30;
    return (keyData & wasDown) == 0;
}

// While the completion list is open these keys move its choice instead of the caret.
bool isNavigationKey(WPARAM key)
{
    return key == VK_UP || key == VK_DOWN || key == VK_PRIOR || key == VK_NEXT;
}

bool isCommitKey(WPARAM key)
{
    return key == VK_SPACE || key == VK_TAB || key == VK_RETURN;
}

// The rows, m_trees and the values of EditorTree share one index, and treeOfId derives that index
// from the id. So the ids must be consecutive, beginning with the field tree's.
struct TreeRow
{
    int id;
    StringId title;
    int command;
};

/// The three trees in the order of their bars along the top.
constexpr TreeRow treeRows[editorTreeCount] = {
    {editorFieldTreeId, WorkshopText::fieldTree, editorFieldTreeCommand},
    {editorFunctionTreeId, WorkshopText::functionTree, editorFunctionTreeCommand},
    {editorOperatorTreeId, WorkshopText::operatorTree, editorOperatorTreeCommand},
};

/// The character of an example's text that marks where the caret goes.
constexpr wchar_t caretMarker = L'!';
/// A string constant longer than this is written as pieces of this length joined by the concatenation operator.
constexpr std::size_t longStringPiece = 300;

/// Whether a cut before `at` would part the two quotes of a doubled quote inside the constant: the run of quotes that
/// ends before it, after the opening quote, holds an odd number.
bool splitsDoubledQuote(std::wstring_view text, std::size_t at)
{
    // Only a cut right before a quote can part a pair, and the end of the text is no cut.
    if (at >= text.size() || text[at] != L'"')
        return false;
    std::size_t run = 0;
    // The run stops before index 0, as the opening quote belongs to no pair. In "a""b" a cut at
    // index 3 has one quote before it, which is odd and parts the pair; a cut at index 2 has none.
    while (at - run > 1 && text[at - run - 1] == L'"')
        ++run;
    return run % 2 == 1;
}

/// Cuts a long string constant into pieces, one a line; a Basic text continues its lines with " _".
std::wstring splitLongString(std::wstring text, bool basic)
{
    // Text that does not begin with a quote is returned as it is, however long. A constant of
    // exactly 300 characters runs through the loop once and comes back unchanged.
    if (text.empty() || text.front() != L'"' || text.size() < longStringPiece)
        return text;
    // The closing quote and " + ", in Basic " _" to go on to the next line, and the next piece's opening quote.
    const std::wstring join = basic ? L"\" +  _\n\"" : L"\" + \n\"";
    std::wstring pieces;
    // The text's own quotes open the first piece and close the last; the join supplies those in
    // between. A constant of 650 characters is cut at 300 and 600 into pieces of 300, 300 and 50,
    // unless a doubled quote moves a cut by one.
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = std::min(at + longStringPiece, text.size());
        // The piece then takes the pair's second quote and is 301 long. Left parted, the first
        // quote would read as a pair with the join's quote, and the constant would not end there.
        if (splitsDoubledQuote(text, end))
            ++end;
        if (at > 0)
            pieces += join;
        pieces.append(text, at, end - at);
        at = end;
    }
    return pieces;
}

// At the end white space of all kinds goes, at the front only blanks and tabs. A word of nothing
// but white space becomes empty.
std::wstring trimmedWord(std::wstring word)
{
    while (!word.empty() && std::iswspace(word.back()))
        word.pop_back();
    const std::size_t first = word.find_first_not_of(L" \t");
    return first == std::wstring::npos ? std::wstring() : word.substr(first);
}

// IsChild covers descendants at all depths, so a control inside a bar counts. A null handle gives
// false, so the result of GetFocus can be passed in unchecked.
bool isWithin(HWND window, HWND ancestor)
{
    return window && ancestor && (window == ancestor || IsChild(ancestor, window));
}

} // namespace

// Only settings are read here; the window comes with createFrame. The stored search direction is
// the reverse of m_searchDown, so an unset searchDirection means down. `workshop` may be null, and
// the methods below check it before use.
VEditorFrame::VEditorFrame(RDFieldManager& fields, VFormulaWorkshopFrame* workshop, unsigned helpId)
    : m_fields(fields), m_workshop(workshop), m_helpId(helpId)
{
    const FormulaWorkshopOptions& options = getFormulaWorkshopOptions();
    m_searchTarget = static_cast<SearchTarget>(options.searchType);
    m_matchCase = options.matchCase;
    m_searchDown = !options.searchDirection;
}

// The completion list and the find dialog were made on this frame's window, so they go before the
// editor's window does.
VEditorFrame::~VEditorFrame()
{
    m_completion.reset();
    m_find.reset();
    if (m_accelerators)
        DestroyAcceleratorTable(m_accelerators);
    m_editor.destroyWindow();
}

// The sort order must be known before the trees are filled, the trees' data must exist before
// their bars, and the editor's window before its text is loaded. An error leaves at once, with the
// frame partly built. Read-only may have been set earlier and takes effect here.
Status VEditorFrame::createFrame(HWND parent, const RECT& rect)
{
    RETURN_IF_ERROR(create(WS_CHILD | WS_VISIBLE, rect, parent, {}));
    m_sort = getFormulaWorkshopOptions().sort;
    if (const Status made = createTrees(); failed(made)) {
        // The user sees this failure here, and the caller still gets it as the result.
        static_cast<void>(showError(made, handle()));
        return made;
    }
    RETURN_IF_ERROR(createTreeBars());
    m_editor.setFormulaHost(m_fields.getFormulaInterface());
    registerLanguageConfigs(m_readOnly);
    if (!m_editor.create(editorStyle, {0, 0, 0, 0}, handle(), editorControlId))
        return reportError(Status::memoryFull);
    m_editor.text().setReadOnly(m_readOnly);
    setView(m_editor.handle());
    m_accelerators = LoadAcceleratorsW(thisModule(), MAKEINTRESOURCEW(editorAccelerators));
    // An editor without field tree looks for a field in its text.
    if (m_searchTarget == SearchTarget::fieldTree && !fieldTree())
        m_searchTarget = SearchTarget::editorText;
    updateCaption();
    // Two copies with different uses: m_savedText is what a "No" in askSaveChanges goes back to,
    // while m_textAtLoad lets onSyntaxChosen see whether the text is still the template it began
    // with.
    m_savedText = objectText();
    m_textAtLoad = m_savedText;
    m_editor.text().load(m_textAtLoad);
    // Loading is no edit of the user's, so undo must not reach behind it.
    m_editor.text().clearUndo();
    afterLoad();
    applyLanguage();
    buildCompletionList();
    m_editor.redraw();
    focusEditor();
    return Status::ok;
}

// Makes a bar and a control for each tree that has data. A tree without data keeps both null,
// which the other methods take as there being no such tree.
Status VEditorFrame::createTreeBars()
{
    RECT client{};
    GetClientRect(handle(), &client);
    // A bar asks for a third of the frame's height, 200 of 600 pixels for example, but for no less
    // than two grippers, so that it stays usable in a very low frame.
    const int third = std::max<int>((client.bottom - client.top) / 3, CSECHostBar::gripperHeightFor() * 2);
    for (std::size_t at = 0; at < editorTreeCount; ++at) {
        TreeParts& tree = m_trees[at];
        if (!tree.data)
            continue;
        const TreeRow& row = treeRows[at];
        tree.bar = std::make_unique<CSECHostBar>(handle(), static_cast<UINT>(row.id), nullptr);
        if (!tree.bar->createBar(loadString(row.title)))
            return reportError(Status::memoryFull);
        tree.control = std::make_unique<VLazyTreeCtrl>(*tree.data);
        RETURN_IF_ERROR(tree.control->create(treeStyle, {0, 0, 0, 0}, tree.bar->handle(), row.id, false));
        tree.bar->setHostedWindow(tree.control->handle());
        addBar(*tree.bar, {DockSide::top, 0, 1, third});
    }
    // Set only when the controls exist: until then refillTrees and canBrowseData have nothing to
    // work on and return early.
    m_treesCreated = true;
    return refillTrees();
}

// Fills the function and operator trees in the current sort order and leaves the field tree alone.
// It runs when the bars are made and again when the sort order changes.
Status VEditorFrame::refillTrees()
{
    if (!m_treesCreated)
        return Status::ok;
    for (const EditorTree tree : {EditorTree::functions, EditorTree::operators})
        if (VFormulaEditorTree* data = formulaTree(tree))
            RETURN_IF_ERROR(data->showIn(treeControl(tree), m_sort));
    return Status::ok;
}

// The fields slot must hold a VFieldTreeBuilder and the other two a VFormulaEditorTree, as the
// static casts here and in formulaTree check nothing. Null means that the editor has no such tree.
VFieldTreeBuilder* VEditorFrame::fieldTree() const
{
    return static_cast<VFieldTreeBuilder*>(m_trees[index(EditorTree::fields)].data.get());
}

VFormulaEditorTree* VEditorFrame::formulaTree(EditorTree tree) const
{
    return tree == EditorTree::fields ? nullptr : static_cast<VFormulaEditorTree*>(m_trees[index(tree)].data.get());
}

// Takes only the id of one of the three trees, since the result serves as an index into m_trees.
EditorTree VEditorFrame::treeOfId(int id) const
{
    return static_cast<EditorTree>(id - editorFieldTreeId);
}

// Finds what an item puts into the text, for inserting and for dragging alike. False means there
// is nothing to insert: no tree or item, an item without text, or a field that cannot be had.
// `marker` says that `text` still holds a caret marker, which the caller must take out.
bool VEditorFrame::getDragText(EditorTree tree, HTREEITEM item, std::wstring& text, bool& marker) const
{
    VLazyTreeCtrl* control = treeControl(tree);
    if (!control || !item)
        return false;
    marker = false;
    if (tree == EditorTree::fields) {
        const FieldTreeNode* node = VFieldTreeBuilder::nodeOf(*control, item);
        RDFieldDefinition* field = nullptr;
        if (!node || !node->carriesField() || failed(fieldTree()->fieldOf(node, field)) || !field)
            return false;
        text = field->getFormulaForm();
        return !text.empty();
    }
    // The item's data is read as a pointer to its example; 0 stands for an item that has none.
    const auto* example = reinterpret_cast<const VFormulaExampleListItem*>(control->getItemData(item));
    if (!example || example->insertionText().empty())
        return false;
    text = example->insertionText();
    // A string constant carries no caret: its "!" is its own.
    const bool constant = text.size() >= 2 && text.front() == L'"' && text.back() == L'"';
    // So Name(!) sets the marker, while "!" in its quotes keeps the exclamation mark as text.
    marker = !constant && text.find(caretMarker) != std::wstring::npos;
    return true;
}

// Enter on a tree posts its message without looking at read-only, so the check here is what leaves
// such a text unchanged.
void VEditorFrame::insertTreeItem(EditorTree tree, HTREEITEM item)
{
    std::wstring text;
    bool marker = false;
    if (m_readOnly || !getDragText(tree, item, text, marker))
        return;
    insertText(std::move(text), marker);
    focusEditor();
}

// The marker is taken out and the selection read before the insertion, as the lower end of the
// selection is where the new text begins. Name(!) inserted at 10 becomes Name() and the caret goes
// to 10 + 5 = 15, between the parentheses.
void VEditorFrame::insertText(std::wstring text, bool marker)
{
    std::size_t caret = std::wstring::npos;
    if (marker && (caret = text.find(caretMarker)) != std::wstring::npos)
        text.erase(caret, 1);
    // An editor without a syntax compares unequal here, so its long constants are cut without the
    // Basic line continuation.
    text = splitLongString(std::move(text), m_syntax == FormulaSyntax::dedudOvovoz);
    std::int32_t start = 0, end = 0;
    m_editor.getSelection(start, end);
    m_editor.insertText(text.c_str(), FALSE);
    if (caret != std::wstring::npos) {
        const std::int32_t at = std::min(start, end) + static_cast<std::int32_t>(std::min(caret, text.size()));
        m_editor.setSelection(at, at);
    }
}

// Writes a value the way the current syntax spells it. The result is empty when there is no value
// or no literal for it, and browseData then inserts nothing.
std::wstring VEditorFrame::valueLiteral(ValueType type, const void* bytes) const
{
    std::wstring text;
    const LiteralForm form =
        m_syntax == FormulaSyntax::dedudOvovoz ? LiteralForm::convertCurrency : LiteralForm::convertDates;
    if (!bytes || !formatValueAsFormulaLiteral(type, bytes, form, text))
        return {};
    if (!isTextType(type))
        return text;
    // A string in double quotes, each of its own doubled.
    std::wstring quoted = L"\"";
    // The text 5" pipe becomes "5"" pipe", so the inner quote does not end the constant.
    // splitsDoubledQuote counts on this form when the constant is long.
    for (const wchar_t character : text)
        quoted += character == L'"' ? std::wstring(L"\"\"") : std::wstring(1, character);
    return quoted + L"\"";
}

// True when the selected item of the field tree carries a field. The command's state, the menu and
// browseData share this test, so they agree on when browsing is possible.
bool VEditorFrame::canBrowseData() const
{
    VLazyTreeCtrl* tree = treeControl(EditorTree::fields);
    const FieldTreeNode* node = tree ? VFieldTreeBuilder::nodeOf(*tree, tree->getSelectedItem()) : nullptr;
    return m_treesCreated && node && node->carriesField();
}

void VEditorFrame::browseData()
{
    if (!canBrowseData())
        return;
    VLazyTreeCtrl& tree = *treeControl(EditorTree::fields);
    RDFieldDefinition* field = nullptr;
    if (failed(fieldTree()->fieldOf(VFieldTreeBuilder::nodeOf(tree, tree.getSelectedItem()), field)) || !field)
        return;
    ValueBytes value;
    // In a read-only editor the data can still be looked at, but the chosen value goes nowhere.
    if (!browseFieldData(handle(), m_fields, *field, &value) || m_readOnly)
        return;
    const std::wstring literal = valueLiteral(field->getValueType(), value.get());
    if (!literal.empty())
        insertText(literal, false);
    focusEditor();
}

// The menu acts on the selected item, which the right-click message has moved to the one under the
// mouse. The choice is not returned by TrackPopupMenu but arrives as WM_COMMAND, so onCommand
// leads it to browseData.
void VEditorFrame::showFieldTreeMenu(POINT screen)
{
    if (!canBrowseData())
        return;
    HMENU menu = CreatePopupMenu();
    if (!menu)
        return;
    const std::wstring entry = loadString(WorkshopText::browseDataMenuEntry);
    AppendMenuW(menu, MF_STRING, editorBrowseDataCommand, entry.c_str());
    TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, 0, handle(), nullptr);
    DestroyMenu(menu);
}

// In the workshop the syntax combo decides, its index 1 being the Basic syntax; an editor outside
// the workshop goes by m_syntax.
std::wstring VEditorFrame::commentMarker() const
{
    const bool basic = m_workshop ? SendMessageW(m_workshop->syntaxCombo(), CB_GETCURSEL, 0, 0) == 1
                                  : m_syntax == FormulaSyntax::dedudOvovoz;
    return basic ? L"'" : L"//";
}

// The marker must stand in the first column, so a single empty or indented line makes the answer
// false. The line where the selection ends counts too, even when the selection ends at its start.
bool VEditorFrame::allLinesCommented() const
{
    const std::wstring marker = commentMarker();
    const TextRange range = m_editor.selection();
    for (std::int32_t line = range.start.line; line <= range.end.line; ++line)
        if (!m_editor.text().line(line).starts_with(marker))
            return false;
    return true;
}

// Either all selected lines lose one marker or all gain one, including those that have one. With
// "//" as marker, the lines "//a" and "b" become "////a" and "//b", and a second call brings the
// old lines back.
void VEditorFrame::toggleComment()
{
    if (m_readOnly || !hasComments())
        return;
    const std::wstring marker = commentMarker();
    const TextRange range = m_editor.selection();
    EditText& text = m_editor.text();
    // Decided once before the loop, because the loop changes the very lines that the answer
    // depends on.
    const bool uncomment = allLinesCommented();
    for (std::int32_t line = range.start.line; line <= range.end.line; ++line) {
        if (!uncomment)
            static_cast<void>(text.insert({line, 0}, marker));
        else if (text.line(line).starts_with(marker))
            static_cast<void>(text.erase({{line, 0}, {line, static_cast<std::int32_t>(marker.size())}}));
    }
    // The lines changed are selected whole.
    m_editor.select({range.start.line, 0}, {range.end.line, text.lineLength(range.end.line)});
    m_editor.redraw();
}

void VEditorFrame::toggleTree(EditorTree tree)
{
    CSECHostBar* bar = treeBar(tree);
    if (!bar)
        return;
    const bool shown = IsWindowVisible(bar->handle()) != FALSE;
    // The focus leaves a tree that goes.
    if (shown && isWithin(GetFocus(), bar->handle()))
        focusEditor();
    showBar(*bar, !shown);
}

// The places form a ring, 0 to 2 for the trees and 3 for the editor. Trees that are missing or
// hidden are passed over; if no other place is left, the focus stays where it is.
void VEditorFrame::cycleFocus(bool forwards)
{
    constexpr int places = static_cast<int>(editorTreeCount) + 1;
    const int editorPlace = static_cast<int>(editorTreeCount);
    HWND focus = GetFocus();
    int from = -1;
    for (std::size_t at = 0; at < editorTreeCount; ++at)
        if (m_trees[at].control && isWithin(focus, m_trees[at].control->handle()))
            from = static_cast<int>(at);
    if (isWithin(focus, m_editor.handle()))
        from = editorPlace;
    if (from < 0) {
        focusEditor();
        return;
    }
    for (int step = 1; step < places; ++step) {
        // A remainder can be negative in C++, so `places` is added before the second one.
        // Backwards from the first tree that is ((0 - 1) % 4 + 4) % 4 = 3, the editor.
        const int next = ((from + (forwards ? step : -step)) % places + places) % places;
        if (next == editorPlace) {
            focusEditor();
            return;
        }
        const TreeParts& tree = m_trees[static_cast<std::size_t>(next)];
        if (tree.control && IsWindowVisible(tree.bar->handle())) {
            SetFocus(tree.control->handle());
            return;
        }
    }
}

bool VEditorFrame::isModified() const
{
    return m_editor.getModelFlag() != 0;
}

// Does nothing here; onSyntaxChosen passes the new syntax through it before it compares templates.
void VEditorFrame::setSyntax(FormulaSyntax, bool) {}

// With the empty template given here, onSyntaxChosen takes a text as untouched only if it was
// empty at load and still is.
std::wstring VEditorFrame::templateText(FormulaSyntax) const
{
    return {};
}

void VEditorFrame::setTemplateText(FormulaSyntax) {}

// Before the editor's window exists only the flag is kept, and createFrame applies it. Afterwards
// the language configurations have to be registered anew before the editor reapplies its language,
// or it would go on with the old colours.
void VEditorFrame::setReadOnly(bool readOnly)
{
    if (readOnly == m_readOnly)
        return;
    m_readOnly = readOnly;
    if (!m_editor.handle())
        return;
    // Read-only editors show the colours of read-only languages.
    registerLanguageConfigs(m_readOnly);
    m_editor.text().setReadOnly(m_readOnly);
    m_editor.reapplyLanguage();
    // Sets the combo back to the syntax in use; its indexes are the values of FormulaSyntax.
    if (m_workshop && m_syntax)
        SendMessageW(m_workshop->syntaxCombo(), CB_SETCURSEL, static_cast<WPARAM>(*m_syntax), 0);
}

void VEditorFrame::setSelection(std::int32_t start, std::int32_t end)
{
    m_editor.selectRange(start, end);
}

void VEditorFrame::focusEditor() const
{
    if (m_editor.handle())
        SetFocus(m_editor.handle());
}

std::wstring VEditorFrame::editorText() const
{
    std::wstring text;
    m_editor.getText(text);
    return text;
}

// The new text is a fresh start and not an edit: the undo history goes, and the caret moves to the
// beginning, as its old place may not exist any more.
void VEditorFrame::replaceText(const std::wstring& text)
{
    m_editor.text().load(text);
    m_editor.text().clearUndo();
    m_editor.setCaret(0, 0);
    m_editor.redraw();
}

void VEditorFrame::markUnmodified()
{
    m_editor.setModelFlag(0);
}

// Null when the fields have no host, or one that is no report definition, so a caller has to check
// the result.
RDReportDocument* VEditorFrame::document() const
{
    RDReportDefinition* report = m_fields.getHost() ? m_fields.getHost()->asReportDefinition() : nullptr;
    return report ? report->getReportDocument() : nullptr;
}

// Returns the answer as a message box id. With nothing to save it does not ask and returns the
// answer of the last time. IDCANCEL stands for a cancel and also for a "Yes" whose save failed.
int VEditorFrame::askSaveChanges()
{
    if (!isModified() || m_readOnly)
        return m_lastAnswer;
    m_lastAnswer =
        showMessageBox(handle(), loadString(WorkshopText::saveChanges), {}, MB_YESNOCANCEL | MB_ICONQUESTION);
    switch (m_lastAnswer) {
    case IDNO:
        // The object keeps what it held before the editor changed it.
        static_cast<void>(checkText(m_savedText));
        // Otherwise the next call would ask again about changes that the user has already given
        // up.
        markUnmodified();
        break;
    case IDYES:
        if (!save(true))
            m_lastAnswer = IDCANCEL;
        break;
    default: focusEditor(); break;
    }
    return m_lastAnswer;
}

// Fills two separate stores: field names go to the editor's own completion, and the words of
// operators and functions to m_words, which feeds this frame's list. It runs again after a change
// of syntax, so both are replaced as a whole.
void VEditorFrame::buildCompletionList()
{
    // The fields that a formula can name, as it names them, for a word typed after an open brace.
    std::vector<std::wstring> names;
    for (const FieldKind kind : {FieldKind::database, FieldKind::formula, FieldKind::parameter, FieldKind::runningTotal,
                                 FieldKind::sqlExpression})
        m_fields.forEachField(kind, [&](RDFieldDefinition& field) {
            names.push_back(field.getFormulaForm());
            return true;
        });
    m_editor.setCompletionNames(std::move(names));
    // The names of the operators and functions that the trees offer, from their leaves.
    m_words.clear();
    for (const EditorTree tree : {EditorTree::operators, EditorTree::functions}) {
        const VFormulaEditorTree* data = formulaTree(tree);
        if (!data)
            continue;
        for (std::size_t at = 0; at < data->itemCount(); ++at) {
            // The items lie in one flat list with their depths, so an item is a leaf when the next
            // one is not deeper. With the levels 0, 1, 1, 0 the first item is a folder and the
            // other three are leaves.
            const bool leaf = at + 1 == data->itemCount() || data->levelAt(at + 1) <= data->levelAt(at);
            if (!leaf)
                continue;
            const std::wstring& text = data->itemAt(at).insertionText();
            if (tree == EditorTree::operators)
                m_words.addOperatorText(text);
            else
                m_words.addFunctionText(text);
        }
    }
    addOwnCompletionWords(m_words);
}

// Completes the word at the caret in one of three ways: by the editor itself inside a field's
// braces, by replacing the word at once, or by opening a list. m_wordLine and m_wordStart are set
// before the last two, because replaceWord and the later updates measure from them.
void VEditorFrame::completeWord()
{
    if (m_readOnly || m_completion)
        return;
    // Inside the braces of a field the report's fields complete it.
    const TextPosition caret = m_editor.caret();
    const std::wstring before = m_editor.text().line(caret.line).substr(0, static_cast<std::size_t>(caret.column));
    // The last open brace counts only while no closing one follows it: "{Orders." is inside a
    // field, "{a} + x" is not. Only the part of the caret's line before the caret is looked at.
    if (const std::size_t open = before.rfind(L'{');
        open != std::wstring::npos && before.find(L'}', open) == std::wstring::npos) {
        m_editor.completeWord();
        return;
    }
    std::int32_t startOffset = 0;
    const std::wstring word = m_editor.getWordAtCaret(startOffset);
    const TextPosition start = m_editor.text().positionOf(startOffset);
    m_wordLine = start.line;
    m_wordStart = start.column;
    const std::wstring typed = trimmedWord(word);
    const std::vector<std::wstring> candidates = m_words.candidates(typed, true);
    // A lone candidate goes in without asking only if it continues what was typed. Otherwise the
    // list opens with that one name and the user decides.
    if (candidates.size() == 1 && beginsWithIgnoringCase(candidates.front(), typed)) {
        replaceWord(m_wordStart, typed, candidates.front());
        return;
    }
    if (candidates.empty())
        return;
    // The untrimmed length is used, since blanks around the word take up room on the line as well.
    POINT at = m_editor.pointOf({m_wordLine, m_wordStart + static_cast<std::int32_t>(word.size())});
    ClientToScreen(m_editor.handle(), &at);
    m_completion = std::make_unique<VCompletionList>(
        handle(), POINT{at.x + completionOffset.x, at.y + completionOffset.y}, candidates);
    if (failed(m_completion->create())) {
        m_completion.reset();
        return;
    }
    // The list must not take the focus: typing goes on in the text, and the list follows it
    // through updateCompletion.
    ShowWindow(m_completion->handle(), SW_SHOWNOACTIVATE);
    focusEditor();
    m_prefix = typed;
    m_completion->selectPrefix(m_prefix);
}

// Selects the word so that the candidate overwrites it. A selection of the user's own is left as
// it is and overwritten instead, and an empty word or one ending in a word ender is kept: "Su" is
// replaced, while after "x+" the name is added.
void VEditorFrame::replaceWord(std::int32_t startColumn, const std::wstring& word, const std::wstring& candidate)
{
    if (!m_editor.hasSelection() && !word.empty() && wordEnders.find(word.back()) == std::wstring_view::npos)
        m_editor.select({m_wordLine, startColumn}, {m_wordLine, startColumn + static_cast<std::int32_t>(word.size())});
    m_editor.insertText(candidate.c_str(), FALSE);
}

void VEditorFrame::closeCompletion()
{
    m_completion.reset();
}

// Brings the open list in line with the word as it now stands. `forced` is passed after a change
// of syntax: the same word is then looked up again, and a lone candidate is not inserted by
// itself.
void VEditorFrame::updateCompletion(bool forced)
{
    if (!m_completion)
        return;
    std::int32_t startOffset = 0;
    const std::wstring word = trimmedWord(m_editor.getWordAtCaret(startOffset));
    const TextPosition caret = m_editor.caret();
    // The caret may stand from the word's start to its end. With the start at column 4 and "Sum"
    // typed, columns 4 to 7 keep the list open, and a move elsewhere closes it.
    if (caret.line != m_wordLine || caret.column < m_wordStart ||
        caret.column > m_wordStart + static_cast<std::int32_t>(word.size())) {
        closeCompletion();
        return;
    }
    // Updates also come from keys and clicks that change nothing; these must not disturb the
    // choice made in the list.
    if (!forced && word.size() == m_prefix.size() && beginsWithIgnoringCase(word, m_prefix))
        return;
    const std::vector<std::wstring> candidates = m_words.candidates(word, forced);
    if (candidates.size() == 1 && !forced) {
        closeCompletion();
        replaceWord(m_wordStart, word, candidates.front());
        return;
    }
    m_prefix = word;
    // Fewer than two candidates leave the names shown as they are, and only the selection is set
    // anew.
    if (candidates.size() >= 2)
        m_completion->setCandidates(candidates);
    m_completion->selectPrefix(m_prefix);
}

// The choice and the names are copied out first, because closing destroys the list that holds
// them. The word is read now and not when the list opened, so that letters typed since then are
// replaced too. Without a choice nothing is inserted.
void VEditorFrame::commitCompletion()
{
    if (!m_completion)
        return;
    std::int32_t startOffset = 0;
    const std::wstring word = trimmedWord(m_editor.getWordAtCaret(startOffset));
    const int chosen = m_completion->selectedIndex();
    const std::vector<std::wstring> candidates = m_completion->candidates();
    closeCompletion();
    if (chosen >= 0 && static_cast<std::size_t>(chosen) < candidates.size())
        replaceWord(m_wordStart, word, candidates[static_cast<std::size_t>(chosen)]);
}

// Returns true for a message that is used up. It must be called only while a list is open, as the
// navigation keys go straight to it.
bool VEditorFrame::routeCompletionKey(const MSG& message)
{
    if (message.message == WM_LBUTTONUP) {
        // The click has yet to move the caret. The update is posted so that it runs after the
        // editor has handled the click and sees the new place.
        PostMessageW(handle(), completionUpdateMessage, 0, 0);
        return false;
    }
    const WPARAM key = message.wParam;
    if (message.message == WM_KEYDOWN) {
        if (isNavigationKey(key)) {
            // A held key moves the choice once, but its repeats are used up as well, since in the
            // editor they would move the caret away from the word.
            if (isFirstPress(message.lParam))
                m_completion->navigate(key);
            return true;
        }
        if (isCommitKey(key) && isFirstPress(message.lParam)) {
            PostMessageW(handle(), completionCommitMessage, 0, 0);
            // Tab is used up by the choice, while Space and Enter go on to the editor as ordinary
            // keys.
            return key == VK_TAB;
        }
        if (key == VK_ESCAPE) {
            closeCompletion();
            return true;
        }
    } else if (message.message == WM_KEYUP && !isNavigationKey(key) && !isCommitKey(key)) {
        // The update waits for the release of the key, when its letter is already in the text.
        PostMessageW(handle(), completionUpdateMessage, 0, 0);
    }
    return false;
}

// The syntax combo and the expression toolbar lie outside this window but work on this editor. If
// they did not count, its commands would be disabled while the user is in them.
bool VEditorFrame::hasFocus() const
{
    HWND focus = GetFocus();
    if (isWithin(focus, handle()))
        return true;
    return m_workshop &&
           (isWithin(focus, m_workshop->syntaxCombo()) || isWithin(focus, m_workshop->expressionToolbar()));
}

void VEditorFrame::onSyntaxChosen()
{
    if (!m_workshop || !m_syntax)
        return;
    const LRESULT chosen = SendMessageW(m_workshop->syntaxCombo(), CB_GETCURSEL, 0, 0);
    const FormulaSyntax syntax = chosen == 1 ? FormulaSyntax::dedudOvovoz : FormulaSyntax::zentyrScript;
    if (!syntaxMayChange() || syntax == *m_syntax) {
        // The combo already shows the new choice, so a refusal has to set it back to the syntax in
        // use.
        SendMessageW(m_workshop->syntaxCombo(), CB_SETCURSEL, static_cast<WPARAM>(*m_syntax), 0);
        focusEditor();
        return;
    }
    // Copied before setSyntax runs, because the old syntax's template is compared below.
    const FormulaSyntax old = *m_syntax;
    setSyntax(syntax, false);
    // A text that is still the old syntax's template becomes the new syntax's.
    if (m_textAtLoad == templateText(old) && editorText() == m_textAtLoad) {
        setTemplateText(syntax);
        // The loaded text moves along with the template, so a further change of syntax without an
        // edit swaps the template again.
        m_textAtLoad = templateText(syntax);
    }
    buildCompletionList();
    // An open completion list takes the new syntax's names.
    if (m_completion)
        PostMessageW(handle(), completionUpdateMessage, 1, 0);
    focusEditor();
}

// Repeats the last search in the place where it was made. For the trees, the values of
// SearchTarget are those of EditorTree, which is why the cast below works.
void VEditorFrame::findNext()
{
    if (m_searchText.empty())
        return;
    if (m_searchTarget != SearchTarget::editorText) {
        static_cast<void>(searchTree(static_cast<EditorTree>(m_searchTarget)));
        return;
    }
    // The editor tells the user itself when it finds nothing more.
    m_editor.find(m_searchText.c_str(), m_matchCase, m_searchDown);
}

// Searches from the item after the selected one and, if that fails, once more from the root, so
// repeated calls go round the matches. The second pass covers the whole tree and can end on the
// selected item again when it is the only match.
bool VEditorFrame::searchTree(EditorTree which)
{
    VLazyTreeCtrl* tree = treeControl(which);
    if (!tree)
        return false;
    HTREEITEM selected = tree->getSelectedItem();
    HTREEITEM start = selected ? tree->getItemAtIndex(tree->getItemIndex(selected) + 1) : tree->getRootItem();
    // The field tree lists a table's columns once it is opened: the search opens them all.
    const bool fill = which == EditorTree::fields;
    HTREEITEM found = start ? tree->findItemFrom(m_searchText, start, true, fill) : nullptr;
    if (!found)
        found = tree->findItemFrom(m_searchText, tree->getRootItem(), true, fill);
    if (!found) {
        showMessageBox(handle(), formatMessageText(WorkshopText::stringNotFound, m_searchText), {}, MB_OK);
        return false;
    }
    tree->selectItem(found, true);
    tree->ensureVisible(found);
    return true;
}

// There is one dialog at a time: if its window is open it gets the focus, and if only the object
// is left a new dialog takes its place.
void VEditorFrame::openFind()
{
    if (m_find && m_find->handle()) {
        SetFocus(m_find->handle());
        return;
    }
    m_find = std::make_unique<VFindReplaceDialog>(handle(), objectKind());
    if (!m_find->create()) {
        m_find.reset();
        return;
    }
    ShowWindow(m_find->handle(), SW_SHOW);
}

// The dialog reports by message, and its flags tell what was asked for. `find` refers to the
// object that m_find owns, so a branch that resets m_find must return without using `find` again.
void VEditorFrame::onFindRequest()
{
    if (!m_find)
        return;
    VFindReplaceDialog& find = *m_find;
    if (find.isClosing()) {
        m_find.reset();
        return;
    }
    if (find.isFindNext()) {
        m_searchText = find.findText();
        if (find.isMarkAll()) {
            if (m_editor.markAll(m_searchText.c_str(), find.matchCase()))
                m_find.reset();
            return;
        }
        m_searchTarget = static_cast<SearchTarget>(find.scope());
        // Case and direction matter for the text alone, so a search in a tree leaves the
        // remembered ones as they were.
        if (m_searchTarget == SearchTarget::editorText) {
            m_matchCase = find.matchCase();
            m_searchDown = find.isDirectionDown();
        }
        findNext();
    } else if (find.isReplace()) {
        find.rememberFindText();
        find.rememberReplaceText();
        m_editor.replace(find.findText().c_str(), find.replaceText().c_str(), find.matchCase(), find.isDirectionDown());
    } else if (find.isReplaceAll()) {
        find.rememberFindText();
        find.rememberReplaceText();
        m_editor.replaceAll(find.findText().c_str(), find.replaceText().c_str(), find.matchCase());
    }
}

void VEditorFrame::moveToBookmark(bool next)
{
    const std::int32_t line = m_editor.caret().line;
    const std::optional<std::int32_t> target =
        next ? m_editor.text().nextBookmark(line) : m_editor.text().previousBookmark(line);
    // Without a bookmark to go to, the caret stays where it is.
    if (target) {
        m_editor.setCaret(*target, 0);
        m_editor.ensureCaretVisible();
    }
}

// The marker is taken out before the drag starts, as the text is dropped exactly as it is handed
// over. Its index is kept to place the caret after the drop.
void VEditorFrame::dragTreeItem(EditorTree tree, HTREEITEM item)
{
    std::wstring text;
    bool marker = false;
    if (!getDragText(tree, item, text, marker))
        return;
    std::optional<std::size_t> markerAt;
    if (const std::size_t at = marker ? text.find(caretMarker) : std::wstring::npos; at != std::wstring::npos) {
        text.erase(at, 1);
        markerAt = at;
    }
    DWORD effect = DROPEFFECT_NONE;
    if (const Status status = dragText(text, effect); failed(status)) {
        static_cast<void>(showError(status, handle()));
        return;
    }
    if (effect == DROPEFFECT_COPY && markerAt) {
        // The dropped text ends at the caret.
        std::int32_t start = 0;
        std::int32_t end = 0;
        m_editor.getSelection(start, end);
        // If Name() is dropped and ends at 26, the caret goes to 26 - 6 + 5 = 25, between the
        // parentheses.
        const auto caret = end - static_cast<std::int32_t>(text.size()) + static_cast<std::int32_t>(*markerAt);
        m_editor.setSelection(caret, caret);
    }
    focusEditor();
}

// Goes from the closest topic to the widest: the word in the focused text, the selected item of a
// focused tree, and last the dialog itself. The bases keep equal ids apart: id 5 gives 0xF805 for
// a function and 0xFC05 for an operator.
std::uint32_t VEditorFrame::helpTopic() const
{
    // Functions and operators have topics of their own, after those of the dialogs.
    constexpr std::uint32_t functionTopics = 0xF800;
    constexpr std::uint32_t operatorTopics = 0xFC00;
    constexpr std::uint32_t dialogTopics = 0x20000;
    const VFormulaEditorTree* functions = formulaTree(EditorTree::functions);
    const VFormulaEditorTree* operators = formulaTree(EditorTree::operators);
    HWND focus = GetFocus();
    if (focus && focus == m_editor.handle()) {
        std::int32_t start = 0;
        std::int32_t end = 0;
        m_editor.getSelection(start, end);
        std::wstring word;
        if (end > start) {
            word = editorText().substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
        } else {
            std::int32_t wordStart = 0;
            word = m_editor.getWordAtCaret(wordStart);
        }
        word = trimmedWord(std::move(word));
        for (wchar_t& letter : word)
            letter = static_cast<wchar_t>(std::towupper(letter));
        if (!word.empty()) {
            // An id of 0 means that the word is not known. Functions are asked first, so a word
            // found in both trees shows the function's topic.
            if (const std::uint32_t id = functions ? functions->lookupHelpId(word) : 0)
                return id + functionTopics;
            if (const std::uint32_t id = operators ? operators->lookupHelpId(word) : 0)
                return id + operatorTopics;
        }
    }
    for (const auto [tree, base] :
         {std::pair{EditorTree::functions, functionTopics}, std::pair{EditorTree::operators, operatorTopics}}) {
        const VLazyTreeCtrl* control = treeControl(tree);
        if (!control || focus != control->handle())
            continue;
        std::vector<HTREEITEM> selected;
        // With none or several items selected there is no single one to explain, so the dialog's
        // topic is used.
        if (control->getSelectedItems(selected) != 1)
            break;
        if (const auto* item = reinterpret_cast<const VFormulaExampleListItem*>(control->getItemData(selected[0])))
            return item->itemValue() + base;
    }
    return m_helpId + dialogTopics;
}

// Tells whether the command was taken. One that is known here counts as taken even if it has no
// effect, such as a check in a read-only editor; the others go to the text editor, whose answer is
// passed back.
bool VEditorFrame::onCommand(int command)
{
    switch (command) {
    case workshopHelpCommand: userInterface().showHelp(helpTopic()); return true;
    case editorCheckCommand:
        if (!m_readOnly)
            check();
        return true;
    case editorFindNextCommand: findNext(); return true;
    case editorCommentCommand: toggleComment(); return true;
    case editorBrowseDataCommand: browseData(); return true;
    case editorFindCommand:
    case editorFindReplaceCommand: openFind(); return true;
    case editorNextBookmarkCommand: moveToBookmark(true); return true;
    case editorPreviousBookmarkCommand: moveToBookmark(false); return true;
    case editorClearBookmarksCommand:
        m_editor.text().clearBookmarks();
        m_editor.redraw();
        return true;
    case editorCompleteWordCommand: completeWord(); return true;
    case workshopFocusEditorCommand:
    case workshopFocusTreeCommand:
        if (m_workshop)
            m_workshop->focusTree();
        return true;
    case editorNextPaneCommand: cycleFocus(true); return true;
    case editorPreviousPaneCommand: cycleFocus(false); return true;
    case editorFieldTreeCommand: toggleTree(EditorTree::fields); return true;
    case editorFunctionTreeCommand: toggleTree(EditorTree::functions); return true;
    case editorOperatorTreeCommand: toggleTree(EditorTree::operators); return true;
    case editorSortTreesCommand:
        m_sort = !m_sort;
        // Kept in the options as well, where createFrame of the next editor reads it.
        getFormulaWorkshopOptions().sort = m_sort;
        static_cast<void>(refillTrees());
        return true;
    case editorSyntaxChosen: onSyntaxChosen(); return true;
    default: return m_editor.onCommand(command);
    }
}

// The result is non-zero when the command is enabled, and `checked` stays false except for the
// toggles. Undo and redo depend on the text and on read-only alone, not on where the focus is.
int VEditorFrame::commandState(int command, bool& checked) const
{
    checked = false;
    switch (command) {
    case editorCheckCommand: return hasFocus() && !m_readOnly;
    case editorFindCommand:
    case editorToggleBookmarkCommand:
    case editorNextBookmarkCommand:
    case editorPreviousBookmarkCommand:
    case editorClearBookmarksCommand: return hasFocus();
    case editorFieldTreeCommand:
    case editorFunctionTreeCommand:
    case editorOperatorTreeCommand: {
        // The numbers 0, 1 and 2 follow the order of EditorTree and of treeRows.
        const CSECHostBar* bar = treeBar(static_cast<EditorTree>(command == editorFieldTreeCommand      ? 0
                                                                 : command == editorFunctionTreeCommand ? 1
                                                                                                        : 2));
        checked = bar && IsWindowVisible(bar->handle());
        return bar && hasFocus();
    }
    case editorSortTreesCommand: checked = m_sort; return hasFocus();
    case editorBrowseDataCommand: return hasFocus() && canBrowseData();
    case editorCommentCommand:
        if (m_readOnly || !hasComments())
            return 0;
        // The check mark shows that the command would now remove the markers and not add them.
        checked = allLinesCommented();
        return hasFocus();
    case editorUndoCommand: return !m_readOnly && m_editor.text().canUndo();
    case editorRedoCommand: return !m_readOnly && m_editor.text().canRedo();
    default: return m_editor.commandEnabled(command);
    }
}

// True means that the message is used up. The order gives the open list its keys before an
// accelerator can take them, then Enter to a tree, and then the workshop's accelerators, this
// frame's own and the base class.
bool VEditorFrame::preTranslateMessage(MSG& message)
{
    // While the completion list is open, keys and clicks go to it first.
    if (m_completion &&
        (message.message == WM_LBUTTONUP || (message.message >= WM_KEYFIRST && message.message <= WM_KEYLAST)) &&
        routeCompletionKey(message))
        return true;
    // Messages other than keys leave here, without the base class being asked.
    if (message.message < WM_KEYFIRST || message.message > WM_KEYLAST)
        return false;
    // Enter on a tree puts its item into the text.
    if ((message.message == WM_KEYDOWN || message.message == WM_KEYUP) && message.wParam == VK_RETURN)
        for (std::size_t at = 0; at < editorTreeCount; ++at)
            if (m_trees[at].control && message.hwnd == m_trees[at].control->handle()) {
                // The press and the release are both used up, but only the press inserts, so one
                // stroke puts the item in once.
                if (message.message == WM_KEYDOWN)
                    PostMessageW(handle(), insertTreeItemMessage, static_cast<WPARAM>(treeRows[at].id),
                                 reinterpret_cast<LPARAM>(m_trees[at].control->getSelectedItem()));
                return true;
            }
    // Inside the workshop its accelerators come first, but Delete stays with the text.
    const bool deleteKey = message.message == WM_KEYDOWN && message.wParam == VK_DELETE;
    if (m_workshop && !deleteKey && m_workshop->translateAccelerator(message))
        return true;
    if (m_accelerators && TranslateAcceleratorW(handle(), m_accelerators, &message))
        return true;
    return DockFrame::preTranslateMessage(message);
}

bool VEditorFrame::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    switch (message) {
    case WM_COMMAND:
        // The low word of wParam is the command's id. A command that onCommand does not take goes
        // on to the base class.
        if (onCommand(LOWORD(wParam))) {
            result = 0;
            return true;
        }
        break;
    case WM_SETFOCUS: focusEditor(); return true;
    case code(TreeMessage::doubleClick):
        if (!m_readOnly)
            PostMessageW(handle(), insertTreeItemMessage, wParam, lParam);
        result = 0;
        return true;
    case insertTreeItemMessage:
        insertTreeItem(treeOfId(static_cast<int>(wParam)), reinterpret_cast<HTREEITEM>(lParam));
        return true;
    case code(TreeMessage::rightClick): {
        // The item under the mouse becomes the one that the menu and the commands act on.
        const auto id = static_cast<int>(wParam);
        // Only the ids of the three trees may go through treeOfId; with another id the message is
        // taken without a selection being made.
        const bool ofTree = id >= editorFieldTreeId && id < editorFieldTreeId + static_cast<int>(editorTreeCount);
        if (VLazyTreeCtrl* tree = ofTree ? treeControl(treeOfId(id)) : nullptr; tree && lParam)
            tree->selectItem(reinterpret_cast<HTREEITEM>(lParam), true);
        result = 0;
        return true;
    }
    case code(TreeMessage::contextMenu):
        // Only the field tree has a menu, and it opens at the mouse.
        if (static_cast<int>(wParam) == editorFieldTreeId) {
            POINT at{};
            GetCursorPos(&at);
            showFieldTreeMenu(at);
        }
        result = 0;
        return true;
    case code(TreeMessage::beginDrag):
        dragTreeItem(treeOfId(static_cast<int>(wParam)), reinterpret_cast<HTREEITEM>(lParam));
        result = 0;
        return true;
    case workshopMovedMessage: closeCompletion(); return true;
    // wParam is 1 only after a change of syntax; the updates posted for keys and clicks pass 0.
    case completionUpdateMessage: updateCompletion(wParam != 0); return true;
    case completionCommitMessage: commitCompletion(); return true;
    case findRequestMessage: onFindRequest(); return true;
    case WM_CLOSE:
        // Closing an editor closes the workshop.
        if (m_workshop)
            m_workshop->close();
        // The message is not passed to the base class, so this window does not close on its own;
        // outside the workshop nothing happens.
        result = 0;
        return true;
    default: break;
    }
    return DockFrame::handleMessage(message, wParam, lParam, result);
}

} // namespace zentyr::ui
