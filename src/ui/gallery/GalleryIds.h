// The ids of the report gallery's template and controls. Plain macros, because the resource compiler reads them too.
#pragma once

#define galleryTemplate 16819
#define galleryExpertList 1021
#define galleryWizardRadio 17682
#define galleryBlankRadio 1010
#define galleryExistingRadio 17186
#define galleryPicture 1005
#define galleryHint 17679
#define galleryHelp 57670
