#pragma once
#include "data/High.h"
