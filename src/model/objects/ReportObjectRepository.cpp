// What all report objects exchange with their counterparts in the repository: size, border and object format.
#include "model/objects/RDReportObject.h"

#include "formats/object/ExternalProperties.h"
#include "formats/object/RDAdornmentType.h"
#include "formats/object/RDReportObjectFormat.h"
#include "interfaces/RepositoryObjects.h"
#include "model/RDReportDefinition.h"
#include "model/objects/ObjectRecords.h"
#include "support/com/ComErrors.h"

namespace zentyr {
namespace {

// Any status that counts as success becomes plain S_OK. A failure is reported in the name of the
// IExternalReportObject interface.
HRESULT toResult(Status status)
{
    return succeeded(status) ? S_OK : comErrorFromStatus(__uuidof(IExternalReportObject), status);
}

HRESULT fetchFromRepository(const std::wstring& objectId, ComPtr<IUnknown>& object)
{
    ComPtr<IUnknown> shared;
    ComPtr<IExternalRepository> repository;
    RETURN_IF_FAILED(getSharedRepositoryObject(shared.put()));
    RETURN_IF_FAILED(queryExternal(shared.get(), repository));
    return repository->Fetch(Bstr(objectId).get(), object.put());
}

HRESULT serializeForRepository(const RDReportObject& object, Bstr& text)
{
    ComPtr<IExternalSerializer> serializer;
    RETURN_IF_FAILED(serializer.createInstance(ExternalClass::serializer, CLSCTX_ALL));

    CLSID classId{};
    ComPtr<IExternalReportObject> metadata;
    // The object itself names the class of its counterpart, so the metadata created here is of the
    // sort that its fillRepositoryObject expects.
    RETURN_IF_FAILED(object.getRepositoryClassId(classId));
    RETURN_IF_FAILED(metadata.createInstance(classId, externalClassContext));
    RETURN_IF_FAILED(object.fillRepositoryObject(metadata.get()));
    return serializer->SaveToText(metadata.get(), text.put());
}

} // namespace

Status RDReportObject::refreshFromRepository(bool isNewObject)
{
    ComPtr<IUnknown> metadata;
    if (const HRESULT result = fetchFromRepository(m_repository.objectId, metadata); FAILED(result))
        return statusFromHResult(result);
    // Tested ahead of the import, so that something in the repository that is not a report object
    // gives notSupported and changes nothing here.
    if (!metadata.as<IExternalReportObject>())
        return Status::notSupported;

    const HRESULT result = applyRepositoryObject(metadata.get(), isNewObject);
    return SUCCEEDED(result) ? Status::ok : statusFromHResult(result);
}

Status RDReportObject::toRepositoryText(std::wstring& text) const
{
    Bstr serialized;
    // The cause of a failure is not passed on: each one becomes notSupported, and `text` keeps its
    // old value.
    if (FAILED(serializeForRepository(*this, serialized)))
        return Status::notSupported;
    text = serialized.view();
    return Status::ok;
}

// Takes over size, border and format in that order and stops at the first failure. What was taken
// before stays: if the border cannot be imported, the new size is already in place.
HRESULT RDReportObject::applyRepositoryObject(IUnknown* metadata, bool isNewObject)
{
    ComPtr<IExternalReportObject> source;
    RETURN_IF_FAILED(queryExternal(metadata, source));
    RDReportDefinition* report = getReportDefinition();
    if (!report)
        return E_FAIL;

    // Both values are read into a local first, so a failure at the height does not leave the
    // object with a new width and its old height.
    TwipsSize size;
    RETURN_IF_FAILED(getExternal(source, &IExternalReportObject::get_Width, size.width));
    RETURN_IF_FAILED(getExternal(source, &IExternalReportObject::get_Height, size.height));
    m_size = ObjectFileRecord::checkedSize(size);

    ComPtr<IExternalBorder> sourceBorder;
    // The import works on a copy, and the object's own border is replaced only when the whole
    // import has succeeded. The format below is handled the same way.
    RDAdornmentType border(*m_adornment);
    RETURN_IF_FAILED(source->get_Border(sourceBorder.put()));
    RETURN_IF_FAILED(border.importFromExternalWithFormulas(sourceBorder.get(), getFieldManager()));
    // A new object takes its border directly, while for one already in the report the change goes
    // through the report definition. The format goes through the report in both cases.
    RETURN_IF_FAILED(toResult(isNewObject ? setAdornment(border) : report->setObjectAdornment(*this, border)));

    ComPtr<IExternalObjectFormat> sourceFormat;
    RDReportObjectFormat format(*m_objectFormat);
    RETURN_IF_FAILED(source->get_Format(sourceFormat.put()));
    RETURN_IF_FAILED(format.importFromExternalWithFormulas(sourceFormat.get(), getFieldManager()));
    return toResult(report->setObjectFormat(*this, format));
}

HRESULT RDReportObject::fillRepositoryObject(IUnknown* metadata) const
{
    ComPtr<IExternalReportObject> target;
    RETURN_IF_FAILED(queryExternal(metadata, target));
    // The place in the section is not shared. It is written as 0, and applyRepositoryObject does
    // not read it, so a refreshed object stays where it is.
    RETURN_IF_FAILED(target->put_Left(0));
    RETURN_IF_FAILED(target->put_Top(0));
    RETURN_IF_FAILED(target->put_Width(m_size.width));
    RETURN_IF_FAILED(target->put_Height(m_size.height));

    ComPtr<IExternalBorder> border;
    // The border and the format are each filled completely before they are handed to the target.
    RETURN_IF_FAILED(border.createInstance(ExternalClass::border, externalClassContext));
    RETURN_IF_FAILED(m_adornment->exportToExternal(border.get()));
    RETURN_IF_FAILED(target->put_Border(border.get()));

    ComPtr<IExternalObjectFormat> format;
    RETURN_IF_FAILED(format.createInstance(ExternalClass::objectFormat, externalClassContext));
    RETURN_IF_FAILED(m_objectFormat->exportToExternal(format.get()));
    return target->put_Format(format.get());
}

} // namespace zentyr
