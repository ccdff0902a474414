// A picture that an OLE object draws through its view.
#pragma once

#include "framework/ComPtr.h"
#include "support/pictures/CSPicture.h"

namespace zentyr {

class CSOlePicture : public CSPicture
{
public:
    explicit CSOlePicture(ComPtr<IViewObject> view) : m_view(std::move(view)) {}

    bool getSize(TwipsSize& size) const override;
    bool draw(CSDrawContext& context, const TwipsRect& rect) const override;
    GlobalMemory copyDIB() const override;
    bool isMetafile() const override;

private:
    ComPtr<IViewObject> m_view;
};

} // namespace zentyr
