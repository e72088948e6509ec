#pragma once
#include "data/ui/Window.h"
#include "platform/Low.h"
