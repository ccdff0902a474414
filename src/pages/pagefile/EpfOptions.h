// The options of one encapsulated page: which records a page writer writes and how. The export job sets them, and
// each page's writer merges them into its own.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

namespace zentyr {

enum class EpfOption : std::uint16_t {
    imageType = 1,     ///< a page is written only at EpfOptions::imageTypeDefault
    valueFormat = 2,   ///< EpfValueFormat bits
    placeHolders = 3,  ///< EpfPlaceHolder bits
    chartPictures = 4, ///< EpfEncapsulation of charts
    mapPictures = 5,
    objectPictures = 6,       ///< pictures and OLE objects
    blobPictures = 7,         ///< database pictures
    fieldFormatDetail = 1004, ///< EpfFieldFormatDetail bits
};

enum class EpfValueFormat : std::uint32_t {
    fieldValues = 0x01,
    hiddenFields = 0x02,
    complexFormatting = 0x04,
    onlyMarkedObjects = 0x08,
    groupNames = 0x10,
    lengthPrefixes = 0x20,
};

enum class EpfPlaceHolder : std::uint32_t { delayTotalPageCount = 0x01, allow = 0x02 };

enum class EpfFieldFormatDetail : std::uint32_t { allKinds = 0x01, formatTexts = 0x02 };

/// How a picture-like object goes into the page; an absent option counts as both.
enum class EpfEncapsulation : std::uint32_t { bitmaps = 1, metafiles = 2, both = 3, byObject = 4 };

class EpfOptions
{
public:
    /// A device-independent bitmap, in the form that the reader knows.
    static constexpr std::uint32_t imageTypeDefault = 0x0101;

    /// False, with 0, when the option is not set.
    bool get(EpfOption id, std::uint32_t& value) const;
    std::uint32_t valueOf(EpfOption id) const;
    bool has(EpfOption id, auto bit) const { return (valueOf(id) & static_cast<std::uint32_t>(bit)) != 0; }
    void set(EpfOption id, std::uint32_t value) { m_values[static_cast<std::uint16_t>(id)] = value; }
    /// Every option of `other` replaces this one's.
    void merge(const EpfOptions& other);
    /// (id, value) pairs in ascending order of id.
    std::vector<std::pair<std::uint16_t, std::uint32_t>> entries() const;

private:
    std::unordered_map<std::uint16_t, std::uint32_t> m_values;
};

} // namespace zentyr
