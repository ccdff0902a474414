// What lies outside a group's own sections and names one of the group's summaries: fields that show one, texts that
// embed one (or the field of the group's names) and fields whose highlighting compares with one. When the group goes
// its summaries end, and each of these loses what it named for good: a field leaves the report, a text drops the
// embedded field, an item of highlighting ends. "Delete Group Area" keeps them here, and gives them back once the
// group is back.
//
// The fields leave by their own clear before the group's sections go, and come back by its undo; the texts and the
// highlighting are kept as they were. Made again from a copy, a summary takes the area that it arrives in, so each
// one is then pointed at the group's own summary again, found by its key.
//
//     GroupSummaryUsers users(document);
//     RETURN_IF_ERROR(users.keep(pair));       // with every section there; clears the fields
//     ...                                      // the group goes, and comes back as `restored`
//     RETURN_IF_ERROR(users.giveBack(restored));
#pragma once

#include "designer/commands/objects/MemorySnapshots.h"
#include "fields/SummaryKey.h"
#include "support/commands/RDObjectLocator.h"
#include "support/Status.h"

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace zentyr {

class HighlightingItem;
class RDClearObjectsCommand;
class RDGroupAreaPair;
class RDReportDefinition;
class RDReportDocument;
class RDReportObject;
class RDSummaryFieldDefinition;

/// A summary's key without its place, which is the same for a group's summary before the group's deletion and after
/// its undo.
SummaryKey placelessKey(const RDSummaryFieldDefinition& summary);

class GroupSummaryUsers
{
public:
    explicit GroupSummaryUsers(RDReportDocument& document);
    ~GroupSummaryUsers();
    GroupSummaryUsers(const GroupSummaryUsers&) = delete;
    GroupSummaryUsers& operator=(const GroupSummaryUsers&) = delete;

    /// Finds them, with every section of the report there, and clears the fields. A failure leaves the report as it
    /// was, and keeps nothing.
    Status keep(const RDGroupAreaPair& pair);
    /// Clears the fields again, for a redo.
    Status clearAgain();
    /// With the group back at `pair`: the fields come back, and each of them names the group's summary again.
    Status giveBack(RDGroupAreaPair& pair);

private:
    /// Each summary that an object names, by the place of the summary among those that the object names.
    using NamedSummaries = std::vector<std::pair<std::size_t, SummaryKey>>;

    struct KeptText
    {
        RDObjectLocator object;
        GlobalSnapshot content;
        NamedSummaries elements; ///< By the index of the field element.
        /// The field elements that show the group's names.
        std::vector<std::size_t> names;
    };
    struct KeptHighlighting
    {
        RDObjectLocator object;
        /// Copies, which compare with no summary of the group while they are kept.
        std::vector<std::unique_ptr<HighlightingItem>> items;
        NamedSummaries compared; ///< By the index of the item.
    };

    RDReportDefinition& getReport() const;
    Status keepText(const RDReportObject& object, const RDGroupAreaPair& pair);
    void keepHighlighting(const RDReportObject& object, const RDGroupAreaPair& pair);
    Status giveBackText(KeptText& kept, RDGroupAreaPair& pair);
    Status giveBackHighlighting(KeptHighlighting& kept, RDGroupAreaPair& pair);
    /// The group's summary of that key, found or made.
    RDSummaryFieldDefinition* summaryOf(SummaryKey key, RDGroupAreaPair& pair) const;

    RDReportDocument& m_document;
    std::unique_ptr<RDClearObjectsCommand> m_fieldClear;
    /// Each field that the clear took, where it lay, and the summary that it showed.
    std::vector<std::pair<RDObjectLocator, SummaryKey>> m_fields;
    std::vector<KeptText> m_texts;
    std::vector<KeptHighlighting> m_highlighting;
};

} // namespace zentyr
