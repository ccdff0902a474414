// The combo "For subreport:" of the Subreport Links dialog: one entry a subreport, sorted by the subreport documents'
// report names. While a subreport is being inserted its one entry has the new document and no object.
#pragma once

#include "ui/controls/lists/CSOwnerDrawComboBox.h"

#include <vector>

namespace zentyr {
class RDReportDocument;
class RDSubreportObject;
} // namespace zentyr

namespace zentyr::ui {

struct VSubreportChoice
{
    RDSubreportObject* object = nullptr;
    RDReportDocument* document = nullptr;
};

class VSubreportComboBox final : public CSOwnerDrawComboBox
{
public:
    void addChoice(VSubreportChoice choice);
    void clearChoices();
    const std::vector<VSubreportChoice>& choices() const { return m_choices; }

    void select(int index);
    /// The entry of the object (or, with none, of the document); -1 when there is none.
    int find(const RDSubreportObject* object, const RDReportDocument* document) const;
    /// The chosen entry; null when nothing is chosen.
    const VSubreportChoice* selectedChoice() const;

private:
    std::vector<VSubreportChoice> m_choices;
};

} // namespace zentyr::ui
