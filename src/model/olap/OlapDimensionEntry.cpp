/*
 * Answers for one cube dimension by asking the engine on each call; nothing is cached between
 * calls. The two name readers turn any failing engine call into an empty string, while
 * selectMembers reports one through the error chain, and the level range is left to a shared
 * function.
 */
#include "model/olap/OlapDimensionEntry.h"

#include "framework/Bstr.h"
#include "framework/Variant.h"
#include "model/olap/OlapAxisBinding.h"
#include "model/olap/OlapTableViewNames.h"
#include "olap/OlapMessages.h"
#include "support/errors/ErrorChain.h"

namespace zentyr {

bool OlapDimensionEntry::matchesName(std::wstring_view text) const
{
    // Where the engine gives no name the right side is empty, so the entry then matches empty text
    // alone.
    return text == (byHierarchyName ? getSanitizedHierarchyName() : getSanitizedName());
}

std::wstring OlapDimensionEntry::getSanitizedName() const
{
    ComPtr<IOlapDescriptor> descriptor;
    Bstr name;
    if (!dimension || FAILED(dimension->descriptor(descriptor.put())) || !descriptor ||
        FAILED(descriptor->name(name.put())))
        return {};
    return sanitizeOlapName(name.view());
}

std::wstring OlapDimensionEntry::getSanitizedHierarchyName() const
{
    ComPtr<IOlapHierarchy> hierarchy;
    Bstr name;
    if (!dimension || FAILED(dimension->hierarchy(hierarchy.put())) || !hierarchy ||
        FAILED(hierarchy->name(name.put())))
        return {};
    return sanitizeOlapName(name.view());
}

Status OlapDimensionEntry::getLevelRange(std::int32_t& lowest, std::int32_t& highest) const
{
    if (!dimension)
        return Status::notSupported;
    // The qualified name is needed: inside the struct the plain name finds the member, which hides
    // the free function.
    return zentyr::getLevelRange(*dimension, cube, lowest, highest);
}

Status OlapDimensionEntry::selectMembers(const std::vector<std::wstring>* names) const
{
    if (!names || names->empty() || selectionMode == modeWithoutSelection)
        return Status::ok;
    ComPtr<IOlapSelection> selection;
    // Clearing comes before the first add, so the names replace the former selection instead of
    // joining it.
    if (!dimension || FAILED(dimension->selection(selection.put())) || !selection || FAILED(selection->clear()))
        return reportError(OlapError::readingMetaDataFailed);
    for (const std::wstring& name : *names) {
        Variant answer;
        if (FAILED(selection->add(Variant(name), answer.put())))
            return reportError(OlapError::readingMetaDataFailed);
    }
    return Status::ok;
}

} // namespace zentyr
