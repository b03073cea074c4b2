// The library headers plus the test frameworks, compiled once for every test program.
#pragma once
#ifdef __cplusplus
#include "pixora_pch.h"

#include <QTemporaryDir>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#endif
