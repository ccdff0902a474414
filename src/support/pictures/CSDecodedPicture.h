// A picture that was decoded from the bytes of a PNG, JPEG, TIFF or BMP file.
#pragma once

#include "support/pictures/CSPicture.h"

#include <memory>
#include <vector>

namespace zentyr {

class CSDecodedPicture : public CSPicture
{
public:
    /// Takes a packed bitmap from `decodePicture`.
    explicit CSDecodedPicture(std::vector<std::byte> dib) : m_dib(std::move(dib)) {}

    /// An axis without a resolution counts as 96 dots per inch.
    bool getSize(TwipsSize& size) const override;
    bool draw(CSDrawContext& context, const TwipsRect& rect) const override;
    GlobalMemory copyDIB() const override;
    bool isMetafile() const override { return false; }

private:
    std::vector<std::byte> m_dib;
};

/// Whether the block begins as a file of one of those formats does.
bool isDecodablePicture(HGLOBAL data);

/// Null if the block cannot be decoded.
std::unique_ptr<CSDecodedPicture> createDecodedPicture(HGLOBAL data);

} // namespace zentyr
