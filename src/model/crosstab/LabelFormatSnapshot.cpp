#include "model/crosstab/LabelFormatSnapshot.h"

#include "fields/RDFieldDefinition.h"
#include "model/crosstab/RDCrossTabDefinition.h"

namespace zentyr {

std::vector<std::wstring> LabelFormatSnapshot::summaryKeys(const RDCrossTabDefinition& definition)
{
    std::vector<std::wstring> keys;
    std::map<std::wstring, int> seen;
    for (std::size_t i = 0; i < definition.getSummaryCount(); ++i) {
        const RDFieldDefinition* field = definition.getSummaryField(i);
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
    const bool rows = definition.labelsInRows();
    if (!rows && !definition.labelsInColumns())
        return;
    const GridStyleOptions& style = definition.crossTabStyle().options();
    const bool totalsFirst = rows ? style.columnTotalsOnTop : style.rowTotalsOnLeft;
    const std::size_t count = rows ? definition.getRowCount() : definition.getColumnCount();
    const std::vector<std::wstring> keys = summaryKeys(definition);
    for (std::size_t r = 0; r < count; ++r) {
        const std::size_t entry = totalsFirst ? r : count - r - 1;
        const SummaryLabels& labels = rows
                                          ? static_cast<const RDCrossTabRow&>(*definition.getRow(entry)).labels()
                                          : static_cast<const RDCrossTabColumn&>(*definition.getColumn(entry)).labels();
        for (std::size_t i = 0; i < labels.getLabelCount() && i < keys.size(); ++i)
            visit(std::to_wstring(r) + L"+" + keys[i], *labels.getLabel(i));
    }
}

void LabelFormatSnapshot::saveFormats(const RDCrossTabDefinition& definition)
{
    m_looks.clear();
    forEachLabel(definition, [&](const std::wstring& key, const RDTextObjectInCrossTab& label) {
        m_looks.try_emplace(key, Look{label.getObjectFormat(), label.getAdornment(), label.getCharFormat()});
    });
}

Status LabelFormatSnapshot::restoreFormats(const RDCrossTabDefinition& definition) const
{
    Status result = Status::ok;
    forEachLabel(definition, [&](const std::wstring& key, RDTextObjectInCrossTab& label) {
        const auto found = m_looks.find(key);
        if (found == m_looks.end() || failed(result))
            return;
        const Look& look = found->second;
        result = label.setObjectFormat(look.format);
        if (succeeded(result))
            result = label.setAdornment(look.adornment);
        if (succeeded(result) && look.characters)
            result = label.setFontFromCharFormat(*look.characters);
        // A kept look reads from the left, whichever side the kind's new labels take.
        if (succeeded(result))
            result = label.setHorAlignment(HorizontalAlignment::left);
        if (succeeded(result))
            result = label.updateParagraphs();
    });
    return result;
}

} // namespace zentyr
