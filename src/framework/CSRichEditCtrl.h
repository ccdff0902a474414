// CSRichEditCtrl is a rich edit control of the second generation, "RichEdit20W": Unicode text, the extended
// character and paragraph format records, zoom, redo and the kinds of the undo and redo actions.
//
// The rich edit library is loaded by the first creation that succeeds in loading it and kept for the rest of the
// process; a failed load is tried again by the next creation.
#pragma once

#include "framework/RichEditCtrl.h"

#include <utility>

namespace zentyr {

class CSRichEditCtrl : public CRichEditCtrl
{
public:
    /// False, with no window, when the library cannot be loaded; else whether the window was made. The window is a
    /// child of `parent`, whatever `style` says, and does not notify its parent of its creation.
    bool create(HWND parent, RECT rect, DWORD style, UINT id);

    /// The mask of the items that the whole selection has alike.
    DWORD getSelectionCharFormat(CHARFORMAT2W& format) const;
    bool setSelectionCharFormat(CHARFORMAT2W& format) const;
    /// Of the paragraphs of the selection.
    DWORD getParaFormat(PARAFORMAT2& format) const;
    bool setParaFormat(PARAFORMAT2& format) const;

    /// Shows the text at `numerator` / `denominator` of its size. Two zero terms change nothing.
    void setZoom(std::uint16_t numerator, std::uint16_t denominator) const;
    /// The terms that the control takes for a zoom: the larger one becomes 64, the ratio stays.
    static std::pair<std::uint16_t, std::uint16_t> scaleZoom(std::uint16_t numerator, std::uint16_t denominator);

    bool canRedo() const;
    void redo() const;
    UNDONAMEID getUndoName() const;
    UNDONAMEID getRedoName() const;

    /// Whether the library has been loaded in this process.
    static bool isLibraryLoaded();
};

} // namespace zentyr
