// The commands that change one report-wide setting: margins, print date and time, the report's kind and its layout
// record, the record and group sort fields; and two that exist for what they do to the history: a barrier that
// empties it once the user agrees, and the re-run of the report expert, after which nothing can be undone.
#pragma once

#include "designer/ReportCommand.h"
#include "designer/commands/objects/MemorySnapshots.h"
#include "fields/FieldRef.h"
#include "model/RDReportKindLayout.h"
#include "pages/printers/PageMargins.h"
#include "support/dates/Dates.h"

#include <cstdint>
#include <list>
#include <span>

struct IUnknown;

namespace zentyr {

class RDSortField;

namespace ReportOptionText {

DEFINE_STRING(setPageMargins, 17075, "Set Page Margins");
DEFINE_STRING(setReportDate, 17076, "Set Report Date");
DEFINE_STRING(sortRecords, 16961, "Sort Records");
DEFINE_STRING(confirmCommand, 16970, "Confirm Command");
DEFINE_STRING(reportExpertWarning, 17258,
              "Warning: On completion, the report expert will replace your existing report definition and cannot be "
              "undone, although you may cancel safely at any point before completion. Would you like to continue "
              "with the command?");

} // namespace ReportOptionText

class RDSetPageMarginsCommand final : public ReportCommand
{
    DECLARE_CLASS(RDSetPageMarginsCommand, ReportCommand)

public:
    RDSetPageMarginsCommand(RDReportDocument& document, const PageMargins& margins, bool marginsFollowPrinter);

    bool canUndo() const override { return true; }
    Status prepare() override;
    Status execute() override { return apply(m_newMargins, m_newFollowPrinter); }
    Status undo() override { return apply(m_oldMargins, m_oldFollowPrinter); }

private:
    Status apply(const PageMargins& margins, bool followPrinter);

    /// As the report stores them: a side left to the printer stays so after undo.
    PageMargins m_oldMargins;
    PageMargins m_newMargins;
    bool m_oldFollowPrinter = false;
    bool m_newFollowPrinter;
};

/// Unset is -1 for both the day and the time.
class RDSetReportDateCommand final : public ReportCommand
{
    DECLARE_CLASS(RDSetReportDateCommand, ReportCommand)

public:
    RDSetReportDateCommand(RDReportDocument& document, DayNumber date, SecondOfDay time, bool setByUser);

    bool canUndo() const override { return true; }
    Status prepare() override;
    Status execute() override { return apply(m_newDate, m_newTime, m_newSetByUser); }
    Status undo() override { return apply(m_oldDate, m_oldTime, m_oldSetByUser); }

private:
    Status apply(DayNumber date, SecondOfDay time, bool setByUser);

    DayNumber m_oldDate = -1;
    DayNumber m_newDate;
    SecondOfDay m_oldTime = -1;
    SecondOfDay m_newTime;
    bool m_oldSetByUser = false;
    bool m_newSetByUser;
};

/// The layout record of mailing-label and multi-column reports. A step of the Section Expert: it has no name of its
/// own.
class RDSetReportSettingsCommand final : public ReportCommand
{
    DECLARE_CLASS(RDSetReportSettingsCommand, ReportCommand)

public:
    RDSetReportSettingsCommand(RDReportDocument& document, const RDReportKindLayout& layout);

    bool canUndo() const override { return true; }
    Status execute() override { return apply(m_newLayout); }
    Status undo() override { return apply(m_oldLayout); }

private:
    Status apply(const RDReportKindLayout& layout);

    RDReportKindLayout m_newLayout;
    RDReportKindLayout m_oldLayout;
};

class RDSetReportKindCommand final : public ReportCommand
{
    DECLARE_CLASS(RDSetReportKindCommand, ReportCommand)

public:
    RDSetReportKindCommand(RDReportDocument& document, ReportKind kind);

    bool canUndo() const override { return true; }
    Status execute() override { return apply(m_newKind); }
    Status undo() override { return apply(m_oldKind); }

private:
    Status apply(ReportKind kind);

    ReportKind m_oldKind;
    ReportKind m_newKind;
};

enum class SortListKind : std::int32_t { records = 0, groups = 1 };

/// Replaces the record or the group sort fields with a list. Both lists are kept as snapshots, never as sort fields,
/// whose fields other commands may delete and make again.
class RDSortRecordsCommand final : public ReportCommand
{
    DECLARE_CLASS(RDSortRecordsCommand, ReportCommand)

public:
    RDSortRecordsCommand(RDReportDocument& document, std::span<const RDSortField* const> sortFields, SortListKind kind);

    bool canUndo() const override { return true; }
    Status prepare() override { return m_constructionStatus; }
    Status execute() override { return apply(m_newCount, m_newSnapshot, true); }
    Status undo() override { return apply(m_oldCount, m_oldSnapshot, false); }

private:
    Status snapshot(std::span<const RDSortField* const> sortFields, std::uint16_t& count, HeapSnapshot& block) const;
    Status apply(std::uint16_t count, HeapSnapshot& block, bool doing);

    SortListKind m_kind;
    Status m_constructionStatus = Status::ok;
    std::uint16_t m_oldCount = 0;
    HeapSnapshot m_oldSnapshot;
    std::uint16_t m_newCount = 0;
    HeapSnapshot m_newSnapshot;
    /// While the change is done, the fields of the list it replaced: a summary that only that list sorted by stays
    /// among the report's summaries, at its place, for the undo; once the undo has given the list back, nothing holds
    /// them.
    std::list<FieldRef<RDFieldDefinition>> m_replacedFields;
};

/// Changes nothing and cannot be undone: done through the history's confirmation, it empties the history when the
/// user agrees.
class RDHistoryBarrierCommand final : public ReportCommand
{
    DECLARE_CLASS(RDHistoryBarrierCommand, ReportCommand)

public:
    RDHistoryBarrierCommand(RDReportDocument& document, std::uint32_t window)
        : ReportCommand(document), m_window(window)
    {}

    Status execute() override { return Status::ok; }

private:
    [[maybe_unused]] std::uint32_t m_window;
};

/// Runs the report expert again over an OLAP report, once the user has agreed that it replaces the report. Its pages
/// are not shown here, so it ends as an expert that the user cancelled and the history keeps what it held.
class RDReportExpertCommand final : public ReportCommand
{
    DECLARE_CLASS(RDReportExpertCommand, ReportCommand)

public:
    RDReportExpertCommand(RDReportDocument& document, std::uint32_t window, IUnknown* components);
    ~RDReportExpertCommand() override;

    bool cannotBeUndone() const override { return false; }
    Status execute() override;

private:
    std::uint32_t m_window;
    IUnknown* m_components;
};

} // namespace zentyr
