/*
 * Shows the mail dialog and turns what the user typed into the fields of a Mail. The rows bind
 * each edit control to a member of MailSettings, checkRecipients holds back an OK without an
 * address, and askMail splits the lists once the dialog is accepted.
 */
#include "companions/export/mapi/MailOptionsDialog.h"

#include "companions/export/common/BoundOptionsDialog.h"
#include "companions/export/mapi/MailOptionsIds.h"

namespace zentyr {
namespace {

struct MailSettings
{
    std::wstring to;
    std::wstring cc;
    std::wstring subject;
    std::wstring message;
};

constexpr DialogBinding<MailSettings> mailRows[] = {
    {.control = mailToEdit, .text = &MailSettings::to},
    {.control = mailCcEdit, .text = &MailSettings::cc},
    {.control = mailSubjectEdit, .text = &MailSettings::subject},
    {.control = mailMessageEdit, .text = &MailSettings::message},
};

int checkRecipients(const MailSettings& settings)
{
    // Uses the same split as askMail, so a To text of only spaces and semicolons counts as empty.
    return MailDestinationJob::addressesOf(settings.to.c_str()).empty() ? mailToEdit : 0;
}

} // namespace

OptionsAnswer askMail(HWND parent, MailDestinationJob::Mail& mail, std::wstring& error)
{
    MailSettings settings;
    const OptionsAnswer answer =
        runBoundOptionsDialog(parent, mailOptionsDialog, L"Send Mail", mailRows, &checkRecipients, settings, error);
    // On another answer `mail` stays untouched.
    if (answer == OptionsAnswer::chosen) {
        mail.to = MailDestinationJob::addressesOf(settings.to.c_str());
        mail.cc = MailDestinationJob::addressesOf(settings.cc.c_str());
        mail.subject = std::move(settings.subject);
        mail.message = std::move(settings.message);
    }
    return answer;
}

} // namespace zentyr
