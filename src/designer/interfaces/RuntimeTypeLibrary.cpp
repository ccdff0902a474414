/*
 * Builds a type library in memory by copying the static report interface member by member, then
 * keeps a property getter for each named section and object that has an automation interface. The
 * build runs createLibrary, createDispatch and createClass in that order, since each needs what
 * the one before made. Document news goes through onDocumentChanged, which raises the cookie and
 * calls synchronise; that compares m_members with what the report holds now. m_dispatch decides
 * whether a library exists, and discard drops the COM objects but keeps the ids, the cookie and
 * the section count.
 */
#include "designer/interfaces/RuntimeTypeLibrary.h"

#include "document/RDReportDocument.h"
#include "framework/TypeLibrary.h"
#include "interfaces/ZentyrReports.h"
#include "model/ObjectRoles.h"
#include "model/RDReportDefinition.h"
#include "model/areas/RDArea.h"
#include "model/areas/RDAreaPair.h"
#include "model/areas/RDSection.h"
#include "model/changes/SectionChanges.h"
#include "support/changes/CSOwnedChangeData.h"
#include "model/objects/RDReportObject.h"
#include "support/com/CSDualObject.h"
#include "support/com/CSProxy.h"

#include <algorithm>
#include <array>
#include <vector>

namespace zentyr {
namespace {

/// The standard OLE library, of which the interface takes IDispatch.
constexpr GUID standardOleLibrary = {0x00020430, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
constexpr WORD standardOleMajor = 2;
constexpr WORD standardOleMinor = 0;
/// The most names that a member and its parameters carry across.
constexpr UINT mostNames = 16;
// Starts the temporary file's name; GetTempFileNameW uses at most three characters of it.
constexpr wchar_t temporaryPrefix[] = L"QQ";

/// A type description and the pointer levels above it, copied so that a user-defined type refers to the new library.
class CopiedType
{
public:
    // Walks down to the type that is no pointer or array, then rebuilds the levels in storage of
    // its own. A pointer to a pointer to an interface gives two entries in m_levels, and
    // m_chain[0] points to m_chain[1], which points to m_leaf.
    HRESULT copy(const TYPEDESC& from, ITypeInfo& source, ICreateTypeInfo& target)
    {
        m_levels.clear();
        const TYPEDESC* each = &from;
        while (each->vt == VT_PTR || each->vt == VT_SAFEARRAY) {
            m_levels.push_back(each->vt);
            each = each->lptdesc;
        }
        m_leaf = *each;
        // An hreftype has a meaning only inside the type info that issued it, so the type is
        // looked up in the source and registered with the target for a new one.
        if (m_leaf.vt == VT_USERDEFINED) {
            ComPtr<ITypeInfo> referred;
            RETURN_IF_FAILED(source.GetRefTypeInfo(m_leaf.hreftype, referred.put()));
            RETURN_IF_FAILED(target.AddRefTypeInfo(referred.get(), &m_leaf.hreftype));
        }
        // Sized in full before any address is taken; growing it later would move the entries that
        // others point to.
        m_chain.resize(m_levels.size());
        for (std::size_t index = 0; index < m_levels.size(); ++index) {
            m_chain[index].vt = m_levels[index];
            m_chain[index].lptdesc = index + 1 < m_levels.size() ? &m_chain[index + 1] : &m_leaf;
        }
        return S_OK;
    }

    // The result is a copy of the top level only, and its lptdesc still points into this object.
    // The object must stay alive and in place until the description has been used.
    TYPEDESC get() const { return m_chain.empty() ? m_leaf : m_chain.front(); }

private:
    std::vector<VARTYPE> m_levels;
    std::vector<TYPEDESC> m_chain;
    TYPEDESC m_leaf{};
};

/// Calls `visit` with each section of the definition and then its objects, and the prefix of their names.
void visitMembers(const RDReportDefinition& report, const std::wstring& prefix,
                  const std::function<void(CSNamedObjectWithProxy&, const std::wstring&)>& visit)
{
    for (RDSection* section : report.sectionOrder()) {
        visit(*section, prefix);
        for (const auto& object : section->objects())
            visit(*object, prefix);
    }
}

/// The automation interface of a section or object; null for one that has none.
const IID* automationInterfaceOf(CSNamedObjectWithProxy& object)
{
    // An object without a proxy, or whose proxy names IID_NULL, gets no property in the library.
    const CSProxy* proxy = object.getProxy();
    if (!proxy || proxy->getDispatchIID() == IID_NULL)
        return nullptr;
    return &proxy->getDispatchIID();
}

} // namespace

RuntimeTypeLibrary::RuntimeTypeLibrary(RDReportDocument& document, MemberIdOf memberIdOf)
    : m_document(document), m_memberIdOf(std::move(memberIdOf))
{}

RuntimeTypeLibrary::~RuntimeTypeLibrary() = default;

HRESULT RuntimeTypeLibrary::getClassInfo(ComPtr<ITypeInfo>& report)
{
    // Noted before the build, because build already ends with synchronise and a fresh library
    // needs no second pass.
    const bool existed = exists();
    RETURN_IF_FAILED(build());
    // A deletion is told while the object is still in its section: the members are brought up to date once more.
    if (existed)
        RETURN_IF_FAILED(synchronise());
    // Read only now, since synchronise may have discarded the library and made another class.
    return m_class->QueryInterface(IID_ITypeInfo, report.putVoid());
}

void RuntimeTypeLibrary::discard()
{
    // Clearing m_members makes the next synchronise add every section and object again. The two
    // ids survive, so a host meets the rebuilt library under the identity it knew.
    m_class = nullptr;
    m_dispatch = nullptr;
    m_library = nullptr;
    m_members.clear();
}

HRESULT RuntimeTypeLibrary::build()
{
    if (m_dispatch)
        return S_OK;
    // Both static descriptions are found before anything is created, so a missing one leaves no
    // half-made library.
    const ComPtr<ITypeInfo> staticReport = findTypeInfo(IID_IReport);
    const ComPtr<ITypeInfo> staticEvents = findTypeInfo(DIID_IReportEvent);
    if (!staticReport || !staticEvents)
        return TYPE_E_ELEMENTNOTFOUND;
    // Gives later section changes a count to be compared with, if no news has come yet.
    if (!m_sectionCount)
        m_sectionCount = countSections(ViewHint::none, nullptr);
    RETURN_IF_FAILED(createLibrary());
    // createDispatch sets m_dispatch early. Left there after a failure, it would make exists()
    // true and the next build return at once with an incomplete interface.
    if (const HRESULT result = createDispatch(*staticReport); FAILED(result)) {
        discard();
        return result;
    }
    if (const HRESULT result = createClass(*staticEvents); FAILED(result)) {
        discard();
        return result;
    }
    return synchronise();
}

HRESULT RuntimeTypeLibrary::createLibrary()
{
    std::array<wchar_t, MAX_PATH + 1> folder{};
    std::array<wchar_t, MAX_PATH + 1> file{};
    // With a buffer that is too small, GetTempPathW returns the size it needs instead of failing
    // with zero, so both results are tested. GetTempFileNameW, given 0 as its number, also creates
    // the file, which is why it is deleted below.
    const DWORD length = GetTempPathW(MAX_PATH, folder.data());
    if (length == 0 || length > MAX_PATH || GetTempFileNameW(folder.data(), temporaryPrefix, 0, file.data()) == 0)
        return E_FAIL;
    // Made once and kept through discard, as m_dispatchId is in createDispatch.
    if (m_libraryId == GUID{})
        RETURN_IF_FAILED(CoCreateGuid(&m_libraryId));
    ComPtr<ICreateTypeLib2> library;
    HRESULT result = CreateTypeLib2(SYS_WIN32, file.data(), library.put());
    if (SUCCEEDED(result))
        result = library->SetGuid(m_libraryId);
    // The library is never saved: it lives in memory only.
    DeleteFileW(file.data());
    if (FAILED(result))
        return result;
    m_library = std::move(library);
    return S_OK;
}

HRESULT RuntimeTypeLibrary::createDispatch(ITypeInfo& staticReport)
{
    if (m_dispatchId == GUID{})
        RETURN_IF_FAILED(CoCreateGuid(&m_dispatchId));
    RETURN_IF_FAILED(m_library->CreateTypeInfo(const_cast<LPOLESTR>(L"IReport"), TKIND_DISPATCH, m_dispatch.put()));
    RETURN_IF_FAILED(m_dispatch->SetGuid(m_dispatchId));
    // A dispatch interface has to name IDispatch as its base, and that description comes from the
    // registered OLE library.
    ComPtr<ITypeLib> standard;
    ComPtr<ITypeInfo> dispatch;
    HREFTYPE dispatchRef = 0;
    RETURN_IF_FAILED(LoadRegTypeLib(standardOleLibrary, standardOleMajor, standardOleMinor, 0, standard.put()));
    RETURN_IF_FAILED(standard->GetTypeInfoOfGuid(IID_IDispatch, dispatch.put()));
    RETURN_IF_FAILED(m_dispatch->AddRefTypeInfo(dispatch.get(), &dispatchRef));
    RETURN_IF_FAILED(m_dispatch->AddImplType(0, dispatchRef));
    RETURN_IF_FAILED(copyMembers(staticReport));
    return layOut();
}

// Copies the functions and then the variables of the static interface into m_dispatch. The
// source's descriptions are released before a failure is returned, so each loop gathers its result
// first and tests it last.
HRESULT RuntimeTypeLibrary::copyMembers(ITypeInfo& from)
{
    TYPEATTR* attributes = nullptr;
    RETURN_IF_FAILED(from.GetTypeAttr(&attributes));
    const WORD functions = attributes->cFuncs;
    const WORD variables = attributes->cVars;
    from.ReleaseTypeAttr(attributes);

    // Counts the functions written, apart from the index read, because the target's indexes must
    // have no gaps. If the first seven are skipped, source function 7 becomes function 0.
    UINT added = 0;
    for (WORD index = 0; index < functions; ++index) {
        FUNCDESC* function = nullptr;
        RETURN_IF_FAILED(from.GetFuncDesc(index, &function));
        // The dispatch view of a dual interface lists IUnknown's and IDispatch's own, which IDispatch brings again.
        const bool inherited = (function->wFuncFlags & FUNCFLAG_FRESTRICTED) != 0 &&
                               function->oVft < static_cast<SHORT>(7 * sizeof(void*));
        HRESULT result = S_OK;
        // IUnknown has three methods and IDispatch four, so their slots lie below 7 *
        // sizeof(void*), which is 56 with eight-byte pointers. A restricted function at 56 or
        // above is still copied.
        if (!inherited) {
            FUNCDESC copy = *function;
            copy.funckind = FUNC_DISPATCH;
            copy.oVft = 0;
            // These hold the pointer levels that the copied descriptions point to, so they must
            // outlive AddFuncDesc. The vector gets its full size here and its elements never move.
            std::vector<CopiedType> parameterTypes(function->cParams);
            std::vector<ELEMDESC> parameters(function->lprgelemdescParam,
                                             function->lprgelemdescParam + function->cParams);
            CopiedType resultType;
            for (SHORT parameter = 0; parameter < function->cParams && SUCCEEDED(result); ++parameter) {
                result =
                    parameterTypes[parameter].copy(function->lprgelemdescParam[parameter].tdesc, from, *m_dispatch);
                parameters[parameter].tdesc = parameterTypes[parameter].get();
            }
            if (SUCCEEDED(result))
                result = resultType.copy(function->elemdescFunc.tdesc, from, *m_dispatch);
            copy.elemdescFunc.tdesc = resultType.get();
            copy.lprgelemdescParam = parameters.empty() ? nullptr : parameters.data();
            if (SUCCEEDED(result))
                result = m_dispatch->AddFuncDesc(added, &copy);
            if (SUCCEEDED(result)) {
                // The function's own name comes first and its parameters' names follow, which
                // leaves room for fifteen parameters. The strings belong to the caller and are
                // freed whether or not the names could be set.
                std::array<BSTR, mostNames> names{};
                UINT count = 0;
                result = from.GetNames(function->memid, names.data(), mostNames, &count);
                if (SUCCEEDED(result))
                    result = m_dispatch->SetFuncAndParamNames(added, names.data(), count);
                for (UINT name = 0; name < count; ++name)
                    SysFreeString(names[name]);
                ++added;
            }
        }
        from.ReleaseFuncDesc(function);
        RETURN_IF_FAILED(result);
    }
    // No variable is skipped, so the source's index serves for the target too.
    for (WORD index = 0; index < variables; ++index) {
        VARDESC* variable = nullptr;
        RETURN_IF_FAILED(from.GetVarDesc(index, &variable));
        VARDESC copy = *variable;
        CopiedType type;
        HRESULT result = type.copy(variable->elemdescVar.tdesc, from, *m_dispatch);
        copy.elemdescVar.tdesc = type.get();
        if (SUCCEEDED(result))
            result = m_dispatch->AddVarDesc(index, &copy);
        if (SUCCEEDED(result)) {
            BSTR name = nullptr;
            UINT count = 0;
            result = from.GetNames(variable->memid, &name, 1, &count);
            if (SUCCEEDED(result))
                result = m_dispatch->SetVarName(index, name);
            SysFreeString(name);
        }
        from.ReleaseVarDesc(variable);
        RETURN_IF_FAILED(result);
    }
    return S_OK;
}

HRESULT RuntimeTypeLibrary::createClass(ITypeInfo& staticEvents)
{
    // The class lists two interfaces: the new dispatch interface as its default, and the static
    // events as the default source, which the host implements to receive them.
    RETURN_IF_FAILED(m_library->CreateTypeInfo(const_cast<LPOLESTR>(L"Report"), TKIND_COCLASS, m_class.put()));
    ComPtr<ITypeInfo> dispatch;
    RETURN_IF_FAILED(m_dispatch->QueryInterface(IID_ITypeInfo, dispatch.putVoid()));
    HREFTYPE dispatchRef = 0;
    HREFTYPE eventsRef = 0;
    RETURN_IF_FAILED(m_class->AddRefTypeInfo(dispatch.get(), &dispatchRef));
    RETURN_IF_FAILED(m_class->AddImplType(0, dispatchRef));
    RETURN_IF_FAILED(m_class->SetImplTypeFlags(0, IMPLTYPEFLAG_FDEFAULT));
    RETURN_IF_FAILED(m_class->AddRefTypeInfo(&staticEvents, &eventsRef));
    RETURN_IF_FAILED(m_class->AddImplType(1, eventsRef));
    RETURN_IF_FAILED(m_class->SetImplTypeFlags(1, IMPLTYPEFLAG_FDEFAULT | IMPLTYPEFLAG_FSOURCE));
    return m_class->LayOut();
}

HRESULT RuntimeTypeLibrary::layOut()
{
    return m_dispatch->LayOut();
}

namespace {

/// The hints that come with sections added or removed, among others.
bool mayChangeSections(ViewHint hint)
{
    return hint == ViewHint::sections || hint == ViewHint::sectionDeleted || hint == ViewHint::areas ||
           hint == ViewHint::groupDeleted;
}

std::size_t sectionsOf(const RDReportDefinition* report)
{
    return report ? report->sectionOrder().size() : 0;
}

} // namespace

// Starts from the main report, even when asked for a subreport, and adds the sections of its
// subreports.
std::size_t RuntimeTypeLibrary::countSections(ViewHint hint, CSChangeData* change) const
{
    const RDReportDefinition* report = m_document.getMainDocument().getReportDefinition();
    std::size_t count = sectionsOf(report);
    if (report)
        for (SubreportRole* subreport : report->subreportObjects())
            if (const RDReportDocument* document = subreport->getSubreportDocument())
                count += sectionsOf(document->getReportDefinition());
    // A deletion is told while what goes is still there.
    std::size_t going = 0;
    // A deleted section counts as one; a deleted group counts the sections of its header and
    // footer. With 9 sections in all, and a group with 1 in the header and 2 in the footer, the
    // answer is 6.
    if (hint == ViewHint::sectionDeleted && dynamic_cast<RDSectionChange*>(change))
        going = 1;
    else if (const auto* group =
                 hint == ViewHint::groupDeleted ? dynamic_cast<RDGroupAreaPairDeletedChange*>(change) : nullptr)
        for (const bool header : {true, false})
            if (const RDArea* area = group->pair.getArea(header))
                going += area->getSectionCount();
    // The count is unsigned, so the subtraction is capped to stop at zero instead of wrapping
    // round.
    return count - std::min(going, count);
}

// Turns a hint into a number of changes, adds it to the cookie, and updates the members if a
// library exists. The cookie moves even without one.
void RuntimeTypeLibrary::onDocumentChanged(ViewHint hint, CSChangeData* change)
{
    // The sections are counted from the first news of the report on.
    if (!m_sectionCount && !mayChangeSections(hint))
        m_sectionCount = countSections(ViewHint::none, nullptr);
    std::uint32_t changes = 0;
    if (hint == ViewHint::objectPlaced || hint == ViewHint::objectDeleted || hint == ViewHint::objectName) {
        changes = 1;
    } else if (mayChangeSections(hint)) {
        // Each section added or removed is a change of its own; the other changes of the areas are none.
        const std::size_t count = countSections(hint, change);
        // Going from 7 sections to 5 gives 2 changes, as does going from 5 to 7. Without an
        // earlier count this news only sets one and the cookie stays.
        if (m_sectionCount)
            changes =
                static_cast<std::uint32_t>(count > *m_sectionCount ? count - *m_sectionCount : *m_sectionCount - count);
        m_sectionCount = count;
    }
    if (changes == 0)
        return;
    m_cookie += changes;
    // Must come before synchronise, which asks for the member ids of the subreport's contents and
    // would take the old ones.
    if (hint == ViewHint::objectPlaced && exists())
        if (const auto* placed = dynamic_cast<const CSOwnedChangeData*>(change))
            renumberInsertedSubreport(placed->getOwner());
    // A failure leaves members out until the next change; nobody is told.
    if (exists())
        (void)synchronise();
}

void RuntimeTypeLibrary::renumberInsertedSubreport(CSObjectWithProxy& object)
{
    auto* subreport = dynamic_cast<SubreportRole*>(&object);
    // A subreport that already has a member was in the report before, and its contents keep the
    // ids the host knows.
    if (!subreport || m_members.contains(subreport->asReportObject().getNameNumber()))
        return;
    // A subreport read from another report, or copied, brings the member ids that it had there, which may be ours.
    const RDReportDocument* document = subreport->getSubreportDocument();
    if (const RDReportDefinition* inner = document ? document->getReportDefinition() : nullptr)
        visitMembers(*inner, {}, [](CSNamedObjectWithProxy& each, const std::wstring&) {
            each.setNameNumber(CSNamedObjectWithProxy::noNameNumber);
        });
}

// Lists the members the report should have, takes out those that are gone or renamed, and adds
// those that are lacking. A renamed object keeps its id: when Text1 becomes Title, the member is
// removed under the old name and added again under the new one.
HRESULT RuntimeTypeLibrary::synchronise()
{
    const RDReportDefinition* report = m_document.getMainDocument().getReportDefinition();
    if (!report)
        return S_OK;
    struct Wanted
    {
        CSNamedObjectWithProxy* object;
        std::wstring name;
    };
    std::map<DISPID, Wanted> wanted;
    const auto note = [&](CSNamedObjectWithProxy& object, const std::wstring& prefix) {
        if (!automationInterfaceOf(object) || object.getName().empty())
            return;
        const std::wstring name = prefix.empty() ? object.getName() : prefix + L"_" + object.getName();
        // The first object to claim an id keeps it, since emplace leaves an existing entry alone;
        // a second one with the same id would get no member.
        wanted.emplace(m_memberIdOf(object), Wanted{&object, name});
    };
    visitMembers(*report, {}, note);
    for (SubreportRole* subreport : report->subreportObjects()) {
        const RDReportDocument* document = subreport->getSubreportDocument();
        if (const RDReportDefinition* inner = document ? document->getReportDefinition() : nullptr)
            visitMembers(*inner, subreport->asReportObject().getName(), note);
    }

    // Collected first, because removeMember erases from m_members and would upset a loop over it.
    std::vector<DISPID> gone;
    for (const auto& [member, name] : m_members) {
        const auto found = wanted.find(member);
        if (found == wanted.end() || found->second.name != name)
            gone.push_back(member);
    }
    for (DISPID member : gone)
        if (!removeMember(member)) {
            // Where a member cannot be taken out, the interface is made again, under the same ids.
            discard();
            // This leads back into synchronise, but m_members is empty by then, so nothing is left
            // to remove and the recursion ends.
            return build();
        }
    for (const auto& [member, each] : wanted)
        if (!m_members.contains(member))
            RETURN_IF_FAILED(addMember(*each.object, member, each.name));
    // The interface must be laid out again after its functions have changed, before the host reads
    // it.
    return layOut();
}

HRESULT RuntimeTypeLibrary::addMember(CSNamedObjectWithProxy& object, DISPID member, const std::wstring& name)
{
    // The interface id cannot be null here, as synchronise lists only objects that have one.
    const ComPtr<ITypeInfo> type = findTypeInfo(*automationInterfaceOf(object));
    if (!type)
        return TYPE_E_ELEMENTNOTFOUND;
    HREFTYPE typeRef = 0;
    RETURN_IF_FAILED(m_dispatch->AddRefTypeInfo(type.get(), &typeRef));
    // The getter returns a pointer to the object's interface: a VT_PTR level above this leaf,
    // which has to stay in scope until AddFuncDesc has read it.
    TYPEDESC leaf{};
    leaf.vt = VT_USERDEFINED;
    leaf.hreftype = typeRef;
    FUNCDESC function{};
    function.memid = member;
    function.funckind = FUNC_DISPATCH;
    function.invkind = INVOKE_PROPERTYGET;
    function.callconv = CC_STDCALL;
    function.wFuncFlags = FUNCFLAG_FSOURCE;
    function.elemdescFunc.tdesc.vt = VT_PTR;
    function.elemdescFunc.tdesc.lptdesc = &leaf;
    function.elemdescFunc.paramdesc.wParamFlags = PARAMFLAG_FOUT | PARAMFLAG_FRETVAL;
    // New members come first.
    RETURN_IF_FAILED(m_dispatch->AddFuncDesc(0, &function));
    LPOLESTR names[] = {const_cast<LPOLESTR>(name.c_str())};
    RETURN_IF_FAILED(m_dispatch->SetFuncAndParamNames(0, names, 1));
    // Recorded only once both the function and its name are in place, so m_members does not claim
    // a member that failed.
    m_members[member] = name;
    return S_OK;
}

// Deletes the getter and then looks its name up again. The member counts as kept only if the name
// still leads to the same id; a different id belongs to another member of that name.
bool RuntimeTypeLibrary::removeMember(DISPID member)
{
    ComPtr<ICreateTypeInfo2> editable;
    if (FAILED(m_dispatch->QueryInterface(IID_ICreateTypeInfo2, editable.putVoid())) ||
        FAILED(editable->DeleteFuncDescByMemId(member, INVOKE_PROPERTYGET)))
        return false;
    // Some type libraries accept the deletion and go on naming the member.
    ComPtr<ITypeInfo> type;
    DISPID left = DISPID_UNKNOWN;
    const std::wstring name = m_members[member];
    LPOLESTR names[] = {const_cast<LPOLESTR>(name.c_str())};
    if (SUCCEEDED(m_dispatch->QueryInterface(IID_ITypeInfo, type.putVoid())) &&
        SUCCEEDED(type->GetIDsOfNames(names, 1, &left)) && left == member)
        return false;
    // Erased only after the check, which needs the recorded name.
    m_members.erase(member);
    return true;
}

} // namespace zentyr
