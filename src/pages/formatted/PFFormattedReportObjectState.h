// What the next page needs in order to continue a report object that a page break cut: the object it belongs to, how
// much of its height earlier pages took, and, for text, where in the text the next page resumes, together with the
// content and the layout that were built and must not be built again.
//
// A formatted object that is split makes its state and stores it in the start state of the next page, one state for
// each report object (PFPageStartState::setObjectState replaces an older one). On the next page the formatted object of
// the same report object finds it there and resumes from it.
//
//     auto state = std::make_unique<PFFormattedTextObjectState>(object, position, printed, PFSharedText{list, layout});
//     RETURN_IF_ERROR(next.setObjectState(std::move(state)));
#pragma once

#include "model/objects/text/RDTextLayout.h"
#include "support/objects/CSObject.h"
#include "support/objects/RefPtr.h"

#include <cstdint>

namespace zentyr {

class RDReportObject;

/// The base of the states of every kind of formatted object.
class PFFormattedReportObjectState : public CSObject
{
    DECLARE_CLASS(PFFormattedReportObjectState, CSObject)

public:
    PFFormattedReportObjectState(const RDReportObject* object, std::int32_t resumeOffset)
        : m_object(object), m_resumeOffset(resumeOffset)
    {}

    /// The key under which page-start states keep the state.
    const RDReportObject* getReportObject() const { return m_object; }
    /// How much of the object's height earlier pages printed, in twips.
    std::int32_t getResumeOffset() const { return m_resumeOffset; }
    void setResumeOffset(std::int32_t offset) { m_resumeOffset = offset; }

    /// Called on the state of a page-start state that already existed for a page when a new start state for the same
    /// page is merged into it. The base, text and string field states keep what they have.
    virtual void takeOver(PFFormattedReportObjectState& /*other*/) {}

private:
    const RDReportObject* m_object;
    std::int32_t m_resumeOffset;
};

/// The paragraphs of a text and their layout, which a state shares with the formatted objects that show them: the
/// last of them to let go deletes either.
struct PFSharedText
{
    RefPtr<RDParagraphList> content;
    RefPtr<RDTextLayout> layout;
    /// The paragraphs were built with a text or a look that the object's formulas gave, which a reader of the page
    /// file cannot build again from the design: each page that shows a part of them writes its lines as records.
    bool withLineRecords = false;
};

/// A text object cut at a page break.
class PFFormattedTextObjectState : public PFFormattedReportObjectState
{
    DECLARE_CLASS(PFFormattedTextObjectState, PFFormattedReportObjectState)

public:
    PFFormattedTextObjectState(const RDReportObject* object, LinePosition resumePosition, std::int32_t resumeOffset,
                               PFSharedText text)
        : PFFormattedReportObjectState(object, resumeOffset), m_resumePosition(resumePosition), m_text(std::move(text))
    {}

    /// The line with which the next page starts.
    LinePosition getResumePosition() const { return m_resumePosition; }
    /// Set: the next page builds its lines again from the resume position. Clear: it only continues by the offset.
    std::uint16_t getFlag() const { return m_flag; }
    void setFlag(std::uint16_t flag) { m_flag = flag; }

    /// The shared paragraphs and layout, which the formatted object of the next page takes over.
    const PFSharedText& getSharedText() const { return m_text; }

private:
    LinePosition m_resumePosition;
    std::uint16_t m_flag = 1;
    PFSharedText m_text;
};

/// The base of the states of field objects.
class PFFormattedFieldObjectState : public PFFormattedReportObjectState
{
    DECLARE_CLASS(PFFormattedFieldObjectState, PFFormattedReportObjectState)

public:
    using PFFormattedReportObjectState::PFFormattedReportObjectState;

    /// Set: the next page builds the text again and skips what was shown. Clear: it continues by the offset only.
    std::uint16_t getFlag() const { return m_flag; }
    void setFlag(std::uint16_t flag) { m_flag = flag; }

private:
    std::uint16_t m_flag = 1;
};

/// A field whose value is shown as text lines (a number, a date, a single-line string) cut at a page break.
class PFFormattedOtherFieldObjectState final : public PFFormattedFieldObjectState
{
    DECLARE_CLASS(PFFormattedOtherFieldObjectState, PFFormattedFieldObjectState)

public:
    PFFormattedOtherFieldObjectState(const RDReportObject* object, std::int32_t resumeOffset, std::uint16_t firstLine,
                                     std::uint16_t linesShown)
        : PFFormattedFieldObjectState(object, resumeOffset), m_firstLine(firstLine), m_linesShown(linesShown)
    {}

    /// The first text line still to show, and how many earlier pages showed.
    std::uint16_t getFirstLine() const { return m_firstLine; }
    std::uint16_t getLinesShown() const { return m_linesShown; }

private:
    std::uint16_t m_firstLine;
    std::uint16_t m_linesShown;
};

/// A string field cut at a page break: as a text, with the position inside the string.
class PFFormattedStringFieldObjectState final : public PFFormattedFieldObjectState
{
    DECLARE_CLASS(PFFormattedStringFieldObjectState, PFFormattedFieldObjectState)

public:
    PFFormattedStringFieldObjectState(const RDReportObject* object, LinePosition resumePosition,
                                      std::int32_t resumeOffset, PFSharedText text)
        : PFFormattedFieldObjectState(object, resumeOffset), m_resumePosition(resumePosition), m_text(std::move(text))
    {}

    LinePosition getResumePosition() const { return m_resumePosition; }
    const PFSharedText& getSharedText() const { return m_text; }

private:
    LinePosition m_resumePosition;
    PFSharedText m_text;
};

} // namespace zentyr
