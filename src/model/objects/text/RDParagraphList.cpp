/*
 * Keeps an ordered list of paragraphs that it owns, and treats their elements as one text that can
 * be searched, appended to and copied in part. Paragraphs come in through insertParagraph and go
 * out through removeParagraphAt, which tie the list to each as a dependent and untie it, so that
 * element changes reach the list's own dependents. Positions in findText and copyRange leave out
 * the breaks between paragraphs. Appended elements go into the last paragraph, so there must be
 * one before any text is appended.
 */
#include "model/objects/text/RDParagraphList.h"

#include "model/areas/RDSection.h"
#include "pages/text/RDFieldElement.h"
#include "pages/text/RDParagraph.h"
#include "pages/text/RDTextElement.h"
#include "support/collections/ArchivedLists.h"
#include "support/streams/CSArchive.h"
#include "support/strings/Strings.h"

#include <algorithm>

namespace zentyr {
namespace {

constexpr wchar_t noBreakSpace = 0x00A0;

/// The element's positions from `first` up to `last`, which only a run can have fewer of than all.
std::unique_ptr<RDParagraphElement> copyPart(const RDParagraphElement& element, std::size_t first, std::size_t last)
{
    if (!element.isTextElement())
        return element.clone();
    // A `last` beyond the run is cut off by substr, but `first` must not exceed the run's length
    // or substr throws. copyRange keeps to that by passing only elements that end after its start.
    return std::make_unique<RDTextElement>(element.getText().substr(first, last - first), element.getFontColour(),
                                           element.getCharacterSpacing());
}

} // namespace

RDParagraphList::RDParagraphList() = default;

RDParagraphList::~RDParagraphList()
{
    removeAllParagraphs();
}

// Paragraphs

RDParagraph* RDParagraphList::getParagraph(std::size_t index) const
{
    return index < m_paragraphs.size() ? m_paragraphs[index].get() : nullptr;
}

RDParagraph& RDParagraphList::insertParagraph(std::unique_ptr<RDParagraph> paragraph, std::size_t index)
{
    paragraph->addDependent(*this);
    // An index past the end appends: with three paragraphs, index 7 inserts at 3.
    const auto place = m_paragraphs.begin() + static_cast<std::ptrdiff_t>(std::min(index, m_paragraphs.size()));
    return **m_paragraphs.insert(place, std::move(paragraph));
}

RDParagraph& RDParagraphList::appendParagraph(std::unique_ptr<RDParagraph> paragraph)
{
    return insertParagraph(std::move(paragraph), m_paragraphs.size());
}

std::unique_ptr<RDParagraph> RDParagraphList::removeParagraphAt(std::size_t index)
{
    if (index >= m_paragraphs.size())
        return nullptr;
    // Moved out before the slot is erased, so that the paragraph survives to be untied and handed
    // to the caller, who then owns it.
    std::unique_ptr<RDParagraph> paragraph = std::move(m_paragraphs[index]);
    m_paragraphs.erase(m_paragraphs.begin() + static_cast<std::ptrdiff_t>(index));
    paragraph->removeDependent(*this);
    return paragraph;
}

std::unique_ptr<RDParagraph> RDParagraphList::removeParagraph(const RDParagraph& paragraph)
{
    // A paragraph that is not in the list gives the index one past the last, for which
    // removeParagraphAt returns null.
    const auto found = std::ranges::find(m_paragraphs, &paragraph, &std::unique_ptr<RDParagraph>::get);
    return removeParagraphAt(static_cast<std::size_t>(found - m_paragraphs.begin()));
}

void RDParagraphList::truncate(std::size_t count)
{
    // The returned paragraph is not kept, which destroys it. A count at or above the present size
    // changes nothing.
    while (m_paragraphs.size() > count)
        removeParagraphAt(m_paragraphs.size() - 1);
}

RDParagraph& RDParagraphList::continueAfter(const RDParagraph& model)
{
    // The model may be a paragraph of this same list: the reference is to the paragraph itself,
    // which stays put when the list's storage grows.
    auto paragraph = std::make_unique<RDParagraph>(model.getReportDefinition());
    paragraph->copyFormatFrom(model);
    return appendParagraph(std::move(paragraph));
}

// Elements

std::vector<RDParagraphElement*> RDParagraphList::elements() const
{
    // The pointers are a snapshot; the paragraphs keep the elements, and removing one leaves its
    // pointer dangling.
    std::vector<RDParagraphElement*> all;
    for (const auto& paragraph : m_paragraphs) {
        for (const auto& element : paragraph->elements())
            all.push_back(element.get());
    }
    return all;
}

std::vector<RDFieldElement*> RDParagraphList::fieldElements() const
{
    std::vector<RDFieldElement*> fields;
    for (RDParagraphElement* element : elements()) {
        if (auto* field = objectCast<RDFieldElement>(element))
            fields.push_back(field);
    }
    return fields;
}

bool RDParagraphList::hasFieldElement() const
{
    return std::ranges::any_of(m_paragraphs, &RDParagraph::hasFieldElement);
}

RDParagraphElement* RDParagraphList::getFirstElement() const
{
    // Looks only into the first paragraph, even if a later one has elements.
    return m_paragraphs.empty() ? nullptr : m_paragraphs.front()->getElement(0);
}

LogicalFont* RDParagraphList::getFirstFont() const
{
    const RDParagraphElement* first = getFirstElement();
    return first ? first->getFont() : nullptr;
}

void RDParagraphList::collectFieldReferences(FieldCollector& collector) const
{
    for (const auto& paragraph : m_paragraphs)
        paragraph->collectFieldReferences(collector);
}

Status RDParagraphList::moveToSection(RDSection& section)
{
    // Stops at the first failure, with the paragraphs before it already refreshed.
    for (const auto& paragraph : m_paragraphs)
        RETURN_IF_ERROR(paragraph->refreshFields(section));
    return Status::ok;
}

void RDParagraphList::onDependencyChanged(CSObject& /*sender*/, Notice notice, NoticeData data)
{
    // Other notices end here and do not reach the list's dependents.
    if (notice == Notice::paragraphElementChanged)
        notifyDependents(notice, data);
}

// Plain text

std::wstring RDParagraphList::getText(bool withBreaks) const
{
    std::wstring text;
    for (const auto& paragraph : m_paragraphs) {
        // The break precedes every paragraph but the first, so "a" and "b" give "a\r\nb" with
        // nothing at the end.
        if (withBreaks && paragraph != m_paragraphs.front())
            text += L"\r\n";
        for (const auto& element : paragraph->elements())
            text += element->getText();
    }
    // One character for one, so positions in the text stay valid.
    std::ranges::replace(text, noBreakSpace, L' ');
    return text;
}

std::optional<std::size_t> RDParagraphList::findText(std::wstring_view text, std::size_t start, bool matchCase,
                                                     bool wholeWord) const
{
    // Without breaks a match may run across paragraphs: in "ab" followed by "cd", "bc" is found at
    // 1 unless whole words are asked for.
    const std::wstring content = getText(false);
    start = std::min(start, content.size());
    const std::size_t found = zentyr::findText(mid(content, start), text, matchCase ? Case::match : Case::ignore,
                                               wholeWord ? WholeWord::yes : WholeWord::no);
    if (found == std::wstring_view::npos)
        return std::nullopt;
    return start + found;
}

// Appending

Status RDParagraphList::appendText(std::wstring_view text, TrailingBreak trailingBreak)
{
    // The last element of the whole list sets the look. It can stand before the last paragraph
    // when that one is empty, yet the text still goes into the last paragraph.
    const std::vector<RDParagraphElement*> existing = elements();
    if (existing.empty())
        return Status::notSupported;
    // A copy, since the last element may change as it absorbs the first piece.
    const RDFontColour fontColour(existing.back()->getFontColour());
    return appendTextWithFontColour(text, fontColour, existing.back()->getCharacterSpacing(), trailingBreak);
}

Status RDParagraphList::appendTextWithFont(std::wstring_view text, LogicalFont* font, COLORREF colour,
                                           std::int32_t spacing, TrailingBreak trailingBreak)
{
    return appendTextWithFontColour(text, RDFontColour(font, colour), spacing, trailingBreak);
}

Status RDParagraphList::appendTextWithFontColour(std::wstring_view text, const RDFontColour& fontColour,
                                                 std::int32_t spacing, TrailingBreak trailingBreak)
{
    while (true) {
        // Each round appends the text up to the next break, and a new paragraph follows the break:
        // "a\nb" adds "a" to the last paragraph and "b" to a new one. Empty text still appends one
        // empty run.
        const std::wstring_view piece = text.substr(0, text.find_first_of(L"\r\n"));
        RETURN_IF_ERROR(appendElement(std::make_unique<RDTextElement>(std::wstring(piece), fontColour, spacing)));
        text.remove_prefix(piece.size());
        if (text.empty())
            return Status::ok;

        text.remove_prefix(lineBreakLength(text));
        // With drop, "a\n" ends after "a"; otherwise another round adds a paragraph holding an
        // empty run.
        if (text.empty() && trailingBreak == TrailingBreak::drop)
            return Status::ok;
        continueAfter(*m_paragraphs.back());
    }
}

Status RDParagraphList::appendElement(std::unique_ptr<RDParagraphElement> element)
{
    if (m_paragraphs.empty())
        return Status::notSupported;
    m_paragraphs.back()->appendElement(std::move(element));
    return Status::ok;
}

Status RDParagraphList::copyRange(const RDParagraphList& source, std::size_t from, std::size_t to)
{
    // Copying from itself is refused, since the loop below would append to the list it is walking.
    if (to < from || &source == this)
        return Status::notSupported;
    if (to == from)
        return Status::ok;

    std::size_t end = 0; // of the elements that have been passed
    for (const auto& paragraph : source.m_paragraphs) {
        // A paragraph is begun only once something before it was in range. For "abc" and "def"
        // with the range 2 to 5, "c" joins the last paragraph here and "de" goes into a new one;
        // with the range 3 to 5, "de" joins the last paragraph.
        if (end > from)
            continueAfter(*paragraph);
        for (const auto& element : paragraph->elements()) {
            const std::size_t begin = std::exchange(end, end + element->getTextLength());
            // Fields are not split: one that begins before the range is left out, and one that
            // begins inside it is copied whole even if it reaches past the end.
            const bool startsInsideField = !element->isTextElement() && begin < from;
            if (end > from && !startsInsideField)
                RETURN_IF_ERROR(appendElement(copyPart(*element, std::max(from, begin) - begin, to - begin)));
            // Leaving here also keeps a range that ends with its paragraph from opening another
            // one.
            if (end >= to)
                return Status::ok;
        }
    }
    return Status::ok;
}

// Stored forms

Status RDParagraphList::write(CSArchive& archive) const
{
    return archive.write(
        listOf<std::uint16_t>(m_paragraphs, [&](const auto& paragraph) { return paragraph->storeContents(archive); }));
}

Status RDParagraphList::read(CSArchive& archive, RDSection& section)
{
    std::size_t count = 0;
    RETURN_IF_ERROR(archive.readCount<std::uint16_t>(count));
    for (std::size_t i = 0; i < count; ++i) {
        // Appended only when completely loaded. A failure leaves the earlier paragraphs in the
        // list, and paragraphs that were there before the call stay in front.
        auto paragraph = std::make_unique<RDParagraph>(section.getReportDefinition());
        RETURN_IF_ERROR(paragraph->loadContents(archive, section));
        appendParagraph(std::move(paragraph));
    }
    return Status::ok;
}

Status RDParagraphList::serialize(CSArchive& archive)
{
    // This form is only read; write produces the one that read takes back.
    if (archive.isStoring())
        return Status::notSupported;
    std::vector<std::unique_ptr<RDParagraph>> loaded;
    RETURN_IF_ERROR(serializeObjects(archive, loaded));
    // Nothing is added unless the whole list was read. Null entries are skipped, and the rest go
    // through appendParagraph so that the list becomes their dependent.
    for (auto& paragraph : loaded) {
        if (paragraph)
            appendParagraph(std::move(paragraph));
    }
    return Status::ok;
}

} // namespace zentyr
