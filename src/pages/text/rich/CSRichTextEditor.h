// CSRichTextEditor edits the text of a text object in place: a rich edit control laid over the object in the
// designer's window, loaded with the object's paragraphs, in which the user types and formats, and whose content
// becomes the object's paragraphs again when editing ends. The automation object of the text object makes one when
// the designer starts editing, calls its operations while the user works, and destroys it when editing ends, which
// destroys the control and the fields embedded in it.
//
//     CSRichTextEditor editor;
//     if (editor.activate(window, report, rect, 1, 1, object.getWidth(), std::nullopt))
//         RETURN_IF_ERROR(editor.loadText(*object.getContent()));
//     RefPtr<RDParagraphList> edited = editor.saveText();
#pragma once

#include "model/objects/text/RDParagraphFormat.h"
#include "pages/text/RDTabStop.h"
#include "pages/text/rich/CSRichTextCtrl.h"
#include "support/Status.h"
#include "support/objects/CSObject.h"
#include "support/objects/RefPtr.h"
#include "support/strings/CSCharFormat.h"

#include <windows.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zentyr {

class RDFieldDefinition;
class RDParagraphList;
class RDReportDefinition;

/// A paragraph's alignment as the editor's users give it.
enum class EditorAlignment : std::int32_t { unknown = -1, left = 1, centre = 2, right = 3, justified = 4 };

class CSRichTextEditor final : public CSObject
{
public:
    /// The id of the editing control among the children of its parent.
    static constexpr UINT controlId = 42;

    CSRichTextEditor() = default;

    /// Lays the control over `rect` of `parent`, widened by one pixel on each side, lines broken at `lineWidth`
    /// twips as on the report's printer, in `background` when one is given. False when the report's printer cannot be
    /// opened or no control can be made.
    bool activate(HWND parent, RDReportDefinition& report, RECT rect, std::uint16_t zoomNumerator,
                  std::uint16_t zoomDenominator, long lineWidth, std::optional<COLORREF> background);
    /// The paragraphs to edit; afterwards nothing can be undone and the caret is at the start.
    Status loadText(const RDParagraphList& paragraphs);
    /// The edited paragraphs; none without a control, or when they cannot be read back.
    RefPtr<RDParagraphList> saveText();

    /// The owner hears of the size that the text asks for, at once and whenever it changes, and of Ctrl+Enter.
    void setOwner(CSRichTextOwner* owner);
    /// The control takes no more drops.
    void stopDragDrop();
    /// Both terms must be positive.
    void changeZoom(std::uint16_t numerator, std::uint16_t denominator);
    std::uint16_t getZoomNumerator() const { return m_zoomNumerator; }
    std::uint16_t getZoomDenominator() const { return m_zoomDenominator; }
    /// A rectangle of the editor's window, in pixels at its zoom, as twips of the report.
    RECT toTwips(const RECT& pixels) const;
    /// Keeps the control's place and order.
    void setSize(long width, long height);
    void setFocus();
    /// The caret goes to the character at the point of the screen.
    void setCaretAtPoint(POINT screenPoint);

    /// The name of the step that undo (redo) would take back, when there is one: "Typing", "Delete", "Drag", "Cut",
    /// "Paste" or "Editing".
    std::optional<std::wstring> getUndoName() const;
    std::optional<std::wstring> getRedoName() const;
    void performUndo();
    void performRedo();

    /// Whether the selection holds anything.
    bool canCopy() const;
    void performCopy();
    void performCut();
    /// Whether the control holds any text.
    bool canClear() const;
    /// As the Delete key does.
    void performClear();
    bool canPaste(UINT clipboardFormat) const;
    /// The clipboard's content in that format, or in the best one with 0, in place of the selection. Its fields
    /// become new uses of ours, found by key or by name; a field that our text does not hold is dropped with its text.
    /// Data in "HTML Format" is read as HTML, whose paragraphs start in the look of the selection's first character.
    Status performPaste(UINT clipboardFormat);
    /// The paragraphs of an HTML text in UTF-8 in place of the selection, starting in the look of its first
    /// character, or of the text at the caret. "Memory full." when no scratch control can be made.
    Status pasteHtml(std::string_view bytes);
    /// The content of a file in place of the selection: HTML when it starts so, else what the control reads of it.
    /// "Not found." for a file that cannot be read, "Not implemented." when the control reads none of it.
    Status insertFromFile(const std::wstring& path);

    /// Puts the field in place of the selection, in `fontColour` or, without one, in the look of the text there.
    Status dropField(RDFieldDefinition& field, const RDFieldFormat& fieldFormat, const RDFontColour* fontColour);

    /// The selection's format; none when the control cannot tell.
    std::optional<CSCharFormat> getFontDesc() const;
    /// The items that the format's mask marks are given to the selection.
    void setFontDesc(const CSCharFormat& format);
    /// What `getSelectionStyle` gives for a selection of several character styles, and `setCharFormat` takes for
    /// none.
    static constexpr std::int32_t mixedStyle = std::numeric_limits<std::int32_t>::min();
    /// What `getSelectionSpacing` gives for a selection of several character spacings, and `setCharFormat` takes
    /// for none.
    static constexpr std::int32_t mixedSpacing = std::numeric_limits<std::int32_t>::min();
    /// As `setFontDesc`, and the selection takes the colour unless it is `mixedColour`, the character style unless
    /// it is `mixedStyle` and the character spacing (twips) unless it is `mixedSpacing`.
    void setCharFormat(const CSCharFormat& format, COLORREF colour, std::int32_t style,
                       std::int32_t spacing = mixedSpacing);
    /// The character spacing of the selection, in twips.
    std::int32_t getSelectionSpacing() const;
    /// The character style of the selection.
    std::int32_t getSelectionStyle() const;
    /// Bold with 700 unless the whole selection is bold already, when it becomes 400.
    void toggleSelectionBold();
    void toggleSelectionItalics();
    void toggleSelectionUnderline();
    /// What `getSelectionColour` gives for a selection of several colours.
    static constexpr COLORREF mixedColour = 0xFF000000;
    /// The colour of the selection, the window text colour where the text takes the system's.
    COLORREF getSelectionColour() const;
    /// The fields in the selection take the colour too.
    void setSelectionColour(COLORREF colour);

    /// The field whose text holds the whole selection but its ends, if there is one.
    CSRichTextFieldEntry* getSelectedField() const;
    /// The selected field takes copies of the formats, and its text the font and, unless it is `mixedColour`, the
    /// colour; nothing can be undone afterwards. False when no field is selected.
    bool formatSelectedField(const RDFieldFormat& fieldFormat, const RDFontColour& fontColour);

    /// Unknown when the paragraphs of the selection differ.
    EditorAlignment getSelectionAlignment() const;
    /// False, and nothing changed, for an alignment that is not one of the four.
    bool setSelectionAlignment(EditorAlignment alignment);

    /// The items of the selection's paragraphs that the mask marks as shared by all of them.
    RDParagraphFormat getParagraphFormat() const;
    /// The items that the mask marks, and the tab stops (at most 32) when they are given, go to the selection's
    /// paragraphs.
    void setParagraphFormat(const RDParagraphFormat& format, const std::vector<RDTabStop>* tabStops = nullptr);
    /// The tab stops of the paragraph of the selection, but those of a kind that the report has not.
    std::vector<RDTabStop> getTabStops() const;

    CSRichTextCtrl& control() { return m_control; }
    const CSRichTextCtrl& control() const { return m_control; }

private:
    /// A control of the same size as ours beside it, for a change to be made before it reaches our text.
    bool makeScratch(CSRichTextCtrl& scratch) const;
    /// The data of the clipboard in "HTML Format", without the header lines before the markup.
    Status pasteHtmlFromClipboard(UINT clipboardFormat);
    /// Checks the groups of "{", hidden key, name and "}" between start and end of the scratch copy against our
    /// fields, and moves end as the text changes.
    Status fixPastedFields(CSRichTextCtrl& scratch, long start, long& end);
    /// The fields in the selection take the items of the format too.
    void formatSelectedFields(const CSCharFormat& format, COLORREF colour = CSRichTextCtrl::keepColour);
    /// Sets only the effect of `effect` of the selection: off when the whole selection has it, else on.
    void toggleEffect(DWORD effect);

    RDReportDefinition* m_report = nullptr;
    CSRichTextCtrl m_control;
    std::uint16_t m_zoomNumerator = 1;
    std::uint16_t m_zoomDenominator = 1;
};

} // namespace zentyr
