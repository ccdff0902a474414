// The base of lines and boxes, which may begin in one section and end in another further down.
//
// The object's position is its start point; its end point is relative to the end section. Its border says how it looks.
// Its size is only what the designer shows (see setExtentFromSections).
#pragma once

#include "formats/LineStyle.h"
#include "model/objects/RDReportObject.h"

namespace zentyr {

struct RecordType;

/// What a new line or box is made from.
struct DrawingLayout
{
    RDSection* section = nullptr;
    TwipsPoint start = {};
    RDSection* endSection = nullptr;
    TwipsPoint end = {};
    LineStyle lineStyle = LineStyle::singleLine;
    Twips lineWidth = twipsPerPoint;
    COLORREF lineColour = RGB(0, 0, 0);
    bool extendToBottomOfSection = false;
};

class RDDrawingObject : public RDReportObject
{
    DECLARE_CLASS(RDDrawingObject, RDReportObject)

public:
    ~RDDrawingObject() override;

    /// Null from reading, or from the section's deletion, until `validate`. The section knows the objects that end in
    /// it.
    RDSection* getEndSection() const { return m_endSection; }
    void setEndSection(RDSection* section);
    TwipsPoint getEndPoint() const { return m_endPoint; }
    void setEndPoint(TwipsPoint point) { m_endPoint = point; }
    bool isExtendToBottomOfSection() const { return m_extendsToBottom; }
    void setExtendToBottomOfSection(bool extend) { m_extendsToBottom = extend; }

    virtual LineStyle getLineStyle() const = 0;
    virtual void setLineStyle(LineStyle style) = 0;
    /// Whether a piece that a page break cuts off is left open there.
    bool isOpenAtPageBreak() const;

    /// Sets the size to the distance from a start point to the end point, over the sections that the designer shows.
    void setExtentFromSections(const RDSection& startSection, TwipsPoint start);

    bool isExportedWhenHidden() const override { return false; }
    bool hasObjectFormatText(std::wstring& text) const override;

    /// Finds the end section, and puts the start point before the end point.
    Status validate() override;

    Status writeRecords(CSRecordStream& stream) const override;
    Status readRecords(CSRecordStream& stream) override;

protected:
    RDDrawingObject() = default;
    explicit RDDrawingObject(const DrawingLayout& layout);

    /// Brings the two points into the relation that the kind needs.
    virtual void normalise() = 0;
    /// Whether the two points must be kept within the heights of their sections.
    virtual bool reachesDown() const { return true; }
    void orderHorizontally();
    void orderVertically();

    // The stored forms of a line and of a box differ only in their tags, and in what their one flag means.
    // The flag is a word in every form but the page record, which tells only whether it is set.
    Status writeClassRecords(CSRecordStream& stream, const RecordType& first, std::uint16_t flag,
                             const RecordType& last) const;
    Status readClassRecords(CSRecordStream& stream, RDSection& section, const RecordType& first, std::uint16_t& flag,
                            const RecordType& last);
    Status loadLegacyForm(CSArchive& archive, std::uint16_t& flag);
    Status storeCopy(CSArchive& archive, std::uint16_t flag) const;
    Status loadDrawingCopy(CSArchive& archive, IDataObject* data, RDSection& section, std::uint16_t& flag);
    Status writeDrawingPageRecord(CSRecordStream& stream, bool flag);

private:
    static constexpr std::int16_t noSectionIndex = -1;

    std::int16_t endSectionIndex() const;
    RDSection* sectionAt(std::int16_t index) const;
    void clampToSections();

    RDSection* m_endSection = nullptr;
    TwipsPoint m_endPoint;
    bool m_extendsToBottom = false;
    std::int16_t m_storedEndSectionIndex = noSectionIndex; ///< As read, until the section can be looked up.
};

} // namespace zentyr
