// The ids of the template and controls of Set OLAP Cube Location. Plain macros, because the resource compiler reads
// them too.
#pragma once

// Where a grid's cube lies: its server type, server and cube, and Select, which opens the engine's cube browser.
#define olapLocationTemplate 16712
#define olapLocationServerTypeEdit 17274
#define olapLocationServerEdit 17865
#define olapLocationCubeEdit 17276
#define olapLocationSelectButton 17250
