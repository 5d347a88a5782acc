#pragma once

#include "platform/memory_endpoint.h"

namespace pelinor::testing {

// The tests' names for the platform's in-memory endpoint and manual services.
using FakeEndpoint = MemoryEndpoint;
using FakeSystem = ManualSystemServices;
using pelinor::Incoming;

}  // namespace pelinor::testing
