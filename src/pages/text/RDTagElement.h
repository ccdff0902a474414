// Marks where the value of an embedded field begins or ends in a paragraph that has been built for a page, so that the
// value can be replaced later. It shows nothing, and is never stored.
#pragma once

#include "pages/text/RDParagraphElement.h"

namespace zentyr {

class RDFieldElement;

enum class TagKind { start = 1, end = 2 };

class RDTagElement final : public RDParagraphElement
{
    DECLARE_PERSISTENT_CLASS(RDTagElement, RDParagraphElement)

public:
    /// The field element must outlive the tag.
    explicit RDTagElement(TagKind kind = TagKind::start, const RDFieldElement* fieldElement = nullptr)
        : m_kind(kind), m_fieldElement(fieldElement)
    {}

    TagKind getKind() const { return m_kind; }
    const RDFieldElement* getFieldElement() const { return m_fieldElement; }

    bool isTagElement() const override { return true; }
    std::unique_ptr<RDParagraphElement> clone() const override
    {
        return std::make_unique<RDTagElement>(m_kind, m_fieldElement);
    }
    std::wstring getText() const override { return {}; }
    std::size_t getTextLength() const override { return 0; }

private:
    TagKind m_kind;
    const RDFieldElement* m_fieldElement;
};

} // namespace zentyr
