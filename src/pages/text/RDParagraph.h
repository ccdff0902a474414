// One paragraph of a text: its elements in reading order, and how its lines are arranged. An RDParagraphList owns it.
//
// It passes on whatever an element reports as Notice::paragraphElementChanged, with the address of an ElementChange.
#pragma once

#include "formats/HorizontalAlignment.h"
#include "formats/TextLayoutOptions.h"
#include "pages/text/RDParagraphElement.h"
#include "pages/text/RDTabStop.h"

#include <span>
#include <vector>

namespace zentyr {

class RDReportObject;
struct IExternalList;

struct ElementChange
{
    RDParagraphElement& element;
    Notice notice;
    NoticeData data;
};

struct ParagraphStyle
{
    static constexpr Twips defaultTabInterval = 360;

    Twips leftIndent = 0;
    Twips rightIndent = 0;
    Twips firstLineIndent = 0; ///< From the left indent.
    HorizontalAlignment alignment = HorizontalAlignment::left;
    LineSpacingType lineSpacingType = LineSpacingType::multiple;
    std::int32_t lineSpacing = singleLineSpacing;
    ReadingOrder readingOrder = ReadingOrder::leftToRight;

    bool operator==(const ParagraphStyle&) const = default;
    bool isRightToLeft() const { return readingOrder == ReadingOrder::rightToLeft; }
};

class RDParagraph final : public CSObjectWithDependencies
{
    DECLARE_PERSISTENT_CLASS(RDParagraph, CSObjectWithDependencies)

public:
    explicit RDParagraph(RDReportDefinition* report = nullptr) : m_report(report) {}
    RDParagraph(const RDParagraph&) = delete;
    RDParagraph& operator=(const RDParagraph&) = delete;
    ~RDParagraph() override;

    RDReportDefinition* getReportDefinition() const { return m_report; }

    ParagraphStyle& style() { return m_style; }
    const ParagraphStyle& style() const { return m_style; }
    /// Takes the other's style, and adds its tab stops.
    void copyFormatFrom(const RDParagraph& other);

    // Elements

    std::span<const std::unique_ptr<RDParagraphElement>> elements() const { return m_elements; }
    /// Null past the end.
    RDParagraphElement* getElement(std::size_t index) const;
    bool hasFieldElement() const;

    /// The last element absorbs the new one if it can.
    void appendElement(std::unique_ptr<RDParagraphElement> element);
    /// The only element, of whatever kind, gives way to an empty run that looks like it.
    void removeElementAt(std::size_t index);

    Status refreshFields(RDSection& section);
    void collectFieldReferences(FieldCollector& collector) const;
    void onDependencyChanged(CSObject& sender, Notice notice, NoticeData data) override;

    // Tab stops, in ascending order

    std::span<const RDTabStop> tabStops() const { return m_tabStops; }
    /// Goes before the stops at the same position.
    void addTabStop(TabKind kind, Twips position);
    /// Null when there is none beyond `x`.
    const RDTabStop* findTabStopAfter(Twips x) const;
    /// Where a tab at `x` leads: to the next stop, or else to the next default one, but not beyond the limit.
    std::optional<RDTabStop> nextTabPosition(Twips x, Twips limit) const;

    // Stored forms

    Status writeRecords(CSRecordStream& stream) const override;
    /// The paragraph is null after a failure.
    static Status readParagraph(CSRecordStream& stream, RDReportObject& owner, std::unique_ptr<RDParagraph>& paragraph);
    /// The copy that undo and the clipboard keep. `section` holds the object that it is loaded for.
    Status storeContents(CSArchive& archive) const;
    Status loadContents(CSArchive& archive, RDSection& section);
    /// Loads the form of older report files.
    Status serialize(CSArchive& archive) override;

    /// With the paragraph of a repository text, which keeps no fields. An import updates the runs in place.
    HRESULT exportToModel(IUnknown* paragraph) const;
    HRESULT importFromModel(IUnknown* paragraph, KeptCharacterFormat kept = {});

private:
    void addElement(std::unique_ptr<RDParagraphElement> element);
    Status readRecords(CSRecordStream& stream, RDReportObject& owner);
    Status readElement(CSRecordStream& stream);
    Status loadElement(CSArchive& archive, RDSection& section);
    void stopGrowthAroundPageCount(RDReportObject& owner) const;
    HRESULT importElements(IExternalList* collection, KeptCharacterFormat kept);

    RDReportDefinition* m_report;
    ParagraphStyle m_style;
    std::vector<std::unique_ptr<RDParagraphElement>> m_elements;
    std::vector<RDTabStop> m_tabStops;
};

} // namespace zentyr
