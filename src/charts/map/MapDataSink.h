// The host's side of the map control's data events: the control pulls the rows of a data set one by one, and this
// sink answers them from a map's value grid. Row r (from 1) is the grid's region r - 1: field 1 its name, field f its
// number in value column f - 2; a row past the last region answers "done". A name that the map's instance replaces is
// handed out as its replacement, and one that it replaces by itself as no name, so that no region shows it. Keys that
// no region of the bound layer names come back through the mismatch event and are collected. A data set given no
// layer is bound to the one that the control offers under the layer name asked for, else to the one that names the
// most of the data, its tie-break deciding between equals and the first winning a full tie.
//
// The control host owns it and connects it to the control's one connection point; the grid must outlive the pulls.
#pragma once

#include "framework/ComObject.h"

#include <string>
#include <vector>

namespace zentyr {

class DSMapValueGrid;

class MapDataSink final : public ComObject<IDispatch>
{
public:
    void setGrid(const DSMapValueGrid* grid) { m_grid = grid; }
    /// The names of regions that the data gives, and what the map is to show for each, in parallel.
    void setReplacements(std::vector<std::wstring> sources, std::vector<std::wstring> replacements)
    {
        m_sources = std::move(sources);
        m_replacements = std::move(replacements);
    }
    /// The key that the control is handed for a row of the grid set: its name, or what replaces it.
    std::wstring keyAt(std::int32_t row) const;
    /// What the map is to show for a region that the data names.
    std::wstring shownName(std::wstring name) const;
    /// The number of value columns handed out, at least 1.
    static long valueColumnCount(const DSMapValueGrid& grid);
    const std::vector<std::wstring>& mismatchNames() const { return m_mismatchNames; }
    void clearMismatches() { m_mismatchNames.clear(); }
    /// The layer to take when the control offers it; empty for none.
    void setBindLayer(std::wstring name) { m_bindLayer = std::move(name); }
    /// The names of the layers that the control offered the first time it asked, in its order: those that a map
    /// was offered before stay, and only an empty list is filled.
    const std::vector<std::wstring>& candidateLayers() const { return m_candidateLayers; }
    void setCandidateLayers(std::vector<std::wstring> layers) { m_candidateLayers = std::move(layers); }

    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID member, REFIID, LCID, WORD flags, DISPPARAMS* arguments, VARIANT* result,
                                     EXCEPINFO* exception, UINT* badArgument) override;

private:
    HRESULT onRequestData(const DISPPARAMS& arguments);
    HRESULT onDataMismatch(const DISPPARAMS& arguments);
    HRESULT onResolveDataBind(const DISPPARAMS& arguments);

    const DSMapValueGrid* m_grid = nullptr;
    std::vector<std::wstring> m_mismatchNames;
    std::vector<std::wstring> m_sources;
    std::vector<std::wstring> m_replacements;
    std::wstring m_bindLayer;
    std::vector<std::wstring> m_candidateLayers;
};

} // namespace zentyr
