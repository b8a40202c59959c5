// (being written)
#include "PluginJson.h"
