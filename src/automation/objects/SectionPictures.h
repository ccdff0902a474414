// The members of a section that place pictures in it: a picture field of the database, and a picture read from a
// file. Each starts at the picture's own size, or at a fixed one when it has none.
//
//     return SectionPictures(*section).addPicture(path, left, top, object);
#pragma once

#include "automation/objects/SectionPlacement.h"

namespace zentyr {

class SectionPictures
{
public:
    explicit SectionPictures(RDSection& section) : m_placement(section) {}

    /// An object of a picture field; a field of another type is refused. It shows no sample picture, and so starts
    /// at an inch square.
    AutomationResult addBlobField(const VARIANT& field, LONG left, LONG top, IBlobFieldObject** object);
    /// A picture that cannot be read gives its reason, "Unrecognized picture format." for one that is damaged.
    AutomationResult addPicture(std::wstring_view path, LONG left, LONG top, IZTOleObject** object);

private:
    SectionPlacement m_placement;
};

} // namespace zentyr
