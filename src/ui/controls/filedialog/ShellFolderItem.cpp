#include "ui/controls/filedialog/ShellFolderItem.h"

#include "support/strings/Strings.h"
#include "support/system/Folders.h"

namespace zentyr::ui {
namespace {

constexpr SHCONTF everyItem = SHCONTF_FOLDERS | SHCONTF_NONFOLDERS;
constexpr int largeIcon = 32, smallIcon = 16;

std::wstring nameOf(IShellFolder& folder, const ITEMIDLIST* item, SHGDNF form)
{
    STRRET name{};
    if (FAILED(folder.GetDisplayNameOf(item, form, &name)))
        return {};
    return strretToText(name, item);
}

std::wstring infoTip(IShellFolder& folder, const ITEMIDLIST* item)
{
    ComPtr<IQueryInfo> info;
    if (FAILED(folder.GetUIObjectOf(nullptr, 1, &item, IID_IQueryInfo, nullptr, info.putVoid())))
        return {};
    wchar_t* tip = nullptr;
    if (FAILED(info->GetInfoTip(0, &tip)) || !tip)
        return {};
    const TaskMemory<wchar_t> owned(tip);
    return tip;
}

IconHandle smallIconOf(IShellFolder& folder, const ITEMIDLIST* item)
{
    ComPtr<IExtractIconW> extractor;
    if (FAILED(folder.GetUIObjectOf(nullptr, 1, &item, IID_IExtractIconW, nullptr, extractor.putVoid())))
        return {};
    wchar_t location[MAX_PATH]{};
    int index = 0;
    UINT flags = 0;
    if (FAILED(extractor->GetIconLocation(0, location, MAX_PATH, &index, &flags)))
        return {};
    HICON large = nullptr, small = nullptr;
    if (FAILED(extractor->Extract(location, static_cast<UINT>(index), &large, &small, MAKELONG(largeIcon, smallIcon))))
        return {};
    const IconHandle unused(large);
    return IconHandle(small);
}

} // namespace

std::wstring strretToText(STRRET& name, const ITEMIDLIST* items)
{
    switch (name.uType) {
    case STRRET_WSTR: {
        const TaskMemory<wchar_t> owned(name.pOleStr);
        return name.pOleStr ? name.pOleStr : L"";
    }
    case STRRET_OFFSET: return items ? toWide(reinterpret_cast<const char*>(items) + name.uOffset) : std::wstring();
    case STRRET_CSTR: return toWide(name.cStr);
    default: return {};
    }
}

HRESULT ShellFolderItem::expand()
{
    if (!folder)
        return E_FAIL;
    children.clear();
    ComPtr<IEnumIDList> enumerator;
    const HRESULT started = folder->EnumObjects(nullptr, everyItem, enumerator.put());
    if (FAILED(started))
        return started;
    if (started == S_FALSE || !enumerator)
        return S_OK;
    for (bool first = true;; first = false) {
        ITEMIDLIST* raw = nullptr;
        ULONG fetched = 0;
        const HRESULT next = enumerator->Next(1, &raw, &fetched);
        if (next != S_OK || fetched != 1) {
            if (first && FAILED(next) && next != E_FAIL)
                return next;
            break;
        }
        TaskMemory<ITEMIDLIST> item(raw);
        auto child = std::make_unique<ShellFolderItem>();
        const ITEMIDLIST* itemList = item.get();
        if (FAILED(folder->BindToObject(itemList, nullptr, IID_IShellFolder, child->folder.putVoid())))
            child->folder = nullptr;
        child->address = nameOf(*folder, itemList, SHGDN_FORPARSING);
        if (!isHttpUrl(child->address)) {
            child->address = infoTip(*folder, itemList);
            if (child->address.empty() || !isHttpUrl(child->address))
                continue;
        }
        child->displayName = nameOf(*folder, itemList, SHGDN_INFOLDER);
        child->icon = smallIconOf(*folder, itemList);
        child->parent = this;
        child->items = std::move(item);
        children.push_back(std::move(child));
    }
    return S_OK;
}

ShellFolderItem* ShellFolderItem::findChild(std::wstring_view name) const
{
    for (const auto& child : children)
        if (equalsNoCase(child->displayName, name))
            return child.get();
    return nullptr;
}

} // namespace zentyr::ui
