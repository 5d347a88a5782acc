#include "tools/pelinor-render/samples.h"

#include <iterator>

#include "exchange/form_mapping.h"

namespace pelinor {

BoardRecord SampleBoard(std::size_t index) {
  static const char* const kDescriptions[] = {"Lab bench", "Rack 2, shelf 3", "Spare board"};
  const std::size_t i = index % std::size(kDescriptions);
  BoardRecord record;
  record.SetMac({0x00, 0x90, 0xe2, 0x1a, 0x2b, static_cast<std::uint8_t>(0x3d + i)});
  record.SetOctet6(0x5a);
  // The third one uses DHCP, so that both kinds of log line are seen.
  record.SetIpAddress(i == 2 ? 0u : static_cast<std::uint32_t>(0xC0A80114u + i));
  record.SetNetMask(0xFFFFFF00u);
  record.SetGateway(0xC0A80101u);
  record.SetDescription(kDescriptions[i]);
  return record;
}

ConfigFormValues SampleForm() {
  return FormFromRecord(SampleBoard(0));
}

std::vector<std::string> SampleEntries() {
  return {"#1 - 00:90:e2:1a:2b:3c - Lab bench", "#2 - 00:90:e2:1a:2b:3d - Test rack"};
}

}  // namespace pelinor
