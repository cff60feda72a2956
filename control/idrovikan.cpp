#include "control/idrovikan.h"

COM_DISPATCH_TABLE(DrovikanDispatchTable, IDrovikan, IDROVIKAN_MEMBERS)
