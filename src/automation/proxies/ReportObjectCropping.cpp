// The cropping and scaling of a picture in its frame, which every picture's interface offers under the same ids.
#include "automation/AutomationMessages.h"
#include "automation/proxies/PropertySetter.h"
#include "automation/proxies/RDReportObjectProxy.h"
#include "model/objects/picture/RDGraphicObject.h"

#include <algorithm>
#include <cmath>

namespace zentyr {
namespace {

/// The largest scale that a host may give: beyond it the frame of a page-sized picture would leave any page.
constexpr double largestScaling = 1000.0;

/// The picture's frame is resized and its views told by the picture itself, which also marks the report modified.
constexpr SetterRule croppingRule(DISPID member)
{
    return {member,
            EditPermission::design,
            EditGate::atEntry,
            HistoryEntry::beforeChange,
            WhileFormatting::recorded,
            ModifiedMark::none};
}

RDGraphicObject* pictureOf(RDReportObject* object)
{
    return dynamic_cast<RDGraphicObject*>(object);
}

/// What two opposite crops may take leaves at least this much of the picture.
constexpr std::int64_t leastUncropped = 10;

/// Whether a crop of one side, with the crop of the side opposite, leaves enough of the picture along that axis. The
/// whole picture is the frame at the picture's scale with what the crops take off it now; a negative crop, which adds
/// room, takes nothing.
bool leavesEnough(const RDGraphicObject& picture, std::int32_t CSPictureCropping::* side,
                  const CSPictureCropping& crops)
{
    const CSPictureCropping& old = picture.getCropping();
    const bool isAcross = side == &CSPictureCropping::cropLeft || side == &CSPictureCropping::cropRight;
    const std::int64_t frame = isAcross ? picture.getSize().width : picture.getSize().height;
    const std::int64_t scale = std::max(isAcross ? old.scaleX : old.scaleY, 1);
    const auto taken = [](std::int32_t crop) { return std::max<std::int64_t>(crop, 0); };
    const std::int64_t whole =
        frame * CSPictureCropping::naturalScale / scale +
        (isAcross ? std::int64_t{old.cropLeft} + old.cropRight : std::int64_t{old.cropTop} + old.cropBottom);
    const std::int64_t cropped =
        isAcross ? taken(crops.cropLeft) + taken(crops.cropRight) : taken(crops.cropTop) + taken(crops.cropBottom);
    return cropped <= 0 || cropped <= whole - leastUncropped;
}

} // namespace

HRESULT RDReportObjectProxy::readPicture(const std::function<void(const RDGraphicObject&)>& read) const noexcept
{
    return withTarget([&](RDReportObject& object) -> HRESULT {
        const RDGraphicObject* picture = pictureOf(&object);
        if (!picture)
            return E_NOINTERFACE;
        read(*picture);
        return S_OK;
    });
}

HRESULT RDReportObjectProxy::getCropping(std::int32_t CSPictureCropping::* side, LONG* value) const noexcept
{
    RETURN_IF_FAILED(clearResult(value));
    return readPicture([&](const RDGraphicObject& picture) { *value = picture.getCropping().*side; });
}

HRESULT RDReportObjectProxy::putCropping(DISPID member, std::int32_t CSPictureCropping::* side,
                                         LONG value) const noexcept
{
    return setProperty(croppingRule(member),
                       {
                           .validate = [&]() -> AutomationResult { return pictureOf(target()) ? S_OK : E_NOINTERFACE; },
                           .isUnchanged = [&] { return pictureOf(target())->getCropping().*side == value; },
                           .apply = [&]() -> AutomationResult {
                               RDGraphicObject& picture = *pictureOf(target());
                               CSPictureCropping cropping = picture.getCropping();
                               cropping.*side = value;
                               if (!leavesEnough(picture, side, cropping))
                                   return AutomationText::invalidCropping;
                               const Status status = picture.setCropAndScaling(cropping);
                               if (succeeded(status))
                                   picture.notifyCroppingChanged();
                               return status;
                           },
                       });
}

HRESULT RDReportObjectProxy::getScaling(std::int32_t CSPictureCropping::* axis, double* value) const noexcept
{
    RETURN_IF_FAILED(clearResult(value));
    return readPicture([&](const RDGraphicObject& picture) {
        *value = picture.getCropping().*axis / static_cast<double>(CSPictureCropping::naturalScale);
    });
}

HRESULT RDReportObjectProxy::putScaling(DISPID member, std::int32_t CSPictureCropping::* axis,
                                        double value) const noexcept
{
    const auto thousandths = [&] {
        return static_cast<std::int32_t>(std::lround(value * CSPictureCropping::naturalScale));
    };
    return setProperty(croppingRule(member),
                       {
                           .validate = [&]() -> AutomationResult {
                               if (!pictureOf(target()))
                                   return E_NOINTERFACE;
                               if (!(value > 0 && value <= largestScaling) || thousandths() < 1)
                                   return AutomationText::invalidScaling;
                               return S_OK;
                           },
                           .isUnchanged = [&] { return pictureOf(target())->getCropping().*axis == thousandths(); },
                           .apply = [&]() -> AutomationResult {
                               RDGraphicObject& picture = *pictureOf(target());
                               CSPictureCropping cropping = picture.getCropping();
                               cropping.*axis = thousandths();
                               const Status status = picture.setCropAndScaling(cropping);
                               if (succeeded(status))
                                   picture.notifyCroppingChanged();
                               return status;
                           },
                       });
}

} // namespace zentyr
