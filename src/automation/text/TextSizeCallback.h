// The owner of a text object's in-place editor, as the editor sees it: it passes the size that the text asks for to
// the hosts connected to the text object, and a Ctrl+Enter in the editor ends the editing as the host would. The text
// object's editing owns it while an editor that activateTextObject opened is open.
#pragma once

#include "pages/text/rich/CSRichTextOwner.h"

namespace zentyr {

class TextObjectEditing;

class TextSizeCallback final : public CSRichTextOwner
{
public:
    explicit TextSizeCallback(TextObjectEditing& editing) : m_editing(editing) {}

    void requestResize(const RECT& rect) override;
    /// Destroys this callback with the editor.
    void endEditing(bool save) override;

private:
    TextObjectEditing& m_editing;
};

} // namespace zentyr
