// The pictures of the function and operator trees' categories. Plain macros, because the resource compiler reads
// them too.
#pragma once

#define functionCategoryPicture 16738
#define operatorCategoryPicture 16739
