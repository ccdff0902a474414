// The Picture page of the Format Editor of a picture object: the four cropping margins, the scaling of each axis in
// percent and the size that results, kept consistent with each other, and the picture's original size. Each group is
// checked when the focus leaves one of its edits; "Reset" gives back the picture uncut at its own size.
#pragma once

#include "model/objects/picture/CSPictureCropping.h"
#include "ui/dialogs/CSPropertySheet.h"

namespace zentyr {
class RDReportObject;
}

namespace zentyr::ui {

class VPictureFormatPage final : public CSPropertyPage
{
public:
    VPictureFormatPage();

    /// The object's cropping and scaling, and its original size.
    void load(const RDReportObject& picture);
    CSPictureCropping getCropScale() const;

protected:
    BOOL onInitDialog() override;
    Status doDataExchange(DataExchange& exchange) override;
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    Status exchangeCrops(DataExchange& exchange, int firstId, int secondId, Twips& first, Twips& second, Twips original,
                         StringId tooGreat);
    Status exchangeScales(DataExchange& exchange);
    Status exchangeSizes(DataExchange& exchange);
    /// Checks one group alone, as the focus leaves it; false when it is refused.
    bool exchangeGroup(int id);
    void fillEmptiedEdits();
    void updateSize();
    void updateScale();
    void reset();

    Twips m_left = 0;
    Twips m_top = 0;
    Twips m_right = 0;
    Twips m_bottom = 0;
    double m_scaleX = 100;
    double m_scaleY = 100;
    Twips m_width = 0;
    Twips m_height = 0;
    Twips m_originalWidth = 1440;
    Twips m_originalHeight = 1440;
};

} // namespace zentyr::ui
