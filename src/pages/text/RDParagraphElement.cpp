/*
 * Loads and stores the font and colour that a paragraph element carries, as records, as an archive
 * copy and in the legacy form. Both archive loaders read into a new RDFontColour and swap it in
 * only once it has been read, so m_fontColour keeps its old value on failure and is never null.
 * Fonts from old files then go through one scaling step, if the report asks for it.
 */
#include "pages/text/RDParagraphElement.h"

#include "document/DefinitionBeingRead.h"
#include "document/RDReportDocument.h"
#include "model/RDReportDefinition.h"
#include "model/areas/RDSection.h"
#include "pages/fonts/FontManager.h"
#include "pages/text/RDPaigeManager.h"
#include "support/errors/ErrorChain.h"

namespace zentyr {

namespace {

/// Texts of earlier versions were set at another size, which the report may ask to make up for.
constexpr FileVersion firstUnscaledVersion{8, 0};
constexpr std::int64_t hundredPercent = 100;

void scaleOldFont(RDFontColour& fontColour, const RDReportDefinition& report)
{
    const LogicalFont* font = fontColour.getFont();
    if (!font || !font->getManager() || !report.settings().use70TextCompatibility)
        return;

    FontStyle style = font->style();
    // The product is taken in 64 bits before the division, which drops any fraction: a size of 200
    // at 90 percent becomes 18000 / 100 = 180.
    style.size = saturatedLength(std::int64_t{style.size} * report.settings().fontSizePercent / hundredPercent);
    // The existing font is left untouched and another is asked for. If there is none, the element
    // keeps its unscaled font.
    if (LogicalFont* scaled = font->getManager()->getFont(font->face(), style))
        fontColour.setFont(scaled);
}

} // namespace

bool RDParagraphElement::absorb(const RDParagraphElement& next)
{
    // An empty run shows nothing, so even a field or a tag can take it; its font and colour are
    // lost.
    return next.isTextElement() && next.getTextLength() == 0;
}

void RDParagraphElement::collectFieldReferences(FieldCollector& collector) const
{
    m_fontColour->visitConditionFormulas(collector);
}

Status RDParagraphElement::readFontColour(CSRecordStream& stream, RDReportDefinition& report)
{
    RETURN_IF_ERROR(m_fontColour->readRecords(stream, *report.getFieldManager()));
    const auto* document = stream.documentAs<RDReportDocument>();
    if (document && document->getFileVersion() < firstUnscaledVersion)
        scaleOldFont(*m_fontColour, report);
    return Status::ok;
}

Status RDParagraphElement::storeContents(CSArchive& archive) const
{
    return m_fontColour->storeToArchive(archive);
}

Status RDParagraphElement::loadContents(CSArchive& archive, RDSection& section)
{
    auto fontColour = std::make_unique<RDFontColour>();
    RETURN_IF_ERROR(fontColour->loadFromArchive(archive, *section.getReportDefinition()->getFieldManager()));
    m_fontColour = std::move(fontColour);
    return Status::ok;
}

Status RDParagraphElement::serialize(CSArchive& archive)
{
    RETURN_IF_ERROR(readLegacyTextPrologue(archive));
    std::unique_ptr<RDFontColour> fontColour;
    RETURN_IF_ERROR(archive.readObject(fontColour));
    // The read can succeed and still yield a null object, which must not reach m_fontColour.
    if (!fontColour)
        return reportError(StreamError::invalidData);
    m_fontColour = std::move(fontColour);

    // No version test is needed, as only older files have this form. Without a definition there
    // are no settings to scale by.
    if (const RDReportDefinition* definition = definitionOfArchive(archive))
        scaleOldFont(*m_fontColour, *definition);
    return Status::ok;
}

} // namespace zentyr
