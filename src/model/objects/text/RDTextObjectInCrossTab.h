// A text that a cross-tab or another grid owns, such as the label of a total. It has no name.
#pragma once

#include "model/objects/GridMember.h"
#include "model/objects/text/RDTextObject.h"

namespace zentyr {

/// How a grid's style wants a new label to look.
struct CellTextFormat
{
    CSCharFormat charFormat = {};
    COLORREF colour = RGB(0, 0, 0);
    HorizontalAlignment alignment = HorizontalAlignment::left;
    const RDAdornmentType* border = nullptr;
};

class RDTextObjectInCrossTab final : public GridMember<RDTextObject>
{
    DECLARE_PERSISTENT_CLASS(RDTextObjectInCrossTab, RDTextObject)

public:
    RDTextObjectInCrossTab() = default;
    RDTextObjectInCrossTab(RDSection* section, RDReportObject& owner) : GridMember(owner, section) {}

    /// Without a format the text looks like any new one. Status::memoryFull when no font can be had.
    static Status createTextObjectInCrossTab(std::unique_ptr<RDTextObjectInCrossTab>& object, RDSection& section,
                                             std::wstring_view text, RDReportObject& owner,
                                             const CellTextFormat* format = nullptr);
    const ObjectKindRow& kind() const override;
    bool canGrowApplies() const override { return false; }
    void setSize(TwipsSize size) override;

    Status createFormattedObject(std::unique_ptr<PFFormattedReportObject>& formatted, DSRecordWindow& window) override;
    /// A grid's texts need no record.
    Status createPlainFormattedObject(std::unique_ptr<PFFormattedReportObject>& formatted);

    Status writeRecords(CSRecordStream& stream) const override;
    /// The owner lies in its section by now.
    static Status readTextObjectInCrossTab(CSRecordStream& stream, RDReportObject& owner,
                                           std::unique_ptr<RDTextObjectInCrossTab>& object)
    {
        return readMember(stream, owner, object);
    }
    Status serialize(CSArchive& archive) override;

private:
    void initCellContent(std::wstring_view text, const CellTextFormat& format);
    Status readInCrossTab(CSRecordStream& stream, RDSection& section) override;
};

} // namespace zentyr
