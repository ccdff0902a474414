// CSRichTextCtrl is the rich edit control in which formatted text is edited and converted: a CSRichEditCtrl with a
// table of the fields embedded in its text.
//
// A field shows in the control as "{" + key + name + "}", where the key is the field's entry in the table and is
// hidden text. Keys are decimal numbers, 1 for the first field registered; they are never reused while the control
// lives. Destroying the control destroys its entries, which gives up their uses of the fields.
//
// Once `startEditing` has been called, the fields behave as single characters: the caret never stops inside one, a
// selection never cuts one, Delete and Backspace remove one whole, and a field moved by a drag, an undo or a redo
// finds its place again. Ctrl+Enter asks the owner to end the editing.
#pragma once

#include "framework/CSRichEditCtrl.h"
#include "framework/ComPtr.h"
#include "framework/WindowSubclass.h"
#include "pages/text/rich/CSRichTextOwner.h"
#include "pages/text/rich/CSRichTextFieldEntry.h"

#include <tom.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zentyr {

class FontManager;
struct CSCharFormat;

class CSRichTextCtrl : public CSRichEditCtrl, private WindowSubclass
{
public:
    CSRichTextCtrl();
    ~CSRichTextCtrl() override;

    /// Keeps copies of the formats. The key of the new entry; empty when it cannot be made.
    std::wstring registerField(RDFieldDefinition& field, const RDFieldFormat& fieldFormat,
                               const RDFontColour& fontColour);
    /// Null for a key that names no entry.
    CSRichTextFieldEntry* findField(std::wstring_view key) const;
    /// The first entry, in the order of registration, whose range starts at or before `position` and ends after it.
    CSRichTextFieldEntry* findFieldAt(long position) const;
    std::size_t getFieldCount() const { return m_fields.size(); }

    /// The first entry whose extent, from its opening brace to its closing one, holds the character at `position`.
    CSRichTextFieldEntry* findFieldCovering(long position) const;
    /// Whether some entry's extent lies within the range; -1 and -1 mean the selection.
    bool fieldsInRange(long start, long end) const;
    /// Every entry whose extent lies within the range takes the font of its own format with the items of `format`
    /// over it, from `fonts`, and `colour` unless that is `keepColour`.
    void applyFormatToFields(const CSCharFormat& format, COLORREF colour, FontManager& fonts, long start, long end);
    static constexpr COLORREF keepColour = 0xFF000000;
    /// Every entry whose text has lost its place looks for "{" + key + name + "}" with its key hidden, and takes it.
    void reanchorFields();

    /// The control's text object model; null when it has none.
    ComPtr<ITextDocument> getTextDocument() const;

    /// From now on the control handles keys and the notifications that it sends its parent.
    void startEditing();
    /// Not owned; null for none.
    void setOwner(CSRichTextOwner* owner) { m_owner = owner; }

    /// While it lives the selection stays as it is set, not widened over fields: for callers that read or write the
    /// text a piece at a time.
    class SelectionHold
    {
    public:
        explicit SelectionHold(CSRichTextCtrl& control) : m_control(control), m_wasBusy(control.m_busy)
        {
            control.m_busy = true;
        }
        SelectionHold(const SelectionHold&) = delete;
        SelectionHold& operator=(const SelectionHold&) = delete;
        ~SelectionHold() { m_control.m_busy = m_wasBusy; }

    private:
        CSRichTextCtrl& m_control;
        bool m_wasBusy;
    };

private:
    /// Hears the notifications that the control sends its parent, whose window is not ours.
    class ParentNotifications final : public WindowSubclass
    {
    public:
        explicit ParentNotifications(CSRichTextCtrl& control) : m_control(control) {}

    private:
        LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
        CSRichTextCtrl& m_control;
    };

    LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void onNotification(const NMHDR& header, LPARAM lParam);
    /// False when the key is consumed, and the control may have gone with its owner's ending of the editing.
    bool handleKey(WPARAM key);
    void widenSelectionOverFields();
    /// Moves the end of the selection that the arrow moved out of a field, in the arrow's direction.
    void moveOutOfField(WPARAM arrow, CHARRANGE before);
    /// The entry whose extent holds `position` strictly inside.
    const CSRichTextFieldEntry* findFieldAround(long position, CHARRANGE& extent) const;

    ParentNotifications m_parentNotifications{*this};
    CSRichTextOwner* m_owner = nullptr;
    /// Set while the control handles a key itself, when the selection is not widened over fields.
    bool m_busy = false;
    std::vector<std::unique_ptr<CSRichTextFieldEntry>> m_fields; ///< The entry of key k at k - 1.
};

} // namespace zentyr
