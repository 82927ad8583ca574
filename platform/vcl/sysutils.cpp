// The runtime library: exceptions, number and date formatting, strings, files and folders.
#include "vcl/sysutils.h"
