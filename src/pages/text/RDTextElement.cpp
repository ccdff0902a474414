/*
 * Stores a run of text, cleans it on loading and merges it with the run that follows. The three
 * loaders pass their text through normaliseRunText, whereas setText and the constructors take it
 * as it comes. Merging depends on looksLike, so that no visible or conditional formatting is lost.
 */
#include "pages/text/RDTextElement.h"

#include "pages/text/TextRecords.h"
#include "support/streams/CSArchive.h"
#include "support/strings/Strings.h"

namespace zentyr {

std::wstring normaliseRunText(std::wstring_view text)
{
    std::wstring result;
    result.reserve(text.size());
    while (!text.empty()) {
        const std::size_t breakLength = lineBreakLength(text);
        // The size still includes the break itself. A single "\n" at the end leaves 1 and adds
        // nothing, while a two-character break there leaves 2 and becomes a space.
        if (breakLength == 0)
            result += text.front();
        else if (text.size() > 1)
            result += L' ';
        text.remove_prefix(std::max<std::size_t>(breakLength, 1));
    }
    return result;
}

std::unique_ptr<RDParagraphElement> RDTextElement::clone() const
{
    return std::make_unique<RDTextElement>(m_text, getFontColour(), m_characterSpacing);
}

bool RDTextElement::absorb(const RDParagraphElement& next)
{
    if (!next.isTextElement())
        return false;
    const std::wstring& nextText = static_cast<const RDTextElement&>(next).m_text;
    // Tested before the run's own text, so that when both are empty this one keeps its look.
    if (nextText.empty())
        return true;

    if (m_text.empty()) {
        setFontColour(next.getFontColour());
        m_characterSpacing = next.getCharacterSpacing();
    } else if (!looksLike(next)) {
        return false;
    }
    m_text += nextText;
    return true;
}

bool RDTextElement::looksLike(const RDParagraphElement& other) const
{
    // Fonts are compared by address: two LogicalFont objects with equal contents still count as
    // different.
    if (getFont() != other.getFont() || getColour() != other.getColour() ||
        m_characterSpacing != other.getCharacterSpacing())
        return false;

    // Merging runs with different conditions would lose those of the second.
    return std::ranges::none_of(RDFontColour::table.conditions, [&](const ConditionRow& row) {
        return getFontColour().isOptionDifferent(row.bit, other.getFontColour());
    });
}

Status RDTextElement::writeRecords(CSRecordStream& stream) const
{
    // Text, then font and colour, then the end record: readRecords expects this order.
    RETURN_IF_ERROR(stream.writeRecord(TextRecord::text, m_text, m_characterSpacing));
    RETURN_IF_ERROR(m_fontColour->writeRecords(stream));
    return stream.writeRecord(TextRecord::textEnd);
}

Status RDTextElement::readRecords(CSRecordStream& stream, RDReportDefinition& report)
{
    RETURN_IF_ERROR(stream.readRecord(TextRecord::text, m_text, ifMore(m_characterSpacing)));
    m_text = normaliseRunText(m_text);
    RETURN_IF_ERROR(readFontColour(stream, report));
    return stream.readRecord(TextRecord::textEnd);
}

Status RDTextElement::storeContents(CSArchive& archive) const
{
    // Here the font and colour come before the text, the reverse of the record form.
    RETURN_IF_ERROR(RDParagraphElement::storeContents(archive));
    return archive.write(m_text, m_characterSpacing);
}

Status RDTextElement::loadContents(CSArchive& archive, RDSection& section)
{
    // The base class has already replaced the font and colour when the text is read, so a failure
    // there leaves the element partly loaded.
    RETURN_IF_ERROR(RDParagraphElement::loadContents(archive, section));
    RETURN_IF_ERROR(archive.read(m_text, m_characterSpacing));
    m_text = normaliseRunText(m_text);
    return Status::ok;
}

Status RDTextElement::serialize(CSArchive& archive)
{
    RETURN_IF_ERROR(RDParagraphElement::serialize(archive));
    // This is a second version, after the one in the base class's prologue. The legacy form has no
    // character spacing, so that member keeps its value.
    RETURN_IF_ERROR(archive.readLegacyVersion(TextRecord::legacyVersion));
    RETURN_IF_ERROR(archive.read(m_text));
    m_text = normaliseRunText(m_text);
    return Status::ok;
}

} // namespace zentyr
