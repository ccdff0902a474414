// What the owner of an editing control hears from it: the size that its text asks for, and the user's wish to end
// the editing. The automation object of the text object is the owner while it edits; the control does not own it.
#pragma once

#include <windows.h>

namespace zentyr {

class CSRichTextOwner
{
public:
    /// The rectangle, in the parent's coordinates, that the control's text would fill.
    virtual void requestResize(const RECT& rect) = 0;
    /// The user ended the editing from the keyboard. The owner may destroy the control before it returns.
    virtual void endEditing(bool save) = 0;

protected:
    ~CSRichTextOwner() = default;
};

} // namespace zentyr
