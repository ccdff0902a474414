/*
 * Brings texts, resource ids and statuses to the screen through show(), which calls the installed
 * user interface. The filled variants look up their strings and put in the inserts, then pass
 * through showMessageBox, which makes terminated copies of the views. The memory message skips
 * those copies and shows texts held in a static buffer.
 */
#include "support/user/MessageBoxes.h"

#include "support/errors/ErrorMessages.h"
#include "support/strings/Strings.h"
#include "support/user/UserInterface.h"

namespace zentyr {
namespace {

constexpr unsigned statusBlockSize = 64;

struct MemoryMessage
{
    wchar_t text[maxMessageLength + 1];
    wchar_t caption[maxMessageLength + 1];
};

MemoryMessage memoryMessage;

int show(HWND owner, const wchar_t* text, const wchar_t* caption, UINT type)
{
    const int button = userInterface().showMessageBox(owner, text, caption, type);
    // MessageBoxW gives 0 when it fails, which is no button, so callers need to test for one
    // failure value only.
    return button == 0 ? messageBoxFailed : button;
}

} // namespace

int showMessageBox(HWND owner, std::wstring_view text, std::wstring_view caption, UINT type)
{
    // The temporary strings live until the full expression ends, so both pointers hold while the
    // box is open.
    return show(owner, std::wstring(text).c_str(), caption.empty() ? nullptr : std::wstring(caption).c_str(), type);
}

int showFilledMessageBox(HWND owner, StringId caption, StringId text, UINT type, MessageInserts inserts)
{
    const std::wstring_view captionText = resourceString(caption);
    const std::optional<std::wstring> message = fillTemplate(text, inserts);
    return message && !captionText.empty() ? showMessageBox(owner, *message, captionText, type) : messageBoxFailed;
}

int showFilledStatusBox(Status status, MessageInserts inserts)
{
    const auto code = static_cast<unsigned>(status);
    // Rounds down to the first id of the block: 517 % 64 is 5, so the caption is string 512.
    const std::wstring_view caption = resourceString(code - code % statusBlockSize);
    const std::wstring text = fillTemplate(messageId(status), inserts).value_or(L"Error code " + std::to_wstring(code));
    return showMessageBox(nullptr, text, caption.empty() ? L"Error" : caption, MB_ICONEXCLAMATION);
}

bool preloadMemoryMessage()
{
    copyStringN(memoryMessage.text, resourceString(Status::memoryFull));
    copyStringN(memoryMessage.caption, resourceString(ErrorText::generalCaption));
    return memoryMessage.text[0] && memoryMessage.caption[0];
}

int showMemoryMessageBox()
{
    // Loading allocates nothing either, so a program without the module's start-up can still do it here.
    if (!memoryMessage.text[0])
        preloadMemoryMessage();
    return show(nullptr, memoryMessage.text, memoryMessage.caption, MB_ICONEXCLAMATION);
}

} // namespace zentyr
