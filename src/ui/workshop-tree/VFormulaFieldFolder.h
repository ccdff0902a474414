// The folder "Formula Fields" of the workshop's tree: the report's formula fields, sorted by name, each marked by
// whether the report uses it. Opening the folder again rebuilds its items only when a name or a use changed.
#pragma once

#include "ui/workshop-tree/VWorkshopTreeFolder.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zentyr {
class RDFieldManager;
class RDReportDocument;
} // namespace zentyr

namespace zentyr::ui {

class VFormulaFieldFolder final : public VWorkshopTreeFolder
{
public:
    explicit VFormulaFieldFolder(RDReportDocument& document);

    /// The root, openable when the report has a formula field.
    Status buildRoot(CSTreeCtrl& tree) override;
    Status expandItem(CSTreeCtrl& tree, HTREEITEM item) override;
    RDFieldDefinition* getItemObject(const CSTreeCtrl& tree, HTREEITEM item) const override;
    void refresh(CSTreeCtrl& tree) override;

    HTREEITEM root() const { return m_root; }

private:
    struct Entry
    {
        std::wstring name;
        std::uint32_t useCount = 0;
        bool operator==(const Entry&) const = default;
    };
    std::vector<Entry> collect() const;

    RDFieldManager* m_fields;
    std::vector<Entry> m_shown;
    HTREEITEM m_root = nullptr;
};

} // namespace zentyr::ui
