// Define Description, which Set Default Values opens: the description of one of the default values.
#pragma once

#include "fields/ValueType.h"
#include "ui/dialogs/CSDialog.h"
#include "ui/dialogs/ControlBindings.h"
#include <string>
#include <vector>

namespace zentyr::ui {

/// What Define Description shows: the value chosen, and its description.
struct DescribedValue
{
    std::wstring value;
    std::wstring description;
};

/// Define Description: the description of one of the default values.
class VValueDescriptionDialog final : public CSDialog
{
public:
    VValueDescriptionDialog(HWND parent, ValueType type, std::vector<std::wstring> values, int chosen,
                            std::wstring description);

    /// After OK: the value's row in the list given, or -1, and the description.
    int chosenIndex() const { return m_chosen; }
    const std::wstring& description() const { return m_entry.description; }

protected:
    Status doDataExchange(DataExchange& exchange) override;
    void onOK() override;

private:
    ValueType m_type;
    std::vector<std::wstring> m_values;
    int m_chosen;
    DescribedValue m_entry;
    BoundControls<DescribedValue> m_controls;
};

} // namespace zentyr::ui
