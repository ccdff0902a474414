// The looks of a cross-tab's summary labels, kept while the cross-tab is rebuilt (its labels made anew) and given
// back afterwards to the labels that stand where they stood, for the same summary.
//
// A label is known by its group's place along the walk of the groups that carry labels (from the total end when the
// style puts totals first) and by its summary's name, the second and later summaries of one name numbered. Each
// label's record (RDSavedCrossTabText) copies its format and border and holds one use of its text (its paragraphs), so
// that a text that the user edited outlives the label that the rebuild deletes. It is dropped with the rebuild.
//
//     LabelFormatSnapshot formats;
//     formats.saveFormats(definition);
//     ... rebuild ...
//     RETURN_IF_ERROR(formats.restoreFormats(definition));
#pragma once

#include "model/crosstab/RDSavedCrossTabText.h"
#include "support/Status.h"

#include <map>
#include <string>
#include <vector>

namespace zentyr {

class RDCrossTabDefinition;
class RDTextObjectInCrossTab;

class LabelFormatSnapshot
{
public:
    /// Keeps the looks of every label that the definition's label-carrying groups hold.
    void saveFormats(const RDCrossTabDefinition& definition);
    /// Gives every label whose key was kept its format, border and text, and lays out its text again.
    Status restoreFormats(const RDCrossTabDefinition& definition) const;
    bool isEmpty() const { return m_looks.empty(); }

private:
    /// Calls visit(key, label) for every label of the groups that carry labels.
    template <class Visit>
    static void forEachLabel(const RDCrossTabDefinition& definition, Visit visit);
    /// Each summary's name, numbered from its second occurrence on.
    static std::vector<std::wstring> summaryKeys(const RDCrossTabDefinition& definition);

    std::map<std::wstring, RDSavedCrossTabText> m_looks;
};

} // namespace zentyr
