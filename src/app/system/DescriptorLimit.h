#pragma once

// Raises the soft limit of open descriptors to the hard one: each phone's connection and each file it
// sends holds one, and the default soft limit (1024) is far below what the system allows.
void raiseDescriptorLimit();
