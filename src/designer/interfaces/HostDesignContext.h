// What a designer host handed over last, for the database dialogs and the report wizard that come after it: the
// host's data object (its project and data environments), its list of the project's other designers and the ADO.NET
// data sets that it handed to the report automation (rows of a name and a data-set object). They belong to the
// process, not to a report: the report expert sets the first two, and they keep their values after the call. The
// module lets them go when it shuts down, while the host's objects are still there to be released.
//
//     HostDesignContext::current().setDesigners(designers);
#pragma once

#include "framework/ComPtr.h"
#include "framework/Variant.h"
#include "interfaces/ZentyrReports.h"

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

    const VARIANT& getDataSets() const { return m_dataSets; }
    /// Keeps a copy of the array; a reference is followed to its value.
    void setDataSets(const VARIANT& dataSets) { m_dataSets = Variant(dataSets); }

    /// The development environment that the host says it is (the automation's setWorkingEnvironment): what the data
    /// explorer offers of the host's project follows it. It outlasts `clear`.
    ZTWorkingEnvironment getWorkingEnvironment() const { return m_workingEnvironment; }
    void setWorkingEnvironment(ZTWorkingEnvironment environment) { m_workingEnvironment = environment; }

    /// Lets the host's objects go.
    void clear();

private:
    ComPtr<IDispatch> m_dataObject;
    Variant m_designers;
    Variant m_dataSets;
    ZTWorkingEnvironment m_workingEnvironment = ztVB;
};

} // namespace zentyr
