// The formatted objects of a page, by kind.
#pragma once

#include "pages/formatted/PFFormattedPage.h"
#include "pages/formatted/PFFormattedSection.h"

namespace zentyr::test {

/// The last object of the kind on the page, in the order of its sections; null when it has none.
template <class Object>
Object* lastObjectOn(const PFFormattedPage& page)
{
    Object* found = nullptr;
    for (const auto& section : page.sections())
        for (const auto& object : section->objects())
            if (auto* each = dynamic_cast<Object*>(object.get()))
                found = each;
    return found;
}

} // namespace zentyr::test
