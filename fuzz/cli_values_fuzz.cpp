// A command-line value is the user's input: what a reader accepts must print
// back to a text that reads the same, and what it refuses must stop the run
// before anything is sent.
#include <cstdio>
#include <string>

#include "fuzz/cli_fakes.h"
#include "fuzz/fuzz_support.h"
#include "tools/pelinor-cli/arguments/option_values.h"

namespace pelinor {
namespace {

enum Reader : std::uint8_t { kMac, kDotted, kSeconds, kCount, kPort, kReaders };

// Reads the text with the chosen reader; true when it was accepted, after
// checking that the printed value reads back the same.
bool ReadsBack(Reader reader, const std::string& text) {
  switch (reader) {
    case kMac: {
      const auto mac = cli::ReadMacOption("--mac", text);
      if (!mac) return false;
      const auto again = cli::ReadMacOption("--mac", MacText(*mac));
      PELINOR_FUZZ_CHECK(again && *again == *mac);
      return true;
    }
    case kDotted: {
      const auto octets = cli::ReadDottedOption("--ip", text);
      if (!octets) return false;
      std::string printed;
      for (const std::int32_t octet : *octets) {
        PELINOR_FUZZ_CHECK(octet >= 0 && octet <= 255);
        printed += (printed.empty() ? "" : ".") + std::to_string(octet);
      }
      const auto again = cli::ReadDottedOption("--ip", printed);
      PELINOR_FUZZ_CHECK(again && *again == *octets);
      return true;
    }
    case kSeconds: {
      const auto seconds = cli::ReadSecondsOption("--wait", text);
      if (!seconds) return false;
      PELINOR_FUZZ_CHECK(*seconds > 0 && *seconds <= 86400);
      char printed[64];
      std::snprintf(printed, sizeof printed, "%.17g", *seconds);
      const auto again = cli::ReadSecondsOption("--wait", printed);
      PELINOR_FUZZ_CHECK(again && *again == *seconds);
      return true;
    }
    case kPort: {
      const auto port = cli::ReadPortOption("--port", text);
      if (!port) return false;
      PELINOR_FUZZ_CHECK(*port != kBoardPort);
      const auto again = cli::ReadPortOption("--port", std::to_string(*port));
      PELINOR_FUZZ_CHECK(again && *again == *port);
      return true;
    }
    default: {
      const auto count = cli::ReadCountOption("--expect", text);
      if (!count) return false;
      PELINOR_FUZZ_CHECK(*count >= 0);
      const auto again = cli::ReadCountOption("--expect", std::to_string(*count));
      PELINOR_FUZZ_CHECK(again && *again == *count);
      return true;
    }
  }
}

std::vector<std::string> CommandWith(Reader reader, const std::string& text) {
  switch (reader) {
    case kMac:
      return {"configure", "--mac", text};
    case kDotted:
      return {"configure", "--mac", "02:00:00:00:00:01", "--ip", text};
    case kSeconds:
      return {"configure", "--mac", "02:00:00:00:00:01", "--wait", text};
    case kPort:
      return {"search", "--port", text};
    default:
      return {"search", "--expect", text};
  }
}

}  // namespace
}  // namespace pelinor

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pelinor;
  if (size == 0) return 0;
  const auto reader = static_cast<Reader>(data[0] % kReaders);
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  const bool accepted = ReadsBack(reader, text);

  fuzz::CliRun run;
  const int status = run.Run(CommandWith(reader, text));
  if (status == cli::kExitUsage) {
    PELINOR_FUZZ_CHECK(run.network.creates() == 0 && run.network.sends() == 0);
  }
  // A refused value is always a usage error. An accepted one is not, unless
  // the command line's own parser takes it for an option ("-..."), which
  // only a refused value can look like.
  if (!accepted) PELINOR_FUZZ_CHECK(status == cli::kExitUsage);
  if (accepted) PELINOR_FUZZ_CHECK(status != cli::kExitUsage || (!text.empty() && text[0] == '-'));
  return 0;
}
