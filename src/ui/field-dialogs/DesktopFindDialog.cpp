#include "ui/field-dialogs/DesktopFindDialog.h"

#include "designer/search/RDTextSearch.h"
#include "support/user/PromptRunners.h"
#include "ui/field-dialogs/VFindTextDialog.h"

namespace zentyr::ui {
namespace {

/// The designer's search over the report's objects. It reads the options from the shared settings, where the dialog
/// has just stored those that it passes.
class DesignerTextFinder final : public TextFinder
{
public:
    DesignerTextFinder(RDReportDocument& document, RDReportObject* startObject) : m_search(document, startObject) {}

    /// The search tells what it did not find over the dialog.
    void setDialog(HWND dialog) { m_search.setDialog(dialog); }

    void findNext(std::wstring_view text, bool, bool, bool down) override { m_search.findNext(text, down); }
    void markAll(std::wstring_view text, bool, bool) override { m_search.findAll(text); }

private:
    RDTextSearch m_search;
};

/// Hands its window to the finder while it is open.
class DesignerFindDialog final : public VFindTextDialog
{
public:
    DesignerFindDialog(DesignerTextFinder& finder, HWND parent) : VFindTextDialog(finder, parent), m_finder(finder) {}

protected:
    BOOL onInitDialog() override
    {
        m_finder.setDialog(handle());
        return VFindTextDialog::onInitDialog();
    }

private:
    DesignerTextFinder& m_finder;
};

} // namespace

Status runFindDialog(FindTextPrompt& prompt)
{
    DesignerTextFinder finder(prompt.document, prompt.startObject);
    DesignerFindDialog dialog(finder, prompt.owner ? prompt.owner : GetActiveWindow());
    const Status answer = modalAnswer(dialog.doModal());
    finder.setDialog(nullptr);
    // The dialog has done its work as it went; closing it is no cancel.
    return answer == Status::userCancelled ? Status::ok : answer;
}

void installFindDialog(bool on)
{
    promptRunners().installOrRemove<FindTextPrompt>(on, [](FindTextPrompt& prompt) { return runFindDialog(prompt); });
}

} // namespace zentyr::ui
