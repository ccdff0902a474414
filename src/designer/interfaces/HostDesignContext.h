// What a designer host handed over last, for the database dialogs and the report wizard that come after it: the
// host's data object (its project and data environments) and its list of the project's other designers. Both belong
// to the process, not to a report: the report expert sets them, and they keep their values after the call. The
// module lets them go when it shuts down, while the host's objects are still there to be released.
//
//     HostDesignContext::current().setDesigners(designers);
#pragma once

#include "framework/ComPtr.h"
#include "framework/Variant.h"

#include <oaidl.h>

namespace zentyr {

class HostDesignContext
{
public:
    static HostDesignContext& current();

    IDispatch* getDataObject() const { return m_dataObject.get(); }
    void setDataObject(IDispatch* data) { m_dataObject = ComPtr<IDispatch>(data); }

    const VARIANT& getDesigners() const { return m_designers; }
    /// Keeps a copy of the list; a reference is followed to its value.
    void setDesigners(const VARIANT& designers) { m_designers = Variant(designers); }

    /// Lets the host's objects go.
    void clear();

private:
    ComPtr<IDispatch> m_dataObject;
    Variant m_designers;
};

} // namespace zentyr
