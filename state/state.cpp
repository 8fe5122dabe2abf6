// The one run state of the process.
#include "state.h"

RunState run;
