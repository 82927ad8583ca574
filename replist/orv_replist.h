// The report list unit: the data container TRLData (orv_rldata.h) and the view built on it.
#pragma once

#include "replist/orv_rldata.h"
