#include "control/ilogin.h"

COM_DISPATCH_TABLE(LoginDispatchTable, ILogin, ILOGIN_MEMBERS)
