#pragma once
// The small grids' editing, kept under the controls; this name still leads there.
#include "controls/grid/edicionrejillas.h"
