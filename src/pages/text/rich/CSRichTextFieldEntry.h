// One embedded field of a rich text control: the field, its own copies of the field's formats, and where its text
// lies in the control. The control's field table owns it; while it lives it holds a use of the field.
#pragma once

#include "fields/FieldRef.h"
#include "formats/field/RDFieldFormat.h"
#include "formats/object/RDFontColour.h"
#include "framework/ComPtr.h"

#include <richedit.h>
#include <tom.h>

#include <optional>

namespace zentyr {

class CSRichTextFieldEntry final : public CSObject
{
public:
    CSRichTextFieldEntry(RDFieldDefinition& field, const RDFieldFormat& fieldFormat, const RDFontColour& fontColour)
        : m_fieldFormat(fieldFormat), m_fontColour(fontColour)
    {
        m_field.set(&field);
    }

    RDFieldDefinition* getField() const { return m_field.get(); }
    const RDFieldFormat& getFieldFormat() const { return m_fieldFormat; }
    const RDFontColour& getFontColour() const { return m_fontColour; }
    RDFontColour& fontColour() { return m_fontColour; }
    void setFormats(const RDFieldFormat& fieldFormat, const RDFontColour& fontColour)
    {
        m_fieldFormat = fieldFormat;
        m_fontColour = fontColour;
    }

    /// The text after the field's opening brace, once it has been placed; none before.
    ITextRange* getRange() const { return m_range.get(); }
    void setRange(ComPtr<ITextRange> range) { m_range = std::move(range); }

    /// From the opening brace to the end of the range; none while the range is missing or empty.
    std::optional<CHARRANGE> getExtent() const;

private:
    FieldRef<> m_field;
    RDFieldFormat m_fieldFormat;
    RDFontColour m_fontColour;
    ComPtr<ITextRange> m_range;
};

} // namespace zentyr
