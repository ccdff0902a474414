#include "document/RDReportSource.h"

#include "document/DocumentMessages.h"
#include "framework/ResourceStrings.h"
#include "model/RDReportDefinition.h"
#include "support/files/CSFile.h"
#include "support/strings/Strings.h"

namespace zentyr {

namespace {

constexpr wchar_t reportExtension[] = L"rpt";

} // namespace

RefPtr<RDReportDocument> RDFileReportSource::openDocument()
{
    RefPtr<RDReportDocument> document = RDReportDocument::create();
    return succeeded(document->openDocument(m_path)) ? document : nullptr;
}

RDReportDocument* RDFileReportSource::openAsSubreport(RDReportDocument& parent, Status* failure)
{
    const auto refuse = [&](Status why) -> RDReportDocument* {
        if (failure)
            *failure = why;
        return nullptr;
    };
    // Whether the file can be read at all: that failure has a better message than a failed load. Only a caller that
    // asks why is told; the others show their own message, and the probe's error would stay behind in the chain for
    // the next failure to show.
    if (failure) {
        CSFile probe;
        if (const Status status = probe.openFile(m_path, OpenFlags::read | OpenFlags::shareDenyNone); failed(status))
            return refuse(status);
        static_cast<void>(probe.close());
    }
    RDReportDocument* subreport = parent.addSubreportDocument();
    if (!subreport)
        return refuse(Status::memoryFull);
    if (const Status status = subreport->openDocument(m_path); failed(status)) {
        parent.removeSubreportDocument(*subreport);
        return refuse(status);
    }
    // A subreport prints within its frame, which has no page header or footer of its own. Moving the sections there
    // is no change to the report that was read: the subreport keeps its stamp, by which a refresh tells whether that
    // report has changed since.
    const DayNumber date = subreport->getModificationDate();
    const SecondOfDay time = subreport->getModificationTime();
    if (const Status status = subreport->getReportDefinition()->convertPageSectionsToReportSections(); failed(status)) {
        parent.removeSubreportDocument(*subreport);
        return refuse(status);
    }
    subreport->setModificationStamp(date, time);
    subreport->sourceRef() = RDReportSourceRef(m_path);
    return subreport;
}

Status RDFileReportSource::saveDocument(RDReportDocument& document, SaveKind kind)
{
    // No backup is needed: the document never touches the old file before the new one is whole.
    RETURN_IF_ERROR(document.saveDocument(m_path, kind));
    if (kind == SaveKind::adopt)
        document.updateViews(ViewHint::pathChanged);
    return Status::ok;
}

std::unique_ptr<RDFileReportSource> showOpenDialog(std::wstring filter, std::wstring defaultExtension,
                                                   std::wstring initialFile)
{
    ReportFilePrompt prompt;
    prompt.filter = std::move(filter);
    prompt.defaultExtension = std::move(defaultExtension);
    prompt.path = std::move(initialFile);
    if (failed(promptUser(prompt)) || prompt.path.empty())
        return nullptr;

    auto source = std::make_unique<RDFileReportSource>(std::move(prompt.path));
    source->defaultExtension = std::move(prompt.defaultExtension);
    return source;
}

std::unique_ptr<RDFileReportSource> showOpenReportDialog(std::wstring initialFile)
{
    return showOpenDialog(loadString(DocumentText::reportFileFilter), reportExtension, std::move(initialFile));
}

Status promptForSavePath(const RDReportDocument& document, std::wstring& path)
{
    ReportFilePrompt prompt;
    prompt.operation = FileOperation::save;
    prompt.filter = loadString(DocumentText::reportFileFilter);
    prompt.defaultExtension = reportExtension;
    prompt.path = document.getPathName();
    if (prompt.path.empty()) {
        const std::wstring title = document.getTitle();
        const std::wstring ending = L'.' + prompt.defaultExtension;
        prompt.path = title.substr(0, title.find_first_of(L"*?\"<>|:/\\"));
        if (!endsWith(prompt.path, ending, Case::ignore))
            prompt.path += ending;
    }
    RETURN_IF_ERROR(promptUser(prompt));
    path = std::move(prompt.path);
    return Status::ok;
}

} // namespace zentyr
