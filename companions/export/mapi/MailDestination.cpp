/*
 * Turns a mail block, or the user's answers in the mail dialog, into one message and hands it to
 * Simple MAPI with the export's files attached. createMailJob gathers the recipients, texts and
 * attachment names into a MailDestinationJob; deliver later loads MAPI32, logs on through
 * MapiSession when a user or password is given, and sends. The MAPI structures hold bare pointers
 * into local strings, so those strings must stay where they are until the send returns. The
 * session must end before the library is unloaded.
 */
#include "companions/export/mapi/MailDestination.h"

#include "companions/export/common/FormatFileName.h"
#include "companions/export/common/OptionBlockText.h"
#include "companions/export/mapi/MailOptionsDialog.h"
#include "companions/export/mapi/SimpleMapi.h"
#include "interfaces/ExportOptionBlocks.h"

#include <mapi.h>

#include <cstddef>
#include <cstring>
#include <new>

namespace zentyr {
namespace {

// The wide forms have the layouts of the 8-bit ones that the system's header gives, a text pointer for a text pointer.
static_assert(sizeof(MapiRecipientW) == sizeof(MapiRecipDesc) &&
              offsetof(MapiRecipientW, entryId) == offsetof(MapiRecipDesc, lpEntryID));
static_assert(sizeof(MapiFileW) == sizeof(MapiFileDesc) &&
              offsetof(MapiFileW, fileType) == offsetof(MapiFileDesc, lpFileType));
static_assert(sizeof(MapiMessageW) == sizeof(MapiMessage) &&
              offsetof(MapiMessageW, recipients) == offsetof(MapiMessage, lpRecips) &&
              offsetof(MapiMessageW, files) == offsetof(MapiMessage, lpFiles));

/// What the mail client's answers mean, in the words of its user.
struct MapiFailure
{
    ULONG code;
    // Completes the sentence that mapiFailureText begins, so it starts in lower case and has no
    // full stop.
    const wchar_t* meaning;
};

constexpr MapiFailure mapiFailures[] = {
    {MAPI_E_FAILURE, L"the mail client failed"},
    {MAPI_E_LOGON_FAILURE, L"the mail client could not log on"},
    {MAPI_E_DISK_FULL, L"the disk is full"},
    {MAPI_E_INSUFFICIENT_MEMORY, L"the mail client ran out of memory"},
    {MAPI_E_ACCESS_DENIED, L"the mail client refused access"},
    {MAPI_E_TOO_MANY_FILES, L"the mail has too many attachments"},
    {MAPI_E_TOO_MANY_RECIPIENTS, L"the mail has too many recipients"},
    {MAPI_E_ATTACHMENT_NOT_FOUND, L"an attachment was not found"},
    {MAPI_E_ATTACHMENT_OPEN_FAILURE, L"an attachment could not be opened"},
    {MAPI_E_ATTACHMENT_WRITE_FAILURE, L"an attachment could not be written"},
    {MAPI_E_UNKNOWN_RECIPIENT, L"a recipient is not known"},
    {MAPI_E_BAD_RECIPTYPE, L"a recipient is neither To nor Cc"},
    {MAPI_E_TEXT_TOO_LARGE, L"the text is too large"},
    {MAPI_E_AMBIGUOUS_RECIPIENT, L"a recipient's name fits several addresses"},
    {MAPI_E_NETWORK_FAILURE, L"the network failed"},
    {MAPI_E_INVALID_RECIPS, L"a recipient's address is not valid"},
    {MAPI_E_NOT_SUPPORTED, L"the mail client cannot send such a mail"},
};

/// Why the mail was not sent, from the mail client's answer.
std::wstring mapiFailureText(ULONG result)
{
    for (const MapiFailure& failure : mapiFailures)
        if (failure.code == result)
            return L"The mail could not be sent: " + std::wstring(failure.meaning) + L" (Simple MAPI error " +
                   std::to_wstring(result) + L").";
    // A code that the table does not list is still reported by its number.
    return L"The mail could not be sent: the system's Simple MAPI answered " + std::to_wstring(result) + L".";
}

/// `text` in the system's code page, as Simple MAPI's logon takes it; false when a character would be lost.
bool inCodePage(const std::wstring& text, std::string& out)
{
    out.clear();
    if (text.empty())
        return true;
    BOOL lost = FALSE;
    // The first call only measures the result and notes whether a character has no counterpart.
    // WC_NO_BEST_FIT_CHARS makes a character that would be swapped for a similar one count as
    // lost, since a changed name or password would not log on.
    const int length = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.c_str(), static_cast<int>(text.size()),
                                           nullptr, 0, nullptr, &lost);
    if (length <= 0 || lost)
        return false;
    // The text's size was passed without its terminator, so the length has none either: "Ann"
    // gives 3 bytes, and std::string adds its own null after them.
    out.resize(static_cast<std::size_t>(length));
    WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.c_str(), static_cast<int>(text.size()), out.data(), length,
                        nullptr, nullptr);
    return true;
}

/// Overwrites a secret before its memory goes back.
template <class Text>
void forget(Text& secret)
{
    // SecureZeroMemory is not optimised away, as a plain fill of memory about to be released may
    // be. The size is in bytes, so the same code serves 8-bit and wide texts. It runs before
    // clear(), after which size() would be 0.
    if (!secret.empty())
        SecureZeroMemory(secret.data(), secret.size() * sizeof(secret[0]));
    secret.clear();
}

/// A session of the mail client's that the mail is sent in, logged on with the block's user and password and ended
/// when it goes; the shared session (0) when the block names neither.
class MapiSession
{
public:
    explicit MapiSession(HMODULE mapi) : m_mapi(mapi) {}
    ~MapiSession()
    {
        // The shared session leaves m_session at 0 and is not logged off. The call goes into
        // MAPI32, so a logged-on session has to be destroyed while that library is still loaded.
        if (m_session && m_logoff)
            m_logoff(m_session, 0, 0, 0);
    }
    // A copy would log the same session off twice.
    MapiSession(const MapiSession&) = delete;
    MapiSession& operator=(const MapiSession&) = delete;

    /// Logs on; the reason in `error` when it cannot, which never holds the password.
    bool logOn(const std::wstring& userName, const std::wstring& password, std::wstring& error)
    {
        // Without a name and a password there is nothing to log on with; m_session stays 0, which
        // handle() passes on to the send.
        if (userName.empty() && password.empty())
            return true;
        const auto logon = reinterpret_cast<LPMAPILOGON>(reinterpret_cast<void*>(GetProcAddress(m_mapi, "MAPILogon")));
        m_logoff = reinterpret_cast<LPMAPILOGOFF>(reinterpret_cast<void*>(GetProcAddress(m_mapi, "MAPILogoff")));
        // MAPILogoff is required before any logon is tried, so that a session once opened can also
        // be ended.
        if (!logon || !m_logoff)
            return error = L"The system's Simple MAPI cannot log on to the mail client (it has no MAPILogon).", false;
        std::string profile;
        std::string secret;
        // Either conversion may fail, and the password's may have run by then, so the converted
        // copy is cleared on this way out too.
        if (!inCodePage(userName, profile) || !inCodePage(password, secret)) {
            forget(secret);
            return error = L"The mail's user name or password holds characters that Simple MAPI cannot take (it takes "
                           L"only those of the system's code page).",
                   false;
        }
        // A session of the mail's own, with no logon dialog: a script's export does not wait on a user.
        LHANDLE session = 0;
        // An empty name or password goes as null. MAPI_NEW_SESSION keeps the logon from picking up
        // the shared session, which may belong to another profile.
        const ULONG result = logon(0, profile.empty() ? nullptr : profile.data(),
                                   secret.empty() ? nullptr : secret.data(), MAPI_NEW_SESSION, 0, &session);
        // Cleared before the result is looked at, so that success and failure both leave no
        // converted password behind.
        forget(secret);
        if (result != SUCCESS_SUCCESS)
            return error = mapiFailureText(result), false;
        // Stored only after a successful logon: after a refused one the destructor finds 0 and
        // makes no call.
        m_session = session;
        return true;
    }
    ULONG_PTR handle() const { return m_session; }

private:
    // Borrowed: deliver loads the library and frees it.
    HMODULE m_mapi;
    LPMAPILOGOFF m_logoff = nullptr;
    LHANDLE m_session = 0;
};

// Writes the list in the form that addressesOf reads: "Ann" and "Bob" give "Ann; Bob", and the
// space after the semicolon is trimmed when the text is split again.
std::wstring joined(const std::vector<std::wstring>& addresses)
{
    std::wstring text;
    for (const std::wstring& address : addresses)
        text += (text.empty() ? L"" : L"; ") + address;
    return text;
}

} // namespace

MailDestinationJob::MailDestinationJob(Mail mail, std::vector<std::wstring> names)
    : m_mail(std::move(mail)), m_names(std::move(names))
{}

MailDestinationJob::~MailDestinationJob()
{
    // The string's own destructor would release the characters without overwriting them.
    forget(m_mail.password);
}

std::vector<std::wstring> MailDestinationJob::addressesOf(const wchar_t* list)
{
    std::vector<std::wstring> addresses;
    // A null list counts as an empty one and gives no addresses.
    const std::wstring text = list ? list : L"";
    // In "Ann; ;Bob", of 9 characters, the pieces are 0 to 3, 4 to 5 and 6 to 9. The middle one
    // trims to nothing and is dropped, and start then becomes 10, which ends the loop. An empty
    // text passes once with an empty piece.
    for (std::size_t start = 0; start <= text.size();) {
        std::size_t end = text.find(L';', start);
        if (end == std::wstring::npos)
            end = text.size();
        std::size_t first = start;
        std::size_t last = end;
        while (first < last && iswspace(text[first]))
            ++first;
        while (last > first && iswspace(text[last - 1]))
            --last;
        if (last > first)
            addresses.push_back(text.substr(first, last - first));
        start = end + 1;
    }
    return addresses;
}

ExportOptionBlock* makeMailBlock(const MailDestinationJob::Mail& mail)
{
    // Pairs the offset of each pointer field with the text that it is to point to. The To and Cc
    // lists go back to single texts, so that createMailJob can split them again when it is given
    // the block.
    return blockWithTexts<ExportMapiOptions>({}, {{offsetof(ExportMapiOptions, toList), joined(mail.to)},
                                                  {offsetof(ExportMapiOptions, ccList), joined(mail.cc)},
                                                  {offsetof(ExportMapiOptions, subject), mail.subject},
                                                  {offsetof(ExportMapiOptions, message), mail.message},
                                                  {offsetof(ExportMapiOptions, userName), mail.userName},
                                                  {offsetof(ExportMapiOptions, password), mail.password}});
}

ExportOptionBlock* MailDestinationJob::encodeOptions() const
{
    return makeMailBlock(m_mail);
}

// Builds the message from the job's copies, sends it within a session and maps the answer to an
// ExportResult. The library handle is freed by hand, so every return after the load has to call
// FreeLibrary first.
ExportResult MailDestinationJob::deliver(const DeliveryRequest& request)
{
    // The system's MAPI32 is loaded for the delivery alone: it finds the mail client when it loads.
    HMODULE mapi = LoadLibraryW(L"MAPI32.DLL");
    if (!mapi)
        return fail(L"The system has no Simple MAPI (MAPI32.DLL) to send the mail through.");
    const auto send = reinterpret_cast<MapiSendMailW>(reinterpret_cast<void*>(GetProcAddress(mapi, "MAPISendMailW")));
    if (!send) {
        FreeLibrary(mapi);
        return fail(L"The system's Simple MAPI cannot send mail (it has no MAPISendMailW).");
    }
    std::vector<std::wstring> texts;
    // The reserve is needed for correctness, not speed: recipients keeps pointers into these
    // strings, and a short string holds its characters inside the string object. If the vector
    // grew, the strings would move and the pointers already stored would dangle.
    texts.reserve(m_mail.to.size() + m_mail.cc.size());
    std::vector<MapiRecipientW> recipients;
    const auto add = [&](const std::vector<std::wstring>& list, SimpleMapiRecipient kind) {
        for (const std::wstring& address : list) {
            std::wstring& copy = texts.emplace_back(address);
            // MAPI wants a display name beside the address; the address serves as both, through
            // the same pointer.
            recipients.push_back(
                {.recipientClass = static_cast<ULONG>(kind), .name = copy.data(), .address = copy.data()});
        }
    };
    add(m_mail.to, SimpleMapiRecipient::to);
    add(m_mail.cc, SimpleMapiRecipient::cc);

    // Both lists are filled completely before a pointer into them is taken, so they may grow
    // freely here.
    std::vector<std::wstring> paths;
    std::vector<std::wstring> names;
    for (std::uint16_t i = 0; i < request.fileCount; ++i) {
        if (!request.fileNames[i] || !*request.fileNames[i]) {
            FreeLibrary(mapi);
            // The message counts files from 1, while the index starts at 0.
            return fail(L"The export's file " + std::to_wstring(i + 1) + L" has no name, so it cannot be attached.");
        }
        // With two names known, files 0 and 1 take theirs and file 2 takes the last part of its
        // path. With no names known the entry is empty, but it is still added, so that names[i]
        // stays beside paths[i].
        paths.emplace_back(request.fileNames[i]);
        // A file past those that the job information announced was announced while the format wrote, and carries
        // the name that the format gave it.
        names.push_back(i < m_names.size() ? m_names[i]
                        : m_names.empty()  ? std::wstring()
                                           : std::wstring(fileNamePart(paths.back())));
    }
    std::vector<MapiFileW> files;
    // An empty name becomes null, for which the mail shows the name in the path. From here on
    // paths and names must not change.
    for (std::size_t i = 0; i < paths.size(); ++i)
        files.push_back({.position = attachmentNowhere,
                         .pathName = paths[i].data(),
                         .fileName = names[i].empty() ? nullptr : names[i].data()});
    // Local copies, because the message takes pointers to writable text; they outlive the send
    // below.
    std::wstring subject = m_mail.subject;
    std::wstring message = m_mail.message;
    MapiMessageW mail{.subject = subject.data(),
                      .noteText = message.data(),
                      .recipientCount = static_cast<ULONG>(recipients.size()),
                      .recipients = recipients.data(),
                      .fileCount = static_cast<ULONG>(files.size()),
                      .files = files.empty() ? nullptr : files.data()};
    ULONG result = 0;
    {
        // The inner block sets the order: the session's destructor calls MAPILogoff in MAPI32, so
        // it has to run before the FreeLibrary that follows the block.
        MapiSession session(mapi);
        std::wstring error;
        if (!session.logOn(m_mail.userName, m_mail.password, error)) {
            // The library may go before the session object here, since a refused logon leaves no
            // session for the destructor to end.
            FreeLibrary(mapi);
            return fail(std::move(error));
        }
        // The flags are 0, so no MAPI_DIALOG is asked for and the message goes out as it stands.
        result = send(session.handle(), 0, &mail, 0, 0);
    }
    FreeLibrary(mapi);
    // A user's abort is tested first, so that it is reported as a cancelled export and not as a
    // failure with an error text.
    if (result == static_cast<ULONG>(SimpleMapiResult::userAbort))
        return ExportResult::cancelled;
    if (result != static_cast<ULONG>(SimpleMapiResult::success))
        return fail(mapiFailureText(result));
    return ExportResult::ok;
}

std::unique_ptr<DestinationJob> createMailJob(HWND parent, std::uint32_t index, const ExportOptionBlock* options,
                                              const DestinationJobInfo* information, std::wstring& error,
                                              bool& cancelled)
{
    // Set at once, so that each failure below is told apart from a cancelled dialog, the one case
    // that sets it to true.
    cancelled = false;
    if (index != 0) {
        error = L"This module has no such destination.";
        return nullptr;
    }
    MailDestinationJob::Mail mail;
    if (!options) {
        // A prompted export: the user writes the mail.
        const OptionsAnswer answer = askMail(parent, mail, error);
        if (answer != OptionsAnswer::chosen) {
            cancelled = answer == OptionsAnswer::cancelled;
            return nullptr;
        }
    } else {
        ExportMapiOptions block;
        // Copied only when the block's stated size covers the whole structure, so that nothing is
        // read past the end of a shorter one.
        if (options->size >= sizeof block)
            std::memcpy(&block, options, sizeof block);
        // The texts are copied into the job's own strings, each null pointer becoming an empty
        // text, so the job does not depend on the caller's block afterwards.
        mail.to = MailDestinationJob::addressesOf(block.toList);
        mail.cc = MailDestinationJob::addressesOf(block.ccList);
        mail.subject = block.subject ? block.subject : L"";
        mail.message = block.message ? block.message : L"";
        mail.userName = block.userName ? block.userName : L"";
        mail.password = block.password ? block.password : L"";
    }
    // Holds for both sources of the mail. A To list such as " ; " also ends here, since its pieces
    // trim to nothing; Cc addresses alone are not enough.
    if (mail.to.empty()) {
        error = L"No one is named in the mail's To list to send the export to.";
        return nullptr;
    }
    std::vector<std::wstring> names;
    // The structure's size is checked before its entries are used. Without usable information the
    // list stays empty, and each attachment goes by the name in its path.
    if (information && information->size >= sizeof(DestinationJobInfo) && information->entries)
        for (std::uint16_t i = 0; i < information->entryCount; ++i) {
            const DestinationFormatEntry* entry = information->entries[i];
            // The format's own name for the file, else the pattern; a pattern with a wild card (no title, or no
            // extension) names no file, and the path's name serves.
            std::wstring name = ownFileName(entry);
            if (name.empty() && entry && entry->filePattern)
                name = entry->filePattern;
            // "Q1.pdf" is kept, while "*.pdf" becomes an empty name. The empty name is added all
            // the same, because deliver finds a file's name by its index.
            names.push_back(name.find_first_of(L"*?") == std::wstring::npos ? name : std::wstring());
        }
    return std::make_unique<MailDestinationJob>(std::move(mail), std::move(names));
}

} // namespace zentyr
