// What the next page needs in order to continue a report object that a page break cut: the object it belongs to, how
// much of its height earlier pages took, and, for text, where in the text the next page resumes, together with the
// content and the layout that were built and must not be built again.
//
// A formatted object that is split makes its state and stores it in the start state of the next page, one state for
// each report object (PFPageStartState::setObjectState replaces an older one). On the next page the formatted object of
// the same report object finds it there and resumes from it.
//
//     auto state = std::make_unique<PFFormattedTextObjectState>(object, position, printed, content, layout);
//     RETURN_IF_ERROR(next.setObjectState(std::move(state)));
#pragma once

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

/// The content and the layout of a text, which a state shares with the formatted objects that show it. The content
/// counts its users and the layout its references; the last one to let go deletes either.
class PFSharedTextContent : public RefCounted
{};
class PFSharedTextLayout : public RefCounted
{};

/// A text object cut at a page break.
class PFFormattedTextObjectState : public PFFormattedReportObjectState
{
    DECLARE_CLASS(PFFormattedTextObjectState, PFFormattedReportObjectState)

public:
    /// Takes a reference on each of `content` and `layout` that is given.
    PFFormattedTextObjectState(const RDReportObject* object, std::int32_t resumePosition, std::int32_t resumeOffset,
                               PFSharedTextContent* content, PFSharedTextLayout* layout)
        : PFFormattedReportObjectState(object, resumeOffset),
          m_resumePosition(resumePosition),
          m_content(content),
          m_layout(layout)
    {}

    /// Where in the text the next page starts, as the formatted text object counts.
    std::int32_t getResumePosition() const { return m_resumePosition; }
    std::uint16_t getFlag() const { return m_flag; }
    void setFlag(std::uint16_t flag) { m_flag = flag; }

    /// The shared content and layout, without adding references: the formatted object of the next page takes them
    /// over.
    void getSharedObjects(PFSharedTextContent*& content, PFSharedTextLayout*& layout) const
    {
        content = m_content.get();
        layout = m_layout.get();
    }

private:
    std::int32_t m_resumePosition;
    std::uint16_t m_flag = 1;
    RefPtr<PFSharedTextContent> m_content;
    RefPtr<PFSharedTextLayout> m_layout;
};

/// The base of the states of field objects.
class PFFormattedFieldObjectState : public PFFormattedReportObjectState
{
    DECLARE_CLASS(PFFormattedFieldObjectState, PFFormattedReportObjectState)

public:
    using PFFormattedReportObjectState::PFFormattedReportObjectState;

    std::uint16_t getFlag() const { return m_flag; }
    void setFlag(std::uint16_t flag) { m_flag = flag; }

private:
    std::uint16_t m_flag = 1;
};

/// A string field cut at a page break: as a text, with the position inside the string.
class PFFormattedStringFieldObjectState final : public PFFormattedFieldObjectState
{
    DECLARE_CLASS(PFFormattedStringFieldObjectState, PFFormattedFieldObjectState)

public:
    PFFormattedStringFieldObjectState(const RDReportObject* object, std::int32_t resumePosition,
                                      std::int32_t resumeOffset, PFSharedTextContent* content,
                                      PFSharedTextLayout* layout)
        : PFFormattedFieldObjectState(object, resumeOffset),
          m_resumePosition(resumePosition),
          m_content(content),
          m_layout(layout)
    {}

    std::int32_t getResumePosition() const { return m_resumePosition; }
    void getSharedObjects(PFSharedTextContent*& content, PFSharedTextLayout*& layout) const
    {
        content = m_content.get();
        layout = m_layout.get();
    }

private:
    std::int32_t m_resumePosition;
    RefPtr<PFSharedTextContent> m_content;
    RefPtr<PFSharedTextLayout> m_layout;
};

} // namespace zentyr
