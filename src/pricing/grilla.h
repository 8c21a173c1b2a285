#pragma once
// The grid interface moved to the platform layer; kept for its includers.
#include "platform/grilla.h"
