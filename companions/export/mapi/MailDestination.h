// The one destination of u2dmapi.dll: the export's files sent as the attachments of one mail through the system's
// Simple MAPI (MAPISendMailW of MAPI32, which hands the message to the mail client that the system names), with the
// To and Cc lists, the subject and the text of the mail block of the options (interfaces/ExportOptionBlocks.h). A
// list holds addresses apart by semicolons. Each attachment carries the name that its format gives it, else the one
// that the export's title and the format's extension make (Q1.pdf); the files themselves are the server's, which it
// removes after the delivery.
//
// A job given options sends without a dialog, so that a script's export does not wait on a user; one given none, as a
// prompted export's, asks the user for the mail first (MailOptionsDialog.h). A mail without a recipient is refused
// before anything is sent. A block that names a user (or gives a password) logs on to the mail client's profile of
// that name with them, in a session of the mail's own that is ended once it is sent; without them the mail goes
// through the session that the mail client shares. The password is held only as long as the job and never enters a
// message: a refused logon says so without it.
#pragma once

#include "companions/export/common/DestinationModule.h"

#include <string>
#include <vector>

namespace zentyr {

class MailDestinationJob final : public DestinationJob
{
public:
    struct Mail
    {
        std::vector<std::wstring> to;
        std::vector<std::wstring> cc;
        std::wstring subject;
        std::wstring message;
        /// The profile that the mail is sent from, and its password; both empty: the mail client's shared session.
        std::wstring userName;
        std::wstring password;
    };

    /// `names` are the names that the attachments carry, one a file of the format.
    MailDestinationJob(Mail mail, std::vector<std::wstring> names);
    ~MailDestinationJob() override;

    const ExportDestinationOutput& output() const override { return m_output; }
    ExportOptionBlock* encodeOptions() const override;
    ExportResult deliver(const DeliveryRequest& request) override;

    /// The addresses of a list, apart by semicolons, without the spaces around them.
    static std::vector<std::wstring> addressesOf(const wchar_t* list);

private:
    Mail m_mail;
    std::vector<std::wstring> m_names;
    ExportDestinationOutput m_output;
};

std::unique_ptr<DestinationJob> createMailJob(HWND parent, std::uint32_t index, const ExportOptionBlock* options,
                                              const DestinationJobInfo* information, std::wstring& error,
                                              bool& cancelled);

/// A mail block in one allocation, its texts after it; for FreeDestinationOptions.
ExportOptionBlock* makeMailBlock(const MailDestinationJob::Mail& mail);

} // namespace zentyr
