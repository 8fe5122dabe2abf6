// The run: the command-line options, the restore block and the driver.
#pragma once

#include "state/state.h"

// Applies one command-line argument that begins with "-" or "/".
void opt(const char* arg);

// Writes the block that sets the host's attributes back to their first values.
void IniZokusei();

// The whole run in the working directory; returns the exit status.
int filter_main(int argc, char** argv);
