// The ids of the repository's publication dialog. Plain macros, because the resource compiler reads them too.
#pragma once

#define repositoryPublicationTemplate 16420

#define repositoryPlaceLabel 23890
#define repositoryPlaceTree 23891
#define repositoryNameLabel 23892
#define repositoryNameEdit 23893
#define repositoryAuthorLabel 23894
#define repositoryAuthorEdit 23895
#define repositoryDescriptionLabel 23896
#define repositoryDescriptionEdit 23897
