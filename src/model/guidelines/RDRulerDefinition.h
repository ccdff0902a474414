// The guidelines of one direction. The report definition owns the horizontal ruler, whose guidelines are vertical; each
// section owns a vertical ruler, whose guidelines are horizontal. Each is made with its first guideline.
//
// Guidelines are listed in the order of their making. Lookups give null when they find nothing, and of several
// guidelines at one position the first in the list.
#pragma once

#include "model/guidelines/RDGuideline.h"

namespace zentyr {

class RDRulerDefinition : public CSObject
{
    DECLARE_PERSISTENT_CLASS(RDRulerDefinition, CSObject)

public:
    using Guidelines = std::vector<std::unique_ptr<RDGuideline>>;

    /// As an index in the list: after the last.
    static constexpr std::size_t atEnd = 0xFFFF;

    RDRulerDefinition() = default;
    RDRulerDefinition(const RDRulerDefinition&) = delete;
    RDRulerDefinition& operator=(const RDRulerDefinition&) = delete;

    virtual RDReportDefinition* getReportDefinition() const { return nullptr; }
    virtual RDSection* getSection() const { return nullptr; }
    virtual bool isHorizontal() const { return false; }
    virtual bool isVertical() const { return false; }

    const Guidelines& guidelines() const { return m_guidelines; }
    RDGuideline* guidelineAt(std::size_t index) const;
    int indexOfGuideline(const RDGuideline* guideline) const; ///< -1 when absent
    /// Of the kind that the ruler holds. An index past the end appends.
    RDGuideline& createGuideline(Twips position = 0, std::size_t index = atEnd);
    /// Its objects stay where they are.
    void deleteGuideline(const RDGuideline& guideline);

    // By position

    RDGuideline* findGuidelineAt(Twips position) const;
    RDGuideline* getFirstGuideline() const;
    /// Only one beyond 0 counts.
    RDGuideline* getLastGuideline() const;
    /// The nearest that is not before 0.
    RDGuideline* getGuidelineBefore(Twips position) const;
    RDGuideline* getGuidelineAfter(Twips position) const;
    /// From the top or the left, counting from 0.
    RDGuideline* getGuidelineByOrder(std::size_t order) const;

    // Stored forms. The objects must be in their places before guidelines are read or loaded.

    Status writeRecords(CSRecordStream& stream) const override;
    /// Loads the form of older report files.
    Status serialize(CSArchive& archive) override;
    // For undo and the clipboard.
    Status store(CSArchive& archive) const;
    Status load(CSArchive& archive);

protected:
    virtual std::unique_ptr<RDGuideline> makeGuideline() const { return std::make_unique<RDGuideline>(); }

    // The record of a kind of ruler, the guidelines, and the closing record, whose tag is the next.
    Status writeRuler(CSRecordStream& stream, std::uint16_t tag) const;
    Status readRuler(CSRecordStream& stream, std::uint16_t tag);

private:
    Guidelines m_guidelines;
};

class RDHorizontalRulerDefinition final : public RDRulerDefinition
{
    DECLARE_PERSISTENT_CLASS(RDHorizontalRulerDefinition, RDRulerDefinition)

public:
    explicit RDHorizontalRulerDefinition(RDReportDefinition* report = nullptr) : m_report(report) {}

    RDReportDefinition* getReportDefinition() const override { return m_report; }
    bool isHorizontal() const override { return true; }

    Status writeRecords(CSRecordStream& stream) const override;
    /// For the report of the stream's document.
    static Status read(CSRecordStream& stream, std::unique_ptr<RDHorizontalRulerDefinition>& ruler);
    Status serialize(CSArchive& archive) override;

private:
    std::unique_ptr<RDGuideline> makeGuideline() const override { return std::make_unique<RDVerticalGuideline>(); }

    RDReportDefinition* m_report;
};

class RDVerticalRulerDefinition final : public RDRulerDefinition
{
    DECLARE_PERSISTENT_CLASS(RDVerticalRulerDefinition, RDRulerDefinition)

public:
    explicit RDVerticalRulerDefinition(RDSection* section = nullptr) : m_section(section) {}

    RDReportDefinition* getReportDefinition() const override;
    RDSection* getSection() const override { return m_section; }
    bool isVertical() const override { return true; }

    /// As the one of that order from the top, or the last for a negative one. What lies below makes room for it.
    RDGuideline& insertGuidelineAt(int order);
    RDGuideline& appendGuideline(Twips position, bool realign);

    Status writeRecords(CSRecordStream& stream) const override;
    static Status read(CSRecordStream& stream, RDSection& section, std::unique_ptr<RDVerticalRulerDefinition>& ruler);
    Status serialize(CSArchive& archive) override;

private:
    std::unique_ptr<RDGuideline> makeGuideline() const override { return std::make_unique<RDHorizontalGuideline>(); }

    RDSection* m_section;
};

} // namespace zentyr
