#include "tools/pelinor-render/samples.h"

#include <iterator>

#include "exchange/form_mapping.h"
#include "tests/ui_app/app_test_support.h"

namespace pelinor {

BoardRecord SampleBoard(std::size_t index) {
  static const char* const kDescriptions[] = {"Lab bench", "Rack 2, shelf 3", "Spare board"};
  const std::size_t i = index % std::size(kDescriptions);
  // The third one uses DHCP, so that both kinds of log line are seen.
  return testing::BoardWith(static_cast<std::uint8_t>(0x3d + i), kDescriptions[i],
                            i == 2 ? 0u : static_cast<std::uint32_t>(0xC0A80114u + i));
}

ConfigFormValues SampleForm() {
  return FormFromRecord(SampleBoard(0));
}

std::vector<std::string> SampleEntries() {
  return {"#1 - 00:90:e2:1a:2b:3c - Lab bench", "#2 - 00:90:e2:1a:2b:3d - Test rack"};
}

}  // namespace pelinor
