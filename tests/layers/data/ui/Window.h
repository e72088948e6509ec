#pragma once
#include "entry/Rule.h"
#include "entry/ui/Upper.h"
#include "platform/Low.h"
