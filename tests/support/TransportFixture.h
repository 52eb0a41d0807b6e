#pragma once

#include "support/FakeService.h"

#include <gtest/gtest.h>

namespace testsupport {

// Points the process's transport at the fake service's CA with short waits, and resets the fake.
class TransportFixture : public ::testing::Test {
protected:
    void SetUp() override;
    static FakeService& fake() { return FakeService::get(); }
};

} // namespace testsupport
