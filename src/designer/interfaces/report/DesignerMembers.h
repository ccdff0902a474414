// The call frame that every family of the report's designer interface shares (DesignerReport.h owns the families):
// the document that the members work on, the process-wide working environment, the automation frame in which each
// member runs, the interface's error information, the running of a command and the opening of a designer's dialog,
// and the answers that several families hand back alike.
//
// A member runs its body through call, which answers E_POINTER while the document has no definition:
//
//     return call([&](RDReportDefinition& report) { return runConfirmed(makeCommand(report)); });
//
// A family's member takes an enumeration of the type library by reference: a host may pass a number that none of its
// names has, which DesignerReport passes on unread and the member reads through enumArgument.
#pragma once

#include "interfaces/DesignerReport.h"
#include "model/ViewHint.h"
#include "support/Status.h"
#include "support/drawing/Geometry.h"
#include "support/user/DialogRegistry.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zentyr {

class CSCommand;
class QEObjectRef;
class RDReportDefinition;
class RDReportDocument;
class RDReportObject;
class RDSection;

/// The process-wide working environment, which the automation layer keeps.
struct WorkingEnvironmentAccess
{
    std::function<ZTWorkingEnvironment()> get;
    std::function<void(ZTWorkingEnvironment)> set;
};

class DesignerMembers
{
public:
    DesignerMembers(RDReportDocument& document, WorkingEnvironmentAccess& environment)
        : m_document(document), m_environment(environment)
    {}
    DesignerMembers(const DesignerMembers&) = delete;
    DesignerMembers& operator=(const DesignerMembers&) = delete;

protected:
    ~DesignerMembers() = default;

    /// The automation frame, with the report definition that every member needs.
    HRESULT call(const std::function<HRESULT(RDReportDefinition&)>& body);
    /// A failing status with the error information of the designer interface.
    static HRESULT fromStatus(Status status);
    /// Runs the command, asking first when it cannot be undone.
    HRESULT runConfirmed(std::unique_ptr<CSCommand> command);
    /// Opens the registry's dialog over the document, owned by the window, on the field's object if one is given.
    HRESULT openDialog(DialogId id, UINT window, IFieldObject* field = nullptr);
    /// The host's data object becomes the one that the dialogs read; under ztVS7 its data environment is imported
    /// first. Nothing for none.
    HRESULT takeHostsDataObject(IDispatch* data);
    /// The main document's history, which serves its subreports.
    RDReportDocument& main() const;

    // The answers that several families hand back alike.

    /// The automation's booleans as the designer interface writes them.
    static constexpr VARIANT_BOOL yes = 1;
    static constexpr VARIANT_BOOL no = 0;
    /// Some members write true as the automation's own -1.
    static constexpr VARIANT_BOOL automationTrue = VARIANT_TRUE;
    /// A view hint that ViewHint has no name for.
    static constexpr auto objectsFormatted = static_cast<ViewHint>(1037);

    static VARIANT_BOOL flag(bool value, VARIANT_BOOL whenTrue = yes) { return value ? whenTrue : no; }
    /// Whether one of the report's tables passes the test.
    static bool anyTable(const RDReportDefinition& report, const std::function<bool(const QEObjectRef&)>& test);
    /// One-dimensional, from 0, into the variant. The caller owns it.
    static HRESULT returnTexts(const std::vector<std::wstring>& texts, VARIANT* result);
    static void storeSize(TwipsSize size, LONG* width, LONG* height);
    /// The section that a designer hands back; null for none, or for something that is not ours.
    static RDSection* sectionOf(ISection* section);
    static bool isTheSectionsOwn(const RDReportObject& object, const RDSection* section);

    RDReportDocument& m_document;
    WorkingEnvironmentAccess& m_environment;
};

} // namespace zentyr
