#include "state/DataHolder.h"
