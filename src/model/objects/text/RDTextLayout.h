// A text as it has been broken into lines, and what walks those lines. The text layout engine implements both; a text
// object shares its layout with the walkers and the formatted objects that use it.
#pragma once

#include "model/objects/text/RDParagraphList.h"
#include "support/drawing/Geometry.h"

#include <memory>
#include <optional>

namespace zentyr {

class CSDrawContext;
class CSRecordStream;

class RDTextLayout : public RefCounted
{
public:
    RDParagraphList& getContent() const { return *m_content; }

    /// Whether the text was laid out for an object that has room for only one line.
    bool getSingleLine() const { return m_isSingleLine; }
    void setSingleLine(bool singleLine) { m_isSingleLine = singleLine; }

    /// Whether this height has room for no more than the first line.
    virtual bool fitsOneLine(Twips height) const = 0;
    /// unsetTwips when there is no line.
    virtual Twips getFirstAscent() const = 0;

protected:
    explicit RDTextLayout(RDParagraphList& content) : m_content(&content) {}

private:
    RefPtr<RDParagraphList> m_content;
    bool m_isSingleLine = false;
};

class RDTextLineWalker
{
public:
    virtual ~RDTextLineWalker() = default;

    RDParagraphList& getContent() const { return *m_content; }

    /// `rotation` is in degrees.
    virtual Status draw(CSDrawContext& context, const TwipsRect& rect, int rotation) = 0;
    virtual Status writePageRecords(CSRecordStream& stream) = 0;

protected:
    explicit RDTextLineWalker(RDParagraphList& content) : m_content(&content) {}

private:
    RefPtr<RDParagraphList> m_content;
};

} // namespace zentyr
