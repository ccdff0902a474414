// What a cross-tab keeps of one of its texts while it makes its texts anew, to give it to the text that takes the
// place of the old one: its format, condition formulas included, its border, and one use of its paragraphs, which live
// on while the record holds them, also after the rebuild has deleted the text that they came from. The records live in
// memory only, for one rebuild (LabelFormatSnapshot).
#pragma once

#include "formats/object/RDAdornmentType.h"
#include "formats/object/RDReportObjectFormat.h"
#include "model/objects/text/RDParagraphList.h"
#include "support/objects/RefPtr.h"

namespace zentyr {

/// The part that is kept of any object of a grid.
struct RDSavedObjectFormat
{
    RDReportObjectFormat objectFormat;
    RDAdornmentType adornment;
};

class RDSavedCrossTabText : public RDSavedObjectFormat
{
public:
    /// Holding the paragraphs that it holds already changes nothing; others take the place of those, which it lets go.
    void setTextContents(RDParagraphList* contents)
    {
        if (contents != m_textContents.get())
            m_textContents.reset(contents);
    }
    void releaseTextContents() { m_textContents.reset(); }
    /// Null when none are held.
    RDParagraphList* getTextContents() const { return m_textContents.get(); }

private:
    RefPtr<RDParagraphList> m_textContents;
};

} // namespace zentyr
