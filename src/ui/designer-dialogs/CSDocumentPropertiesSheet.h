// The document properties sheet: the report's summary information (title, subject, author, keywords, comments,
// template) to edit, with its option to save a preview picture, and the statistics that its saves recorded, to look
// at. OK writes the summary back; the statistics are never written, and Cancel keeps everything as it was.
//
//     CSDocumentPropertiesSheet sheet(document, owner);
//     if (sheet.doModal()) ... the summary information holds what the user typed ...
#pragma once

#include "ui/dialogs/CSPropertySheet.h"

#include <string>

namespace zentyr {
class CSDoc;
struct DesignerDialogRequest;
} // namespace zentyr

namespace zentyr::ui {

class VDocumentSummaryPage final : public CSPropertyPage
{
public:
    VDocumentSummaryPage();

    std::wstring application, title, subject, author, keywords, comments, templateName;
    int savePreviewPicture = 0;

protected:
    Status doDataExchange(DataExchange& exchange) override;
};

class VDocumentStatisticsPage final : public CSPropertyPage
{
public:
    VDocumentStatisticsPage();

    std::wstring lastSavedBy, revision, editingTime, lastPrinted, created, lastSaved;

protected:
    Status doDataExchange(DataExchange& exchange) override;
};

class CSDocumentPropertiesSheet final : public CSPropertySheet
{
public:
    CSDocumentPropertiesSheet(CSDoc& document, HWND parent);

    /// True when the user pressed OK; the summary information then holds the pages' texts.
    bool doModal();

private:
    CSDoc& m_document;
};

/// The runner of the designer's document properties: the main report's summary information, which OK changes in place
/// and marks the document, without a step of the history.
Status runDocumentPropertiesSheet(DesignerDialogRequest& request);

} // namespace zentyr::ui
