/*
 * Changes report-wide settings: page margins, print date, report kind and layout, and the sort
 * lists; a last command stands for re-entering the report expert and changes nothing. The setting
 * commands keep an old and a new value and pass either one to the same `apply`. Margins and date
 * read the old value in `prepare`, the others in their constructor, so each must be prepared or
 * made while the report still has what undo should bring back. Sort lists are kept as archive
 * snapshots and are read back into new sort fields each time.
 */
#include "designer/commands/report/ReportOptionCommands.h"

#include "document/RDReportDocument.h"
#include "fields/RDFieldDefinition.h"
#include "model/RDReportDefinition.h"
#include "model/ViewHint.h"
#include "model/groups/RDSortField.h"
#include "support/streams/CSArchive.h"
#include "support/user/MessageBoxes.h"

#include <unknwn.h>

#include <memory>
#include <vector>

namespace zentyr {
namespace {

/// The report expert's kind for reports over an OLAP cube, the only ones it can be re-entered for.
constexpr DataSourceKind reenterableExpertKind = DataSourceKind::olap;

} // namespace

// Set Page Margins

RDSetPageMarginsCommand::RDSetPageMarginsCommand(RDReportDocument& document, const PageMargins& margins,
                                                 bool marginsFollowPrinter)
    : ReportCommand(document, ReportOptionText::setPageMargins),
      m_newMargins(margins),
      m_newFollowPrinter(marginsFollowPrinter)
{}

// Must run before the first `apply`; afterwards it would take the new margins for the old ones.
Status RDSetPageMarginsCommand::prepare()
{
    const RDReportDefinition& report = getReport();
    m_oldMargins = report.getStoredMargins();
    m_oldFollowPrinter = report.settings().marginsFollowPrinter;
    return Status::ok;
}

Status RDSetPageMarginsCommand::apply(const PageMargins& margins, bool followPrinter)
{
    RDReportDefinition& report = getReport();
    // The definition marks the document and tells the views of the margins itself.
    report.setPageMargins(margins);
    report.setMarginsFollowPrinter(followPrinter);
    return Status::ok;
}

// Set Report Date

RDSetReportDateCommand::RDSetReportDateCommand(RDReportDocument& document, DayNumber date, SecondOfDay time,
                                               bool setByUser)
    : ReportCommand(document, ReportOptionText::setReportDate),
      m_newDate(date),
      m_newTime(time),
      m_newSetByUser(setByUser)
{}

// The date is read from the main document, where `apply` also sets it, so a command made for a
// subreport's document keeps and changes the same values.
Status RDSetReportDateCommand::prepare()
{
    const RDReportDocument& main = getReportDocument().getMainDocument();
    m_oldDate = main.getPrintDate();
    m_oldTime = main.getPrintTime();
    m_oldSetByUser = main.isPrintDateTimeSetByUser();
    return Status::ok;
}

// One flag covers both date and time. Unlike the margins command, this one updates the views and
// marks the document itself, after both values are set so that the views see them together.
Status RDSetReportDateCommand::apply(DayNumber date, SecondOfDay time, bool setByUser)
{
    RDReportDocument& main = getReportDocument().getMainDocument();
    main.setPrintDate(date, setByUser);
    main.setPrintTime(time, setByUser);
    main.updateViews(ViewHint::sections);
    main.setModified();
    return Status::ok;
}

// The report's kind and layout

RDSetReportSettingsCommand::RDSetReportSettingsCommand(RDReportDocument& document, const RDReportKindLayout& layout)
    : ReportCommand(document), m_newLayout(layout), m_oldLayout(getReport().settings().kindLayout)
{}

// Serves both directions by replacing the whole layout record. The old one was copied when the
// command was constructed.
Status RDSetReportSettingsCommand::apply(const RDReportKindLayout& layout)
{
    getReport().settings().kindLayout = layout;
    return Status::ok;
}

RDSetReportKindCommand::RDSetReportKindCommand(RDReportDocument& document, ReportKind kind)
    : ReportCommand(document), m_oldKind(getReport().settings().reportKind), m_newKind(kind)
{}

Status RDSetReportKindCommand::apply(ReportKind kind)
{
    getReport().settings().reportKind = kind;
    return Status::ok;
}

// Sort Records

RDSortRecordsCommand::RDSortRecordsCommand(RDReportDocument& document, std::span<const RDSortField* const> sortFields,
                                           SortListKind kind)
    : ReportCommand(document, ReportOptionText::sortRecords), m_kind(kind)
{
    // Both lists are written out here, so the caller's sort fields need to live only as long as
    // the constructor runs. A constructor cannot return a status, so the first failure stays in
    // `m_constructionStatus`, and a failure with the old list leaves the new one unwritten.
    const RDReportDefinition::SortFields& current =
        kind == SortListKind::records ? getReport().recordSortFields() : getReport().groupSortFields();
    std::vector<const RDSortField*> old;
    for (const auto& sortField : current)
        old.push_back(sortField.get());
    m_constructionStatus = snapshot(old, m_oldCount, m_oldSnapshot);
    if (succeeded(m_constructionStatus))
        m_constructionStatus = snapshot(sortFields, m_newCount, m_newSnapshot);
}

// An empty list is a count of 0 with an empty block, which `apply` takes as a list to clear
// without reading the block.
Status RDSortRecordsCommand::snapshot(std::span<const RDSortField* const> sortFields, std::uint16_t& count,
                                      HeapSnapshot& block) const
{
    count = static_cast<std::uint16_t>(sortFields.size());
    block.clear();
    if (count == 0)
        return Status::ok;
    // `saveSnapshot` answers only yes or no, so the writer leaves its own status here. If the
    // third of five fields fails to write, the caller gets that failure and not `memoryFull`.
    Status status = Status::ok;
    const bool saved = saveSnapshot(
        [&](CSArchive& archive) {
            for (const RDSortField* sortField : sortFields)
                if (failed(status = sortField->writeToArchive(archive)))
                    return status;
            return Status::ok;
        },
        block);
    if (failed(status))
        return status;
    return saved ? Status::ok : Status::memoryFull;
}

// The whole list is read before the report is touched, so a failed read leaves the present sorting
// as it was. An entry that yields no sort field is skipped, and the list may then be shorter than
// `count`.
Status RDSortRecordsCommand::apply(std::uint16_t count, HeapSnapshot& block, bool doing)
{
    RDReportDefinition& report = getReport();
    // A reference to the report's live list, so the fields to be held must be taken from it before
    // the list is replaced below.
    const RDReportDefinition::SortFields& current =
        m_kind == SortListKind::records ? report.recordSortFields() : report.groupSortFields();
    std::vector<std::unique_ptr<RDSortField>> read;
    if (count) {
        RETURN_IF_ERROR(loadSnapshot(block, [&](CSArchive& archive) {
            for (std::uint16_t index = 0; index < count; ++index) {
                std::unique_ptr<RDSortField> sortField;
                RETURN_IF_ERROR(RDSortField::readFromArchive(archive, *report.getFieldManager(), sortField));
                if (sortField)
                    read.push_back(std::move(sortField));
            }
            return Status::ok;
        }));
    }
    // Plain pointers for the replace calls; `read` owns the sort fields until this method returns.
    std::vector<const RDSortField*> fields;
    for (const auto& sortField : read)
        fields.push_back(sortField.get());
    // A database field keeps its place in the report's list unused, and would be saved while held.
    if (doing)
        for (const auto& sortField : current)
            if (RDFieldDefinition* field = sortField->getField(); field && !field->isDatabaseField())
                m_replacedFields.emplace_back(nullptr, FieldCount::hold).set(field);
    if (m_kind == SortListKind::records)
        report.replaceRecordSortFields(fields);
    else
        report.replaceGroupSortFields(fields);
    // On undo the holds are dropped only now, when the old list is back in the report and uses
    // those fields again. Dropped earlier, a field could lose its last use before the list took it
    // up.
    if (!doing)
        m_replacedFields.clear();
    RDReportDocument& document = getReportDocument();
    document.setModified();
    document.updateViews(ViewHint::sorting);
    return Status::ok;
}

// Report expert

RDReportExpertCommand::RDReportExpertCommand(RDReportDocument& document, std::uint32_t window, IUnknown* components)
    : ReportCommand(document), m_window(window), m_components(components)
{
    // The command keeps its own reference for as long as it lives, and the destructor gives it
    // back. A null pointer is allowed and skipped in both places.
    if (m_components)
        m_components->AddRef();
}

RDReportExpertCommand::~RDReportExpertCommand()
{
    if (m_components)
        m_components->Release();
}

// Each way out returns `userCancelled`, even when the user answers Yes. The question is asked only
// for a report of the re-enterable kind; for others the method returns without showing anything.
Status RDReportExpertCommand::execute()
{
    if (getReport().settings().dataSourceKind != reenterableExpertKind)
        return Status::userCancelled;
    // The window arrives as a 32-bit number and is widened to pointer size before it becomes a
    // handle.
    const HWND owner = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(m_window));
    if (showResourceMessageBoxForWindow(owner, ReportOptionText::confirmCommand, ReportOptionText::reportExpertWarning,
                                        MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
        return Status::userCancelled;
    // The expert's pages are not shown by this server: it answers as an expert that the user cancelled, which leaves
    // the report and its history as they were.
    return Status::userCancelled;
}

} // namespace zentyr
