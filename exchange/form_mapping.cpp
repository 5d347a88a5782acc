#include "exchange/form_mapping.h"

#include <array>
#include <string>

#include "text_rules/form_text.h"

namespace pelinor {

namespace {

std::string HexByte(std::uint8_t byte) {
  std::string text;
  AppendHexByte(text, byte);
  return text;
}

std::uint32_t FromFormOctets(const std::array<std::int32_t, 4>& octets) {
  std::array<std::uint8_t, 4> bytes{};
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(octets[i]);
  return FromDottedOctets(bytes);
}

std::array<std::int32_t, 4> ToFormOctets(std::uint32_t value) {
  const auto o = DottedOctets(value);
  return {o[0], o[1], o[2], o[3]};
}

}  // namespace

ConfigFormValues FormFromRecord(const BoardRecord& record) {
  ConfigFormValues form;
  form.ipOctet = ToFormOctets(record.IpAddress());
  form.maskOctet = ToFormOctets(record.NetMask());
  form.gatewayOctet = ToFormOctets(record.Gateway());
  form.useManual = record.UsesDhcp() ? 0 : 1;
  const MacAddress mac = record.Mac();
  for (std::size_t i = 0; i < mac.size(); ++i) form.macText[i] = HexByte(mac[i]);
  form.resetCheck = 0;
  form.defaultsCheck = 1;
  form.allowMacChange = 0;
  return form;
}

void RecordFromForm(const ConfigFormValues& form, BoardRecord& record) {
  MacAddress newMac = record.NewMac();
  for (std::size_t i = 0; i < newMac.size(); ++i) {
    if (const auto byte = ReadMacByte(form.macText[i])) newMac[i] = *byte;
  }
  record.SetNewMac(newMac);
  record.SetIpAddress(form.useManual != 0 ? FromFormOctets(form.ipOctet) : 0);
  record.SetNetMask(FromFormOctets(form.maskOctet));
  record.SetGateway(FromFormOctets(form.gatewayOctet));
  record.SetResetFlag(form.resetCheck != 0 ? 1 : 0);
}

}  // namespace pelinor
