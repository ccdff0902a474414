/*
 * Searches the text of the report's objects, either in a dialog that the user drives or in one
 * direct call whose outcome goes back to the host as a number. Nothing is remembered here between
 * calls: each direct call builds its own RDTextSearch, so the host passes its position again to
 * continue a search.
 */
#include "designer/interfaces/report/DesignerFindMembers.h"

#include "designer/interfaces/GetterAnswer.h"
#include "designer/search/FindTextPrompt.h"
#include "designer/search/RDTextSearch.h"
#include "model/RDReportDefinition.h"
#include "model/areas/RDSection.h"
#include "support/com/CSProxy.h"
#include "support/options/ReportViewOptions.h"

#include <algorithm>

namespace zentyr {

HRESULT DesignerFindMembers::findTextInDesigner(IReportObject* start, UINT window)
{
    return call([&](RDReportDefinition&) -> HRESULT {
        // The dialog searches and selects by itself, until the user closes it.
        FindTextPrompt prompt(m_document, getProxiedObject<RDReportObject>(start));
        prompt.owner = reinterpret_cast<HWND>(static_cast<UINT_PTR>(window));
        const Status status = promptUser(prompt);
        // Cancelling is an ordinary way to close the dialog, so it counts as success, and only
        // other statuses reach the host as errors.
        return status == Status::ok || status == Status::userCancelled ? S_OK : fromStatus(status);
    });
}

HRESULT DesignerFindMembers::canFindTextInDesigner(VARIANT_BOOL* can)
{
    return call([&](RDReportDefinition& report) {
        return answerGetter(can, [&] {
            // Sections alone are not enough: a report whose sections are all empty answers no, and
            // so does one without sections, since any_of is false for an empty range.
            const auto& sections = report.sectionOrder();
            const bool anyObject = std::any_of(sections.begin(), sections.end(),
                                               [](const RDSection* section) { return section->getObjectCount() > 0; });
            return flag(zentyr::getReportViewOptions().showFields && anyObject, automationTrue);
        });
    });
}

HRESULT DesignerFindMembers::findTextInDesignerInVS(IReportObject* start, IReportObject* current,
                                                    VARIANT_BOOL skipEndOfDocument, BSTR text, LONG options,
                                                    LONG* results)
{
    return call([&](RDReportDefinition&) -> HRESULT {
        if (!results)
            return E_POINTER;
        // Any nonzero skipEndOfDocument counts as true, so a host that passes 1 instead of
        // VARIANT_TRUE (-1) is understood.
        RDReportObject* startObject = getProxiedObject<RDReportObject>(start);
        RDReportObject* currentObject = getProxiedObject<RDReportObject>(current);
        RDTextSearch search(m_document, currentObject);
        *results =
            static_cast<LONG>(search.findNextWithOptions(startObject, currentObject, skipEndOfDocument != VARIANT_FALSE,
                                                         bstrView(text), static_cast<std::uint32_t>(options)));
        // S_OK says only that the search was carried out; what it found is in *results.
        return S_OK;
    });
}

HRESULT DesignerFindMembers::MarkAll(BSTR text, LONG options, LONG* results)
{
    return call([&](RDReportDefinition&) -> HRESULT {
        if (!results)
            return E_POINTER;
        RDTextSearch search(m_document, nullptr);
        // The host hears how many objects are marked, not only whether any is.
        std::size_t marked = 0;
        // The returned value is dropped because the count carries the answer. It starts at 0, so
        // the host gets a defined number even if the search does not write it.
        static_cast<void>(search.markAll(bstrView(text), static_cast<std::uint32_t>(options), &marked));
        *results = static_cast<LONG>(marked);
        return S_OK;
    });
}

} // namespace zentyr
