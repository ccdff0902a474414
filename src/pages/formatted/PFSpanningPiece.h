// The part of a line or a box of the report that falls on one page (and one column). Lines and boxes may start in one
// section and end in a later one (a box around a group, a rule down the details), so the sections never draw them:
// once a page, PFSpanningPieceBuilder cuts each one that touches the page into pieces in page coordinates, which the
// page owns, draws between the section backgrounds and their contents, and writes as page records.
//
//     PFSpanningBoxPiece piece(box, x, y);
//     piece.setTopEdgeVisible(false); // the box began on an earlier page
#pragma once

#include "support/drawing/Geometry.h"
#include "support/objects/CSObject.h"

#include <cstdint>
#include <memory>

namespace zentyr {

class CSDrawContext;
class EpfPageWriter;
class RDReportObject;

class PFSpanningPiece : public CSObject
{
    DECLARE_CLASS(PFSpanningPiece, CSObject)

public:
    PFSpanningPiece(const RDReportObject& object, Twips x1, Twips y1) : x1(x1), y1(y1), m_object(&object) {}
    PFSpanningPiece(const PFSpanningPiece& other) = default;

    const RDReportObject& getReportObject() const { return *m_object; }
    bool isVisible() const;

    /// Offset by (dx, dy); nothing when the object's format hides it.
    virtual Status draw(CSDrawContext& context, Twips dx, Twips dy) const = 0;
    virtual Status writeToEpf(EpfPageWriter& writer, Twips dx, Twips dy) const = 0;
    /// Registers the object, its border and its format with the writer.
    virtual Status prepareForEpf(EpfPageWriter& writer) const;
    virtual void setTopEdgeVisible(bool) {}
    virtual void setBottomEdgeVisible(bool) {}
    virtual std::unique_ptr<PFSpanningPiece> copy() const = 0;
    virtual bool isBox() const { return false; }

    bool repeatsOnHorizontalPages() const;
    bool isRepeatedCopy() const { return m_repeatedCopy; }
    void setRepeatedCopy(bool on) { m_repeatedCopy = on; }
    /// Moves both ends right.
    void shift(Twips dx)
    {
        x1 += dx;
        x2 += dx;
    }

    // Page coordinates: start and end of a line, opposite corners of a box.
    Twips x1;
    Twips y1;
    Twips x2 = 0;
    Twips y2 = 0;

protected:
    /// Record 67 or 68 up to the box's flags.
    Status writeEnds(EpfPageWriter& writer, Twips dx, Twips dy) const;

private:
    const RDReportObject* m_object;
    bool m_repeatedCopy = false;
};

class PFSpanningLinePiece final : public PFSpanningPiece
{
    DECLARE_CLASS(PFSpanningLinePiece, PFSpanningPiece)

public:
    using PFSpanningPiece::PFSpanningPiece;

    Status draw(CSDrawContext& context, Twips dx, Twips dy) const override;
    Status writeToEpf(EpfPageWriter& writer, Twips dx, Twips dy) const override;
    std::unique_ptr<PFSpanningPiece> copy() const override { return std::make_unique<PFSpanningLinePiece>(*this); }
};

class PFSpanningBoxPiece final : public PFSpanningPiece
{
    DECLARE_CLASS(PFSpanningBoxPiece, PFSpanningPiece)

public:
    using PFSpanningPiece::PFSpanningPiece;

    Status draw(CSDrawContext& context, Twips dx, Twips dy) const override;
    Status writeToEpf(EpfPageWriter& writer, Twips dx, Twips dy) const override;
    void setTopEdgeVisible(bool on) override { m_topVisible = on; }
    void setBottomEdgeVisible(bool on) override { m_bottomVisible = on; }
    std::unique_ptr<PFSpanningPiece> copy() const override { return std::make_unique<PFSpanningBoxPiece>(*this); }
    bool isBox() const override { return true; }

    bool isTopEdgeVisible() const { return m_topVisible; }
    bool isBottomEdgeVisible() const { return m_bottomVisible; }
    /// The bottom edge is left to the box that continues right below.
    bool isBottomShared() const { return m_bottomShared; }
    void setBottomShared(bool on) { m_bottomShared = on; }

private:
    bool m_bottomShared = false;
    bool m_topVisible = true;
    bool m_bottomVisible = true;
};

} // namespace zentyr
