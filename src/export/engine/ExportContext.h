// ExportContext is the export model's working state for one format job: the lists through which equal records are
// shared (fonts, fields, line items, field objects and elements), the grid object chosen for an early module, the
// counters of the band layout and the facts about the module that decide how the model is built. The export sink makes
// one for each job and destroys it when the job ends, after the report record; destroying it empties the lists.
//
//     ExportContext context;
//     context.interfaceVersion = binder.getVersion();
//     ReportRecordData* report = nullptr;
//     RETURN_IF_ERROR(exportCode(buildReportRecord(report, document, title, nullptr, context, layout)));
#pragma once

#include <cstdint>
#include <memory>

namespace zentyr {

class RDReportObject;

/// One entry of a list of shared records. The node holds one reference of its record, released when it goes.
class ExportRecordNode
{
public:
    explicit ExportRecordNode(void* record) : m_record(record) {}
    virtual ~ExportRecordNode() = default;
    ExportRecordNode(const ExportRecordNode&) = delete;
    ExportRecordNode& operator=(const ExportRecordNode&) = delete;

    /// Whether `record`, newly made, describes what this node's record describes.
    virtual bool matches(const void* record) const = 0;

    void* record() const { return m_record; }
    std::unique_ptr<ExportRecordNode> next;

private:
    void* m_record;
};

/// A singly linked list of shared records, newest first.
class ExportRecordList
{
public:
    ExportRecordList() = default;
    ExportRecordList(const ExportRecordList&) = delete;
    ExportRecordList& operator=(const ExportRecordList&) = delete;
    ~ExportRecordList() { clear(); }

    /// The record of the first node that matches `record`, or null.
    void* find(const void* record) const;
    void push(std::unique_ptr<ExportRecordNode> node);
    /// Destroys every node, newest first, without recursion.
    void clear();
    bool empty() const { return !m_head; }

private:
    std::unique_ptr<ExportRecordNode> m_head;
};

/// The interface version that the model assumes until the module has been asked.
inline constexpr std::uint16_t defaultModelInterfaceVersion = 0x0500;
/// From this version on a module gets area pairs and sections; below it, bands cut into lines.
inline constexpr std::uint16_t areaPairInterfaceVersion = 0x0500;

/// Subreports within subreports are exported this many levels down at most; only a report whose subreports name each
/// other in a ring goes deeper.
inline constexpr std::uint16_t deepestSubreportNesting = 16;

struct ExportContext
{
    ExportRecordList fonts;
    ExportRecordList fields;
    ExportRecordList lineItems;
    /// Field objects and field elements.
    ExportRecordList shortRecords;

    /// The one grid object that a module below version 0x0500 sees, or null.
    RDReportObject* firstGridObject = nullptr;
    bool reportFooterSeen = false;
    /// 0: every level; otherwise the export shows the groups from this level down.
    std::uint16_t groupLevelLimit = 0;
    std::uint16_t headerLevelCount = 0;
    std::uint16_t footerLevelCount = 0;
    std::uint16_t interfaceVersion = defaultModelInterfaceVersion;
    /// From the module's format options: the items of a line, and the pictures of a band, in order of their left.
    bool sortLines = false;
    /// The format module is the XML one: XML tag records are built.
    bool xml = false;
    /// How many subreports down the records being built lie.
    std::uint16_t subreportDepth = 0;
};

} // namespace zentyr
