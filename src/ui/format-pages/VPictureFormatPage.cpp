/*
 * Keeps a picture's crops, scale and size in step while the user edits them. The uncropped size is
 * fixed by load; from it the size follows as what is left after cropping, times the scale. When an
 * edit loses the focus, exchangeGroup reads its group: a crop or scale gives a new size, a size
 * gives a new scale, and the group that depends on it is shown again. getCropScale returns the
 * result, with the scales in thousandths instead of percent.
 */
#include "ui/format-pages/VPictureFormatPage.h"

#include "model/objects/RDReportObject.h"
#include "model/objects/picture/RDGraphicObject.h"
#include "ui/dialogs/ControlState.h"
#include "ui/dialogs/MeasurementExchange.h"
#include "ui/format-pages/FormatPageIds.h"
#include "ui/format-pages/FormatPageMessages.h"
#include "support/strings/Strings.h"

#include <algorithm>

namespace zentyr::ui {
namespace {

// Limits a typed width or height, in twips.
constexpr Twips smallestSize = 10;
/// A hundred inches.
constexpr Twips largestSize = 144000;
// The scale limits are in percent.
constexpr double largestScale = 10000;
constexpr double smallestScale = 1;
/// Each axis keeps this much of the picture uncut.
constexpr Twips smallestUncut = 10;

/// A as a percentage of b, to a tenth; b counts as a when it is 0.
double percentOf(std::int64_t a, std::int64_t b)
{
    // When b is 0 the result is 100; the second test keeps a division by zero out when both are 0.
    // Half of b is added to round to the nearest tenth: 1000 of 3000 gives (1000000 + 1500) / 3000
    // = 333, so 33.3.
    if (b == 0)
        b = a;
    if (b == 0)
        return 100;
    return static_cast<double>((a * 1000 + b / 2) / b) * 0.1;
}

std::int32_t perMille(double percent)
{
    // The cast drops the fraction, so 0.5 is added first; a product that falls just short of 333
    // still gives 333.
    return static_cast<std::int32_t>(percent * 10 + 0.5);
}

constexpr int cropIds[] = {pictureLeftEdit, pictureRightEdit, pictureTopEdit, pictureBottomEdit};
constexpr int scaleIds[] = {pictureScaleWidthEdit, pictureScaleHeightEdit};
constexpr int sizeIds[] = {pictureWidthEdit, pictureHeightEdit};

} // namespace

VPictureFormatPage::VPictureFormatPage() : CSPropertyPage(pictureFormatTemplate) {}

void VPictureFormatPage::load(const RDReportObject& picture)
{
    // For a picture of another type the crops and scales keep their present values. The stored
    // scales are in thousandths, so 1000 becomes 100 percent.
    if (const auto* graphic = dynamic_cast<const RDGraphicObject*>(&picture)) {
        const CSPictureCropping& cropping = graphic->getCropping();
        m_left = cropping.cropLeft;
        m_top = cropping.cropTop;
        m_right = cropping.cropRight;
        m_bottom = cropping.cropBottom;
        m_scaleX = cropping.scaleX * 0.1;
        m_scaleY = cropping.scaleY * 0.1;
    }
    // A picture without a natural size of its own is measured by its present size. The size on the
    // page is then worked out by updateSize, not read from the object.
    const TwipsSize natural = picture.getNaturalSize().value_or(picture.getSize());
    m_originalWidth = natural.width;
    m_originalHeight = natural.height;
    updateSize();
}

CSPictureCropping VPictureFormatPage::getCropScale() const
{
    return {.cropLeft = m_left,
            .cropTop = m_top,
            .cropRight = m_right,
            .cropBottom = m_bottom,
            .scaleX = perMille(m_scaleX),
            .scaleY = perMille(m_scaleY)};
}

// Takes the scales from getCropScale, so the size matches the rounded scale that a caller
// receives. Adding 500 rounds to the nearest twip: 2001 twips at 50 percent give (1000500 + 500) /
// 1000 = 1001. The product needs 64 bits, as 144000 twips at 100000 thousandths pass the 32-bit
// range.
void VPictureFormatPage::updateSize()
{
    const CSPictureCropping cropping = getCropScale();
    m_width = static_cast<Twips>((std::int64_t{m_originalWidth - m_left - m_right} * cropping.scaleX + 500) / 1000);
    m_height = static_cast<Twips>((std::int64_t{m_originalHeight - m_top - m_bottom} * cropping.scaleY + 500) / 1000);
}

// The reverse of updateSize: an original of 3000 with crops of 500 and 500 leaves 2000, so a width
// of 1500 means 75 percent. The size stays as typed, even where the rounded scale would give a
// slightly different one.
void VPictureFormatPage::updateScale()
{
    m_scaleX = percentOf(m_width, m_originalWidth - (m_right + m_left));
    m_scaleY = percentOf(m_height, m_originalHeight - (m_top + m_bottom));
}

Status VPictureFormatPage::exchangeCrops(DataExchange& exchange, int firstId, int secondId, Twips& first, Twips& second,
                                         Twips original, StringId tooGreat)
{
    RETURN_IF_ERROR(ddxMeasurement(exchange, firstId, first));
    RETURN_IF_ERROR(ddxMeasurement(exchange, secondId, second));
    if (!exchange.saving())
        return Status::ok;
    // A negative crop counts as 0, so it cannot make up for too large a crop on the opposite side.
    // An original of 1000 allows a sum of up to 990. Without any crop the test is passed over,
    // however small the picture is.
    const Twips sum = std::max(first, 0) + std::max(second, 0);
    if (sum > 0 && sum > original - smallestUncut) {
        // The failure goes to the second edit if that one crops anything, else to the first.
        exchange.prepareControl(second > 0 ? secondId : firstId);
        return exchange.failWith(tooGreat);
    }
    return Status::ok;
}

Status VPictureFormatPage::exchangeScales(DataExchange& exchange)
{
    // The upper limit keeps the scaled picture within largestSize: 28800 uncropped twips allow 500
    // percent, while 1000 would allow 14400 and are held to 10000. The limits use the crop
    // members, so the crops must be exchanged before the scales.
    const double widest = std::min(largestScale, percentOf(largestSize, m_originalWidth - m_right - m_left));
    const double tallest = std::min(largestScale, percentOf(largestSize, m_originalHeight - m_top - m_bottom));
    RETURN_IF_ERROR(ddxDouble(exchange, pictureScaleWidthEdit, m_scaleX, false));
    if (exchange.saving())
        RETURN_IF_ERROR(ddvNumberRange(exchange, m_scaleX, smallestScale, widest));
    RETURN_IF_ERROR(ddxDouble(exchange, pictureScaleHeightEdit, m_scaleY, false));
    if (exchange.saving())
        RETURN_IF_ERROR(ddvNumberRange(exchange, m_scaleY, smallestScale, tallest));
    return Status::ok;
}

Status VPictureFormatPage::exchangeSizes(DataExchange& exchange)
{
    RETURN_IF_ERROR(ddxMeasurement(exchange, pictureWidthEdit, m_width));
    if (exchange.saving())
        RETURN_IF_ERROR(ddvMeasurement(exchange, m_width, smallestSize, largestSize));
    RETURN_IF_ERROR(ddxMeasurement(exchange, pictureHeightEdit, m_height));
    if (exchange.saving())
        RETURN_IF_ERROR(ddvMeasurement(exchange, m_height, smallestSize, largestSize));
    return Status::ok;
}

// Neither updateSize nor updateScale runs here: scale and size are exchanged as they stand, and
// exchangeGroup is what keeps them matched.
Status VPictureFormatPage::doDataExchange(DataExchange& exchange)
{
    RETURN_IF_ERROR(exchangeCrops(exchange, pictureLeftEdit, pictureRightEdit, m_left, m_right, m_originalWidth,
                                  FormatPageText::cropWidthTooGreat));
    RETURN_IF_ERROR(exchangeCrops(exchange, pictureTopEdit, pictureBottomEdit, m_top, m_bottom, m_originalHeight,
                                  FormatPageText::cropHeightTooGreat));
    RETURN_IF_ERROR(exchangeScales(exchange));
    RETURN_IF_ERROR(exchangeSizes(exchange));
    if (!exchange.saving()) {
        // The original size is only shown. The exchange takes a variable it may write to, so it
        // gets copies and the members stay fixed.
        Twips width = m_originalWidth, height = m_originalHeight;
        RETURN_IF_ERROR(ddxMeasurement(exchange, pictureOriginalWidth, width));
        RETURN_IF_ERROR(ddxMeasurement(exchange, pictureOriginalHeight, height));
        for (const int id : {pictureLeftUnit, pictureRightUnit, pictureTopUnit, pictureBottomUnit, pictureWidthUnit,
                             pictureHeightUnit, pictureOriginalWidthUnit, pictureOriginalHeightUnit})
            RETURN_IF_ERROR(ddxMeasurementUnitsLabel(exchange, id));
    }
    return Status::ok;
}

BOOL VPictureFormatPage::onInitDialog()
{
    return CSPropertyPage::onInitDialog();
}

// Returns false when an entry of the group is refused, and true for a control that belongs to no
// group. Empty edits are filled first, so that the exchange finds a number in each edit it reads.
bool VPictureFormatPage::exchangeGroup(int id)
{
    fillEmptiedEdits();
    DataExchange saving(*this, true);
    Status status = Status::ok;
    const auto in = [id](std::span<const int> ids) { return std::ranges::find(ids, id) != ids.end(); };
    if (id == pictureLeftEdit || id == pictureRightEdit) {
        status = exchangeCrops(saving, pictureLeftEdit, pictureRightEdit, m_left, m_right, m_originalWidth,
                               FormatPageText::cropWidthTooGreat);
        if (status == Status::ok)
            updateSize();
    } else if (id == pictureTopEdit || id == pictureBottomEdit) {
        status = exchangeCrops(saving, pictureTopEdit, pictureBottomEdit, m_top, m_bottom, m_originalHeight,
                               FormatPageText::cropHeightTooGreat);
        if (status == Status::ok)
            updateSize();
    } else if (in(scaleIds)) {
        const double oldX = m_scaleX, oldY = m_scaleY;
        status = exchangeScales(saving);
        if (status == Status::ok && (oldX != m_scaleX || oldY != m_scaleY))
            updateSize();
    } else if (in(sizeIds)) {
        // The scale is recomputed only for a changed size, because going through a rounded size
        // loses precision: 40 twips at 33.3 percent are 13, which would come back as 32.5 percent.
        // The scale branch compares for a like reason, to keep a typed size.
        const Twips oldWidth = m_width, oldHeight = m_height;
        status = exchangeSizes(saving);
        if (status == Status::ok && (oldWidth != m_width || oldHeight != m_height))
            updateScale();
    } else {
        return true;
    }
    if (status != Status::ok)
        return false;
    DataExchange showing(*this, false);
    // Only the dependent group is shown again: the scales after a size, the sizes after a crop or
    // a scale.
    ignoreStatus(in(sizeIds) ? exchangeScales(showing) : exchangeSizes(showing));
    return true;
}

void VPictureFormatPage::fillEmptiedEdits()
{
    HWND page = handle();
    // An emptied edit takes its default: no crop, the current scale, the original size at the current scale.
    const CSPictureCropping current = getCropScale();
    DataExchange showing(*this, false);
    // All the edits are filled, not just the one being left, since exchanging a group reads its
    // other edits too.
    for (const int id : {pictureBottomEdit, pictureLeftEdit, pictureRightEdit, pictureTopEdit, pictureScaleWidthEdit,
                         pictureScaleHeightEdit, pictureWidthEdit, pictureHeightEdit}) {
        const std::wstring text = itemText(page, id);
        const std::wstring_view trimmed = trim(text);
        if (trimmed.size() != text.size())
            setItemText(page, id, std::wstring(trimmed));
        if (!trimmed.empty())
            continue;
        const bool across = id == pictureScaleWidthEdit || id == pictureWidthEdit;
        const std::int32_t perMilleScale = across ? current.scaleX : current.scaleY;
        if (std::ranges::find(cropIds, id) != std::end(cropIds)) {
            Twips none = 0;
            ignoreStatus(ddxMeasurement(showing, id, none));
        } else if (std::ranges::find(scaleIds, id) != std::end(scaleIds)) {
            double percent = perMilleScale * 0.1;
            ignoreStatus(ddxDouble(showing, id, percent, false));
        } else {
            const Twips original = across ? m_originalWidth : m_originalHeight;
            // The crops are not taken off here: an original of 3000 at 50 percent gives 1500.
            auto size = static_cast<Twips>((std::int64_t{original} * perMilleScale + 500) / 1000);
            ignoreStatus(ddxMeasurement(showing, id, size));
        }
    }
}

// Without crops and at 100 percent the size equals the original, so it is set directly. The
// original itself is kept, and updateData(false) shows the new values.
void VPictureFormatPage::reset()
{
    m_left = m_top = m_right = m_bottom = 0;
    m_scaleX = m_scaleY = 100;
    m_width = m_originalWidth;
    m_height = m_originalHeight;
    updateData(false);
}

bool VPictureFormatPage::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (dispatchControlCommand(message, wParam, lParam, result, [&](int id, int code) {
            if (id == pictureResetButton && code == BN_CLICKED)
                reset();
            else if (code == EN_KILLFOCUS && GetFocus() != GetDlgItem(GetParent(handle()), IDCANCEL))
                exchangeGroup(id);
        }))
        return true;
    return CSPropertyPage::handleMessage(message, wParam, lParam, result);
}

} // namespace zentyr::ui
