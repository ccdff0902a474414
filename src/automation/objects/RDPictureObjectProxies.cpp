#include "automation/objects/RDPictureObjectProxies.h"

#include "automation/AutomationMessages.h"
#include "document/RDReportDocument.h"
#include "fields/RDFieldDefinition.h"
#include "model/RDReportDefinition.h"
#include "support/com/ComErrors.h"
#include "support/com/ReturnValue.h"

#include <olectl.h>

namespace zentyr {
namespace {

// The condition formulas of horizontal alignment and of the style class, which an OLE object has no text for.
constexpr std::int32_t horizontalAlignmentType = 63;
constexpr std::int32_t cssClassType = 68;

} // namespace

// OLE objects

bool RDOleObjectProxy::acceptsConditionType(std::int32_t type) const
{
    return type != horizontalAlignmentType && type != cssClassType;
}

HRESULT RDOleObjectProxy::checkFormatting() const
{
    const RDOleObject* object = target();
    if (!object)
        return E_POINTER;
    return object->isBeingFormatted() ? S_OK : E_ACCESSDENIED;
}

HRESULT RDOleObjectProxy::get_FormattedPicture(IPictureDisp** picture)
{
    return call(picture, [&]() -> HRESULT {
        RETURN_IF_FAILED(checkFormatting());
        IPicture* shown = target()->getRuntimePicture();
        if (!shown)
            return E_NOTIMPL;
        return shown->QueryInterface(IID_IPictureDisp, reinterpret_cast<void**>(picture));
    });
}

HRESULT RDOleObjectProxy::putref_FormattedPicture(IPictureDisp* picture)
{
    return call([&]() -> HRESULT {
        RETURN_IF_FAILED(checkFormatting());
        if (!picture)
            return E_INVALIDARG;
        return target()->setRuntimePicture(picture);
    });
}

HRESULT RDOleObjectProxy::SetOleLocation(BSTR location)
{
    return call([&]() -> HRESULT {
        RETURN_IF_FAILED(checkFormatting());
        const RDReportDefinition* report = target()->getReportDefinition();
        RDReportDocument* document = report ? report->getReportDocument() : nullptr;
        if (!document)
            return E_POINTER;
        auto item = std::make_shared<RDOleItem>(*document);
        const std::wstring path(bstrView(location));
        // A picture file that no server takes becomes a static picture, as one placed from a file does.
        const bool made = item->createFromFile(path) || succeeded(item->createFromPictureFile(path));
        if (!made)
            return comErrorFromStringId(__uuidof(IZTOleObject), AutomationText::invalidFileName);
        return target()->setRuntimeItem(std::move(item));
    });
}

HRESULT RDOleObjectProxy::GetLinkSource(BSTR* source)
{
    return call(source, [&]() -> HRESULT {
        const RDOleObject* object = target();
        if (!object)
            return E_POINTER;
        std::wstring name;
        const RDOleItem* item = object->getItem();
        if (item && item->getType() == OleItemType::link)
            static_cast<void>(item->getLinkSourceName(name));
        return copyStringToBstr(source, name);
    });
}

// Pictures of BLOB fields

HRESULT RDBlobFieldObjectProxy::get_Field(IDatabaseFieldDefinition** field)
{
    return call(field, [&]() -> HRESULT {
        const RDBlobFieldObject* object = target();
        if (!object)
            return E_POINTER;
        RDFieldDefinition* shown = object->getFieldDefinition();
        if (!shown)
            return S_OK;
        return shown->queryProxyInterface(__uuidof(IDatabaseFieldDefinition), reinterpret_cast<void**>(field));
    });
}

} // namespace zentyr
