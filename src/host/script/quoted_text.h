// Outside text shown in a message: the one rule, in output/quoted_name.h.
#pragma once

#include "host/output/quoted_name.h"
