#include "automation/viewer/ReportPersistence.h"

#include "automation/report/CMReport.h"
#include "document/RDReportDocument.h"
#include "support/com/AutomationCall.h"
#include "support/com/ComErrors.h"
#include "support/files/CompoundFileCheck.h"

#include <ole2.h>

#include <algorithm>
#include <array>
#include <cstddef>

namespace zentyr {
namespace {

/// Reports go between a stream and their storage in blocks of this size.
constexpr ULONG copyBlockSize = 32768;

/// Sets an out-argument to null, for a member that gives nothing.
template <class Out>
HRESULT nothing(Out** out)
{
    if (out)
        *out = nullptr;
    return E_NOTIMPL;
}

/// Whether the structure of the compound file in the bytes can be walked.
bool isWalkable(ILockBytes& bytes)
{
    STATSTG about{};
    if (FAILED(bytes.Stat(&about, STATFLAG_NONAME)))
        return false;
    const std::uint64_t size = about.cbSize.QuadPart;
    return isWalkableCompoundFile(size, [&](std::uint64_t offset, std::span<std::byte> part) {
        ULONG read = 0;
        return offset + part.size() <= size &&
               SUCCEEDED(bytes.ReadAt(ULARGE_INTEGER{.QuadPart = offset}, part.data(), static_cast<ULONG>(part.size()),
                                      &read)) &&
               read == part.size();
    });
}

/// The whole of a stream, from where it stands, into new bytes in memory.
HRESULT copyStreamToBytes(IStream& stream, ComPtr<ILockBytes>& bytes)
{
    if (FAILED(CreateILockBytesOnHGlobal(nullptr, TRUE, bytes.put())))
        return E_FAIL;
    std::array<std::byte, copyBlockSize> block;
    ULARGE_INTEGER offset{};
    for (;;) {
        ULONG read = 0;
        if (FAILED(stream.Read(block.data(), copyBlockSize, &read)))
            return E_FAIL;
        ULONG written = 0;
        if (read > 0 && (FAILED(bytes->WriteAt(offset, block.data(), read, &written)) || written != read))
            return E_FAIL;
        offset.QuadPart += read;
        if (read < copyBlockSize)
            return S_OK;
    }
}

/// All the bytes into the stream.
HRESULT copyBytesToStream(ILockBytes& bytes, IStream& stream)
{
    STATSTG about{};
    if (FAILED(bytes.Stat(&about, STATFLAG_NONAME)))
        return E_FAIL;
    std::array<std::byte, copyBlockSize> block;
    for (ULARGE_INTEGER offset{}; offset.QuadPart < about.cbSize.QuadPart;) {
        // Asking for more than there is counts as a failure.
        const auto wanted =
            static_cast<ULONG>(std::min<ULONGLONG>(about.cbSize.QuadPart - offset.QuadPart, copyBlockSize));
        ULONG read = 0;
        if (FAILED(bytes.ReadAt(offset, block.data(), wanted, &read)) || read != wanted)
            return E_FAIL;
        ULONG written = 0;
        if (FAILED(stream.Write(block.data(), read, &written)) || written != read)
            return E_FAIL;
        offset.QuadPart += read;
    }
    return S_OK;
}

} // namespace

ReportPersistence::ReportPersistence(CMReport& report) : InnerObject(*report.identity()), m_report(report) {}

ReportPersistence::~ReportPersistence() = default;

// IPersistStreamInit

HRESULT ReportPersistence::GetClassID(CLSID* classId)
{
    if (!classId)
        return E_POINTER;
    *classId = CLSID_Report;
    return S_OK;
}

HRESULT ReportPersistence::IsDirty()
{
    return automationCall(__uuidof(IPersistStreamInit),
                          [&] { return m_report.document().isModified() ? S_OK : S_FALSE; });
}

HRESULT ReportPersistence::Load(IStream* stream)
{
    return automationCall(__uuidof(IPersistStreamInit), [&]() -> HRESULT {
        if (!stream)
            return E_POINTER;
        // Not under a running job, nor into a subreport, which its main report's file holds.
        if (m_report.document().isBusy() || m_report.document().isSubdocument())
            return E_ACCESSDENIED;
        // The report is read from a storage over a copy of the stream, which the report then keeps as its own.
        ComPtr<ILockBytes> bytes;
        RETURN_IF_FAILED(copyStreamToBytes(*stream, bytes));
        // As for a report file: structured storage is not given bytes whose structure cannot be walked.
        if (!isWalkable(*bytes))
            return STG_E_DOCFILECORRUPT;
        ComPtr<IStorage> storage;
        RETURN_IF_FAILED(StgOpenStorageOnILockBytes(bytes.get(), nullptr, STGM_READWRITE | STGM_SHARE_EXCLUSIVE,
                                                    nullptr, 0, storage.put()));
        if (const Status status = m_report.document().openInStorage(*storage); failed(status))
            return comErrorFromStatus(__uuidof(IReport), status);
        return S_OK;
    });
}

HRESULT ReportPersistence::Save(IStream* stream, BOOL)
{
    return automationCall(__uuidof(IPersistStreamInit), [&]() -> HRESULT {
        RDReportDocument& document = m_report.document();
        if (!document.getReportDefinition())
            return E_POINTER;
        if (!stream)
            return E_POINTER;
        // A copy of the report, made in memory: the report's own file and storage stay as they are.
        ComPtr<ILockBytes> bytes;
        if (FAILED(CreateILockBytesOnHGlobal(nullptr, TRUE, bytes.put())))
            return E_FAIL;
        {
            ComPtr<IStorage> storage;
            RETURN_IF_FAILED(StgCreateDocfileOnILockBytes(
                bytes.get(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, storage.put()));
            if (const Status status = document.saveInStorage(*storage, false); failed(status))
                return comErrorFromStatus(__uuidof(IReport), status);
            if (FAILED(storage->Commit(STGC_DEFAULT)))
                return E_FAIL;
        }
        return copyBytesToStream(*bytes, *stream);
    });
}

HRESULT ReportPersistence::GetSizeMax(ULARGE_INTEGER*)
{
    // The size is known only once the report has been written.
    return E_NOTIMPL;
}

HRESULT ReportPersistence::InitNew()
{
    return automationCall(__uuidof(IPersistStreamInit), [&]() -> HRESULT {
        // A job that runs on the report formats what it would delete; a subreport is made new with its main report.
        if (m_report.document().isBusy() || m_report.document().isSubdocument())
            return E_FAIL;
        if (const Status status = m_report.document().newDocument(); failed(status))
            return comErrorFromStatus(__uuidof(IReport), status);
        return S_OK;
    });
}

// IOleObject

HRESULT ReportPersistence::SetClientSite(IOleClientSite* site)
{
    // The site let go may call back as it goes.
    return automationCall(__uuidof(IOleObject), [&] { m_clientSite = site; });
}

HRESULT ReportPersistence::GetClientSite(IOleClientSite** site)
{
    return automationCall(__uuidof(IOleObject), [&]() -> HRESULT {
        if (!site)
            return E_POINTER;
        *site = ComPtr<IOleClientSite>(m_clientSite).detach();
        return S_OK;
    });
}

HRESULT ReportPersistence::SetHostNames(LPCOLESTR, LPCOLESTR)
{
    return E_NOTIMPL;
}

HRESULT ReportPersistence::Close(DWORD)
{
    return E_NOTIMPL;
}

HRESULT ReportPersistence::SetMoniker(DWORD, IMoniker*)
{
    return E_NOTIMPL;
}

HRESULT ReportPersistence::GetMoniker(DWORD, DWORD, IMoniker** moniker)
{
    return nothing(moniker);
}

HRESULT ReportPersistence::InitFromData(IDataObject*, BOOL, DWORD)
{
    return E_NOTIMPL;
}

HRESULT ReportPersistence::GetClipboardData(DWORD, IDataObject** data)
{
    return nothing(data);
}

HRESULT ReportPersistence::DoVerb(LONG, LPMSG, IOleClientSite*, LONG, HWND, LPCRECT)
{
    return E_NOTIMPL;
}

HRESULT ReportPersistence::EnumVerbs(IEnumOLEVERB** verbs)
{
    return nothing(verbs);
}

HRESULT ReportPersistence::Update()
{
    return S_OK;
}

HRESULT ReportPersistence::IsUpToDate()
{
    return S_OK;
}

HRESULT ReportPersistence::GetUserClassID(CLSID* classId)
{
    return GetClassID(classId);
}

HRESULT ReportPersistence::GetUserType(DWORD, LPOLESTR* type)
{
    return nothing(type);
}

HRESULT ReportPersistence::SetExtent(DWORD, SIZEL*)
{
    return E_NOTIMPL;
}

HRESULT ReportPersistence::GetExtent(DWORD, SIZEL*)
{
    return E_NOTIMPL;
}

HRESULT ReportPersistence::Advise(IAdviseSink*, DWORD* connection)
{
    if (connection)
        *connection = 0;
    return E_NOTIMPL;
}

HRESULT ReportPersistence::Unadvise(DWORD)
{
    return E_NOTIMPL;
}

HRESULT ReportPersistence::EnumAdvise(IEnumSTATDATA** advises)
{
    return nothing(advises);
}

HRESULT ReportPersistence::GetMiscStatus(DWORD, DWORD* status)
{
    if (status)
        *status = 0;
    return E_NOTIMPL;
}

HRESULT ReportPersistence::SetColorScheme(LOGPALETTE*)
{
    return S_OK;
}

} // namespace zentyr
