// The automation objects of pictures: OLE objects (pictures read from files among them) and the pictures of database
// BLOB fields. Both answer the members of any report object, and the cropping and scaling of a picture in its frame,
// through RDReportObjectProxy. An OLE object adds what a host may change while its section is being formatted: the
// picture or the object shown for the record, and the source of a linked object. A BLOB field's picture adds its field.
#pragma once

#include "automation/objects/RDReportObjectMembers.h"
#include "model/objects/picture/RDBlobFieldObject.h"
#include "model/objects/picture/RDOleObject.h"

namespace zentyr {

/// What the two share, written once over their interfaces.
template <class Object, class Interface>
class RDPictureObjectProxy
    : public RDHyperlinkMembers<RDReportObjectMembers<Proxy<Object, Interface, RDReportObjectProxy>>>
{
public:
    explicit RDPictureObjectProxy(Object& object)
        : RDHyperlinkMembers<RDReportObjectMembers<Proxy<Object, Interface, RDReportObjectProxy>>>(object)
    {}

    STDMETHODIMP get_LeftCropping(LONG* value) override
    {
        return this->getCropping(&CSPictureCropping::cropLeft, value);
    }
    STDMETHODIMP put_LeftCropping(LONG value) override
    {
        return this->putCropping(leftCroppingId, &CSPictureCropping::cropLeft, value);
    }
    STDMETHODIMP get_RightCropping(LONG* value) override
    {
        return this->getCropping(&CSPictureCropping::cropRight, value);
    }
    STDMETHODIMP put_RightCropping(LONG value) override
    {
        return this->putCropping(rightCroppingId, &CSPictureCropping::cropRight, value);
    }
    STDMETHODIMP get_TopCropping(LONG* value) override { return this->getCropping(&CSPictureCropping::cropTop, value); }
    STDMETHODIMP put_TopCropping(LONG value) override
    {
        return this->putCropping(topCroppingId, &CSPictureCropping::cropTop, value);
    }
    STDMETHODIMP get_BottomCropping(LONG* value) override
    {
        return this->getCropping(&CSPictureCropping::cropBottom, value);
    }
    STDMETHODIMP put_BottomCropping(LONG value) override
    {
        return this->putCropping(bottomCroppingId, &CSPictureCropping::cropBottom, value);
    }
    STDMETHODIMP get_XScaling(double* value) override { return this->getScaling(&CSPictureCropping::scaleX, value); }
    STDMETHODIMP put_XScaling(double value) override
    {
        return this->putScaling(xScalingId, &CSPictureCropping::scaleX, value);
    }
    STDMETHODIMP get_YScaling(double* value) override { return this->getScaling(&CSPictureCropping::scaleY, value); }
    STDMETHODIMP put_YScaling(double value) override
    {
        return this->putScaling(yScalingId, &CSPictureCropping::scaleY, value);
    }

    STDMETHODIMP get_ConditionFormula(VARIANT formulaType, BSTR* text) override
    {
        return RDReportObjectProxy::get_ConditionFormula(formulaType, text);
    }
    STDMETHODIMP put_ConditionFormula(VARIANT formulaType, BSTR text) override
    {
        return RDReportObjectProxy::put_ConditionFormula(formulaType, text);
    }

protected:
    enum : DISPID {
        leftCroppingId = 237,
        rightCroppingId = 238,
        topCroppingId = 239,
        bottomCroppingId = 240,
        xScalingId = 241,
        yScalingId = 242,
    };
};

class RDOleObjectProxy final : public RDPictureObjectProxy<RDOleObject, IZTOleObject>
{
    DECLARE_CLASS(RDOleObjectProxy, RDReportObjectProxy)

public:
    explicit RDOleObjectProxy(RDOleObject& object) : RDPictureObjectProxy(object) {}

    /// Only while the section is being formatted: the picture that a host gave for the record, else E_NOTIMPL.
    STDMETHODIMP get_FormattedPicture(IPictureDisp** picture) override;
    STDMETHODIMP putref_FormattedPicture(IPictureDisp* picture) override;
    /// Only while the section is being formatted: the object that the file holds is shown for the record.
    STDMETHODIMP SetOleLocation(BSTR location) override;
    /// Empty for an object that is not linked.
    STDMETHODIMP GetLinkSource(BSTR* source) override;

private:
    /// Neither the horizontal alignment nor the style class: an OLE object has no text.
    bool acceptsConditionType(std::int32_t type) const override;
    /// S_OK while the object's section is being formatted, E_ACCESSDENIED else, E_POINTER without the object.
    HRESULT checkFormatting() const;
};

class RDBlobFieldObjectProxy final : public RDPictureObjectProxy<RDBlobFieldObject, IBlobFieldObject>
{
    DECLARE_CLASS(RDBlobFieldObjectProxy, RDReportObjectProxy)

public:
    explicit RDBlobFieldObjectProxy(RDBlobFieldObject& object) : RDPictureObjectProxy(object) {}

    STDMETHODIMP get_Field(IDatabaseFieldDefinition** field) override;
};

} // namespace zentyr
