// The report list unit: the data container TRLData (orv_replist_data.h) and the view built on it
// (orv_replist_view.h).
#pragma once

#include "replist/orv_replist_data.h"
#include "replist/orv_replist_view.h"
