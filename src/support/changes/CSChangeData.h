// The base of the change records, which tell a document's views and a host's sinks what has changed. The sender owns a
// record, usually on its stack, for the length of one notification; releasing it never deletes it.
//
//     class RDAreaChange : public ChangeRecord<CSChangeData, IAreaChange> { ... };
#pragma once

#include "support/com/CSDualObject.h"

namespace zentyr {

class CSChangeData : public CSDualObject
{
    DECLARE_CLASS(CSChangeData, CSDualObject)

public:
    explicit CSChangeData(bool affectsLayout = true) : m_affectsLayout(affectsLayout) {}

    /// False for records such as those of a new name or a search, after which the report looks as it did.
    bool affectsLayout() const { return m_affectsLayout; }

private:
    bool m_affectsLayout;
};

/// `Base`, a change record, with `Interface` as the one under which it raises its errors. The interfaces of change
/// records are not in the type library, so scripts cannot call them.
template <class Base, class Interface>
class ChangeRecord : public Implements<Base, Interface, SupportsErrorInfo<Interface>>
{
public:
    using ChangeRecord::Implements::Implements;

    const IID& getDispatchIID() const override { return __uuidof(Interface); }
};

} // namespace zentyr
