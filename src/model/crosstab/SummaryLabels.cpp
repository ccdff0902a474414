/*
 * Makes the label texts of a cross-tab group from names, or brings them back from records or an
 * archive copy, and keeps them in one ordered list. buildLabels and insertLabel both go through
 * makeLabel, which sets look and size but leaves the list alone, so each caller decides what a
 * failure does to the list. The record form has no count of its own, so readRecords has to be
 * given one; the archive form starts with its count.
 */
#include "formats/object/RDReportObjectFormat.h"
#include "support/errors/ErrorChain.h"
#include "model/crosstab/SummaryLabels.h"

#include "formats/object/RDAdornmentType.h"
#include "model/NewObjectOptions.h"
#include "model/grid/GridObjectFormats.h"
#include "model/grid/RDGridObject.h"
#include "pages/fonts/FontManager.h"
#include "pages/fonts/LogicalFont.h"
#include "support/streams/CSArchive.h"
#include "support/streams/CSRecordStream.h"

#include <algorithm>

namespace zentyr {

namespace {

/// The characters of room that a label gets beside its name's.
constexpr Twips extraCharacters = 2;

} // namespace

bool SummaryLabels::contains(const RDReportObject& object) const
{
    return indexOf(object).has_value();
}

// Compares addresses, not texts, so two labels that read the same are still told apart.
std::optional<std::size_t> SummaryLabels::indexOf(const RDReportObject& object) const
{
    for (std::size_t i = 0; i < m_labels.size(); ++i) {
        if (m_labels[i].get() == &object)
            return i;
    }
    return std::nullopt;
}

// Without a section or a default text font it fails before a label is made. It sets the size but
// no position.
Status SummaryLabels::makeLabel(RDGridObject& grid, const std::wstring& name, LabelAxis axis,
                                const ObjectInGridFmtOptions* levelFormat, bool inserted,
                                std::unique_ptr<Label>& label) const
{
    RDSection* section = grid.getSection();
    if (!section)
        return reportError(Status::notSupported);
    // The look of new texts, aligned to the side of the kind.
    FontManager* fonts = grid.getFontManager();
    const LogicalFont* textFont = fonts ? getNewObjectDefaultFont(*fonts, NewObjectFontKind::text) : nullptr;
    if (!textFont)
        return reportError(Status::memoryFull);
    const HorizontalAlignment side = axis == LabelAxis::rows ? HorizontalAlignment::left : HorizontalAlignment::right;
    RDAdornmentType border;
    const CellTextFormat format = levelFormat
                                      ? makeGridTextFormat(*levelFormat, textFont->getCharFormat(), side, border)
                                      : CellTextFormat{.charFormat = textFont->getCharFormat(), .alignment = side};
    RETURN_IF_ERROR(Label::createTextObjectInCrossTab(label, *section, name, grid, &format));
    label->getObjectFormat().canGrow = false;

    // The measures come from the font of new field headings.
    const LogicalFont* font = fonts ? getNewObjectDefaultFont(*fonts, NewObjectFontKind::fieldHeading) : nullptr;
    // A missing heading font, unlike a missing text font, is no error: the measures are then those
    // of a default FontMetrics.
    const FontMetrics metrics = font ? font->metrics() : FontMetrics{};
    // With an average character width of 100, a name of 5 characters gives (5 + 2) * 100 = 700,
    // which a row raises to 1440 and a column keeps; one of 20 characters gives 2200, which a row
    // keeps and a column cuts to 1440.
    Twips width = (static_cast<Twips>(name.size()) + extraCharacters) * metrics.averageCharWidth;
    if (axis == LabelAxis::rows) {
        // A label inserted among others takes the first one's width.
        width = inserted && !m_labels.empty() ? m_labels.front()->getWidth() : std::max(width, widthLimit);
    } else {
        width = std::min(width, widthLimit);
    }
    label->setWidth(width);
    label->setHeight(metrics.lineHeight());
    return Status::ok;
}

Status SummaryLabels::buildLabels(RDGridObject& grid, std::span<const std::wstring> names, LabelAxis axis,
                                  const ObjectInGridFmtOptions* format)
{
    clearLabels();
    for (const std::wstring& name : names) {
        std::unique_ptr<Label> label;
        // The labels made so far go too, so that no partial set is left behind.
        if (const Status status = makeLabel(grid, name, axis, format, false, label); failed(status)) {
            clearLabels();
            return status;
        }
        m_labels.push_back(std::move(label));
    }
    return Status::ok;
}

Status SummaryLabels::insertLabel(RDGridObject& grid, std::size_t index, const std::wstring& name, LabelAxis axis,
                                  const ObjectInGridFmtOptions* format)
{
    if (index > m_labels.size())
        return reportError(Status::notSupported);
    // Made before the list changes: a failure leaves the list as it was, and a row label inserted
    // at 0 still takes its width from the label that was first until then.
    std::unique_ptr<Label> label;
    RETURN_IF_ERROR(makeLabel(grid, name, axis, format, true, label));
    m_labels.insert(m_labels.begin() + static_cast<std::ptrdiff_t>(index), std::move(label));
    return Status::ok;
}

Status SummaryLabels::removeLabel(std::size_t index)
{
    // The count itself is refused here, while insertLabel accepts it and appends.
    if (index >= m_labels.size())
        return reportError(Status::notSupported);
    m_labels.erase(m_labels.begin() + static_cast<std::ptrdiff_t>(index));
    return Status::ok;
}

void SummaryLabels::swapLabels(std::size_t a, std::size_t b)
{
    // An index out of range is ignored without a status. Only the order changes; each label keeps
    // its own position and size.
    if (a < m_labels.size() && b < m_labels.size())
        std::swap(m_labels[a], m_labels[b]);
}

Status SummaryLabels::writeRecords(CSRecordStream& stream) const
{
    for (const auto& label : m_labels)
        RETURN_IF_ERROR(label->writeRecords(stream));
    return Status::ok;
}

Status SummaryLabels::readRecords(CSRecordStream& stream, RDGridObject& grid, std::size_t count)
{
    clearLabels();
    // A failure keeps the labels already read, unlike in buildLabels.
    for (std::size_t i = 0; i < count; ++i) {
        std::unique_ptr<Label> label;
        RETURN_IF_ERROR(Label::readTextObjectInCrossTab(stream, grid, label));
        m_labels.push_back(std::move(label));
    }
    return Status::ok;
}

Status SummaryLabels::store(CSArchive& archive) const
{
    // load reads the same 16-bit count, then copy, position and size in the order written here, so
    // the two must change together.
    RETURN_IF_ERROR(archive.write(static_cast<std::uint16_t>(m_labels.size())));
    for (const auto& label : m_labels) {
        RETURN_IF_ERROR(label->store(archive));
        RETURN_IF_ERROR(archive.writeDWordPair(label->getPosition()));
        RETURN_IF_ERROR(archive.writeDWordPair(label->getSize()));
    }
    return Status::ok;
}

Status SummaryLabels::load(CSArchive& archive, RDGridObject& grid)
{
    clearLabels();
    std::uint16_t count = 0;
    RETURN_IF_ERROR(archive.read(count));
    RDSection* section = grid.getSection();
    // An empty set loads without a section; any label needs one, as the section is dereferenced
    // below.
    if (!section && count > 0)
        return reportError(Status::notSupported);
    for (std::size_t i = 0; i < count; ++i) {
        std::unique_ptr<RDReportObject> loaded;
        RETURN_IF_ERROR(RDReportObject::loadCopy(archive, nullptr, *section, loaded));
        TwipsPoint position;
        TwipsSize size;
        RETURN_IF_ERROR(archive.readDWordPair(position));
        RETURN_IF_ERROR(archive.readDWordPair(size));
        std::unique_ptr<Label> label = objectCast<Label>(std::move(loaded));
        if (!label)
            return reportError(ArchiveError::badClass);
        std::unique_ptr<Label> bound;
        // A copy binds to this grid by being made anew over its text.
        RETURN_IF_ERROR(Label::createTextObjectInCrossTab(bound, *section, label->getText(), grid));
        // Only the plain text went into the new label, so format and border are carried over from
        // the loaded copy, which is dropped at the end of this turn.
        RETURN_IF_ERROR(bound->setObjectFormat(label->getObjectFormat()));
        RETURN_IF_ERROR(bound->setAdornment(label->getAdornment()));
        bound->setPosition(position);
        bound->setHeight(size.height);
        bound->setWidth(size.width);
        m_labels.push_back(std::move(bound));
    }
    return Status::ok;
}

} // namespace zentyr
