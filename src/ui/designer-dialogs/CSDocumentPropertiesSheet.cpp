/*
 * Copies a document's summary information into two page objects, shows them in a modal sheet and
 * copies the editable part back on OK. The pages' public members are the buffer between the
 * document and the controls, which doDataExchange connects. The runner compares the values before
 * and after, and refreshes the views and marks the document only if they differ.
 */
#include "ui/designer-dialogs/CSDocumentPropertiesSheet.h"

#include "designer/interfaces/DesignerDialogRequest.h"
#include "document/RDReportDocument.h"
#include "model/ViewHint.h"
#include "support/ApplicationName.h"
#include "support/strings/StringTable.h"
#include "ui/designer-dialogs/DesignerDialogIds.h"
#include "ui/designer-dialogs/DesignerDialogMessages.h"
#include "ui/dialogs/DataExchange.h"

#include <tuple>
#include <utility>

namespace zentyr::ui {

VDocumentSummaryPage::VDocumentSummaryPage() : CSPropertyPage(documentSummaryTemplate) {}

// Each pair ties a control to its member, and the first failing exchange ends the run. The
// application name is exchanged too, but doModal never writes it back.
Status VDocumentSummaryPage::doDataExchange(DataExchange& exchange)
{
    const std::pair<int, std::wstring*> texts[] = {
        {summaryApplication, &application},
        {summaryAuthor, &author},
        {summaryKeywords, &keywords},
        {summarySubject, &subject},
        {summaryComments, &comments},
        {summaryTemplateName, &templateName},
        {summaryTitle, &title},
    };
    for (const auto& [id, text] : texts)
        RETURN_IF_ERROR(exchangeText(exchange, id, *text));
    return exchangeCheck(exchange, summarySavePreview, savePreviewPicture);
}

VDocumentStatisticsPage::VDocumentStatisticsPage() : CSPropertyPage(documentStatisticsTemplate) {}

Status VDocumentStatisticsPage::doDataExchange(DataExchange& exchange)
{
    const std::pair<int, std::wstring*> texts[] = {
        {statisticsLastSavedBy, &lastSavedBy}, {statisticsRevision, &revision}, {statisticsEditingTime, &editingTime},
        {statisticsLastPrinted, &lastPrinted}, {statisticsCreated, &created},   {statisticsLastSaved, &lastSaved},
    };
    for (const auto& [id, text] : texts)
        RETURN_IF_ERROR(exchangeText(exchange, id, *text));
    return Status::ok;
}

// If the caption cannot be built, the sheet opens with an empty one.
CSDocumentPropertiesSheet::CSDocumentPropertiesSheet(CSDoc& document, HWND parent)
    : CSPropertySheet(fillTemplate(DesignerDialogText::documentPropertiesCaption, {}).value_or(std::wstring()), parent),
      m_document(document)
{}

// Hides the base class's doModal, so the call inside is qualified; unqualified, it would call
// itself.
bool CSDocumentPropertiesSheet::doModal()
{
    VDocumentSummaryPage summary;
    VDocumentStatisticsPage statistics;
    addPage(summary);
    addPage(statistics);

    CSSummaryInfo& info = m_document.getSummaryInfo();
    summary.application = applicationName();
    summary.title = info.getTitle();
    summary.subject = info.getSubject();
    summary.author = info.getAuthor();
    summary.keywords = info.getKeywords();
    summary.comments = info.getComments();
    summary.templateName = info.getTemplate();
    summary.savePreviewPicture = m_document.getSavePreviewPicture() ? BST_CHECKED : BST_UNCHECKED;

    statistics.lastSavedBy = info.getLastAuthor();
    statistics.revision = info.getRevisionNumber();
    statistics.created = info.getCreateDate();
    // The editing time counts from the creation: without one it means nothing.
    if (!statistics.created.empty())
        statistics.editingTime = info.getTotalEditTime();
    statistics.lastPrinted = info.getLastPrintedTime();
    statistics.lastSaved = info.getSaveDate();

    const bool accepted = CSPropertySheet::doModal() == IDOK;
    if (accepted) {
        info.setAuthor(summary.author);
        info.setKeywords(summary.keywords);
        info.setSubject(summary.subject);
        info.setComments(summary.comments);
        info.setTemplate(summary.templateName);
        info.setTitle(summary.title);
        // The member holds a button state, not a bool, so it is compared with BST_CHECKED.
        m_document.setSavePreviewPicture(summary.savePreviewPicture == BST_CHECKED);
    }
    // The pages are locals that the sheet was given by reference, so they are taken out before
    // they go out of scope, on Cancel as well.
    removePage(statistics);
    removePage(summary);
    return accepted;
}

Status runDocumentPropertiesSheet(DesignerDialogRequest& request)
{
    // A request made from a subreport also edits the main document's information.
    RDReportDocument& main = request.document.getMainDocument();
    // make_tuple copies the values, so the first call is a snapshot that later setters don't
    // alter. A newly editable property must be added here too, or changing it alone would go
    // unnoticed.
    const auto state = [&main] {
        const CSSummaryInfo& info = main.getSummaryInfo();
        return std::make_tuple(info.getTitle(), info.getSubject(), info.getAuthor(), info.getKeywords(),
                               info.getComments(), info.getTemplate(), main.getSavePreviewPicture());
    };
    const auto before = state();
    CSDocumentPropertiesSheet sheet(main, request.owner);
    if (!sheet.doModal())
        return Status::userCancelled;
    // OK with the same texts, such as a title retyped as it was, leaves the document unmarked.
    if (state() == before)
        return Status::ok;
    main.updateViews(ViewHint::summaryInfo);
    main.setModified();
    return Status::ok;
}

} // namespace zentyr::ui
