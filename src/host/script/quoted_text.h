// Outside text shown in a message: the one rule, in words/quoted_name.h.
#pragma once

#include "host/words/quoted_name.h"
