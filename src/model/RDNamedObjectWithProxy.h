// The base of areas, sections and report objects: the named things of a report.
//
// The document's dispatch interface answers to the names of sections and objects, so a name must differ from those of
// its members too.
#pragma once

#include "support/com/CSNamedObjectWithProxy.h"

#include <string_view>

namespace zentyr {

class RDNamedObjectWithProxy : public CSNamedObjectWithProxy
{
    DECLARE_CLASS(RDNamedObjectWithProxy, CSNamedObjectWithProxy)

public:
    /// False when the name is not valid or already stands for something else. A change of case alone succeeds, but is
    /// not applied.
    virtual bool setName(std::wstring_view name);

protected:
    // The name and its number, as two items of the record that the subclass has open.
    Status writeNameItems(CSRecordStream& stream) const;
    Status readNameItems(CSRecordStream& stream);
};

} // namespace zentyr
