// The owner of an image list of the common controls, which destroys it in the end.
#pragma once

#include "framework/Handles.h"

#include <commctrl.h>

namespace zentyr::ui {

namespace detail {
inline void destroyImageList(HIMAGELIST list)
{
    ImageList_Destroy(list);
}
} // namespace detail

using ImageListHandle = UniqueHandle<HIMAGELIST, detail::destroyImageList>;

} // namespace zentyr::ui
