/*
 * Keeps one maker function for the process and calls it for each new tree.
 */
#include "ui/location/ReplacementTree.h"

namespace zentyr::ui {
namespace {

ReplacementTreeMaker& installedMaker()
{
    static ReplacementTreeMaker maker;
    return maker;
}

} // namespace

void installReplacementTree(ReplacementTreeMaker maker)
{
    installedMaker() = std::move(maker);
}

std::unique_ptr<ReplacementTree> makeReplacementTree(DBDatabaseDefinition& database)
{
    // Calling an empty std::function would throw, so it is tested first.
    return installedMaker() ? installedMaker()(database) : nullptr;
}

} // namespace zentyr::ui
