// Writes every page of a report as the HTML page that a viewer gets for it, one file a page, so that a browser can
// show them beside the report's PDF (scripts/look-html). It reaches the registered server as any host program does.
//
// usage: html_pages REPORT FOLDER   writes FOLDER\page-1.html, page-2.html, ... and prints how many pages it wrote.

#include "interfaces/ZentyrReports.h"

#include <windows.h>

#include <cstdio>
#include <string>

namespace {

/// Releases an interface when it goes.
template <class T>
struct Held
{
    T* p = nullptr;
    ~Held()
    {
        if (p)
            p->Release();
    }
    T** put() { return &p; }
    T* operator->() const { return p; }
};

/// The description of the error information that the last call left.
std::wstring lastError()
{
    IErrorInfo* info = nullptr;
    if (GetErrorInfo(0, &info) != S_OK || !info)
        return L"no description";
    BSTR text = nullptr;
    info->GetDescription(&text);
    std::wstring result = text ? text : L"";
    SysFreeString(text);
    info->Release();
    return result;
}

int fail(const wchar_t* what, HRESULT result)
{
    std::fwprintf(stderr, L"%ls failed (0x%08lx): %ls\n", what, static_cast<unsigned long>(result),
                  lastError().c_str());
    return 1;
}

int writePages(const wchar_t* reportFile, const std::wstring& folder)
{
    CLSID application{};
    HRESULT result = CLSIDFromProgID(L"ZentyrDesignRunTime.Application.10", &application);
    if (FAILED(result))
        return fail(L"Finding the server", result);
    Held<IApplication> server;
    if (FAILED(result = CoCreateInstance(application, nullptr, CLSCTX_INPROC_SERVER, IID_IApplication,
                                         reinterpret_cast<void**>(server.put()))))
        return fail(L"Creating the application", result);

    BSTR path = SysAllocString(reportFile);
    VARIANT missing;
    VariantInit(&missing);
    missing.vt = VT_ERROR;
    missing.scode = DISP_E_PARAMNOTFOUND;
    Held<IReport> report;
    result = server->OpenReport(path, missing, report.put());
    SysFreeString(path);
    if (FAILED(result))
        return fail(L"Opening the report", result);

    Held<IPageEngine> engine;
    if (FAILED(result = report->get_PageEngine(engine.put())))
        return fail(L"Taking the page engine", result);
    // The whole report: an empty group path.
    VARIANT whole;
    VariantInit(&whole);
    whole.vt = VT_ARRAY | VT_I4;
    whole.parray = SafeArrayCreateVector(VT_I4, 0, 0);
    Held<IPageGenerator> generator;
    result = engine->CreatePageGenerator(whole, missing, generator.put());
    VariantClear(&whole);
    if (FAILED(result))
        return fail(L"Making a page generator", result);
    Held<IPages> pages;
    if (FAILED(result = generator->get_Pages(pages.put())))
        return fail(L"Taking the pages", result);
    LONG count = 0;
    if (FAILED(result = pages->get_Count(&count)))
        return fail(L"Counting the pages", result);

    for (LONG number = 1; number <= count; ++number) {
        Held<IPage> page;
        if (FAILED(result = pages->get_Item(number, page.put())))
            return fail(L"Taking a page", result);
        VARIANT html;
        VariantInit(&html);
        if (FAILED(result = page->RenderHTML(FALSE, ztPlainPageStyle, ztToolbarSearchBox, nullptr, ztUISafeArrayType,
                                             &html)))
            return fail(L"Rendering a page", result);
        if (html.vt != (VT_ARRAY | VT_UI1) || !html.parray)
            return fail(L"Rendering a page as bytes", E_UNEXPECTED);
        const std::wstring name = folder + L"\\page-" + std::to_wstring(number) + L".html";
        FILE* file = _wfopen(name.c_str(), L"wb");
        if (!file)
            return fail(name.c_str(), HRESULT_FROM_WIN32(GetLastError()));
        const ULONG size = html.parray->rgsabound[0].cElements;
        const bool written = std::fwrite(html.parray->pvData, 1, size, file) == size;
        const bool closed = std::fclose(file) == 0;
        VariantClear(&html);
        if (!written || !closed)
            return fail(name.c_str(), E_FAIL);
    }
    std::wprintf(L"Wrote %ld pages\n", static_cast<long>(count));
    return 0;
}

} // namespace

int wmain(int count, wchar_t** arguments)
{
    if (count != 3) {
        std::fwprintf(stderr, L"usage: html_pages REPORT FOLDER\n");
        return 2;
    }
    if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)))
        return 1;
    const int status = writePages(arguments[1], arguments[2]);
    CoUninitialize();
    return status;
}
