// The lists that the cross-tab wizard's page edits while it is shown: the groups of the cross-tab's rows and of its
// columns, each nested in the one before (outermost first), and the summaries of its cells. They are filled from the
// choices' cross-tab description and written into it without a later group of the same field and condition or a later
// summary of the same text. A list groups by a field once, and by a date, a time or a boolean again under another
// condition. The page owns them and shows each in its tree.
//
//     CrossTabLists lists;
//     lists.load(choices.crossTab);
//     const int place = lists.insertGroup(lists.rows(), field, -1); // -1: refused
//     lists.store(choices.crossTab);
#pragma once

#include "designer/wizard/WizardInfo.h"
#include "model/crosstab/VCrossTabDescription.h"

#include <memory>
#include <string>
#include <vector>

namespace zentyr {
class RDFieldDefinition;
}

namespace zentyr::ui {

class CrossTabLists
{
public:
    using Groups = std::vector<std::unique_ptr<VCrossTabGroupDescription>>;
    using Summaries = std::vector<std::unique_ptr<SummaryWizardInfo>>;

    /// The field that the group groups by.
    static RDFieldDefinition* fieldOf(const VCrossTabGroupDescription& group);
    /// Whether the field's groups take a condition: a date's, a time's or a boolean's.
    static bool takesConditions(const RDFieldDefinition* field);

    Groups& rows() { return m_rows; }
    Groups& columns() { return m_columns; }
    Summaries& summaries() { return m_summaries; }
    const Summaries& summaries() const { return m_summaries; }

    /// The lists anew from the description.
    void load(const VCrossTabDescription& crossTab);
    /// The description's groups and summaries from the lists, which lose their repeated entries.
    void store(VCrossTabDescription& crossTab);
    void clear();

    bool mayGroup(const Groups& groups, const RDFieldDefinition* field) const;
    /// A group of the field at the place (-1 or past the end: the end), named as no other group is; the place, or -1
    /// when the list may not group by the field.
    int insertGroup(Groups& groups, RDFieldDefinition* field, int at);
    /// A summary of the field, of its default operation, at the place; the place.
    int insertSummary(RDFieldDefinition& field, int at);

    /// Takes the entry at `index` out of its list and puts it at the place that `at` had (-1: the end); its place.
    template <class List>
    static int moveWithin(List& list, int index, int at)
    {
        if (index == at)
            return index;
        auto entry = std::move(list[static_cast<std::size_t>(index)]);
        list.erase(list.begin() + index);
        const int place = placeIn(list.size(), at);
        list.insert(list.begin() + place, std::move(entry));
        return place;
    }
    /// The place in a list of the size: `at`, or the end for -1 or past it.
    static int placeIn(std::size_t size, int at);

private:
    std::wstring uniqueGroupName(const RDFieldDefinition& field) const;

    Groups m_rows;
    Groups m_columns;
    Summaries m_summaries;
};

} // namespace zentyr::ui
