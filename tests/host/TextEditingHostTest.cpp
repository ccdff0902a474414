// A host edits a text object in place: it opens the editor over a window of its own, types into it as a user would,
// and closes it. What was typed becomes one "Edit Text" command, judged by the bytes that the report saves before it,
// after its undo and after its redo.

#include "framework/Bstr.h"
#include "framework/ComObject.h"
#include "interfaces/DesignerTextObject.h"
#include "framework/Variant.h"
#include "tests/automation/OrdersTable.h"
#include "tests/harness/Clipboard.h"
#include "tests/harness/TempFolder.h"
#include "tests/host/DesignerHost.h"
#include "tests/ui/DialogDriver.h"

#include <gmock/gmock.h>

#include <commctrl.h>
#include <richedit.h>

#include <array>
#include <filesystem>
#include <fstream>

#include <string>
#include <utility>
#include <vector>

namespace zentyr::test {
namespace {

/// The id of the editor among the children of the host's window.
constexpr int editorId = 42;

/// A host that hears the size that the edited text asks for, and answers with `answer`.
class SizeSink final : public ComObject<IDTextSizeEvents>
{
public:
    // The answer is fixed for the sink's life. A test advises one sink that answers E_FAIL and one
    // that answers S_OK, to see how a failure affects the sink told after it.
    explicit SizeSink(HRESULT answer) : m_answer(answer) {}
    HRESULT STDMETHODCALLTYPE textSizeChanged(LONG width, LONG height) override
    {
        // The size is noted before the answer goes back, so a sink that answers with a failure
        // still shows what it was told.
        sizes.emplace_back(width, height);
        return m_answer;
    }

    // Width first, then height, in the order heard: back() is the latest size, and size() tells
    // whether anything more was heard since an earlier look.
    std::vector<std::pair<LONG, LONG>> sizes;

private:
    HRESULT m_answer;
};

/// Keeps the character set of the first face enumerated.
int CALLBACK takeCharSet(const LOGFONTW* font, const TEXTMETRICW*, DWORD, LPARAM found)
{
    *reinterpret_cast<int*>(found) = font->lfCharSet;
    // Zero ends the enumeration, so a later face cannot overwrite the first. When no face matches,
    // this is not called at all and the caller's starting value stays.
    return 0;
}

// Gives each test a window to hold the editor and a text object that reads "Before". Those six
// characters are what the fixed selections count on: 0 is before the text, 3 splits it into "Bef"
// and "ore", and 6 is its end.
class TextEditing : public SavingDesignerTest
{
protected:
    void SetUp() override
    {
        SavingDesignerTest::SetUp();
        // A fatal assertion in the base's SetUp leaves that function alone, so without this check
        // the lines below would run with a host that never started.
        if (HasFatalFailure())
            return;
        // A plain STATIC window is enough, as the editor needs just a parent to lie in. Its 640 by
        // 480 pixels leave room for the largest rectangle used here, which ends at 420, 80.
        window = CreateWindowExW(0, L"STATIC", L"Design", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 640, 480, nullptr,
                                 nullptr, nullptr, nullptr);
        ASSERT_NE(window, nullptr);
        // Adding the object leaves no name in the undo history, so tests can expect "Edit Text" to
        // stand there alone.
        text = host.addText(*details, L"Before", 0, 0);
        ASSERT_TRUE(text);
        opener = queryInterface<IDTextObject2>(text.get());
        ASSERT_TRUE(opener) << "a text object opens an editor";
    }

    void TearDown() override
    {
        // The references into the report are let go first, then the window that the editor lay in
        // is destroyed, and the base comes last, since it ends the host that the objects belong
        // to.
        editor = nullptr;
        opener = nullptr;
        text = nullptr;
        // Null when SetUp stopped before the window was made.
        if (window)
            DestroyWindow(window);
        SavingDesignerTest::TearDown();
    }

    // Opens the editor on the rectangle from 10, 10 to 210, 40 at zoom 1/1 and keeps the answer in
    // `editor`. The interface takes the window as a UINT; a window handle has 32 significant bits
    // in a 64-bit process too, so the narrowing loses nothing.
    HRESULT open()
    {
        return opener->activateTextObject(static_cast<UINT>(reinterpret_cast<UINT_PTR>(window)), 10, 10, 210, 40, 1, 1,
                                          editor.put());
    }

    // Looked up anew at each call and not kept, because the control goes when the editor closes. A
    // null answer is how the tests see that no editor is open.
    HWND control() const { return GetDlgItem(window, editorId); }

    /// Where the editor lies in the host's window.
    std::array<LONG, 4> editorPlace() const
    {
        // GetWindowRect answers in screen coordinates. Mapping from the null window to the host's
        // turns the rectangle, taken as two points, into client coordinates, the ones in which the
        // editor is given its place.
        RECT place{};
        GetWindowRect(control(), &place);
        MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&place), 2);
        return {place.left, place.top, place.right, place.bottom};
    }

    std::wstring controlText() const
    {
        // The count of 255 includes the closing null, so at most 254 characters come back and a
        // longer text would be cut without a sign. The texts typed here are far shorter.
        wchar_t buffer[256] = {};
        GetWindowTextW(control(), buffer, 255);
        return buffer;
    }

    /// Types the text at the end, one character at a time, as the keyboard does.
    void typeAtEnd(std::wstring_view typed) const
    {
        // Both ends lie past any text, so the control brings them back to its end and the
        // selection is an empty caret there. A selection left by an earlier step is thereby not
        // typed over.
        SendMessageW(control(), EM_SETSEL, 0x7FFFFFFF, 0x7FFFFFFF);
        for (const wchar_t character : typed)
            SendMessageW(control(), WM_CHAR, character, 0);
    }

    // Reads the report's object and not the control, so it shows what has reached the report.
    // While typing is under way it can differ from controlText().
    std::wstring objectText() const
    {
        const auto texts = queryInterface<ITextObject>(text.get());
        Bstr value;
        EXPECT_EQ(texts->get_Text(value.put()), S_OK);
        return std::wstring(value.view());
    }

    /// Inserts the file through the editor's file dialog, as a user who types its name and presses OK.
    HRESULT insertChosenFile(const std::wstring& path)
    {
        // The driver has to be started before the call, because performInsertFiles returns after
        // its dialog has closed; nothing placed after the call could press a button in it. `path`
        // is captured by reference, which holds as the step runs during the call.
        DialogDriver choosing;
        choosing.then([&](HWND frame) {
            HWND name = GetDlgItem(frame, 1148); // the file name's combo box, or in other forms its edit box
            SetWindowTextW(name ? name : GetDlgItem(frame, 1152), path.c_str());
            DialogDriver::click(frame, IDOK);
        });
        choosing.startOnNextDialog();
        const HRESULT inserted = editor->performInsertFiles(static_cast<UINT>(reinterpret_cast<UINT_PTR>(window)));
        // An EXPECT and not an ASSERT, since a fatal assertion cannot leave a function that
        // returns a value. The count tells an insertion through the dialog from a call that never
        // showed one.
        EXPECT_EQ(choosing.stepsRun(), 1u);
        return inserted;
    }

    HWND window = nullptr;
    ComPtr<IReportObject> text;
    ComPtr<IDTextObject2> opener;
    // Filled by open() and still held after deactivateTextObject, which lets tests call an editor
    // that has already closed.
    ComPtr<IDEditTextObject> editor;
};

TEST_F(TextEditing, WhatIsTypedBecomesOneEditTextCommandThatUndoesAndRedoesToTheSavedBytes)
{
    // Saved before the editor opens, so that the undo is held against a report that no editor has
    // touched.
    const SavedStreams before = host.save();
    ASSERT_EQ(open(), S_OK);
    ASSERT_TRUE(editor);
    ASSERT_NE(control(), nullptr) << "the editor lies in the host's window";
    EXPECT_EQ(controlText(), L"Before");

    VARIANT_BOOL can = 0;
    BSTR name = nullptr;
    ASSERT_EQ(editor->canUndo(&can, &name), S_OK);
    EXPECT_EQ(can, 0) << "the loaded text is nothing to undo";
    typeAtEnd(L" after");
    // This call hands out a string, which Bstr::adopt below takes over and frees.
    ASSERT_EQ(editor->canUndo(&can, &name), S_OK);
    EXPECT_EQ(can, VARIANT_TRUE);
    // Named by the reason that the control gives for the step: "Typing", or "Editing" from a control that gives none.
    EXPECT_THAT((std::vector<std::wstring>{L"Typing", L"Editing"}), testing::Contains(Bstr::adopt(name).str()));
    EXPECT_EQ(host.save(), before) << "nothing reaches the report while the editor is open";

    // VARIANT_TRUE keeps what was edited and VARIANT_FALSE drops it.
    ASSERT_EQ(editor->deactivateTextObject(VARIANT_TRUE), S_OK);
    EXPECT_EQ(control(), nullptr) << "the editor has gone";
    EXPECT_EQ(objectText(), L"Before after");
    // The six characters typed were six messages and a step of the control's own undo, yet the
    // report's history gains a single command.
    EXPECT_EQ(undoNames(*designer), std::vector<std::wstring>{L"Edit Text"});
    // Kept so that the redo can be held to the same bytes, and not merely to a text that reads
    // alike.
    const SavedStreams after = host.save();
    EXPECT_NE(after, before);
    // A single undo has to be enough, for the text and for everything else that the save holds.
    ASSERT_EQ(designer->performUndo(), S_OK);
    EXPECT_EQ(host.save(), before);
    EXPECT_EQ(objectText(), L"Before");
    ASSERT_EQ(designer->performRedo(), S_OK);
    EXPECT_EQ(host.save(), after);
}

TEST_F(TextEditing, ClosingWithoutSavingLeavesTheTextAndTheHistory)
{
    const SavedStreams before = host.save();
    ASSERT_EQ(open(), S_OK);
    typeAtEnd(L" dropped");
    ASSERT_EQ(editor->deactivateTextObject(VARIANT_FALSE), S_OK);
    EXPECT_EQ(control(), nullptr);
    EXPECT_EQ(objectText(), L"Before");
    EXPECT_TRUE(undoNames(*designer).empty());
    EXPECT_EQ(host.save(), before);
    // Without an editor the calls do nothing, and succeed.
    EXPECT_EQ(editor->deactivateTextObject(VARIANT_TRUE), S_OK);
    // The second close asks to keep the text, but the typing was dropped by the first one, so no
    // late command may appear.
    EXPECT_TRUE(undoNames(*designer).empty());
}

TEST_F(TextEditing, TheSelectionTakesBoldItalicsAndAlignmentAndTheEditedTextKeepsThem)
{
    ASSERT_EQ(open(), S_OK);
    // From 0 to -1 selects the whole text. The toggles, the alignment and the font read below all
    // work on this selection.
    SendMessageW(control(), EM_SETSEL, 0, -1);
    VARIANT_BOOL can = 0;
    ASSERT_EQ(editor->canCopy(&can), S_OK);
    EXPECT_EQ(can, VARIANT_TRUE);
    ASSERT_EQ(editor->canClear(&can), S_OK);
    EXPECT_EQ(can, VARIANT_TRUE);

    // Each toggle turns the attribute on for a selection that lacks it, and off for one that has it whole.
    const auto selectionFormat = [&] {
        // The size has to be set before the message: it tells the control that this is the longer
        // structure, the one with wWeight in it.
        CHARFORMAT2W format{};
        format.cbSize = sizeof format;
        SendMessageW(control(), EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
        return format;
    };
    // The text starts at normal weight, so the first toggle gives FW_BOLD and the second brings
    // back FW_NORMAL. The italics below are toggled once and left on, to be found again after the
    // editor closes.
    ASSERT_EQ(editor->toggleSelectionBold(), S_OK);
    EXPECT_EQ(selectionFormat().wWeight, FW_BOLD);
    ASSERT_EQ(editor->toggleSelectionBold(), S_OK);
    EXPECT_EQ(selectionFormat().wWeight, FW_NORMAL);
    ASSERT_EQ(editor->toggleSelectionItalics(), S_OK);
    EXPECT_TRUE(selectionFormat().dwEffects & CFE_ITALIC);
    // Two toggles in a row must cancel out, so the check after them expects no underline.
    ASSERT_EQ(editor->toggleSelectionUnderline(), S_OK);
    ASSERT_EQ(editor->toggleSelectionUnderline(), S_OK);
    EXPECT_FALSE(selectionFormat().dwEffects & CFE_UNDERLINE);

    // Starts from a value other than the one expected, so the read below passes only if the call
    // writes its answer.
    ZTAlignment alignment = ztDefaultAlign;
    // A value that is no alignment is refused before a proper one is set.
    EXPECT_EQ(editor->setSelectionAlignment(static_cast<ZTAlignment>(7)), E_INVALIDARG);
    ASSERT_EQ(editor->setSelectionAlignment(ztRightAlign), S_OK);
    ASSERT_EQ(editor->getSelectionAlignment(&alignment), S_OK);
    EXPECT_EQ(alignment, ztRightAlign);

    ComPtr<ICSFontDescription> font;
    ASSERT_EQ(editor->getFontDesc(font.put()), S_OK);
    // The effects are a set of bits, so the check masks out the italic one and leaves the others
    // open.
    LONG effects = 0;
    ASSERT_EQ(font->get_Effects(&effects), S_OK);
    EXPECT_EQ(effects & 2, 2) << "italic";

    // From here on the same attributes are read from the text object: closing with VARIANT_TRUE
    // has to carry the alignment and the italics over from the control, and not just the
    // characters.
    ASSERT_EQ(editor->deactivateTextObject(VARIANT_TRUE), S_OK);
    const auto texts = queryInterface<ITextObject>(text.get());
    ASSERT_EQ(texts->get_HorAlignment(&alignment), S_OK);
    EXPECT_EQ(alignment, ztRightAlign);
    ComPtr<IFontDisp> objectFont;
    ASSERT_EQ(texts->get_Font(objectFont.put()), S_OK);
    const auto fontObject = queryInterface<IFont>(objectFont.get());
    BOOL italic = FALSE;
    ASSERT_EQ(fontObject->get_Italic(&italic), S_OK);
    EXPECT_TRUE(italic);
}

TEST_F(TextEditing, HtmlFromTheClipboardOrFromAChosenFileReplacesTheSelectionAndIsOneEditText)
{
    // The clipboard is shared by the whole desktop. The turn is taken first and held to the end of
    // the test, which stops here if it is not granted.
    const ClipboardTurn turn;
    ASSERT_TRUE(turn);
    const SavedStreams before = host.save();
    ASSERT_EQ(open(), S_OK);
    // Windows gives the same number to whoever registers the same name, so the test and the editor
    // agree on the format without sharing a constant.
    const UINT html = RegisterClipboardFormatW(L"HTML Format");
    VARIANT_BOOL can = 0;
    // Asked before the test puts its own data on the clipboard, so the answer cannot rest on that
    // data.
    ASSERT_EQ(editor->canPaste(html, &can), S_OK);
    EXPECT_EQ(can, VARIANT_TRUE);
    const std::string data = "Version:0.9\r\nStartHTML:00000071\r\nEndHTML:00000100\r\n<p>New <b>one</b></p><p>two</p>";
    ASSERT_TRUE(putOnClipboard(window, html, data));
    // Selects all six characters of "Before", so the pasted text takes their place and nothing of
    // them is left.
    SendMessageW(control(), EM_SETSEL, 0, 6);
    ASSERT_EQ(editor->performPaste(html), S_OK);
    // The two paragraphs become two lines with one break between them and none after the last.
    EXPECT_EQ(controlText(), L"New one\r\ntwo");

    // The file dialog: cancelled it inserts nothing; a file chosen is read at the selection.
    TempFolder folder;
    const std::wstring path = folder.file(L"more.htm");
    // The stream is a temporary, destroyed at the end of this statement. That closes the file, so
    // its content is on disk before the dialog is asked to open it.
    std::ofstream(std::filesystem::path(path), std::ios::binary) << "<HTML><body><i>!</i></body></html>";
    DialogDriver cancelling;
    cancelling.then([](HWND frame) { DialogDriver::click(frame, IDCANCEL); });
    cancelling.startOnNextDialog();
    // A cancel answers S_OK just as an insertion does, so the step count and the unchanged text
    // are what tell the two apart.
    ASSERT_EQ(editor->performInsertFiles(static_cast<UINT>(reinterpret_cast<UINT_PTR>(window))), S_OK);
    EXPECT_EQ(cancelling.stepsRun(), 1u);
    EXPECT_EQ(controlText(), L"New one\r\ntwo");
    {
        // A dialog that cannot be made is a failure, and no cancel.
        const RefusedDialogs refusal;
        // The refusal lasts for this block alone; the insertion after it needs a dialog that
        // opens.
        EXPECT_TRUE(FAILED(editor->performInsertFiles(static_cast<UINT>(reinterpret_cast<UINT_PTR>(window)))));
        // Shows that the failure came from an attempt to open the dialog, and not from a call that
        // gave up earlier.
        EXPECT_EQ(refusal.refused(), 1);
        EXPECT_EQ(controlText(), L"New one\r\ntwo");
    }

    // The caret goes behind "two", so the file's "!" is added there instead of replacing the
    // selection that the paste left.
    SendMessageW(control(), EM_SETSEL, 0x7FFFFFFF, 0x7FFFFFFF);
    ASSERT_EQ(insertChosenFile(path), S_OK);
    EXPECT_EQ(controlText(), L"New one\r\ntwo!");

    // The paste and the file were two insertions in one editing, and closing makes them one
    // command. The single undo below therefore has to bring back the bytes from before both.
    ASSERT_EQ(editor->deactivateTextObject(VARIANT_TRUE), S_OK);
    EXPECT_EQ(objectText(), L"New one\r\ntwo!");
    EXPECT_EQ(undoNames(*designer), std::vector<std::wstring>{L"Edit Text"});
    ASSERT_EQ(designer->performUndo(), S_OK);
    EXPECT_EQ(host.save(), before);
}

TEST_F(TextEditing, PlainAndRichTextFilesAreReadIntoTheSelectionAndAreOneEditText)
{
    TempFolder folder;
    const std::wstring plain = folder.file(L"plain.txt");
    const std::wstring rich = folder.file(L"rich.rtf");
    // The content starts with a brace, as rich text does, but lacks the \rtf that would make it
    // so. It has to arrive with its braces kept.
    std::ofstream(std::filesystem::path(plain), std::ios::binary) << "{plain}";
    // The bold is set inside the inner group and ends with it, so "bold" is bold and " end" is
    // not.
    std::ofstream(std::filesystem::path(rich), std::ios::binary) << "{\\rtf1\\ansi{\\b bold} end}";
    ASSERT_EQ(open(), S_OK);

    // An empty selection at 3 replaces nothing: "Bef" stays before the inserted text and "ore"
    // after it.
    SendMessageW(control(), EM_SETSEL, 3, 3);
    ASSERT_EQ(insertChosenFile(plain), S_OK);
    EXPECT_EQ(controlText(), L"Bef{plain}ore") << "a file that is no rich text goes in as it is";
    // Selects "Bef", which the rich text replaces: "Bef{plain}ore" becomes "bold end{plain}ore".
    SendMessageW(control(), EM_SETSEL, 0, 3);
    ASSERT_EQ(insertChosenFile(rich), S_OK);
    EXPECT_EQ(controlText(), L"bold end{plain}ore");
    CHARFORMAT2W look{};
    look.cbSize = sizeof look;
    // Characters 0 to 4 are the word "bold" alone. The mask has to be checked along with the
    // effect, since the control sets a mask bit only where the attribute is the same across the
    // whole selection.
    SendMessageW(control(), EM_SETSEL, 0, 4);
    SendMessageW(control(), EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&look));
    EXPECT_TRUE((look.dwMask & CFM_BOLD) && (look.dwEffects & CFE_BOLD)) << "the file's bold word stays bold";

    ASSERT_EQ(editor->deactivateTextObject(VARIANT_TRUE), S_OK);
    EXPECT_EQ(objectText(), L"bold end{plain}ore");
    EXPECT_EQ(undoNames(*designer), std::vector<std::wstring>{L"Edit Text"});
}

TEST_F(TextEditing, AFieldDroppedIntoTheTextIsAnEditTextCommandAtOnce)
{
    ASSERT_EQ(addOrdersTable(host.report()), S_OK);
    ComPtr<IDatabaseFieldDefinition> amount;
    ASSERT_EQ(findOrdersField(host.report(), L"Amount", amount.put()), S_OK);
    // Saved after the table is added, so that undoing the drops is not expected to take the table
    // away.
    const SavedStreams before = host.save();
    ASSERT_EQ(open(), S_OK);

    // Only a field definition or a field object can be dropped.
    EXPECT_EQ(editor->dropField(Variant(3)), E_INVALIDARG);
    // The text object is a report object, but neither a field definition nor a field object, so it
    // is refused like the number above.
    EXPECT_EQ(editor->dropField(Variant(static_cast<IDispatch*>(text.get()))), E_INVALIDARG);
    EXPECT_TRUE(undoNames(*designer).empty());

    // Puts the caret behind "Before", which is where the field has to land.
    SendMessageW(control(), EM_SETSEL, 6, 6);
    // Unlike typed text, which waits for the editor to close, the drop reaches the report and its
    // history during this call. That is why the save below differs although the editor is still
    // open.
    ASSERT_EQ(editor->dropField(Variant(static_cast<IDispatch*>(amount.get()))), S_OK);
    EXPECT_EQ(undoNames(*designer), std::vector<std::wstring>{L"Edit Text"});
    const SavedStreams after = host.save();
    EXPECT_NE(after, before);
    VARIANT_BOOL selected = 0;
    BSTR name = nullptr;
    ASSERT_EQ(editor->hasEmbeddedFieldSelected(&selected, &name), S_OK);
    EXPECT_EQ(selected, VARIANT_TRUE) << "the dropped field is selected";
    EXPECT_THAT(Bstr::adopt(name).str(), testing::HasSubstr(L"Amount"));
    EXPECT_THAT(objectText(), testing::StartsWith(L"Before")) << "the field goes where the caret was";
    EXPECT_THAT(objectText(), testing::HasSubstr(L"Amount"));

    // The editor stays open over the text as it now is, and takes the report's own fields too.
    EXPECT_NE(control(), nullptr);
    EXPECT_EQ(editor->dropSpecialVarField(static_cast<ZTSpecialVarType>(18)), E_INVALIDARG);
    // An empty selection at the start holds no field. It also sets the place where the page number
    // goes in next.
    SendMessageW(control(), EM_SETSEL, 0, 0);
    ASSERT_EQ(editor->hasEmbeddedFieldSelected(&selected, &name), S_OK);
    EXPECT_EQ(selected, 0);
    // `name` still held the pointer that Bstr::adopt had taken over above, so a null here shows
    // that the call writes it even when no field is selected.
    EXPECT_EQ(name, nullptr);
    ASSERT_EQ(editor->dropSpecialVarField(ztSVTPageNumber), S_OK);
    EXPECT_THAT(objectText(), testing::HasSubstr(L"Page"));
    const SavedStreams numbered = host.save();
    // Undone while the editor is open: the page number goes and the first field stays, as the
    // bytes saved between the two drops show.
    ASSERT_EQ(designer->performUndo(), S_OK);
    EXPECT_EQ(host.save(), after);
    ASSERT_EQ(designer->performRedo(), S_OK);
    EXPECT_EQ(host.save(), numbered);
    ASSERT_EQ(editor->deactivateTextObject(VARIANT_TRUE), S_OK);
    // One call takes the report back to before the first drop. The single redo after it brings
    // back the first drop alone, without the page number, so the drops are still separate
    // commands.
    ASSERT_EQ(designer->performUndoEx(3), S_OK);
    EXPECT_EQ(host.save(), before);
    EXPECT_EQ(objectText(), L"Before");
    ASSERT_EQ(designer->performRedo(), S_OK);
    EXPECT_EQ(host.save(), after);
}

// The Text Format sheet formats the selection, and the selected text field: its Paragraph page opens first, and a
// Cancel changes nothing; an embedded number field opens its own Format Editor on the Number page. With no field
// selected there is nothing to format.
TEST_F(TextEditing, TheTextFormatSheetFormatsTheSelectionAndAnEmbeddedNumberFieldItsOwnEditor)
{
    ASSERT_EQ(addOrdersTable(host.report()), S_OK);
    const auto owner = static_cast<UINT>(reinterpret_cast<UINT_PTR>(window));
    ASSERT_EQ(open(), S_OK);
    // Notes the caption of the page that shows first, then cancels the sheet. It starts the driver
    // itself, so it has to be called right before the call that opens the sheet, and `caption` has
    // to live until that call returns.
    const auto cancelOn = [](DialogDriver& driver, std::wstring& caption) {
        driver.then([&caption](HWND sheet) {
            wchar_t text[64]{};
            GetWindowTextW(shownPage(sheet), text, 64);
            caption = text;
            DialogDriver::click(sheet, IDCANCEL);
        });
        driver.startOnNextDialog();
    };
    const SavedStreams opened = host.save();
    std::wstring firstPage;
    DialogDriver selection;
    cancelOn(selection, firstPage);
    EXPECT_EQ(editor->formatText(owner), S_OK);
    EXPECT_EQ(firstPage, L"Font");
    EXPECT_EQ(host.save(), opened);
    // No driver is started for this call. It has to return without showing a dialog, since nothing
    // would be there to close one.
    EXPECT_EQ(editor->formatEmbeddedField(owner), S_OK) << "no field is selected";

    // A number field and a string field take the same path and differ in the page that opens
    // first: "Number" for Amount, "Paragraph" for Customer.
    for (const wchar_t* name : {L"Amount", L"Customer"}) {
        ComPtr<IDatabaseFieldDefinition> field;
        ASSERT_EQ(findOrdersField(host.report(), name, field.put()), S_OK);
        SendMessageW(control(), EM_SETSEL, 0x7FFFFFFF, 0x7FFFFFFF);
        // The drop leaves the field selected, and that selection is what formatEmbeddedField works
        // on.
        ASSERT_EQ(editor->dropField(Variant(static_cast<IDispatch*>(field.get()))), S_OK);
        // Taken after the drop, which is itself a change to the report, so the comparison below
        // judges the cancelled sheet alone.
        const SavedStreams dropped = host.save();
        DialogDriver sheet;
        std::wstring shown;
        cancelOn(sheet, shown);
        EXPECT_EQ(editor->formatEmbeddedField(owner), S_OK);
        EXPECT_EQ(shown, std::wstring_view(name) == L"Amount" ? L"Number" : L"Paragraph");
        EXPECT_EQ(host.save(), dropped);
    }
    ASSERT_EQ(editor->deactivateTextObject(VARIANT_FALSE), S_OK);
}

// OK in the Format Editor of an embedded number gives the field the style chosen on its Number page, and the text that
// the editing leaves is one command that undoes to the bytes from before.
TEST_F(TextEditing, TheFormatEditorOfAnEmbeddedNumberGivesTheFieldItsStyle)
{
    ASSERT_EQ(addOrdersTable(host.report()), S_OK);
    const auto owner = static_cast<UINT>(reinterpret_cast<UINT_PTR>(window));
    ComPtr<IDatabaseFieldDefinition> amount;
    ASSERT_EQ(findOrdersField(host.report(), L"Amount", amount.put()), S_OK);
    ASSERT_EQ(open(), S_OK);
    SendMessageW(control(), EM_SETSEL, 0x7FFFFFFF, 0x7FFFFFFF);
    ASSERT_EQ(editor->dropField(Variant(static_cast<IDispatch*>(amount.get()))), S_OK);
    // The Number page shows the field's style: the last one before the custom style is chosen and kept with OK, and
    // shown when the editor opens again.
    std::vector<LRESULT> shown;
    LRESULT last = -1;
    // The first round chooses a style and presses OK. The second opens the editor again over the
    // same field, notes what it shows and cancels.
    for (const int button : {IDOK, IDCANCEL}) {
        DialogDriver driver;
        driver.then([&, button](HWND sheet) {
            HWND page = shownPage(sheet);
            // Noted before anything is chosen, so the first entry is the field's original style
            // and the second is what the first round left.
            shown.push_back(SendDlgItemMessageW(page, 1000, LB_GETCURSEL, 0, 0));
            // The custom style is the last entry and the index counts from zero, so the one before
            // it is the count less 2: of 10 entries, 9 is the custom style and 8 is chosen.
            last = SendDlgItemMessageW(page, 1000, LB_GETCOUNT, 0, 0) - 2;
            if (button == IDOK) {
                // LB_SETCURSEL moves the selection without notifying the parent. The LBN_SELCHANGE
                // posted after it tells the page of the choice, as a user's click would.
                SendDlgItemMessageW(page, 1000, LB_SETCURSEL, static_cast<WPARAM>(last), 0);
                PostMessageW(page, WM_COMMAND, MAKEWPARAM(1000, LBN_SELCHANGE),
                             reinterpret_cast<LPARAM>(GetDlgItem(page, 1000)));
            }
        });
        driver.then([button](HWND sheet) { DialogDriver::click(sheet, button); });
        driver.startOnNextDialog();
        ASSERT_EQ(editor->formatEmbeddedField(owner), S_OK);
        EXPECT_EQ(driver.stepsRun(), 2u);
    }
    ASSERT_EQ(shown.size(), 2u);
    // Without this the test could pass on a field that had the chosen style from the start.
    EXPECT_NE(shown[0], last);
    EXPECT_EQ(shown[1], last) << "the field keeps the style chosen";
    ASSERT_EQ(editor->deactivateTextObject(VARIANT_TRUE), S_OK);
}

// OK in the Text Format sheet gives the selection what its pages changed: the editor's control shows it, and the text
// that the editing leaves is one command that undoes to the bytes from before.
TEST_F(TextEditing, TheTextFormatSheetGivesTheSelectionItsFontParagraphAndTabs)
{
    const auto owner = static_cast<UINT>(reinterpret_cast<UINT_PTR>(window));
    const SavedStreams before = host.save();
    ASSERT_EQ(open(), S_OK);
    SendMessageW(control(), EM_SETSEL, 0, -1);
    DialogDriver driver;
    // Turning to a page is a step of its own, apart from the step that fills it in, so that
    // shownPage finds the new page by the time its controls are set.
    const auto page = [](HWND sheet, int index) { PropSheet_SetCurSel(sheet, nullptr, index); };
    driver.then([](HWND sheet) {
        HWND font = shownPage(sheet);
        // CheckDlgButton sets the box without notifying the page; the click after it is what the
        // page hears. The underline checked at the end comes from this box.
        CheckDlgButton(font, 4133, BST_CHECKED);
        DialogDriver::click(font, 4133);
    });
    driver.then([&](HWND sheet) { page(sheet, 1); });
    driver.then([](HWND sheet) {
        HWND paragraph = shownPage(sheet);
        // These two are set to zero so that the 0.1 below is all that the indent checked later can
        // come from.
        SetDlgItemTextW(paragraph, 16791, L"0");
        SetDlgItemTextW(paragraph, 16793, L"0");
        SetDlgItemTextW(paragraph, 16792, L"0.1");
    });
    driver.then([&](HWND sheet) { page(sheet, 2); });
    driver.then([](HWND sheet) {
        HWND tabs = shownPage(sheet);
        SetDlgItemTextW(tabs, 17023, L"1.25");
        // The position typed becomes a tab stop with this click. It is the one stop that the count
        // below expects.
        DialogDriver::click(tabs, 17032);
    });
    driver.then([](HWND sheet) { DialogDriver::click(sheet, IDOK); });
    driver.startOnNextDialog();
    ASSERT_EQ(editor->formatText(owner), S_OK);
    EXPECT_EQ(driver.stepsRun(), 6u);

    PARAFORMAT2 paragraph{};
    paragraph.cbSize = sizeof paragraph;
    SendMessageW(control(), EM_GETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&paragraph));
    // dxStartIndent is the first line's indent and dxOffset that of the later lines relative to
    // it, so their sum is the indent of the later lines: 0.1 inch of 1440 twips is 144.
    EXPECT_EQ(paragraph.dxStartIndent + paragraph.dxOffset, 144) << "a tenth of an inch";
    // Fatal on failure, since the next line reads the first tab.
    ASSERT_EQ(paragraph.cTabCount, 1);
    // The low 24 bits of a tab hold its position and the high ones its alignment and leader, so
    // those are masked off: 1.25 inches of 1440 twips is 1800.
    EXPECT_EQ(paragraph.rgxTabs[0] & 0xFFFFFF, 1800);
    CHARFORMAT2W characters{};
    characters.cbSize = sizeof characters;
    SendMessageW(control(), EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&characters));
    EXPECT_NE(characters.dwEffects & CFE_UNDERLINE, 0u);

    ASSERT_EQ(editor->deactivateTextObject(VARIANT_TRUE), S_OK);
    EXPECT_NE(host.save(), before);
    // The changes from three pages have to go with one undo.
    ASSERT_EQ(designer->performUndo(), S_OK);
    EXPECT_EQ(host.save(), before);
}

// A character spacing typed on the Text Format sheet's Font page reaches the selection and the text that the editing
// leaves, and the sheet shows it when it opens again over that text.
TEST_F(TextEditing, TheTextFormatSheetKeepsTheCharacterSpacingTypedOnItsFontPage)
{
    const auto owner = static_cast<UINT>(reinterpret_cast<UINT_PTR>(window));
    // Opens the sheet over the whole text, notes the spacing that it shows, types a new one unless
    // `spacing` is null, and closes it with `button`. It returns what was shown before the change,
    // so one call both checks the old value and sets the next.
    const auto formatAll = [&](const wchar_t* spacing, int button) {
        std::wstring shown;
        SendMessageW(control(), EM_SETSEL, 0, -1);
        DialogDriver driver;
        driver.then([&shown, spacing](HWND sheet) {
            HWND font = shownPage(sheet);
            wchar_t text[32]{};
            GetDlgItemTextW(font, 17643, text, 32);
            shown = text;
            if (spacing)
                SetDlgItemTextW(font, 17643, spacing);
        });
        driver.then([button](HWND sheet) { DialogDriver::click(sheet, button); });
        driver.startOnNextDialog();
        EXPECT_EQ(editor->formatText(owner), S_OK);
        EXPECT_EQ(driver.stepsRun(), 2u);
        return shown;
    };
    ASSERT_EQ(open(), S_OK);
    EXPECT_EQ(formatAll(L"2.5", IDOK), L"0");
    CHARFORMAT2W characters{};
    characters.cbSize = sizeof characters;
    // The message returns the mask of attributes that are the same across the selection. With the
    // spacing bit set, sSpacing holds for the whole text and not just for a part.
    const DWORD mask = static_cast<DWORD>(
        SendMessageW(control(), EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&characters)));
    EXPECT_NE(mask & CFM_SPACING, 0u);
    // A point is 20 twips, so 2.5 points are 50.
    EXPECT_EQ(characters.sSpacing, 50) << "two and a half points in twips";
    ASSERT_EQ(editor->deactivateTextObject(VARIANT_TRUE), S_OK);
    LONG spacing = 0;
    // Read from the closed text object, which has to hold the same 50 twips that the control had.
    EXPECT_EQ(queryInterface<ITextObject>(text.get())->get_CharacterSpacing(&spacing), S_OK);
    EXPECT_EQ(spacing, 50);

    ASSERT_EQ(open(), S_OK);
    // The new editor is filled from the report's text, so "2.5" has made the whole way round: from
    // points to twips, into the object, and back to points on the page.
    EXPECT_EQ(formatAll(nullptr, IDCANCEL), L"2.5");
    ASSERT_EQ(editor->deactivateTextObject(VARIANT_FALSE), S_OK);
}

// A string field embedded in the text opens the Text Format sheet on its Paragraph page, whose text interpretation
// box and formula buttons belong to the field: OK gives the field the interpretation chosen, and the sheet shows it
// when it opens again. Plain text shows no formula buttons.
TEST_F(TextEditing, TheTextFormatSheetOfAnEmbeddedStringFieldSetsItsTextInterpretation)
{
    ASSERT_EQ(addOrdersTable(host.report()), S_OK);
    const auto owner = static_cast<UINT>(reinterpret_cast<UINT_PTR>(window));
    // False for a control that is hidden and for one that does not exist. A control on a page that
    // is not showing is not visible either, so it has to be asked of the page that shows.
    const auto shown = [](HWND page, int id) { return IsWindowVisible(GetDlgItem(page, id)) != FALSE; };
    ASSERT_EQ(open(), S_OK);
    {
        // Plain text comes first, before any field is dropped, to show that the controls checked
        // below depend on what is being formatted.
        SendMessageW(control(), EM_SETSEL, 0, -1);
        DialogDriver driver;
        driver.then([&](HWND sheet) {
            EXPECT_FALSE(shown(shownPage(sheet), 16711)) << "plain text has no face formula";
            // Turns to the Paragraph page, which the next step looks at.
            PropSheet_SetCurSel(sheet, nullptr, 1);
        });
        driver.then([&](HWND sheet) {
            EXPECT_FALSE(shown(shownPage(sheet), 17648)) << "plain text has no interpretation";
            DialogDriver::click(sheet, IDCANCEL);
        });
        driver.startOnNextDialog();
        ASSERT_EQ(editor->formatText(owner), S_OK);
        EXPECT_EQ(driver.stepsRun(), 2u);
    }
    ComPtr<IDatabaseFieldDefinition> customer;
    ASSERT_EQ(findOrdersField(host.report(), L"Customer", customer.put()), S_OK);
    SendMessageW(control(), EM_SETSEL, 0x7FFFFFFF, 0x7FFFFFFF);
    ASSERT_EQ(editor->dropField(Variant(static_cast<IDispatch*>(customer.get()))), S_OK);
    // Taken after the drop, so the difference checked at the end comes from the interpretation and
    // not from the field being added.
    const SavedStreams dropped = host.save();
    std::vector<LRESULT> interpretations;
    // The first round finds 0, chooses 2 and presses OK. The second finds the 2 and cancels.
    for (const int button : {IDOK, IDCANCEL}) {
        DialogDriver driver;
        driver.then([&, button](HWND sheet) {
            HWND paragraph = shownPage(sheet);
            EXPECT_TRUE(shown(paragraph, 17648));
            EXPECT_TRUE(shown(paragraph, 16711)) << "the interpretation's formula button";
            interpretations.push_back(SendDlgItemMessageW(paragraph, 17648, CB_GETCURSEL, 0, 0));
            if (button == IDOK) {
                // CB_SETCURSEL does not notify the page, so the CBN_SELCHANGE that a user's choice
                // would cause is posted after it.
                SendDlgItemMessageW(paragraph, 17648, CB_SETCURSEL, 2, 0);
                PostMessageW(paragraph, WM_COMMAND, MAKEWPARAM(17648, CBN_SELCHANGE),
                             reinterpret_cast<LPARAM>(GetDlgItem(paragraph, 17648)));
            }
        });
        driver.then([button](HWND sheet) {
            // The Font page has a button with the same id, 16711, as the Paragraph page, so it is
            // looked up again in the page that now shows.
            PropSheet_SetCurSel(sheet, nullptr, 0);
            EXPECT_TRUE(IsWindowVisible(GetDlgItem(shownPage(sheet), 16711))) << "the field's face formula";
            DialogDriver::click(sheet, button);
        });
        driver.startOnNextDialog();
        ASSERT_EQ(editor->formatEmbeddedField(owner), S_OK);
        EXPECT_EQ(driver.stepsRun(), 2u);
    }
    EXPECT_THAT(interpretations, testing::ElementsAre(0, 2)) << "none, then HTML text";
    ASSERT_EQ(editor->deactivateTextObject(VARIANT_TRUE), S_OK);
    EXPECT_NE(host.save(), dropped);
}

// A face chosen on the Text Format sheet's Font page brings its character set to the selection.
TEST_F(TextEditing, TheTextFormatSheetGivesTheSelectionTheCharacterSetOfTheFaceChosen)
{
    constexpr const wchar_t* face = L"Marlett";
    LOGFONTW wanted{};
    // With DEFAULT_CHARSET the face is enumerated whatever character set it has. Naming a set here
    // would decide the answer in advance.
    wanted.lfCharSet = DEFAULT_CHARSET;
    // copy() writes no closing null. The structure starts out zeroed and at most LF_FACESIZE - 1
    // characters are copied, so one is left at the end.
    std::wstring_view(face).copy(wanted.lfFaceName, LF_FACESIZE - 1);
    // Stays -1 when the face is not installed, which the assertion below then reports before any
    // editor opens.
    int charSet = -1;
    const HDC screen = GetDC(nullptr);
    EnumFontFamiliesExW(screen, &wanted, &takeCharSet, reinterpret_cast<LPARAM>(&charSet), 0);
    ReleaseDC(nullptr, screen);
    ASSERT_EQ(charSet, SYMBOL_CHARSET) << "the machine has the symbol face";

    const auto owner = static_cast<UINT>(reinterpret_cast<UINT_PTR>(window));
    ASSERT_EQ(open(), S_OK);
    SendMessageW(control(), EM_SETSEL, 0, -1);
    DialogDriver driver;
    driver.then([](HWND sheet) {
        HWND font = shownPage(sheet);
        // The search starts at the top for -1 and answers a negative number when no entry begins
        // with the name, so a list without the face fails here instead of leaving the font as it
        // was.
        ASSERT_GE(
            SendDlgItemMessageW(font, 16878, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(face)),
            0);
        // Selecting by message does not notify the page, so the change is told by hand.
        PostMessageW(font, WM_COMMAND, MAKEWPARAM(16878, CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(GetDlgItem(font, 16878)));
    });
    driver.then([](HWND sheet) { DialogDriver::click(sheet, IDOK); });
    driver.startOnNextDialog();
    ASSERT_EQ(editor->formatText(owner), S_OK);
    EXPECT_EQ(driver.stepsRun(), 2u);
    CHARFORMAT2W characters{};
    characters.cbSize = sizeof characters;
    SendMessageW(control(), EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&characters));
    EXPECT_EQ(std::wstring_view(characters.szFaceName), face);
    // The set has to be the one enumerated for the face: the name alone would not show that the
    // character set came along with it.
    EXPECT_EQ(characters.bCharSet, SYMBOL_CHARSET);
    ASSERT_EQ(editor->deactivateTextObject(VARIANT_FALSE), S_OK);
}

TEST_F(TextEditing, AFieldOfAnotherReportIsNotDroppedIntoTheText)
{
    ComPtr<IReport> other;
    // The second report belongs to the same application and has the same table, so its Amount
    // differs from a field that may be dropped in nothing but the report that owns it.
    ASSERT_EQ(host.application().NewReport(other.put()), S_OK);
    ASSERT_EQ(addOrdersTable(*other), S_OK);
    ComPtr<IDatabaseFieldDefinition> amount;
    ASSERT_EQ(findOrdersField(*other, L"Amount", amount.put()), S_OK);
    ASSERT_EQ(open(), S_OK);
    EXPECT_EQ(editor->dropField(Variant(static_cast<IDispatch*>(amount.get()))), E_INVALIDARG);
    EXPECT_TRUE(undoNames(*designer).empty());
    // Closed with VARIANT_TRUE, so anything that the refused drop had left in the editor would
    // show up in the text below.
    ASSERT_EQ(editor->deactivateTextObject(VARIANT_TRUE), S_OK);
    EXPECT_EQ(objectText(), L"Before");
}

TEST_F(TextEditing, AFieldObjectOnTheClipboardIsPastedIntoTheTextAsAnEmbeddedField)
{
    const ClipboardTurn turn;
    ASSERT_TRUE(turn);
    ASSERT_EQ(addOrdersTable(host.report()), S_OK);
    ComPtr<IFieldObject> amount;
    ASSERT_EQ(details->AddFieldObject(Variant(L"{Orders.Amount}"), 2000, 0, amount.put()), S_OK);
    // Copies the field object itself, as a designer's user would, and not its name as text.
    ASSERT_EQ(queryInterface<IDReportObject>(amount.get())->copyToClipboard(), S_OK);
    ASSERT_EQ(open(), S_OK);
    SendMessageW(control(), EM_SETSEL, 6, 6);
    // 0 is no clipboard format's number; the call names none, and the field object copied above
    // has to go in all the same.
    ASSERT_EQ(editor->performPaste(0), S_OK);
    VARIANT_BOOL selected = 0;
    BSTR name = nullptr;
    // Selects all that follows "Before", which is the pasted field and nothing else, so the answer
    // below is about that field.
    SendMessageW(control(), EM_SETSEL, 6, static_cast<LPARAM>(controlText().size()));
    ASSERT_EQ(editor->hasEmbeddedFieldSelected(&selected, &name), S_OK);
    EXPECT_EQ(selected, VARIANT_TRUE) << "the pasted field is a field of the text";
    EXPECT_THAT(Bstr::adopt(name).str(), testing::HasSubstr(L"Amount"));
    ASSERT_EQ(editor->deactivateTextObject(VARIANT_TRUE), S_OK);
    EXPECT_THAT(objectText(), testing::StartsWith(L"Before"));
    EXPECT_THAT(objectText(), testing::HasSubstr(L"Amount"));
    // Empties the clipboard, so that nothing copied from this report stays there after the test.
    OleSetClipboard(nullptr);
}

TEST_F(TextEditing, AnEditorForADragGoesWithTheDragButAnOpenEditorStays)
{
    const UINT handle = static_cast<UINT>(reinterpret_cast<UINT_PTR>(window));
    // The editor interface is asked of the text object itself here, not received from
    // activateTextObject, so tracking can start with no editor open.
    ComPtr<IDEditTextObject> tracker = queryInterface<IDEditTextObject>(text.get());
    ASSERT_TRUE(tracker);
    ASSERT_EQ(tracker->startTracking(handle, 10, 10, 210, 40, 1, 1), S_OK);
    EXPECT_NE(control(), nullptr);
    ASSERT_EQ(tracker->stopTracking(), S_OK);
    EXPECT_EQ(control(), nullptr);

    ASSERT_EQ(open(), S_OK);
    // The same call that removed the editor of the drag above has to leave this one, since it was
    // opened by open() and not by startTracking.
    ASSERT_EQ(tracker->stopTracking(), S_OK);
    EXPECT_NE(control(), nullptr) << "an editor that the designer opened stays";
    ASSERT_EQ(editor->changeZoom(20, 20, 420, 80, 3, 2), S_OK);
    int numerator = 0;
    int denominator = 0;
    SendMessageW(control(), EM_GETZOOM, reinterpret_cast<WPARAM>(&numerator), reinterpret_cast<LPARAM>(&denominator));
    // The control holds 64/42, about 1.524, and not the 3 and 2 that changeZoom was given.
    EXPECT_EQ(numerator, 64);
    EXPECT_EQ(denominator, 42);
    ASSERT_EQ(editor->deactivateTextObject(VARIANT_FALSE), S_OK);
}

TEST_F(TextEditing, HostsHearTheSizeOfATextThatMayGrowAndControlEnterEndsTheEditingWithTheText)
{
    const auto points = queryInterface<IConnectionPointContainer>(text.get());
    ASSERT_TRUE(points);
    ComPtr<IConnectionPoint> point;
    ASSERT_EQ(points->FindConnectionPoint(__uuidof(IDTextSizeEvents), point.put()), S_OK);
    const ComPtr<SizeSink> failing = makeComObject<SizeSink>(E_FAIL);
    const ComPtr<SizeSink> later = makeComObject<SizeSink>(S_OK);
    DWORD failingCookie = 0;
    DWORD laterCookie = 0;
    // The order counts: the failing sink is advised first and so is told first, which lets the
    // test see that its failure keeps the size from the later one.
    ASSERT_EQ(point->Advise(failing.get(), &failingCookie), S_OK);
    ASSERT_EQ(point->Advise(later.get(), &laterCookie), S_OK);

    ASSERT_EQ(open(), S_OK);
    EXPECT_TRUE(failing->sizes.empty()) << "a text that cannot grow keeps its size";
    ASSERT_EQ(editor->deactivateTextObject(VARIANT_FALSE), S_OK);
    ASSERT_EQ(queryInterface<ITextObject>(text.get())->put_CanGrow(VARIANT_TRUE), S_OK);
    // Taken after CanGrow is set, so that whatever this change left in the history is not counted
    // as the editing's.
    const std::vector<std::wstring> namesBefore = undoNames(*designer);

    ASSERT_EQ(open(), S_OK);
    ASSERT_FALSE(failing->sizes.empty()) << "the size is told as the editor opens";
    EXPECT_GT(failing->sizes.back().first, 0);
    EXPECT_GT(failing->sizes.back().second, 0);
    EXPECT_TRUE(later->sizes.empty()) << "a host that fails stops the telling";
    // With the failing sink gone, the other one is reached by the next size.
    ASSERT_EQ(point->Unadvise(failingCookie), S_OK);
    // Remembered to show that a sink hears nothing more once it is unadvised.
    const std::size_t told = failing->sizes.size();
    SendMessageW(control(), EM_SETSEL, 0x7FFFFFFF, 0x7FFFFFFF);
    // typeAtEnd sends characters alone; the new line is asked for with a key message, the same one
    // that ends the editing further down when Ctrl is held.
    SendMessageW(control(), WM_KEYDOWN, VK_RETURN, 0);
    typeAtEnd(L"Second line");
    EXPECT_EQ(failing->sizes.size(), told);
    ASSERT_FALSE(later->sizes.empty()) << "a new line asks for more room";
    // The text has two lines now, so its height has to exceed the one told when it had one.
    EXPECT_GT(later->sizes.back().second, failing->sizes.back().second);

    // A key message sent by hand does not change the state of the keys. Ctrl is therefore marked
    // as down in the thread's keyboard table, where 0x80 is the bit for a key held.
    std::array<BYTE, 256> keys{};
    GetKeyboardState(keys.data());
    std::array<BYTE, 256> held = keys;
    held[VK_CONTROL] = 0x80;
    SetKeyboardState(held.data());
    SendMessageW(control(), WM_KEYDOWN, VK_RETURN, 0);
    // Put back at once, so that nothing later in this thread takes Ctrl for held.
    SetKeyboardState(keys.data());
    EXPECT_EQ(control(), nullptr) << "Ctrl+Enter ends the editing";
    EXPECT_THAT(objectText(), testing::StartsWith(L"Before"));
    EXPECT_THAT(objectText(), testing::EndsWith(L"Second line"));
    EXPECT_NE(objectText(), L"BeforeSecond line") << "the lines stay apart";
    std::vector<std::wstring> names = namesBefore;
    // The history lists the newest command first, so the one expected from the editing goes to the
    // front and the earlier names follow unchanged.
    names.insert(names.begin(), L"Edit Text");
    EXPECT_EQ(undoNames(*designer), names);
    ASSERT_EQ(editor->setFocus(), S_OK) << "the closed editor answers without effect";
    ASSERT_EQ(point->Unadvise(laterCookie), S_OK);
}

TEST_F(TextEditing, TheEditorLiesOnTheRectangleItIsGivenAsItOpensAndAtEveryZoom)
{
    ASSERT_EQ(open(), S_OK);
    // The rectangle is in client pixels of the host's window and is taken as given, borders
    // included.
    EXPECT_EQ(editorPlace(), (std::array<LONG, 4>{10, 10, 210, 40}));
    // The caller scales the rectangle itself: at 2/1 it hands over doubled coordinates, and the
    // editor must not apply the zoom to them again.
    ASSERT_EQ(editor->changeZoom(20, 20, 420, 80, 2, 1), S_OK);
    EXPECT_EQ(editorPlace(), (std::array<LONG, 4>{20, 20, 420, 80}));
    ASSERT_EQ(editor->changeZoom(10, 10, 210, 40, 1, 1), S_OK);
    EXPECT_EQ(editorPlace(), (std::array<LONG, 4>{10, 10, 210, 40}))
        << "back at the zoom it opened at, it lies where it opened";
    ASSERT_EQ(editor->deactivateTextObject(VARIANT_FALSE), S_OK);
}

/// What the editor's control asks of the host's window, in its own pixels, as the host's window hears it.
class RequestedSizes
{
public:
    explicit RequestedSizes(HWND window) : m_window(window)
    {
        // The property is set before the procedure is replaced, because hear() finds its object
        // through it from the first message on.
        SetPropW(window, L"RequestedSizes", this);
        // The procedure that was there is kept, both to pass messages on to it and to put it back.
        m_before = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&RequestedSizes::hear)));
    }
    ~RequestedSizes()
    {
        // The reverse of the constructor: the old procedure returns first, so hear() is not called
        // for this window without its property.
        SetWindowLongPtrW(m_window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_before));
        RemovePropW(m_window, L"RequestedSizes");
    }
    // The window's property holds this object's address, and the destructor undoes the
    // replacement. A copy would not be the object listened with, and would undo it a second time.
    RequestedSizes(const RequestedSizes&) = delete;
    RequestedSizes& operator=(const RequestedSizes&) = delete;

    std::vector<RECT> rectangles;

private:
    // A window procedure is a plain function without an object, so it fetches the one that it
    // serves from the window's property.
    static LRESULT CALLBACK hear(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        auto* self = static_cast<RequestedSizes*>(GetPropW(window, L"RequestedSizes"));
        // The request comes as a WM_NOTIFY whose header starts the REQRESIZE structure, so the
        // code can be read before the rest is taken for one.
        if (message == WM_NOTIFY && reinterpret_cast<const NMHDR*>(lParam)->code == EN_REQUESTRESIZE)
            self->rectangles.push_back(reinterpret_cast<const REQRESIZE*>(lParam)->rc);
        // Passed on whether noted or not, so listening changes nothing for the window.
        return CallWindowProcW(self->m_before, window, message, wParam, lParam);
    }

    HWND m_window;
    WNDPROC m_before = nullptr;
};

TEST_F(TextEditing, HostsHearTheSizeInTwipsOfTheReportAtEveryZoom)
{
    // A text that cannot grow tells no size, so without this the sink would stay empty.
    ASSERT_EQ(queryInterface<ITextObject>(text.get())->put_CanGrow(VARIANT_TRUE), S_OK);
    const auto points = queryInterface<IConnectionPointContainer>(text.get());
    ComPtr<IConnectionPoint> point;
    ASSERT_EQ(points->FindConnectionPoint(__uuidof(IDTextSizeEvents), point.put()), S_OK);
    const ComPtr<SizeSink> sink = makeComObject<SizeSink>(S_OK);
    DWORD cookie = 0;
    ASSERT_EQ(point->Advise(sink.get(), &cookie), S_OK);
    HDC screen = GetDC(window);
    // The pixels per inch are read from the machine, so the expected twips hold at whatever
    // scaling the test runs.
    const int across = GetDeviceCaps(screen, LOGPIXELSX);
    const int down = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(window, screen);

    struct Zoom
    {
        short numerator;
        short denominator;
        RECT place;
    };
    // One entry for each zoom in the order of the loop: 1/1, 2/1, 1/2. A fatal failure in the loop
    // leaves the test, so the comparisons after it find all three.
    std::vector<std::pair<LONG, LONG>> told;
    for (const Zoom& zoom :
         {Zoom{1, 1, {10, 10, 210, 40}}, Zoom{2, 1, {20, 20, 420, 80}}, Zoom{1, 2, {5, 5, 105, 20}}}) {
        SCOPED_TRACE(testing::Message() << "zoom " << zoom.numerator << "/" << zoom.denominator);
        // Listens from before the editor opens, since the first request comes during the opening.
        const RequestedSizes requested(window);
        // Cleared so that the last size below belongs to this zoom and not to the one before.
        sink->sizes.clear();
        // Called directly, because open() has one fixed rectangle and zoom. Each rectangle here is
        // the first one scaled by its zoom.
        ASSERT_EQ(opener->activateTextObject(static_cast<UINT>(reinterpret_cast<UINT_PTR>(window)), zoom.place.left,
                                             zoom.place.top, zoom.place.right, zoom.place.bottom, zoom.numerator,
                                             zoom.denominator, editor.put()),
                  S_OK);
        ASSERT_FALSE(requested.rectangles.empty());
        ASSERT_FALSE(sink->sizes.empty()) << "the size is told as the editor opens";
        // The last request in pixels and the last size in twips belong together, and one is
        // converted to check the other.
        const RECT pixels = requested.rectangles.back();
        const auto [width, height] = sink->sizes.back();
        // A pixel at the zoom is 1440 / (pixels per inch) twips of the report, divided by the zoom.
        const double twipsAcross = 1440.0 * zoom.denominator / (across * zoom.numerator);
        // At 96 pixels per inch and zoom 2/1, for example, a pixel is 1440 * 1 / (96 * 2) = 7.5
        // twips; at 1/2 it is 30.
        const double twipsDown = 1440.0 * zoom.denominator / (down * zoom.numerator);
        // One twip either way leaves room for rounding to whole twips.
        EXPECT_NEAR(width, (pixels.right - pixels.left) * twipsAcross, 1.0);
        EXPECT_NEAR(height, (pixels.bottom - pixels.top) * twipsDown, 1.0);
        EXPECT_GT(height, 0);
        told.emplace_back(width, height);
        // Closed before the next round, so that each zoom is met by an editor opening and not by
        // one already open.
        ASSERT_EQ(editor->deactivateTextObject(VARIANT_FALSE), S_OK);
    }
    // The text's room is the same in the report at every zoom, to the pixels that the zoom rounds.
    EXPECT_EQ(told[1].first, told[0].first) << "the editor's width is the object's at each zoom";
    // The height may be off by two pixels at zoom 1/1, which is 30 twips at 96 pixels per inch.
    EXPECT_NEAR(told[1].second, told[0].second, 2 * 1440.0 / down);
    // At 1/2 a pixel covers twice as many twips, so the same two pixels allow double: 60 twips at
    // 96 pixels per inch.
    EXPECT_NEAR(told[2].second, told[0].second, 2 * 2 * 1440.0 / down);
    ASSERT_EQ(point->Unadvise(cookie), S_OK);
}

} // namespace
} // namespace zentyr::test
