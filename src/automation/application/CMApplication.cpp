#include "automation/application/CMApplication.h"

#include "automation/module/CDesignRunTimeApp.h"
#include "automation/report/CMReport.h"
#include "database/DatabaseMessages.h"
#include "database/connections/LogonSettings.h"
#include "database/definition/ServerLogon.h"
#include "document/DocumentMessages.h"
#include "document/RDReportDocument.h"
#include "document/ReportFiles.h"
#include "formats/field/RDDefaultFieldFormats.h"
#include "interfaces/DesignerReport.h"
#include "support/com/ComErrors.h"
#include "support/com/VariantArguments.h"
#include "support/errors/ErrorChain.h"
#include "support/files/CSFile.h"
#include "support/strings/Strings.h"

namespace zentyr {
namespace {

/// 9.0: hosts test for the version of the object model, which is older than the module's.
constexpr short objectModelVersion = 0x0900;

/// How OpenReport's OpenMethod opens a file: as it is, or as a private copy that can be changed.
constexpr OpenFrom openMethods[] = {OpenFrom::file, OpenFrom::temporaryCopy};

// The file manager's errors come first, then those of reading records; a cause among the latter is no use to a host,
// which learns only that the file is no report.
constexpr std::uint16_t lastFileError = 14543;
constexpr std::uint16_t firstRecordError = 14544;
constexpr std::uint16_t lastRecordError = 14560;

// The query engine and the session that it keeps in the file are not the file's records: when one of them fails, the
// host is told which, whether the engine is missing or the session cannot be read.
constexpr auto firstDatabaseError = static_cast<std::uint16_t>(DatabaseError::unknownEngineError);
constexpr auto lastDatabaseError = static_cast<std::uint16_t>(DatabaseError::modelRequestRefused);

/// A failed open keeps a file error, a failure of the database layer or a version that no reader takes as its cause,
/// and a damaged file becomes "Invalid TLV record.".
Status explainOpenFailure(Status status)
{
    const CSErrorRef chain = setCurrentErrorCode(status);
    const auto root = static_cast<std::uint16_t>(chain ? chain->getDeepestCode() : status);
    const bool isRecordError = root >= firstRecordError && root <= lastRecordError;
    const bool isBeyond = root > static_cast<std::uint16_t>(FileError::invalidTlvRecord);
    const bool isDatabaseError = root >= firstDatabaseError && root <= lastDatabaseError;
    // A file of a version that no reader here takes is not damaged, and the host is told so.
    const bool isLaterVersion = root == static_cast<std::uint16_t>(DocumentError::invalidVersion);
    if (root <= lastFileError || isDatabaseError || isLaterVersion || (!isRecordError && !isBeyond))
        return status;
    return reportError(FileError::invalidTlvRecord);
}

/// A text that a host may leave out.
std::wstring optionalText(const VARIANT& given)
{
    return isAbsentVariant(given) ? std::wstring() : getStringFromVariant(given);
}

ServerLogon serverLogonOf(BSTR dllName, BSTR serverName, const VARIANT& databaseName, const VARIANT& userId,
                          const VARIANT* password, const VARIANT* serverType, const VARIANT* connectionString)
{
    return {
        .driver = dllName,
        .serverType = serverType ? optionalText(*serverType) : std::wstring(),
        .serverName = serverName,
        .databaseName = optionalText(databaseName),
        .userId = optionalText(userId),
        .password = password ? optionalText(*password) : std::wstring(),
        .connectionText = connectionString ? optionalText(*connectionString) : std::wstring(),
    };
}

} // namespace

CMApplication::CMApplication()
{
    theApp().addApplication(*this);
}

CMApplication::~CMApplication()
{
    theApp().removeApplication(*this);
}

HRESULT CMApplication::raiseStatusError(REFIID interfaceId, Status status) noexcept
{
    if (const std::optional<HRESULT> result = comResultWithoutErrorInfo(status))
        return *result;
    return comBoundary([&] {
        const CSErrorRef chain = setCurrentErrorCode(status);
        const Status oldest = chain ? chain->getDeepestCode() : status;
        const std::wstring message = chain ? chain->getDeepestMessage() : std::wstring();
        return raiseComError(interfaceId, static_cast<std::uint16_t>(oldest), message);
    });
}

HRESULT CMApplication::OpenReport(BSTR fileName, VARIANT openMethod, IReport** result)
{
    return call(result, [&]() -> HRESULT {
        if (!isIntegerVariant(openMethod, Argument::optional))
            return DISP_E_TYPEMISMATCH;
        const auto method =
            static_cast<std::uint16_t>(isAbsentVariant(openMethod) ? 0 : getShortFromVariant(openMethod));
        if (method >= std::size(openMethods))
            return E_INVALIDARG;
        const std::wstring path = fileName ? fileName : L"";
        // A device is never opened, not even to see whether it can be read.
        if (const std::wstring title = path.substr(path.find_last_of(L"\\/:") + 1); isReservedFileName(title))
            return raiseStatusError(__uuidof(IApplication),
                                    reportError(DocumentError::failedToOpen, Status::ok, title));

        // Whether the file can be read at all: that failure has a better message than a failed load.
        CSFile probe;
        if (const Status status = probe.openFile(path, OpenFlags::read | OpenFlags::shareDenyNone); failed(status))
            return raiseStatusError(__uuidof(IApplication), status);
        static_cast<void>(probe.close());

        RefPtr<RDReportDocument> document = RDReportDocument::create();
        CMReport& report = CMReport::attachTo(*document);
        report.setApplication(*this);
        if (const Status status = document->openDocument(path, OpenMode::sharedRead, openMethods[method]);
            failed(status))
            return raiseStatusError(__uuidof(IApplication), explainOpenFailure(status));
        return report.QueryInterface(__uuidof(IReport), reinterpret_cast<void**>(result));
    });
}

HRESULT CMApplication::NewReport(IReport** result)
{
    return call(result, [&]() -> HRESULT {
        RefPtr<RDReportDocument> document = RDReportDocument::create();
        CMReport& report = CMReport::attachTo(*document);
        report.setApplication(*this);
        // A report that a host makes is the host's to save: closing it asks nobody.
        document->setPromptToSave(false);
        if (const Status status = document->newDocument(); failed(status))
            return comErrorFromStatus(__uuidof(IReport), status);
        return report.QueryInterface(__uuidof(IReport), reinterpret_cast<void**>(result));
    });
}

HRESULT CMApplication::CanClose(VARIANT_BOOL* canClose)
{
    return call(canClose, [&] {
        bool idle = false;
        RETURN_IF_FAILED(theApp().isIdle(idle));
        return returnValue(idle, canClose);
    });
}

HRESULT CMApplication::checkLogon(BSTR dllName, BSTR serverName, std::initializer_list<const VARIANT*> texts) const
{
    bool idle = false;
    RETURN_IF_FAILED(theApp().isIdle(idle));
    if (!idle)
        return E_ACCESSDENIED;
    if (!dllName || !serverName)
        return E_INVALIDARG;
    for (const VARIANT* text : texts) {
        if (!isStringVariant(*text, Argument::optional))
            return DISP_E_TYPEMISMATCH;
    }
    return S_OK;
}

HRESULT CMApplication::LogOnServer(BSTR dllName, BSTR serverName, VARIANT databaseName, VARIANT userId,
                                   VARIANT password)
{
    return call([&]() -> HRESULT {
        RETURN_IF_FAILED(checkLogon(dllName, serverName, {&databaseName, &userId, &password}));
        ServerLogon logon = serverLogonOf(dllName, serverName, databaseName, userId, &password, nullptr, nullptr);
        return raiseStatusError(__uuidof(IApplication), logOnServer(logon));
    });
}

HRESULT CMApplication::LogOnServerEx(BSTR dllName, BSTR serverName, VARIANT databaseName, VARIANT userId,
                                     VARIANT password, VARIANT serverType, VARIANT connectionString)
{
    return call([&]() -> HRESULT {
        RETURN_IF_FAILED(
            checkLogon(dllName, serverName, {&databaseName, &userId, &password, &serverType, &connectionString}));
        ServerLogon logon =
            serverLogonOf(dllName, serverName, databaseName, userId, &password, &serverType, &connectionString);
        return raiseStatusError(__uuidof(IApplication), logOnServer(logon));
    });
}

HRESULT CMApplication::LogOffServer(BSTR dllName, BSTR serverName, VARIANT databaseName, VARIANT userId,
                                    VARIANT password)
{
    return call([&]() -> HRESULT {
        RETURN_IF_FAILED(checkLogon(dllName, serverName, {&databaseName, &userId, &password}));
        // The password is of no use for finding the connection to log off.
        const ServerLogon logon = serverLogonOf(dllName, serverName, databaseName, userId, nullptr, nullptr, nullptr);
        return raiseStatusError(__uuidof(IApplication), logOffServer(logon));
    });
}

HRESULT CMApplication::LogOnServerWithPrivateInfo(BSTR dllName, VARIANT privateInfo)
{
    return call([&]() -> HRESULT {
        bool idle = false;
        RETURN_IF_FAILED(theApp().isIdle(idle));
        if (!idle)
            return E_ACCESSDENIED;
        if (!dllName)
            return E_INVALIDARG;
        const VARTYPE type = privateInfo.vt & ~VT_BYREF;
        if (type != VT_I4)
            return raiseStatusError(__uuidof(IApplication), Status::notImplemented);
        // The value itself, also when the host passes it by reference.
        const std::int32_t handle = privateInfo.vt & VT_BYREF ? *privateInfo.plVal : privateInfo.lVal;
        return raiseStatusError(__uuidof(IApplication), logOnServerWithPrivateInfo(dllName, handle));
    });
}

HRESULT CMApplication::SetMorePrintEngineErrorMessages(VARIANT_BOOL)
{
    return call([] {});
}

HRESULT CMApplication::SetMatchLogOnInfo(VARIANT_BOOL match)
{
    return call([&] { setMatchLogonInfo(match != VARIANT_FALSE); });
}

HRESULT CMApplication::GetVersion(short* version)
{
    return answer(version, [] { return objectModelVersion; });
}

HRESULT CMApplication::RunReportWizard(IReport* report, VARIANT dataSource)
{
    return call([&]() -> AutomationResult {
        if (!report)
            return E_POINTER;
        // The report's designer face runs the gallery and the wizard, with the data source as its designers.
        ComPtr<IDReport> designer;
        RETURN_IF_FAILED(report->QueryInterface(__uuidof(IDReport), designer.putVoid()));
        VARIANT_BOOL cancelled = VARIANT_TRUE;
        const HRESULT result = designer->reportExpert(0, nullptr, dataSource, &cancelled);
        if (FAILED(result) || cancelled != VARIANT_FALSE)
            return result;
        return S_OK;
    });
}

// The designer's face

HRESULT CMApplication::settingChanged(BSTR section)
{
    return automationCall(__uuidof(IDApplication), [&]() -> HRESULT {
        // The host names the section of the settings that changed; an empty one may be any.
        const std::wstring_view name = section ? std::wstring_view(section, SysStringLen(section)) : L"";
        const bool isLocale = name.empty() || equalsNoCase(name, L"intl");
        const bool isSystem = name.empty() || equalsNoCase(name, L"windows");
        bool isLocaleReloaded = false;
        if (isLocale) {
            try {
                loadDefaultFieldFormats(GetUserDefaultLCID());
                isLocaleReloaded = true;
            } catch (const std::bad_alloc&) {
                // The formats stay as they were, and the reports are not told of a change that they cannot show.
            }
        }
        if (isLocaleReloaded || isSystem) {
            for (ApplicationReport* report : m_reports)
                report->onSettingsChanged(isLocaleReloaded, isSystem);
        }
        return S_OK;
    });
}

HRESULT CMApplication::openReport(BSTR fileName, IReport** report)
{
    return openReportAs(fileName, nullptr, report);
}

HRESULT CMApplication::openReportAs(BSTR fileName, BSTR name, IReport** result)
{
    if (!result)
        return E_POINTER;
    *result = nullptr;
    return automationCall(__uuidof(IDApplication), [&]() -> HRESULT {
        RefPtr<RDReportDocument> document = RDReportDocument::create();
        CMReport& report = CMReport::attachTo(*document);
        report.setApplication(*this);
        if (const Status status = document->openDocument(fileName ? fileName : L"", OpenMode::readWrite);
            failed(status)) {
            // A failure that says nothing says that the file is no report.
            std::wstring text;
            const Status told = getErrorText(setCurrentErrorCode(status), text);
            static_cast<void>(told);
            return raiseStatusError(__uuidof(IDApplication),
                                    text.empty() ? reportError(FileError::invalidTlvRecord) : status);
        }
        if (name)
            document->setSecondaryName(name);
        return report.QueryInterface(__uuidof(IReport), reinterpret_cast<void**>(result));
    });
}

HRESULT CMApplication::hasRunningJob(bool& running) const
{
    running = false;
    for (auto report = m_reports.begin(); report != m_reports.end() && !running; ++report)
        RETURN_IF_FAILED((*report)->hasRunningJob(running));
    return S_OK;
}

HRESULT CMApplication::fireHelpRequested(DWORD helpData)
{
    // A sink may release the host's last reference.
    const ComPtr<CMApplication> self(this);
    return m_events.fire([&](IDApplicationEvents& sink) { return sink.helpRequested(helpData); });
}

} // namespace zentyr
