// The header or the footer of one level of a report: its sections from top to bottom, and the options that hold for
// them together. Its area pair owns it. Each section's index is always its place in the area.
#pragma once

#include "model/areas/LoneSection.h"
#include "model/areas/RDSection.h"

namespace zentyr {

class RDArea final : public RDNamedObjectWithProxy, public ObjectSearches
{
    DECLARE_PERSISTENT_CLASS(RDArea, RDNamedObjectWithProxy)

public:
    using Sections = std::vector<std::unique_ptr<RDSection>>;

    /// An area that is about to be loaded.
    RDArea() = default;
    /// Named, and without sections.
    RDArea(const RDAreaKey& key, RDAreaPair& pair);
    RDArea(const RDArea&) = delete;
    RDArea& operator=(const RDArea&) = delete;
    ~RDArea() override;

    // Place

    const RDAreaKey& getKey() const { return m_key; }
    AreaPairKind getAreaPairKind() const { return m_key.kind; }
    bool isHeader() const { return m_key.isHeader; }
    std::uint16_t getGroupNumber() const { return m_key.groupNumber; }
    /// The sections follow.
    void setGroupNumber(std::uint16_t number);
    RDAreaPair* getAreaPair() const { return m_pair; }
    RDReportDefinition* getReportDefinition() const;
    ObjectDocument* getDocument() const override;
    bool isMultiColumn() const;

    // Sections

    const Sections& sections() const { return m_sections; }
    std::size_t getSectionCount() const { return m_sections.size(); }
    RDSection* getSection(std::size_t index) const;     ///< null past the end
    int indexOfSection(const RDSection* section) const; ///< -1 when absent
    /// Counts only the sections that do not underlay the following ones.
    RDSection* getNonUnderlaySection(std::size_t index) const;

    RDSection& addSection(std::unique_ptr<RDSection> section);
    /// At the index that the section has.
    RDSection& insertSection(std::unique_ptr<RDSection> section);
    /// Hands the section back; null when it is not in this area.
    std::unique_ptr<RDSection> removeSection(const RDSection& section, LoneSection lone = LoneSection::givesBreaks);

    RDReportObject* findObject(const ObjectTest& fits) const override;
    void collectFieldReferences(FieldCollector& collector, bool includeSections = true) const;

    // Options

    RDSectionOptions& getOptions() { return m_options; }
    const RDSectionOptions& getOptions() const { return m_options; }
    bool isReadOnly() const { return m_options.readOnly; }
    void setConditionFormula(RDFormulaFieldDefinition* formula, FormatPropertyId property);
    RDFormulaFieldDefinition* getConditionFormula(FormatPropertyId property) const;
    /// A script gives the condition of a section's "new page before" to the section's area, which holds it for all
    /// its sections, while the section's own switch stays the section's. Switch and condition mean one option: where
    /// the area's condition stands beside `first`'s switch and `first` has no condition of its own, the condition
    /// decides, and the switch does not count.
    bool decidesBreakBefore(const RDSection& first) const;

    // What is certain without a record, whatever the formulas will say

    /// The area itself, or each of its sections.
    bool isSuppressed() const;
    bool isHiddenOrSuppressed() const { return m_options.isAlwaysHidden() || isSuppressed(); }
    bool isShownNotHidden() const;
    /// Drilling down may show something.
    bool isHiddenWithContent() const { return m_options.isAlwaysHidden() && !isSuppressed(); }
    // The bounds of the printed height, before any object grows.
    Twips getMinimumHeight() const;
    Twips getMaximumHeight() const;

    /// That of its only section, or else "Page Header", "Group Footer #1" ...
    std::wstring getDisplayName() const;

    // XML export

    RDXmlTag& getXmlTag() { return m_xmlTag; }
    const RDXmlTag& getXmlTag() const { return m_xmlTag; }
    /// The user has left the area and all in it out of the export.
    bool isXmlSuppressed() const { return m_xmlOption != 0; }
    void setXmlSuppressed(bool suppressed) { m_xmlOption = suppressed; }
    /// Gives the tag its default name, and enters that in the report.
    void assignXmlTagName();

    // Stored forms

    Status writeRecords(CSRecordStream& stream) const override;
    static Status readArea(CSRecordStream& stream, RDAreaPair& pair, std::unique_ptr<RDArea>& area);
    /// Loads the form of older report files.
    Status serialize(CSArchive& archive) override;
    // The snapshot for undo, which leaves out the sections.
    Status writeToArchive(CSArchive& archive) const;
    Status readFromArchive(CSArchive& archive);

protected:
    std::wstring getBaseName() const override;

private:
    bool reservesMinimumHeight() const;
    void renumberSections();
    void takePageBreaksOf(RDSection& section);
    Status readRecords(CSRecordStream& stream);

    RDAreaKey m_key;
    RDAreaPair* m_pair = nullptr;
    RDSectionOptions m_options;
    Sections m_sections;
    RDXmlTag m_xmlTag;
    std::uint16_t m_xmlOption = 0;
    std::uint32_t m_extraValue = 0; ///< Only carried through the stored forms.
};

} // namespace zentyr
