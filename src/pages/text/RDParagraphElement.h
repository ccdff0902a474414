// One piece of a paragraph, in one font and colour: a run of text, an embedded field or a tag. The paragraph owns it.
#pragma once

#include "formats/object/RDFontColour.h"
#include "support/objects/CSObjectWithDependencies.h"

#include <unknwn.h>

#include <memory>
#include <optional>
#include <string>

namespace zentyr {

class RDReportDefinition;
class RDSection;

/// What an import from the repository leaves as it is.
struct KeptCharacterFormat
{
    std::uint32_t fontMask = 0; ///< Items of a CSCharFormat.
    bool colour = false;
};

class RDParagraphElement : public CSObjectWithDependencies
{
    DECLARE_CLASS(RDParagraphElement, CSObjectWithDependencies)

public:
    RDParagraphElement(const RDParagraphElement&) = delete;
    RDParagraphElement& operator=(const RDParagraphElement&) = delete;

    virtual bool isTextElement() const { return false; }
    virtual bool isFieldElement() const { return false; }
    virtual bool isTagElement() const { return false; }

    /// With clones of the formulas.
    virtual std::unique_ptr<RDParagraphElement> clone() const = 0;

    /// What the element shows in the design.
    virtual std::wstring getText() const = 0;
    /// The positions that it takes up in the text: one for each character, and two for a field.
    virtual std::size_t getTextLength() const = 0;

    RDFontColour& getFontColour() const { return *m_fontColour; }
    void setFontColour(const RDFontColour& fontColour) { *m_fontColour = fontColour; }
    LogicalFont* getFont() const { return m_fontColour->getFont(); }
    void setFont(LogicalFont* font) { m_fontColour->setFont(font); }
    COLORREF getColour() const { return m_fontColour->colour; }
    void setColour(COLORREF colour) { m_fontColour->colour = colour; }

    /// The fixed width of every character; 0 leaves each its own.
    Twips getCharacterSpacing() const { return m_characterSpacing; }
    void setCharacterSpacing(Twips spacing) { m_characterSpacing = spacing; }

    /// Takes over the element that would follow this one, if it can. The caller then discards that.
    virtual bool absorb(const RDParagraphElement& next);

    /// The element's formulas, and its field.
    virtual void collectFieldReferences(FieldCollector& collector) const;
    /// Lets a group's summary follow the text into another group.
    virtual Status refreshField(RDSection& /*section*/) { return Status::ok; }

    // Stored forms

    virtual Status readRecords(CSRecordStream& /*stream*/, RDReportDefinition& /*report*/) { return Status::ok; }
    /// The copy that undo and the clipboard keep. `section` holds the object that it is loaded for.
    virtual Status storeContents(CSArchive& archive) const;
    virtual Status loadContents(CSArchive& archive, RDSection& section);
    /// Loads the form of older report files.
    Status serialize(CSArchive& archive) override;

    // With the element of a repository text

    /// Nothing for the kinds that the repository does not keep.
    virtual std::optional<CLSID> getModelClassId() const { return std::nullopt; }
    virtual HRESULT exportToModel(IUnknown* element) const;
    virtual HRESULT importFromModel(IUnknown* element, KeptCharacterFormat kept, RDReportDefinition* report);

protected:
    explicit RDParagraphElement(const RDFontColour& fontColour = {}, Twips characterSpacing = 0)
        : m_fontColour(std::make_unique<RDFontColour>(fontColour)), m_characterSpacing(characterSpacing)
    {}

    Status readFontColour(CSRecordStream& stream, RDReportDefinition& report);

    std::unique_ptr<RDFontColour> m_fontColour; ///< Never null.
    Twips m_characterSpacing;
};

} // namespace zentyr
