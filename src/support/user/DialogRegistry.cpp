#include "support/user/DialogRegistry.h"

#include "support/NotBuiltYet.h"

namespace zentyr {
namespace {

// The rows are in the order of the ids, so that an id is its row's index.
constexpr bool rowsFollowIds()
{
    for (std::size_t at = 0; at < dialogCount; ++at)
        if (static_cast<std::size_t>(dialogRows[at].id) != at)
            return false;
    return true;
}
static_assert(rowsFollowIds());

} // namespace

const DialogRow& dialogRow(DialogId id)
{
    return dialogRows[static_cast<std::size_t>(id)];
}

Status DialogRegistry::run(DialogId id, DialogRequest& request) const
{
    if (const DialogRunner& runner = m_runners[index(id)])
        return runner(request);
    return notBuiltYet(dialogRow(id).name);
}

std::unique_ptr<ProgressWindow> openProgressWindow(DialogId id, ProgressRequest& request, std::wstring_view title)
{
    // A progress window that cannot be made leaves the work to go on without one.
    if (dialogRegistry().has(id))
        ignoreStatus(dialogRegistry().run(id, request));
    if (!request.window)
        request.window = userInterface().openProgress(title, request.owner);
    return std::move(request.window);
}

DialogRegistry& dialogRegistry()
{
    static DialogRegistry registry;
    return registry;
}

} // namespace zentyr
