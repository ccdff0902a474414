// A picture that is an enhanced metafile, which it owns.
#pragma once

#include "support/pictures/CSPicture.h"

#include <utility>

namespace zentyr {

class CSMetafilePicture final : public CSPicture
{
public:
    explicit CSMetafilePicture(EnhancedMetafileHandle metafile) : m_metafile(std::move(metafile)) {}

    bool getSize(TwipsSize& size) const override;
    bool draw(CSDrawContext& context, const TwipsRect& bounds) const override;
    GlobalMemory copyDIB() const override { return {}; }
    bool isMetafile() const override { return true; }

private:
    EnhancedMetafileHandle m_metafile;
};

} // namespace zentyr
