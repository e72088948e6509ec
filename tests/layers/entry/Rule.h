#pragma once
#include "platform/Low.h"
#include "unknown/Thing.h"
