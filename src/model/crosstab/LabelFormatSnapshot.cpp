/*
 * Saves the format, border and text of each summary label under a key and later applies them to
 * the labels found under the same keys. Saving and restoring share one walk, forEachLabel, so the
 * keys agree only while both follow the same rules for order and naming. Texts are shared by
 * reference count rather than copied, and a copy is made only when something besides the snapshot
 * still uses the text.
 */
#include "model/crosstab/LabelFormatSnapshot.h"

#include "fields/RDFieldDefinition.h"
#include "model/crosstab/RDCrossTabDefinition.h"
#include "support/files/CSMemFile.h"
#include "support/streams/CSArchive.h"

namespace zentyr {
namespace {

/// A paragraph list of its own with the same paragraphs.
Status copyContent(const RDParagraphList& content, RDSection& section, RefPtr<RDParagraphList>& copy)
{
    CSMemFile file;
    {
        // The inner scope ends the storing archive before the file is rewound and read. Closing it
        // explicitly lets a failure of the last write be reported.
        CSArchive archive(file, ArchiveMode::store);
        RETURN_IF_ERROR(content.write(archive));
        RETURN_IF_ERROR(archive.close());
    }
    RETURN_IF_ERROR(file.seekToBegin());
    auto made = makeRef<RDParagraphList>();
    CSArchive archive(file, ArchiveMode::load);
    RETURN_IF_ERROR(made->read(archive, section));
    // Handed out only after a complete read, so a failure leaves the caller's copy as it was.
    copy = std::move(made);
    return Status::ok;
}

/// The kept text itself when the label that it came from has gone with the rebuild. A label that is still there (its
/// group moved to another place) keeps its own, and the other takes a copy: edits change a text in place, and two
/// labels must not change together.
Status giveContent(RDTextObjectInCrossTab& label, RDParagraphList& kept)
{
    // The record's is the one use left.
    if (kept.getRefCount() == 1) {
        label.setContent(&kept);
        return Status::ok;
    }
    // Reading the paragraphs back needs a section, so a label that stands in none cannot take a
    // copy.
    RDSection* section = label.getSection();
    if (!section)
        return Status::notSupported;
    RefPtr<RDParagraphList> copy;
    RETURN_IF_ERROR(copyContent(kept, *section, copy));
    label.setContent(copy.get());
    return Status::ok;
}

} // namespace

std::vector<std::wstring> LabelFormatSnapshot::summaryKeys(const RDCrossTabDefinition& definition)
{
    std::vector<std::wstring> keys;
    std::map<std::wstring, int> seen;
    for (std::size_t i = 0; i < definition.getSummaryCount(); ++i) {
        const RDFieldDefinition* field = definition.getSummaryField(i);
        // A summary without a field counts under the empty name. Two summaries named "Total" get
        // the keys "Total" and "Total2".
        std::wstring name = field ? field->getName() : std::wstring();
        // The same summary twice keeps one look each.
        const int occurrence = ++seen[name];
        if (occurrence > 1)
            name += std::to_wstring(occurrence);
        keys.push_back(std::move(name));
    }
    return keys;
}

template <class Visit>
void LabelFormatSnapshot::forEachLabel(const RDCrossTabDefinition& definition, Visit visit)
{
    // Labels stand along one axis at a time: rows are asked first, and with labels on neither axis
    // nothing is visited.
    const bool rows = definition.labelsInRows();
    if (!rows && !definition.labelsInColumns())
        return;
    const GridStyleOptions& style = definition.crossTabStyle().options();
    const bool totalsFirst = rows ? style.columnTotalsOnTop : style.rowTotalsOnLeft;
    const std::size_t count = rows ? definition.getRowCount() : definition.getColumnCount();
    const std::vector<std::wstring> keys = summaryKeys(definition);
    for (std::size_t r = 0; r < count; ++r) {
        // With three entries and totals last, r = 0 visits entry 2 and r = 2 visits entry 0; with
        // totals first, r is the entry. The key uses r, not the entry, so a label for "Total" in
        // the first visited group is "0+Total".
        const std::size_t entry = totalsFirst ? r : count - r - 1;
        const SummaryLabels& labels = rows
                                          ? static_cast<const RDCrossTabRow&>(*definition.getRow(entry)).labels()
                                          : static_cast<const RDCrossTabColumn&>(*definition.getColumn(entry)).labels();
        // Bounded by both counts, as a group may hold more labels than the definition now has
        // summaries.
        for (std::size_t i = 0; i < labels.getLabelCount() && i < keys.size(); ++i)
            visit(std::to_wstring(r) + L"+" + keys[i], *labels.getLabel(i));
    }
}

void LabelFormatSnapshot::saveFormats(const RDCrossTabDefinition& definition)
{
    // Looks from an earlier save must not reach the labels of this rebuild.
    m_looks.clear();
    forEachLabel(definition, [&](const std::wstring& key, const RDTextObjectInCrossTab& label) {
        // If two labels give the same key, the first one visited keeps its look.
        const auto [look, made] = m_looks.try_emplace(key);
        if (!made)
            return;
        look->second.objectFormat = label.getObjectFormat();
        look->second.adornment = label.getAdornment();
        look->second.setTextContents(label.getContent());
    });
}

Status LabelFormatSnapshot::restoreFormats(const RDCrossTabDefinition& definition) const
{
    Status result = Status::ok;
    forEachLabel(definition, [&](const std::wstring& key, RDTextObjectInCrossTab& label) {
        const auto found = m_looks.find(key);
        // The walk cannot be cut short, so after a failure the remaining labels are passed over
        // and the first error is returned. Labels already restored stay so.
        if (found == m_looks.end() || failed(result))
            return;
        const RDSavedCrossTabText& look = found->second;
        result = label.setObjectFormat(look.objectFormat);
        if (succeeded(result))
            result = label.setAdornment(look.adornment);
        RDParagraphList* kept = look.getTextContents();
        // A label that still holds the kept text needs nothing.
        if (succeeded(result) && kept && label.getContent() != kept)
            result = giveContent(label, *kept);
        // Comes last because the paragraphs are laid out from the format and text set above.
        if (succeeded(result))
            result = label.updateParagraphs();
    });
    return result;
}

} // namespace zentyr
