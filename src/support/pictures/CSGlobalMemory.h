// Owns a packed device-independent bitmap in a block of global memory, the form in which the clipboard and OLE pass
// one.
//
// What it holds is always a valid bitmap (see Dib.h), with a resolution of at least 72 dots per inch.
#pragma once

#include "framework/Handles.h"
#include "support/Status.h"
#include "support/drawing/Geometry.h"

#include <span>
#include <string>

namespace zentyr {

/// A new movable block with a copy of the bytes; empty if there are none, or if memory is short.
GlobalMemory copyToGlobalMemory(std::span<const std::byte> bytes);

class CSGlobalMemory
{
public:
    /// Copies a bitmap section. A device-dependent bitmap is Status::notSupported.
    Status createFromBitmap(HBITMAP bitmap);

    /// Reads a PNG, JPEG, TIFF or BMP file.
    Status decodePictureFile(const std::wstring& path);

    /// Takes the block over, unless it is no valid bitmap: then both stay as they were. An axis whose resolution is too
    /// low to be meant gets that of the screen.
    bool attachDIB(GlobalMemory&& block);

    GlobalMemory detach() { return std::move(m_block); }
    HGLOBAL handle() const { return m_block.get(); }
    bool isEmpty() const { return !m_block; }

    /// Empty if the holder is, or if memory is short.
    GlobalMemory copy() const;

    /// 0 when empty.
    int getBitCount() const;

    /// Zero for a bitmap with a core header.
    TwipsSize getSizeTwips() const;

    /// See stretchDrawDIB.
    bool stretchDraw(HDC dc, const RECT& rect, int targetDepth) const;

    /// Run-length encodes a bitmap of 8 bits per pixel, unless that would not make it smaller or cannot express it.
    Status compressRLE8();

private:
    Status attachCopy(std::span<const std::byte> dib);

    GlobalMemory m_block;
};

} // namespace zentyr
