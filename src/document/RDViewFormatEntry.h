// What a document knows of the page generators that format it: one for each pair of a data source and a view of that
// source's records. The document owns them, and throws them away when the report changes.
#pragma once

#include "support/objects/CSObject.h"

namespace zentyr {

class RDViewFormatEntry : public CSObject
{
    DECLARE_CLASS(RDViewFormatEntry, CSObject)

public:
    virtual Status initialise() = 0;

    /// The view is compared by identity, or else by its own isEqual.
    virtual bool isFor(const CSObject* dataSource, const CSObject* view) const = 0;

    /// Forgets the formatted pages, and if asked what was saved of them too.
    virtual void dropFormattedState(bool alsoSavedState) = 0;
};

} // namespace zentyr
