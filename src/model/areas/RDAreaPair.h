// One level of a report's bands: a header area and a footer area. The report definition owns its pairs: one for the
// page, one for the report, one for each group (model/groups/RDGroupAreaPair.h) and one for the details.
//
// A new pair has one section in each area. A pair that is about to be loaded has no areas until it is.
#pragma once

#include "model/areas/RDArea.h"
#include "support/objects/CSObjectWithDependencies.h"

namespace zentyr {

class RDAreaPair : public CSObjectWithDependencies, public ObjectSearches
{
    DECLARE_PERSISTENT_CLASS(RDAreaPair, CSObjectWithDependencies)

public:
    /// The level of a pair that has no totals.
    static constexpr int noGroupLevel = -1;

    /// A pair that is about to be loaded.
    explicit RDAreaPair(AreaPairKind kind = AreaPairKind::none) : m_key{kind} {}
    RDAreaPair(const RDAreaPair&) = delete;
    RDAreaPair& operator=(const RDAreaPair&) = delete;
    /// Sends Notice::senderDestroyed.
    ~RDAreaPair() override;

    const RDAreaPairKey& getKey() const { return m_key; }
    AreaPairKind getKind() const { return m_key.kind; }
    std::uint16_t getGroupNumber() const { return m_key.groupNumber; }
    /// 0 for the report, 1 for the outermost group, and so on.
    virtual int getGroupLevel() const { return noGroupLevel; }
    RDReportDefinition* getReportDefinition() const { return m_report; }

    // Areas and sections

    RDArea* getHeaderArea() const { return m_header.get(); }
    /// That of the details has no sections.
    RDArea* getFooterArea() const { return m_footer.get(); }
    RDArea* getArea(bool header) const { return header ? getHeaderArea() : getFooterArea(); }
    /// The first section of the header, or of the footer when the header has none (its last section may have been
    /// deleted): one that tells the pair by its place in the report. Null when neither area has a section.
    const RDSection* getFirstSection() const;

    /// The caller inserts it. The details' sections are all in the header area.
    std::unique_ptr<RDSection> createSection(bool header, std::uint16_t index) const;
    // Each passes the call on to the area that the section's key names.
    RDSection& addSection(std::unique_ptr<RDSection> section);
    RDSection& insertSection(std::unique_ptr<RDSection> section);
    std::unique_ptr<RDSection> removeSection(const RDSection& section);

    RDReportObject* findObject(const ObjectTest& fits) const override;
    virtual void collectFieldReferences(FieldCollector& collector, bool includeSections = true) const;
    bool headerHasLink() const { return m_header->anyObjectHasLink(); }
    bool footerHasLink() const { return m_footer->anyObjectHasLink(); }

    // Whether both areas are so; of the details, the header area alone

    bool isSuppressed() const { return holdsForAreas(&RDArea::isSuppressed); }
    bool isHiddenOrSuppressed() const { return holdsForAreas(&RDArea::isHiddenOrSuppressed); }
    bool isShownNotHidden() const { return holdsForAreas(&RDArea::isShownNotHidden); }
    bool isReadOnly() const { return holdsForAreas(&RDArea::isReadOnly); }

    /// Nothing of the pair is printed, but drilling down may show something.
    bool isHiddenForDrillDown() const;
    bool isHeaderReadOnly() const { return m_header->isReadOnly(); }
    bool isFooterReadOnly() const { return m_footer->isReadOnly(); }

    virtual bool allowsDrillDown() const { return false; }
    virtual bool isMultiColumn() const { return false; }
    virtual bool isHierarchical() const { return false; }

    // Names for the user. Those of a group differ in how they name its field.

    virtual std::wstring getShortName() const { return {}; }
    virtual std::wstring getLongName() const { return {}; }
    virtual std::wstring getDisplayName() const { return getLongName(); }
    virtual std::wstring getLongNameWithGrouping() const { return getLongName(); }

    // XML export

    RDXmlTag& getXmlTag() { return m_xmlTag; }
    const RDXmlTag& getXmlTag() const { return m_xmlTag; }
    /// Gives the pair's own tag its default name, and enters that in the report.
    void assignXmlTagName();

    // Stored forms

    Status writeRecords(CSRecordStream& stream) const override;
    /// Reads the next pair, of whatever kind, for the report of the stream's document.
    static Status readAreaPair(CSRecordStream& stream, std::unique_ptr<RDAreaPair>& pair);
    /// Loads the form of older report files.
    Status serialize(CSArchive& archive) override;

protected:
    RDAreaPair(const RDAreaPairKey& key, RDReportDefinition& report);

    /// Those that are missing, without sections.
    void createAreas();

    // What a kind has at the beginning of its record, and after its areas.
    virtual Status writeKindItems(CSRecordStream& /*stream*/) const { return Status::ok; }
    virtual Status readKindItems(CSRecordStream& /*stream*/) { return Status::ok; }
    virtual Status writeKindRecords(CSRecordStream& /*stream*/) const { return Status::ok; }
    virtual Status readKindRecords(CSRecordStream& /*stream*/) { return Status::ok; }
    /// What a kind adds to the form of older report files.
    virtual Status loadLegacyKindPart(CSArchive& archive);

    RDAreaPairKey m_key;
    RDReportDefinition* m_report = nullptr;

private:
    friend class LegacyDefinitionReader;

    bool holdsForAreas(bool (RDArea::*test)() const) const;
    Status readRecords(CSRecordStream& stream);
    Status checkLoadedAreas(AreaPairKind kind) const;

    std::unique_ptr<RDArea> m_header;
    std::unique_ptr<RDArea> m_footer;
    RDXmlTag m_xmlTag;
};

/// Only a main report has one.
class RDPageAreaPair final : public RDAreaPair
{
    DECLARE_PERSISTENT_CLASS(RDPageAreaPair, RDAreaPair)

public:
    RDPageAreaPair() : RDAreaPair(AreaPairKind::page) {}
    explicit RDPageAreaPair(RDReportDefinition& report) : RDAreaPair({AreaPairKind::page}, report) {}

    std::wstring getShortName() const override;
    std::wstring getLongName() const override;
};

class RDReportAreaPair final : public RDAreaPair
{
    DECLARE_PERSISTENT_CLASS(RDReportAreaPair, RDAreaPair)

public:
    RDReportAreaPair() : RDAreaPair(AreaPairKind::report) {}
    explicit RDReportAreaPair(RDReportDefinition& report) : RDAreaPair({AreaPairKind::report}, report) {}

    int getGroupLevel() const override { return 0; }
    std::wstring getShortName() const override;
    std::wstring getLongName() const override;
};

class RDDetailArea final : public RDAreaPair
{
    DECLARE_PERSISTENT_CLASS(RDDetailArea, RDAreaPair)

public:
    RDDetailArea() : RDAreaPair(AreaPairKind::detail) {}
    explicit RDDetailArea(RDReportDefinition& report) : RDAreaPair({AreaPairKind::detail}, report) {}

    /// How often each record is printed.
    std::uint16_t getCopiesToPrint() const { return m_copiesToPrint; }
    void setCopiesToPrint(std::uint16_t copies) { m_copiesToPrint = copies; }

    bool isMultiColumn() const override;
    std::wstring getShortName() const override;
    std::wstring getLongName() const override;

private:
    Status writeKindItems(CSRecordStream& stream) const override;
    Status readKindItems(CSRecordStream& stream) override;
    Status loadLegacyKindPart(CSArchive& archive) override;

    std::uint16_t m_copiesToPrint = 1;
};

} // namespace zentyr
