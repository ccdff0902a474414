// The base of the pictures on a page that show the value grid of their instance: charts and maps. Such an object
// takes the grid when it is formatted, is drawn whole at its own size into its frame, and writes a page record that
// points at the picture that the page writer keeps of it; one of which the writer keeps no picture has no record.
#pragma once

#include "pages/formatted/PFFormattedGraphicObject.h"
#include "support/streams/CSRecordStream.h"

namespace zentyr {

class DSDataSource;
class DSObjectInstance;
class DSRecordWindow;

class PFFormattedAnalysisObject : public PFFormattedGraphicObject
{
    DECLARE_CLASS(PFFormattedAnalysisObject, PFFormattedGraphicObject)

public:
    /// `pictureRecord` is the page record that the object writes.
    PFFormattedAnalysisObject(const RDReportObject& object, PFFormattedSection* section,
                              const RecordType& pictureRecord);
    PFFormattedAnalysisObject(const PFFormattedAnalysisObject& other) = default;

    /// Drawn as shapes and text, and kept as a metafile wherever the page writer keeps metafiles.
    bool isMetafile() const override { return true; }
    /// The picture fills the object's frame.
    TwipsRect pictureRect(TwipsPoint corner, int flag) const override;

    Status drawContent(CSDrawContext& context, int mode, Twips dx, Twips dy, int flag, int extra) override;
    Status prepareForEpf(EpfPageWriter& writer) const override;
    Status writeToEpf(EpfPageWriter& writer, Twips dx, Twips dy) const override;

    /// The text under a point of the page for a tool tip, the object's section lying at `sectionOrigin`; `changed`
    /// tells whether it differs from the one handed out last.
    virtual bool toolTipAt(TwipsPoint point, TwipsPoint sectionOrigin, std::wstring& text, bool& changed) = 0;
    /// A chart or map of the report's groups leads into the group under a point, unless it links elsewhere.
    bool canDrillDown() const override;
    /// Names the group under the request's point (groupTreeValue), its first record and its text; a point that tells
    /// no group is Status::userCancelled.
    Status drillDown(PFDrillDownRequest& request) override;

protected:
    /// Evaluates the formats, places the object as designed and, unless it is written as a placeholder or hidden,
    /// takes its grid; a failure is reported as one of placing the object.
    Status formatWithGrid(const PFFormatRequest& request);
    /// Looks up the grid of the object's instance at the window's record, or its stand-in without records.
    virtual Status takeGrid(DSRecordWindow* window) = 0;
    /// The object's instance at the window's record, which shows the grid that `source` keeps for it there; null where
    /// the object has no values at the record. Status::notSupported for a data source without a manager.
    Status findInstance(DSRecordWindow& window, DSDataSource& source, DSObjectInstance*& instance) const;
    /// Whether the object lies in a details area, which has no totals to show.
    bool isInDetailArea() const;
    /// Whether there is anything to draw.
    virtual bool hasPicture() const = 0;
    /// Whether the page writer is to keep a picture of the object; by default, whenever it has one to draw.
    virtual bool hasKeptPicture() const { return hasPicture(); }

    /// The group that the object's values are drawn from: that of the section's record at the level of the object's
    /// value grid, whose children are the grid's categories. None without a section that has a data source.
    Status placementGroup(GroupAccessorPtr& placement) const;

    /// Takes a tip found under a point as the last one handed out; whether it differs from the one before.
    bool takeTip(const std::wstring& tip);

private:
    RecordType m_pictureRecord;
    /// The last tool tip handed out, so that the viewer changes its tip only when another is found.
    std::wstring m_lastTip;
};

} // namespace zentyr
