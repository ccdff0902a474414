// A combo box of a subreport's fields for the Subreport Links dialog: each entry is a `LinkChoice`, a field, a column
// whose field is made when it is chosen, or a heading or proposal that carries no field. The combo keeps the choices
// that it shows; the page fills it again whenever the row or the subreport changes.
#pragma once

#include "designer/links/SubreportLinkRows.h"
#include "ui/controls/lists/CSOwnerDrawComboBox.h"

#include <vector>

namespace zentyr::ui::links {

class VFieldComboBox : public CSOwnerDrawComboBox
{
public:
    /// Shows these choices, in their order, with none selected.
    void setChoices(std::vector<LinkChoice> choices);
    void clearChoices() { setChoices({}); }
    const std::vector<LinkChoice>& choices() const { return m_choices; }

    int selectedIndex() const;
    void select(int index);
    /// The selected entry; null when nothing is selected.
    const LinkChoice* selectedChoice() const;
    /// The first entry whose text begins with `prefix`, ignoring case; -1 when none does.
    int findPrefix(const std::wstring& prefix) const;
    /// The entry of this field, or -1.
    int findField(const RDFieldDefinition* field) const;

private:
    std::vector<LinkChoice> m_choices;
};

} // namespace zentyr::ui::links
