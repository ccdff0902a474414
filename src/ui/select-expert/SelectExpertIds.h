// The ids of the Select Expert: its template and its controls. Plain macros, because the resource compiler reads them
// too.
#pragma once

#define selectExpertTemplate 16689

#define selectExpertOperator 4402
#define selectExpertPeriod 4403
#define selectExpertFirstValue 4404
#define selectExpertSecondValue 4405
#define selectExpertValueList 4406
#define selectExpertBrowse 4407
#define selectExpertAnd 4410
#define selectExpertFieldText 4411
#define selectExpertAdd 4413
#define selectExpertRemove 4414
#define selectExpertFormula 4427
#define selectExpertShowFormula 4428
#define selectExpertHideFormula 4429
#define selectExpertComposite 4430
#define selectExpertFormulaEditor 4431
#define selectExpertWildcards 4432
#define selectExpertFrame 4433
#define selectExpertRecordSet 4434
#define selectExpertGroupSet 4435
#define selectExpertTabs 4450
#define selectExpertNew 4451
#define selectExpertDelete 4470
#define selectExpertHelp 57670
