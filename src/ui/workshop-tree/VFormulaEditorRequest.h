// The request that opens the formula workshop is the workshop's own.
#pragma once

#include "ui/workshop/VFormulaEditorRequest.h"
