// (being written)
#include "AnyRepositoryFile.h"
