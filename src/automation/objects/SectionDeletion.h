// The member of a section that deletes one of its objects, which the host names by its position, its name or its
// automation object. A field of the details takes its heading in the page header with it.
//
//     return SectionDeletion(*section).deleteObject(reportObject);
#pragma once

#include <windows.h>

#include <oaidl.h>

namespace zentyr {

class RDReportObject;
class RDSection;

class SectionDeletion
{
public:
    explicit SectionDeletion(RDSection& section) : m_section(section) {}

    /// The deletion is one change of the history. DISP_E_BADINDEX for a position outside the section, E_INVALIDARG
    /// for any other object that is not the section's.
    HRESULT deleteObject(const VARIANT& reportObject);

private:
    /// The object that a host names for deletion: its position in the section from 1, its name, or its automation
    /// object.
    HRESULT findObjectToDelete(const VARIANT& given, RDReportObject*& found) const;
    /// The heading that shows a detail field's heading text: the first in the first section of the page header.
    RDReportObject* findFieldHeading(const RDReportObject& object) const;

    RDSection& m_section;
};

} // namespace zentyr
