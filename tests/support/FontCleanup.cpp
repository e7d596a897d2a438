// Open fonts live in the font map until it is reset; closing them after the last test keeps
// the leak checker's report about the widgets themselves.

#include "engine/ui/FontMap.h"

#include <gtest/gtest.h>

namespace {

class FontCleanup : public ::testing::Environment {
public:
    void TearDown() override { velk::FontMap::getInstance().reset(); }
};

const ::testing::Environment* const kFontCleanup = ::testing::AddGlobalTestEnvironment(new FontCleanup);

}  // namespace
