#pragma once
#include "data/High.h"
#include "data/ui/Window.h"
#include "moc_Upper.cpp"
