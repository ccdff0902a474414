// A field that is embedded in a paragraph, with the format of its value. It passes the field's notices on.
#pragma once

#include "fields/FieldRef.h"
#include "framework/Handles.h"
#include "pages/text/RDParagraphElement.h"

namespace zentyr {

class RDFieldFormat;

class RDFieldElement final : public RDParagraphElement
{
    DECLARE_PERSISTENT_CLASS(RDFieldElement, RDParagraphElement)

public:
    RDFieldElement();
    /// Keeps copies of the formats.
    RDFieldElement(RDFieldDefinition* field, const RDFontColour& fontColour, const RDFieldFormat& fieldFormat);
    ~RDFieldElement() override;

    /// A format that is given takes the place of this element's.
    std::unique_ptr<RDFieldElement> cloneFieldElement(const RDFontColour* fontColour = nullptr,
                                                      const RDFieldFormat* fieldFormat = nullptr) const;

    RDFieldDefinition* getField() const { return m_field.get(); }
    /// Ties the formulas of the formats to the field, and gives the last failure to compile one.
    Status setField(RDFieldDefinition* field);
    RDFieldFormat& getFieldFormat() const { return *m_fieldFormat; }
    /// Takes the present default formats, if the element is set to follow them.
    void refreshDefaultFormats();

    bool isFieldElement() const override { return true; }
    std::unique_ptr<RDParagraphElement> clone() const override { return cloneFieldElement(); }
    /// The field's name or a sample of its value, as the options say, in braces.
    std::wstring getText() const override;
    std::size_t getTextLength() const override { return 2; }
    void collectFieldReferences(FieldCollector& collector) const override;
    Status refreshField(RDSection& section) override;
    void onDependencyChanged(CSObject& sender, Notice notice, NoticeData data) override;

    Status writeRecords(CSRecordStream& stream) const override;
    Status readRecords(CSRecordStream& stream, RDReportDefinition& report) override;
    Status storeContents(CSArchive& archive) const override;
    Status loadContents(CSArchive& archive, RDSection& section) override;
    Status serialize(CSArchive& archive) override;

    /// The form of storeContents, in a block of its own.
    Status copyToGlobalMemory(GlobalMemory& block) const;
    Status pasteFromGlobalMemory(HGLOBAL block, RDSection& section);

private:
    Status bindFormatsToField();
    Status readFieldRecord(CSRecordStream& stream, RDFieldManager& fields);
    Status loadFormatsAndField(CSArchive& archive, RDSection& section);

    FieldRef<> m_field{this};
    std::unique_ptr<RDFieldFormat> m_fieldFormat; ///< Never null.
};

} // namespace zentyr
