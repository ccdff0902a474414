// Puts a report's structure into a tree control: the report at the root, its areas in print order (an area of one
// section shows only its section), their sections, and each section's report objects, named and pictured by kind,
// dimmed when suppressed. Each node's data is an RVReportTreeItemInfo that says what it stands for; the builder owns
// them. A derived builder hangs more below each node through the hooks.
//
//     RVReportTreeBuilder builder(document, tree);
//     RETURN_IF_ERROR(builder.fill(nullptr));
//     const RVReportTreeItemInfo* info = RVReportTreeBuilder::infoOf(tree, tree.getSelectedItem());
#pragma once

#include "fields/FieldUse.h"
#include "support/Status.h"
#include "ui/controls/tree/CSTreeCtrl.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zentyr {
class CSObject;
class RDArea;
class RDReportDocument;
class RDReportObject;
class RDSection;
} // namespace zentyr

namespace zentyr::ui {

enum class ReportTreeItemKind : std::int32_t {
    area = 0,
    section = 1,
    reportObject = 2,
    report = 3,
    formattingFormula = 4,
};

/// What a node of the report's tree stands for. Nodes sort by name, ignoring case.
struct RVReportTreeItemInfo
{
    std::wstring name;
    CSObject* object = nullptr;
    HTREEITEM treeItem = nullptr;
    ReportTreeItemKind kind = ReportTreeItemKind::report;
    /// A formula's node keeps its formula from going while the node is shown; null once it went all the same.
    FieldHold formula;

    bool isEqual(const RVReportTreeItemInfo& other) const;
    bool isLessThan(const RVReportTreeItemInfo& other) const;
};

/// The pictures of the nodes, as entries added to one base number.
enum class ReportTreeImage : int {
    report = 0,
    area = 2,
    section = 3,
    text = 4,
    field = 5,
    line = 6,
    box = 7,
    chart = 8,
    map = 9,
    ole = 10,
    subreport = 11,
    crossTab = 12,
    olapGrid = 13,
    databasePicture = 14,
    other = 15,
};

/// What a builder may leave out.
class ReportTreeFilter
{
public:
    virtual ~ReportTreeFilter() = default;
    virtual bool acceptObject(const RDReportObject&) { return true; }
    virtual bool acceptArea(const RDArea&) { return true; }
    virtual bool acceptSection(const RDSection&) { return true; }
};

class RVReportTreeBuilder
{
public:
    /// Added to a picture's entry when its area, section or object is suppressed, and when it is hidden.
    static constexpr int suppressedImageOffset = 16;
    static constexpr int hiddenImageOffset = 30;
    /// The state pictures of an object's node: one of the repository's, and one of the report's own.
    static constexpr int repositoryObjectState = 1;
    static constexpr int ownObjectState = 3;
    /// The longest text or field part of an object's node, and how much of a longer one is kept.
    static constexpr std::size_t longestObjectText = 40;
    static constexpr std::size_t keptObjectText = 37;

    RVReportTreeBuilder(RDReportDocument& document, CSTreeCtrl& tree) : m_document(document), m_tree(tree) {}
    virtual ~RVReportTreeBuilder() = default;
    RVReportTreeBuilder(const RVReportTreeBuilder&) = delete;
    RVReportTreeBuilder& operator=(const RVReportTreeBuilder&) = delete;

    void setImageBase(int base);
    void setFilter(ReportTreeFilter* filter) { m_filter = filter; }
    bool m_showStates = false;
    bool m_sortedObjects = true;

    /// Without a parent the report's node is made at the root first; with one, that item is the report's node.
    Status fill(HTREEITEM parentItem);
    HTREEITEM rootItem() const { return m_rootItem; }
    /// The info of a node that a builder made; null for any other.
    static RVReportTreeItemInfo* infoOf(const CSTreeCtrl& tree, HTREEITEM item);
    /// The text of an object's node.
    static std::wstring objectText(const RDReportObject& object);

protected:
    /// Each answers false when the node's info could not be made, which ends the walk.
    virtual bool addItemInfo(HTREEITEM item, const std::wstring& name, int image, CSObject* object,
                             ReportTreeItemKind kind);
    virtual bool onArea(HTREEITEM item, const std::wstring& name, int image, RDArea& area);
    virtual bool onSection(HTREEITEM item, const std::wstring& name, int image, RDSection& section);
    virtual bool onObject(HTREEITEM item, const std::wstring& name, int image, RDReportObject& object);

    int image(ReportTreeImage entry) const { return m_images[static_cast<std::size_t>(entry)]; }
    CSTreeCtrl& tree() const { return m_tree; }
    RDReportDocument& document() const { return m_document; }
    void clearItems() { m_items.clear(); }
    std::vector<std::unique_ptr<RVReportTreeItemInfo>>& items() { return m_items; }

private:
    Status addArea(RDArea& area);
    Status addSection(RDSection& section, HTREEITEM parent);
    Status addObject(RDReportObject& object, HTREEITEM parent);

    ReportTreeFilter* m_filter = nullptr;
    RDReportDocument& m_document;
    CSTreeCtrl& m_tree;
    HTREEITEM m_rootItem = nullptr;
    std::vector<std::unique_ptr<RVReportTreeItemInfo>> m_items;
    std::array<int, 16> m_images{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
};

} // namespace zentyr::ui
