// (being written)
#include "PackageCheck.h"
