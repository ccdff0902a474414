#include "ui/option-pages/VOptionsSheet.h"

#include "designer/interfaces/DesignerDialogRequest.h"
#include "document/RDReportDocument.h"
#include "framework/ResourceStrings.h"
#include "model/NewObjectOptions.h"
#include "support/NotBuiltYet.h"
#include "support/errors/ErrorChain.h"
#include "support/options/DatabaseOptions.h"
#include "support/options/ReportViewOptions.h"
#include "ui/explorer/ExplorerMessages.h"

namespace zentyr::ui {
namespace {

/// An empty page as large as the sheet's others, made in memory: the page of a later piece of work has no template
/// of its own yet.
struct alignas(4) EmptyPageTemplate
{
    DLGTEMPLATE head{.style = DS_SETFONT | DS_3DLOOK | DS_CONTROL | WS_CHILD | WS_CAPTION,
                     .dwExtendedStyle = 0,
                     .cdit = 0,
                     .x = 0,
                     .y = 0,
                     .cx = 286,
                     .cy = 160};
    WORD menu = 0;
    WORD windowClass = 0;
    WORD caption = 0;
    WORD pointSize = 8;
    wchar_t face[13] = L"MS Shell Dlg";
};

const EmptyPageTemplate emptyPage{};

/// The later pages, in their places in the sheet after the Fields page (one).
struct LaterPageRow
{
    const wchar_t* title;
    const char* what;
};
constexpr LaterPageRow laterPages[] = {
    {L"Fonts", "the Options sheet's Fonts page"},
};

} // namespace

LaterOptionsPage::LaterOptionsPage(std::wstring title, std::string_view what)
    : CSPropertyPage(&emptyPage.head, 0, sizeof emptyPage), m_what(what)
{
    setTitle(std::move(title));
}

bool LaterOptionsPage::onSetActive()
{
    ignoreStatus(showError(notBuiltYet(m_what), handle()));
    return true;
}

VOptionsSheet::VOptionsSheet(HWND owner, HostMode hostMode)
    : m_sheet(loadString(optionsSheetCaption), owner), m_layout(hostMode), m_database(getDatabaseOptions())
{
    for (std::size_t index = 0; index < m_later.size(); ++index)
        m_later[index] = std::make_unique<LaterOptionsPage>(laterPages[index].title, laterPages[index].what);
    m_sheet.addPage(m_layout);
    m_sheet.addPage(m_database);
    m_sheet.addPage(m_editors);
    m_sheet.addPage(m_dataSourceDefaults);
    m_sheet.addPage(m_reporting);
    m_sheet.addPage(m_fields);
    m_sheet.addPage(*m_later[0]);
}

INT_PTR VOptionsSheet::run()
{
    DatabaseOptions& database = getDatabaseOptions();
    m_layout.loadFromOptions(getReportViewOptions(), getNewObjectOptions());
    m_database.loadFromOptions();
    m_editors.loadFromOptions();
    m_dataSourceDefaults.load(database);
    m_reporting.load();
    m_fields.loadDefaults();
    const INT_PTR answer = m_sheet.doModal();
    if (answer != IDOK)
        return answer;
    m_layout.saveToOptions(getReportViewOptions(), getNewObjectOptions());
    m_database.saveToOptions();
    m_editors.saveToOptions();
    m_dataSourceDefaults.save(database);
    m_reporting.store();
    m_fields.saveDefaults();
    return answer;
}

void installOptionsSheet(bool on)
{
    dialogRegistry().installOrRemove<DesignerDialogRequest>(on, DialogId::fileOptions,
                                                            [](DesignerDialogRequest& request) -> Status {
                                                                VOptionsSheet sheet(request.owner);
                                                                RETURN_IF_ERROR(modalAnswer(sheet.run()));
                                                                request.document.setModified();
                                                                return Status::ok;
                                                            });
}

} // namespace zentyr::ui
