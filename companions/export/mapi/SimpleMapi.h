// The wide form of the system's Simple MAPI message, as MAPI32's MAPISendMailW takes it. The system's headers of this
// build give only the 8-bit form, whose texts lose what the code page cannot hold; these are its documented layouts,
// in the natural alignment of each word size.
#pragma once

#include <windows.h>

namespace zentyr {

struct MapiRecipientW
{
    ULONG reserved = 0;
    ULONG recipientClass = 0; ///< SimpleMapiRecipient
    PWSTR name = nullptr;
    PWSTR address = nullptr;
    ULONG entryIdSize = 0;
    void* entryId = nullptr;
};

struct MapiFileW
{
    ULONG reserved = 0;
    ULONG flags = 0;
    ULONG position = 0; ///< where in the text the attachment stands; all bits set: nowhere
    PWSTR pathName = nullptr;
    PWSTR fileName = nullptr; ///< the name that the recipient sees; null: the path's
    void* fileType = nullptr;
};

struct MapiMessageW
{
    ULONG reserved = 0;
    PWSTR subject = nullptr;
    PWSTR noteText = nullptr;
    PWSTR messageType = nullptr;
    PWSTR dateReceived = nullptr;
    PWSTR conversationId = nullptr;
    ULONG flags = 0;
    MapiRecipientW* originator = nullptr;
    ULONG recipientCount = 0;
    MapiRecipientW* recipients = nullptr;
    ULONG fileCount = 0;
    MapiFileW* files = nullptr;
};

/// The recipient classes of Simple MAPI.
enum class SimpleMapiRecipient : ULONG {
    originator = 0,
    to = 1,
    cc = 2,
    bcc = 3,
};

/// The results of Simple MAPI that the module tells apart.
enum class SimpleMapiResult : ULONG {
    success = 0,
    userAbort = 1,
};

/// An attachment that stands nowhere in the text.
inline constexpr ULONG attachmentNowhere = ~ULONG{0};

using MapiSendMailW = ULONG(WINAPI*)(ULONG_PTR session, ULONG_PTR parent, MapiMessageW* message, ULONG flags,
                                     ULONG reserved);

} // namespace zentyr
