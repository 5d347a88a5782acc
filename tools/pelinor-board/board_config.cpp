/*
 * Turns the JSON text of a configuration file into a list of boards or one message saying what is
 * wrong with it. ReadBoardConfig loads the file within a size bound and hands the text to
 * ParseBoardConfig, which runs ReadBoards. That checks the document as a whole and has ReadBoard
 * lay each entry over the default board of the same position. The helpers report the first problem
 * by throwing ConfigError; ParseBoardConfig catches it, so callers see a filled error field and no
 * exception of that type.
 */
#include "tools/pelinor-board/board_config.h"

#include <array>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "platform/files.h"
#include "text_rules/form_text.h"

namespace pelinor {

namespace {

using nlohmann::json;

// Thrown only inside this file, carrying the message for the user.
struct ConfigError {
  std::string message;
};

// The whole text must be digits of the base: from_chars takes no blank, plus sign or 0x prefix,
// and for an unsigned value no minus either. It stops at the first foreign character, so "12a"
// leaves end short of the text and is refused. maxDigits also counts leading zeros.
std::optional<unsigned> ParseNumber(std::string_view text, int base, std::size_t maxDigits) {
  if (text.empty() || text.size() > maxDigits) return std::nullopt;
  unsigned value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// JSON text is UTF-8, the wire carries single bytes read as Latin-1: every
// character must be one of U+0001..U+00FF.
std::string Latin1FromUtf8(const std::string& utf8, const std::string& where) {
  std::string bytes;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    unsigned code = lead;
    if (lead >= 0x80) {
      // nlohmann/json has checked the UTF-8 already; only two-byte forms of
      // U+0080..U+00FF (lead byte C2 or C3) fit in one byte.
      if ((lead != 0xC2 && lead != 0xC3) || i + 1 >= utf8.size()) {
        throw ConfigError{where + ": only characters up to U+00FF can be sent"};
      }
      // The lead byte gives the upper bits and the next byte the lower six: C3 A9 becomes (3 << 6)
      // | 0x29 = 0xE9. The ++i consumes the second byte, which the loop would otherwise read as a
      // lead byte.
      code = ((lead & 0x1Fu) << 6) | (static_cast<unsigned char>(utf8[++i]) & 0x3Fu);
    }
    if (code == 0) throw ConfigError{where + ": contains a zero character"};
    bytes += static_cast<char>(code);
  }
  return bytes;
}

// The reference points into the JSON value, so it is good only as long as the document lives.
const std::string& StringField(const json& value, const std::string& where) {
  if (!value.is_string()) throw ConfigError{where + ": must be a string"};
  return value.get_ref<const std::string&>();
}

std::uint32_t AddressField(const json& value, const std::string& where, bool allowDhcp) {
  const std::string& text = StringField(value, where);
  if (allowDhcp && text == "dhcp") return 0;
  const auto address = ParseDotted(text);
  if (!address) {
    throw ConfigError{where + ": \"" + text + "\" is not an address like 198.18.0.10" +
                      (allowDhcp ? " or \"dhcp\"" : "")};
  }
  return *address;
}

BoardSettings ReadBoard(const json& entry, std::size_t index, const std::string& file) {
  const std::string board = file + ": board " + std::to_string(index + 1);
  if (!entry.is_object()) throw ConfigError{board + ": must be an object"};
  // Fields absent from the entry keep these values. Only the MAC must be given, although the
  // default board has one too.
  BoardSettings settings = DefaultBoard(index);
  if (!entry.contains("mac")) throw ConfigError{board + ": \"mac\" is missing"};
  for (const auto& [key, value] : entry.items()) {
    const std::string where = board + ": \"" + key + "\"";
    if (key == "mac") {
      const std::string& text = StringField(value, where);
      const auto mac = ParseMac(text);
      if (!mac) throw ConfigError{where + ": \"" + text + "\" is not a MAC like 02:00:00:00:00:01"};
      if (!IsUnicastMac(*mac)) {
        throw ConfigError{where + ": " + text +
                          " is not a unicast address (group bit set or all zero)"};
      }
      settings.mac = *mac;
    } else if (key == "description") {
      settings.description = Latin1FromUtf8(StringField(value, where), where);
      // Measured after the conversion, since the limit counts bytes on the wire: a character such
      // as U+00E9 takes two bytes in the file but one here.
      if (settings.description.size() > kMaxDescriptionSize) {
        throw ConfigError{where + ": " + std::to_string(settings.description.size()) +
                          " bytes; at most " + std::to_string(kMaxDescriptionSize) + " fit"};
      }
    } else if (key == "ip") {
      settings.ipAddress = AddressField(value, where, true);
    } else if (key == "mask") {
      settings.netMask = AddressField(value, where, false);
    } else if (key == "gateway") {
      settings.gateway = AddressField(value, where, false);
    } else if (key == "octet6") {
      // A fraction is refused even when it is whole, as 7.0 is. An unsigned number too large for
      // int64_t turns negative in the conversion, so the first comparison catches it.
      if (!value.is_number_integer() || value.get<std::int64_t>() < 0 ||
          value.get<std::int64_t>() > 255) {
        throw ConfigError{where + ": must be a whole number from 0 to 255"};
      }
      settings.octet6 = static_cast<std::uint8_t>(value.get<std::int64_t>());
    } else {
      throw ConfigError{where +
                        ": unknown field (known: mac, description, ip, mask, gateway, "
                        "octet6)"};
    }
  }
  return settings;
}

// nlohmann/json keeps the last of two equal keys without a word, so a board
// written with "ip" twice would quietly play the second. The parser's
// callback sees every key of a board's object before the value is stored.
class DuplicateKeyCheck {
 public:
  explicit DuplicateKeyCheck(const std::string& file) : file_(file) {}

  // Depth is 1 for an element of the top-level array and 2 for the keys directly inside it. Keys
  // of objects nested deeper are not compared.
  bool operator()(int depth, json::parse_event_t event, const json& parsed) {
    constexpr int kBoardDepth = 1;  // the elements of the top-level array
    if (depth == kBoardDepth &&
        (event == json::parse_event_t::object_start || event == json::parse_event_t::array_start ||
         event == json::parse_event_t::value)) {
      // Numbers and arrays in the place of a board are counted too, so board_ stays the position
      // in the array, counted from 1, as in ReadBoard's messages.
      ++board_;
      keys_.clear();
    }
    if (depth == kBoardDepth + 1 && event == json::parse_event_t::key) {
      const std::string& key = parsed.get_ref<const std::string&>();
      if (!keys_.insert(key).second) {
        // ConfigError is no json::exception, so it leaves the parser and passes the catch in
        // ReadBoards with its message unchanged.
        throw ConfigError{file_ + ": board " + std::to_string(board_) + ": \"" + key +
                          "\" is given twice"};
      }
    }
    // True tells the parser to keep the element; false would drop it from the document.
    return true;
  }

 private:
  // Only a reference is held, so the name must outlive the check.
  const std::string& file_;
  std::size_t board_ = 0;
  std::set<std::string> keys_;
};

std::vector<BoardSettings> ReadBoards(std::string_view text, const std::string& file) {
  json document;
  try {
    DuplicateKeyCheck check(file);
    // The lambda refers to the one check object, so the board count and the keys carry over from
    // event to event even if the parser copies its callback.
    document = json::parse(text.begin(), text.end(),
                           [&check](int depth, json::parse_event_t event, json& parsed) {
                             return check(depth, event, parsed);
                           });
  } catch (const json::exception& error) {  // a number out of range is no parse_error
    throw ConfigError{file + ": not valid JSON: " + error.what()};
  }
  if (!document.is_array()) throw ConfigError{file + ": must hold a JSON array of boards"};
  if (document.empty()) throw ConfigError{file + ": the array holds no board"};
  if (document.size() > kMaxBoards) {
    throw ConfigError{file + ": " + std::to_string(document.size()) + " boards; at most " +
                      std::to_string(kMaxBoards)};
  }
  std::vector<BoardSettings> boards;
  std::set<MacAddress> seen;
  for (std::size_t i = 0; i < document.size(); ++i) {
    boards.push_back(ReadBoard(document[i], i, file));
    // Compares parsed bytes, so the same MAC written in upper and lower case still counts as a
    // duplicate.
    if (!seen.insert(boards.back().mac).second) {
      throw ConfigError{file + ": board " + std::to_string(i + 1) + ": \"mac\": " +
                        MacText(boards.back().mac) + " is used by an earlier board"};
    }
  }
  return boards;
}

}  // namespace

std::optional<MacAddress> ParseMac(std::string_view text) {
  constexpr std::size_t kMacTextSize = 17;
  // Six pairs and five colons make 17 characters. With the length fixed, pair i starts at 3 * i
  // and its colon stands just before it; the last pair takes positions 15 and 16, so no index
  // leaves the text.
  if (text.size() != kMacTextSize) return std::nullopt;
  MacAddress mac{};
  for (std::size_t i = 0; i < mac.size(); ++i) {
    if (i > 0 && text[3 * i - 1] != ':') return std::nullopt;
    const std::string_view pair = text.substr(3 * i, 2);
    if (HexDigitValue(pair[0]) < 0 || HexDigitValue(pair[1]) < 0) {
      return std::nullopt;
    }
    const auto value = ParseNumber(pair, 16, 2);
    if (!value) return std::nullopt;
    mac[i] = static_cast<std::uint8_t>(*value);
  }
  return mac;
}

std::optional<std::uint32_t> ParseDotted(std::string_view text) {
  std::array<std::uint8_t, 4> octets{};
  for (std::size_t i = 0; i < octets.size(); ++i) {
    const std::size_t dot = text.find('.');
    const bool last = i + 1 == octets.size();
    // The first three parts must be followed by a dot and the last must not: "1.2.3" fails at the
    // third part, "1.2.3.4.5" at the fourth.
    if (last != (dot == std::string_view::npos)) return std::nullopt;
    const std::string_view part = text.substr(0, dot);
    if (part.size() > 1 && part[0] == '0') return std::nullopt;  // 010: octal or decimal?
    // An empty part, as in "1..2.3", is refused here. Three digits reach 999 at most, so the test
    // against 255 is still needed.
    const auto value = ParseNumber(part, 10, 3);
    if (!value || *value > 255) return std::nullopt;
    octets[i] = static_cast<std::uint8_t>(*value);
    if (!last) text.remove_prefix(dot + 1);
  }
  return FromDottedOctets(octets);
}

BoardConfig ParseBoardConfig(std::string_view text, std::string_view fileName) {
  BoardConfig config;
  try {
    // The list is assigned only when every board has passed, so an error leaves it empty, never
    // half filled.
    config.boards = ReadBoards(text, std::string(fileName));
  } catch (const ConfigError& error) {
    config.error = error.message;
  }
  return config;
}

BoardConfig ReadBoardConfig(const std::string& path) {
  const std::string tooLarge = path + ": larger than " + std::to_string(kMaxConfigFileSize) +
                               " bytes, the most a configuration file may hold";
  const std::filesystem::path name = PathFromUtf8(path);
  std::error_code error;
  // The error_code form does not throw for a missing path; that case goes on to the open below and
  // gets its message there.
  const auto status = std::filesystem::status(name, error);
  if (std::filesystem::is_directory(status)) return {{}, path + ": is a directory"};
  // A regular file is measured before a byte is read; anything else (a pipe,
  // a device) is read only up to one byte past the bound.
  if (std::filesystem::is_regular_file(status) &&
      std::filesystem::file_size(name, error) > kMaxConfigFileSize && !error) {
    return {{}, tooLarge};
  }
  std::ifstream file(name, std::ios::binary);
  if (!file) return {{}, path + ": cannot be read (missing or not readable)"};
  std::string text;
  std::array<char, 64 * 1024> chunk;
  // Stops at the end of the input or once the text passes the bound, so an endless pipe cannot
  // fill the memory. The last round adds at most one chunk of 64 KiB.
  while (file && text.size() <= kMaxConfigFileSize) {
    file.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
    // The last read usually comes up short and sets the fail bit, but its bytes are in the chunk;
    // gcount tells how many to keep.
    text.append(chunk.data(), static_cast<std::size_t>(file.gcount()));
  }
  // Only bad() means a read error here: fail() is also set by a normal end of file.
  if (file.bad()) return {{}, path + ": cannot be read"};
  // Needed besides the check by file size, for pipes and for a file that grew after it was
  // measured.
  if (text.size() > kMaxConfigFileSize) return {{}, tooLarge};
  return ParseBoardConfig(text, path);
}

}  // namespace pelinor
