#pragma once

// The command line run against an in-memory socket and a clock that does not
// wait, for the fuzz targets that drive it whole.
#include <deque>
#include <sstream>
#include <string>
#include <vector>

#include "platform/memory_endpoint.h"
#include "protocol/datagram.h"
#include "tools/pelinor-cli/cli_app.h"

namespace pelinor::fuzz {

// The platform's in-memory endpoint, with the replies delivered once the
// first IdentifyRequest has gone out.
struct FakeNetwork {
  MemoryEndpoint::State endpoint;
  std::vector<ReceivedDatagram> replies;
  int creates() const { return endpoint.createCalls; }
  std::size_t sends() const { return endpoint.sent.size(); }

  FakeNetwork() {
    endpoint.onSend = [this] {
      const auto& bytes = endpoint.sent.back().bytes;
      if (endpoint.sent.size() == 1 && !bytes.empty() && bytes[0] == type_byte::kIdentify) {
        endpoint.incoming.assign(replies.begin(), replies.end());
      }
    };
  }
  FakeNetwork(const FakeNetwork&) = delete;
  FakeNetwork& operator=(const FakeNetwork&) = delete;
};

inline ManualSystemServices MakeSystem() {
  ManualSystemServices system;
  system.hostName = std::string("fuzz");
  return system;
}

// One whole run of pelinor-cli with these arguments.
struct CliRun {
  FakeNetwork network;
  ManualSystemServices system{MakeSystem()};
  ManualSystemServices clock;  // the tick loop's clock, apart from the exchange's Sleep
  std::ostringstream out, err;
  std::optional<cli::TerminalEncoding> outTerminal;

  int Run(const std::vector<std::string>& args) {
    cli::CliEnvironment env{[this](const cli::EndpointSettings&) {
                              return std::make_unique<MemoryEndpoint>(network.endpoint);
                            },
                            [] { return cli::InterfaceInventory{}; },
                            system,
                            clock,
                            out,
                            err,
                            outTerminal,
                            std::nullopt};
    return cli::RunCli(args, env);
  }
};

}  // namespace pelinor::fuzz
