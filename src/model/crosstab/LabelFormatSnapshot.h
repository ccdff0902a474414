// The looks of a cross-tab's summary labels, kept while the cross-tab is rebuilt (its labels made anew) and given
// back afterwards to the labels that stand where they stood, for the same summary.
//
// A label is known by its group's place along the walk of the groups that carry labels (from the total end when the
// style puts totals first) and by its summary's name, the second and later summaries of one name numbered. The
// snapshot copies the format and the border, and holds one use of the label's text (its paragraphs), so that a text
// that the user edited outlives the label that the rebuild deletes. It is dropped with the rebuild.
//
//     LabelFormatSnapshot formats;
//     RETURN_IF_ERROR(formats.save(definition));
//     ... rebuild ...
//     RETURN_IF_ERROR(formats.restore(definition));
#pragma once

#include "formats/object/RDAdornmentType.h"
#include "formats/object/RDReportObjectFormat.h"
#include "support/Status.h"
#include "support/objects/RefPtr.h"

#include <map>
#include <string>
#include <vector>

namespace zentyr {

class RDCrossTabDefinition;
class RDParagraphList;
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
    struct Look
    {
        RDReportObjectFormat format;
        RDAdornmentType adornment;
        RefPtr<RDParagraphList> content;
    };

    /// Calls visit(key, label) for every label of the groups that carry labels.
    template <class Visit>
    static void forEachLabel(const RDCrossTabDefinition& definition, Visit visit);
    /// Each summary's name, numbered from its second occurrence on.
    static std::vector<std::wstring> summaryKeys(const RDCrossTabDefinition& definition);

    std::map<std::wstring, Look> m_looks;
};

} // namespace zentyr
