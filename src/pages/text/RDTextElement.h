// A run of plain text within a paragraph. Once read, it holds no line break.
#pragma once

#include "pages/text/RDParagraphElement.h"

namespace zentyr {

class RDTextElement final : public RDParagraphElement
{
    DECLARE_PERSISTENT_CLASS(RDTextElement, RDParagraphElement)

public:
    RDTextElement() = default;
    RDTextElement(std::wstring text, LogicalFont* font, COLORREF colour, Twips characterSpacing = 0)
        : RDTextElement(std::move(text), RDFontColour(font, colour), characterSpacing)
    {}
    RDTextElement(std::wstring text, const RDFontColour& fontColour, Twips characterSpacing = 0)
        : RDParagraphElement(fontColour, characterSpacing), m_text(std::move(text))
    {}

    const std::wstring& text() const { return m_text; }
    void setText(std::wstring text) { m_text = std::move(text); }

    bool isTextElement() const override { return true; }
    std::unique_ptr<RDParagraphElement> clone() const override;
    std::wstring getText() const override { return m_text; }
    std::size_t getTextLength() const override { return m_text.size(); }
    /// Takes a run that looks the same; and any run, with its look, while this one is empty.
    bool absorb(const RDParagraphElement& next) override;

    Status writeRecords(CSRecordStream& stream) const override;
    Status readRecords(CSRecordStream& stream, RDReportDefinition& report) override;
    Status storeContents(CSArchive& archive) const override;
    Status loadContents(CSArchive& archive, RDSection& section) override;
    Status serialize(CSArchive& archive) override;

    std::optional<CLSID> getModelClassId() const override;
    HRESULT exportToModel(IUnknown* element) const override;
    HRESULT importFromModel(IUnknown* element, KeptCharacterFormat kept, RDReportDefinition* report) override;

private:
    bool looksLike(const RDParagraphElement& other) const;

    std::wstring m_text;
};

/// Turns each line break into a space, but drops a single character of one that ends the text.
std::wstring normaliseRunText(std::wstring_view text);

} // namespace zentyr
