/*
 * Keeps the process-wide pointer to the installed user interface and puts a static AbsentUser in
 * its place when it is null, so userInterface() has an object to refer to either way. AbsentUser
 * declines message boxes and inherits the base prompt and openProgress; with no window, Progress
 * drops its updates and reports no cancellation.
 */
#include "support/user/UserInterface.h"

#include "support/NotBuiltYet.h"
#include "support/errors/ErrorChain.h"

#include <atomic>

namespace zentyr {
namespace {

class AbsentUser final : public UserInterface
{
public:
    int showMessageBox(HWND, const wchar_t*, const wchar_t*, UINT type) override { return decliningButton(type); }
};

constinit AbsentUser absentUser;
// Constant initialization makes this usable from the constructors of other static objects.
constinit std::atomic<UserInterface*> installedUser = nullptr;

} // namespace

Status UserInterface::prompt(UserPrompt& prompt)
{
    return prompt.hasDialog() ? reportError(Status::userCancelled) : notBuiltYet(prompt.subject());
}

std::unique_ptr<ProgressWindow> UserInterface::openProgress(std::wstring_view, HWND)
{
    return nullptr;
}

UserInterface* installUserInterface(UserInterface* user) noexcept
{
    return installedUser.exchange(user);
}

UserInterface& userInterface() noexcept
{
    UserInterface* user = installedUser;
    return user ? *user : absentUser;
}

bool userIsPresent() noexcept
{
    return installedUser.load() != nullptr;
}

int decliningButton(UINT type) noexcept
{
    // The mask drops icon and default-button bits: MB_YESNO | MB_ICONQUESTION still gives IDNO.
    // The default covers types that have a Cancel button.
    switch (type & MB_TYPEMASK) {
    case MB_OK: return IDOK;
    case MB_YESNO: return IDNO;
    case MB_ABORTRETRYIGNORE: return IDABORT;
    default: return IDCANCEL;
    }
}

Progress::Progress(std::wstring_view title, HWND owner) : m_window(userInterface().openProgress(title, owner)) {}

void Progress::setText(std::wstring_view text)
{
    if (m_window)
        m_window->setText(text);
}

void Progress::setPosition(std::int64_t done, std::int64_t total)
{
    if (m_window)
        m_window->setPosition(done, total);
}

Status Progress::checkCancelled()
{
    return m_window && m_window->isCancelled() ? reportError(Status::userCancelled) : Status::ok;
}

} // namespace zentyr
