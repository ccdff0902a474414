// The report's type library at run time, for a designer host that shows a report like a form: a class "Report" whose
// dispatch interface "IReport" has every member of the static IReport and one read-only property for each section and
// report object, named as the report names it ("DetailSection1", "Orders_Text1" in a subreport shown by Orders). The
// library lives in memory only, from the host's first request on, and follows the report's insertions, deletions and
// renames; a cookie that each such change increases tells the host when to read it again.
//
//     RuntimeTypeLibrary library(document, memberIds);
//     ComPtr<ITypeInfo> report;
//     RETURN_IF_FAILED(library.getClassInfo(report));
#pragma once

#include "framework/ComPtr.h"
#include "model/ViewHint.h"

#include <oaidl.h>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace zentyr {

class CSChangeData;
class CSNamedObjectWithProxy;
class CSObjectWithProxy;
class RDReportDocument;

class RuntimeTypeLibrary
{
public:
    /// The member id under which the report's IDispatch answers a section or object, given to it on first demand.
    using MemberIdOf = std::function<DISPID(CSNamedObjectWithProxy& object)>;

    RuntimeTypeLibrary(RDReportDocument& document, MemberIdOf memberIdOf);
    RuntimeTypeLibrary(const RuntimeTypeLibrary&) = delete;
    RuntimeTypeLibrary& operator=(const RuntimeTypeLibrary&) = delete;
    ~RuntimeTypeLibrary();

    std::uint32_t getCookie() const { return m_cookie; }
    bool exists() const { return m_dispatch != nullptr; }
    const GUID& getLibraryId() const { return m_libraryId; }
    const GUID& getDispatchId() const { return m_dispatchId; }
    /// The host's; the library keeps following the report all the same.
    void freeze() { m_frozen = true; }

    /// Brings the members of the library up to date with the report; nothing while there is no library.
    HRESULT addAllMembers() { return exists() ? synchronise() : S_OK; }
    /// Builds the library unless it exists, and gives the class.
    HRESULT getClassInfo(ComPtr<ITypeInfo>& report);

    /// What the document tells its views: a new, deleted or renamed object or section changes the members, and each
    /// such change the cookie.
    void onDocumentChanged(ViewHint hint, CSChangeData* change);

private:
    HRESULT build();
    HRESULT createLibrary();
    HRESULT createDispatch(ITypeInfo& staticReport);
    HRESULT copyMembers(ITypeInfo& from);
    HRESULT createClass(ITypeInfo& staticEvents);
    /// Removes the members of what has gone or has another name now, and adds those of what is new.
    HRESULT synchronise();
    /// A subreport that has just come into the report, and has no member yet, gives its sections and objects new
    /// member ids.
    void renumberInsertedSubreport(CSObjectWithProxy& object);
    HRESULT addMember(CSNamedObjectWithProxy& object, DISPID member, const std::wstring& name);
    /// False when the interface keeps the member.
    bool removeMember(DISPID member);
    HRESULT layOut();
    void discard();
    /// How many sections the report and its subreports have now, less those that a hint says are going.
    std::size_t countSections(ViewHint hint, CSChangeData* change) const;

    RDReportDocument& m_document;
    MemberIdOf m_memberIdOf;
    GUID m_libraryId{};
    GUID m_dispatchId{};
    std::uint32_t m_cookie = 0;
    bool m_frozen = false;
    ComPtr<ICreateTypeLib2> m_library;
    ComPtr<ICreateTypeInfo> m_dispatch;
    ComPtr<ICreateTypeInfo> m_class;
    /// The sections' and objects' members that the interface holds, by id, with their names.
    std::map<DISPID, std::wstring> m_members;
    /// The sections that the last news of the report left; none until the first.
    std::optional<std::size_t> m_sectionCount;
};

} // namespace zentyr
