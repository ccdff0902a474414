// What the Format Editor's tests share: a report with objects in its details, the saved bytes that judge a command and
// its undo, and the user's ways with a page's controls.
#pragma once

#include "database/DBDatabaseDefinition.h"
#include "designer/interfaces/DesignerDialogRequest.h"
#include "model/NewObjectOptions.h"
#include "model/objects/RDBoxObject.h"
#include "model/objects/subreport/RDSubreportObject.h"
#include "pages/fonts/FontManager.h"
#include "parameters/links/RDPromptingVarLinkObject.h"
#include "model/objects/text/RDTextObject.h"
#include "support/commands/CSCommand.h"
#include "support/commands/CommandHistory.h"
#include "tests/harness/ScriptedUser.h"
#include "ui/format-pages/FormatPageIds.h"
#include "tests/harness/TestReport.h"
#include "tests/ui/DialogDriver.h"
#include "ui/format-dialogs/FormatDialogsFolder.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace zentyr::ui::test {

using zentyr::test::DialogDriver;
using zentyr::test::shownPage;

/// Chooses a list's entry as the user would: the list changes, and tells its page.
inline void choose(HWND page, int id, int index)
{
    SendDlgItemMessageW(page, id, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    PostMessageW(page, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(GetDlgItem(page, id)));
}

inline void setCheck(HWND page, int id, UINT state)
{
    CheckDlgButton(page, id, state);
    DialogDriver::click(page, id);
}

/// Types into an edit box or a combo box's edit field, which tells its page of the change.
inline void type(HWND page, int id, const wchar_t* text, WORD notification)
{
    SetDlgItemTextW(page, id, text);
    PostMessageW(page, WM_COMMAND, MAKEWPARAM(id, notification), reinterpret_cast<LPARAM>(GetDlgItem(page, id)));
}

/// Gives the Paragraph page a left indent alone.
inline void indentLeft(HWND page, const wchar_t* left)
{
    SetDlgItemTextW(page, paragraphFirstLineEdit, L"0");
    SetDlgItemTextW(page, paragraphRightEdit, L"0");
    SetDlgItemTextW(page, paragraphLeftEdit, left);
}

/// The index of the sheet's page whose tab reads `caption`, or -1.
inline int pageNamed(HWND sheet, const wchar_t* caption)
{
    HWND tabs = PropSheet_GetTabControl(sheet);
    for (int at = 0; at < TabCtrl_GetItemCount(tabs); ++at) {
        wchar_t text[64]{};
        TCITEMW item{.mask = TCIF_TEXT, .pszText = text, .cchTextMax = 64};
        TabCtrl_GetItem(tabs, at, &item);
        if (std::wstring_view(text) == caption)
            return at;
    }
    return -1;
}

inline std::vector<std::wstring> tabNames(HWND sheet)
{
    std::vector<std::wstring> names;
    HWND tabs = PropSheet_GetTabControl(sheet);
    for (int at = 0; at < TabCtrl_GetItemCount(tabs); ++at) {
        wchar_t text[64]{};
        TCITEMW item{.mask = TCIF_TEXT, .pszText = text, .cchTextMax = 64};
        TabCtrl_GetItem(tabs, at, &item);
        names.emplace_back(text);
    }
    return names;
}

struct FormatSheetTest : testing::Test
{
    FormatSheetTest() { installFormatDialogsFolder(true); }
    ~FormatSheetTest() override { installFormatDialogsFolder(false); }

    RDFieldObject& placeField(std::wstring_view column)
    {
        return report.placeField(report.detail(), report.column(column));
    }
    RDBoxObject& placeBox()
    {
        RDSection& section = report.detail();
        const DrawingLayout layout{.section = &section, .start = {0, 0}, .endSection = &section, .end = {2000, 200}};
        return report.place(std::make_unique<RDBoxObject>(layout), section, {0, 0, 2000, 200});
    }
    /// A subreport object in the details, of a subreport document of its own, whose caption has the colour.
    RDSubreportObject& placeSubreport(COLORREF colour)
    {
        RDReportDocument& sub = *report.document->addSubreportDocument();
        sub.getReportDefinition()->setFieldDatabase(&report.database);
        EXPECT_EQ(sub.getReportDefinition()->initialise(), Status::ok);
        LogicalFont* font = getNewObjectDefaultFont(*report->getFontManager(), NewObjectFontKind::field);
        auto object = std::make_unique<RDSubreportObject>(&report.detail(), font, colour, sub.getSubdocumentNumber());
        RDSubreportObject& placed = report.place(std::move(object), report.detail(), {0, 0, 2000, 400});
        placed.setLinks(std::make_unique<RDSubreportPromptingVarLinkObject>());
        return placed;
    }
    RDTextObject& placeText(std::wstring_view text)
    {
        return report.place(RDTextObject::createTextObject(report.detail(), text), report.detail());
    }

    std::vector<std::byte> saved() const
    {
        std::vector<std::byte> bytes = report.records();
        report.definition().getDatabaseDefinition()->endSessionSave();
        return bytes;
    }

    /// Runs the command, judges that its undo gives back `before` and its redo what it made, and leaves it done.
    void runAndUndo(std::unique_ptr<CSCommand> command, const std::vector<std::byte>& before)
    {
        ASSERT_TRUE(command);
        EXPECT_EQ(command->getName(), L"Format Object");
        ASSERT_EQ(report.document->history().doCommand(std::move(command)), Status::ok);
        const std::vector<std::byte> after = saved();
        EXPECT_NE(after, before);
        ASSERT_EQ(report.document->history().undo(), Status::ok);
        EXPECT_EQ(saved(), before);
        ASSERT_EQ(report.document->history().redo(), Status::ok);
        EXPECT_EQ(saved(), after);
    }

    /// Opens the Format Editor on the objects as the designer's members do, through the dialog registry, and gives
    /// back the command that OK made.
    std::unique_ptr<CSCommand> format(std::vector<RDReportObject*> objects, Status expected = Status::ok)
    {
        driver.startOnNextDialog();
        DesignerDialogRequest request(*report.document, nullptr);
        request.objects = std::move(objects);
        EXPECT_EQ(dialogRegistry().run(DialogId::formatObjects, request), expected);
        return std::move(request.command);
    }

    ScriptedUser user;
    DialogDriver driver;
    zentyr::test::TestReport report;
};

} // namespace zentyr::ui::test
