// Where a report is opened from and saved to. A document may own one as its handler. Files are the only kind.
#pragma once

#include "document/RDReportDocument.h"
#include "support/user/UserInterface.h"

#include <memory>
#include <string>

namespace zentyr {

class RDReportSource
{
public:
    virtual ~RDReportSource() = default;

    /// Null on failure.
    virtual RefPtr<RDReportDocument> openDocument() = 0;
    /// The new subdocument remembers its source; the sections of its page header and footer become report header and
    /// footer sections. Null on failure, when `failure` (if given) takes the status that says why.
    virtual RDReportDocument* openAsSubreport(RDReportDocument& /*parent*/, Status* failure = nullptr)
    {
        if (failure)
            *failure = Status::notImplemented;
        return nullptr;
    }
    /// A document that adopts the file takes its path too.
    virtual Status saveDocument(RDReportDocument& document, SaveKind kind) = 0;

    virtual std::wstring getPath() const = 0;
    virtual std::wstring getFilePath() const = 0;
    virtual void setPath(std::wstring /*path*/) {}
    virtual std::wstring getDisplayName() const { return getPath(); }

    /// The extension that the source was chosen with.
    std::wstring defaultExtension;
};

class RDFileReportSource final : public RDReportSource
{
public:
    explicit RDFileReportSource(std::wstring path) : m_path(std::move(path)) {}

    RefPtr<RDReportDocument> openDocument() override;
    RDReportDocument* openAsSubreport(RDReportDocument& parent, Status* failure = nullptr) override;
    Status saveDocument(RDReportDocument& document, SaveKind kind) override;

    std::wstring getPath() const override { return m_path; }
    std::wstring getFilePath() const override { return m_path; }
    void setPath(std::wstring path) override { m_path = std::move(path); }

private:
    std::wstring m_path;
};

/// Asks the user for the name of a report file.
struct ReportFilePrompt final : UserPrompt
{
    std::string_view subject() const override { return "a report file"; }
    bool hasDialog() const override { return true; }

    FileOperation operation = FileOperation::open;
    std::wstring filter;
    std::wstring defaultExtension;
    std::wstring title; ///< The dialog's caption; empty for the system's own ("Open", "Save As").
    std::wstring path;  ///< What to offer, and then the answer.
};

/// Null when the user chooses nothing.
std::unique_ptr<RDFileReportSource> showOpenDialog(std::wstring filter, std::wstring defaultExtension,
                                                   std::wstring initialFile);
std::unique_ptr<RDFileReportSource> showOpenReportDialog(std::wstring initialFile);

/// Offers the document's path, or else a name made from its title.
Status promptForSavePath(const RDReportDocument& document, std::wstring& path);

} // namespace zentyr
