// The text of a text object: its paragraphs in reading order.
//
// It is shared by the object, its layouts and the undo records of its edits, so that each keeps the text that it knew
// when the object moves on to another. It passes on Notice::paragraphElementChanged from its paragraphs.
//
// Positions count a character of a run as 1, an embedded field as 2, and paragraph ends not at all.
#pragma once

#include "support/objects/CSObjectWithDependencies.h"
#include "support/objects/RefPtr.h"

#include <unknwn.h>

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zentyr {

class FieldCollector;
class LogicalFont;
class RDFieldElement;
class RDFontColour;
class RDParagraph;
class RDParagraphElement;
class RDReportDefinition;
class RDSection;

/// What appending does with a line break that ends the text.
enum class TrailingBreak { keep, drop };

class RDParagraphList final : public CSObjectWithDependencies, public RefCounted
{
public:
    RDParagraphList();
    RDParagraphList(const RDParagraphList&) = delete;
    RDParagraphList& operator=(const RDParagraphList&) = delete;
    ~RDParagraphList() override;

    // Paragraphs

    std::span<const std::unique_ptr<RDParagraph>> paragraphs() const { return m_paragraphs; }
    std::size_t getParagraphCount() const { return m_paragraphs.size(); }
    /// Null past the end.
    RDParagraph* getParagraph(std::size_t index) const;

    /// An index past the end appends.
    RDParagraph& insertParagraph(std::unique_ptr<RDParagraph> paragraph, std::size_t index);
    RDParagraph& appendParagraph(std::unique_ptr<RDParagraph> paragraph);
    /// Both hand the paragraph over, or give null when the list has no such one.
    std::unique_ptr<RDParagraph> removeParagraphAt(std::size_t index);
    std::unique_ptr<RDParagraph> removeParagraph(const RDParagraph& paragraph);
    /// Destroys all but the first `count`.
    void truncate(std::size_t count);
    void removeAllParagraphs() { truncate(0); }

    // Elements, over all paragraphs in order

    std::vector<RDParagraphElement*> elements() const;
    std::vector<RDFieldElement*> fieldElements() const;
    bool hasFieldElement() const;
    /// Both are null when the first paragraph has none, or is missing.
    RDParagraphElement* getFirstElement() const;
    LogicalFont* getFirstFont() const;
    void collectFieldReferences(FieldCollector& collector) const;
    /// Lets embedded summaries follow the object into another group.
    Status moveToSection(RDSection& section);

    // Plain text

    /// Fields appear in braces and no-break spaces as spaces; `withBreaks` puts CR LF between the paragraphs.
    std::wstring getText(bool withBreaks) const;
    /// The index in getText(false) of the first match from `start` on. `start` itself counts as a word's boundary.
    std::optional<std::size_t> findText(std::wstring_view text, std::size_t start, bool matchCase,
                                        bool wholeWord) const;

    // Appending goes on in the last paragraph, and is Status::notSupported without one. Each line break begins a
    // paragraph that is formatted like the one before it.

    /// In the font, colour and spacing of the last element.
    Status appendText(std::wstring_view text, TrailingBreak trailingBreak);
    Status appendTextWithFont(std::wstring_view text, LogicalFont* font, COLORREF colour, std::int32_t spacing,
                              TrailingBreak trailingBreak);
    Status appendTextWithFontColour(std::wstring_view text, const RDFontColour& fontColour, std::int32_t spacing,
                                    TrailingBreak trailingBreak);
    Status appendElement(std::unique_ptr<RDParagraphElement> element);
    /// Appends the positions from `from` up to `to` of another list. A field is copied whole, or if the range begins
    /// inside it not at all.
    Status copyRange(const RDParagraphList& source, std::size_t from, std::size_t to);

    void onDependencyChanged(CSObject& sender, Notice notice, NoticeData data) override;

    // Stored forms

    /// The copy for the clipboard and for undo. Reading appends.
    Status write(CSArchive& archive) const;
    Status read(CSArchive& archive, RDSection& section);
    /// Loads the form of older report files.
    Status serialize(CSArchive& archive) override;

    /// Leaves as many paragraphs as the repository's text has, and updates those that exist in place.
    HRESULT importParagraphs(IUnknown* text, RDReportDefinition& report);
    HRESULT exportParagraphs(IUnknown* text) const;

private:
    RDParagraph& continueAfter(const RDParagraph& model);

    std::vector<std::unique_ptr<RDParagraph>> m_paragraphs;
};

} // namespace zentyr
