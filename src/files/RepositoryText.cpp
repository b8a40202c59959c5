// (being written)
#include "RepositoryText.h"
