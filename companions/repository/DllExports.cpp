// The entry points of ztrepository.dll (interfaces/RepositorySession.h).
#include "companions/repository/RepositorySession.h"

using namespace zentyr;

extern "C" {

HRESULT STDAPICALLTYPE openRepositorySession(const wchar_t* path, IRepositorySession** session)
{
    if (!session)
        return E_POINTER;
    *session = nullptr;
    if (!path)
        return E_INVALIDARG;
    ComPtr<IRepositorySession> opened;
    const HRESULT result = repository::openSession(path, opened);
    *session = opened.detach();
    return result;
}

HRESULT STDAPICALLTYPE makeRepositoryIdDisplay(IRepositoryIdDisplay** display)
{
    if (!display)
        return E_POINTER;
    *display = nullptr;
    ComPtr<IRepositoryIdDisplay> made;
    const HRESULT result = repository::makeIdDisplay(made);
    *display = made.detach();
    return result;
}

} // extern "C"
