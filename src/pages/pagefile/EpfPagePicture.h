// EpfPagePicture is what the page-file writer asks of a picture that a page carries at its end, as an enhanced
// metafile (record 106), a packed device-independent bitmap (record 72) or both. Every formatted picture object
// implements it (pages/formatted/PFFormattedGraphicObject.h) and registers itself while the page is collected:
//
//     if (holdsPicture && isVisible())
//         writer.registerPicture(*this);
//
// The writer numbers each picture among the pictures of its report definition (EpfPageWriter::pictureIndex), and
// holds it only while it writes the page; the picture outlives that.
#pragma once

#include "framework/Handles.h"
#include "support/Status.h"
#include "support/drawing/Geometry.h"

#include <windows.h>

namespace zentyr {

class CSDrawContext;
class EpfPageWriter;
class RDReportDefinition;

class EpfPagePicture
{
public:
    /// The report definition among whose pictures the page numbers this one: the page's own, or an in-place
    /// subreport's.
    virtual const RDReportDefinition* pictureReport() const = 0;
    /// The size of the frame in which the page shows the picture, in twips. A frame with neither side longer than 0
    /// carries no picture.
    virtual TwipsSize pictureFrame() const = 0;
    /// The picture's own size; false when it has none. A picture whose own size has a side of 0 is not carried.
    virtual bool naturalSize(TwipsSize& size) const = 0;
    /// Whether the writer's options want the picture as a metafile, as a bitmap, or both.
    virtual bool wantsMetafile(const EpfPageWriter& writer) const = 0;
    virtual bool wantsBitmap(const EpfPageWriter& writer) const = 0;
    /// What the frame shows of the picture, drawn into a device rectangle of the frame's shape.
    virtual Status drawShownPart(CSDrawContext& context, const RECT& deviceFrame) const = 0;
    /// Whether the frame shows the whole picture and only it, so that the picture's own bitmap is what it shows.
    virtual bool showsWholePicture() const = 0;
    /// The picture's own bitmap; "Not supported." when it has none.
    virtual Status getDeviceIndependentBitmap(GlobalMemory& dib) const = 0;

protected:
    ~EpfPagePicture() = default;
};

} // namespace zentyr
