// Small commands that each swap one property of a report object: its name ("Change Object Format"), its field format
// ("Change Field Format") and its tie to the repository ("Disconnect from Repository").
#pragma once

#include "designer/commands/objects/RDObjectCommand.h"

#include <string>

namespace zentyr {

class RDFieldFormat;

class RDRenameObjectCommand final : public RDObjectCommand
{
    DECLARE_CLASS(RDRenameObjectCommand, RDObjectCommand)

public:
    RDRenameObjectCommand(RDReportDocument& document, const RDReportObject& object, std::wstring newName);

    bool canUndo() const override { return true; }
    /// A name that the object refuses is no failure.
    Status execute() override { return rename(m_newName); }
    Status undo() override { return rename(m_oldName); }

private:
    Status rename(const std::wstring& name);

    std::wstring m_newName;
    std::wstring m_oldName;
};

class RDChangeFieldFormatCommand final : public RDObjectCommand
{
    DECLARE_CLASS(RDChangeFieldFormatCommand, RDObjectCommand)

public:
    /// Keeps copies of the object's format and of `newFormat`; the caller keeps its own.
    RDChangeFieldFormatCommand(RDReportDocument& document, const RDReportObject& fieldObject,
                               const RDFieldFormat& newFormat);

    bool canUndo() const override { return true; }
    Status execute() override { return apply(true); }
    Status undo() override { return apply(false); }

private:
    Status apply(bool after);

    // Kept as bytes: a live copy holds copies of the format's formulas, which the report would save with its own for
    // as long as the command lives.
    RDObjectSnapshotPair m_formats;
    bool m_hasFormat = false;
};

class RDDisconnectFromRepositoryCommand final : public RDObjectCommand
{
    DECLARE_CLASS(RDDisconnectFromRepositoryCommand, RDObjectCommand)

public:
    RDDisconnectFromRepositoryCommand(RDReportDocument& document, std::wstring repositoryId,
                                      const RDReportObject& object);

    bool canUndo() const override { return true; }
    Status execute() override;
    Status undo() override;

private:
    std::wstring m_repositoryId;
};

} // namespace zentyr
