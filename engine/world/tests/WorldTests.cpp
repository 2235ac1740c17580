#include "Engine/Machine.h"

#include <gtest/gtest.h>
