/*
 * Keeps the caller's variables by 16-bit address and resolves a three-byte reference against them.
 * The numeric value of each type tag is the value's size in bytes, so Find accepts a reference
 * only when its type byte equals the size tag of the value actually stored.
 */
#include "console/music_reader/music_variables.h"

namespace fade {

MusicVariableType TypeOf(const MusicVariables::Value& value) {
  struct {
    MusicVariableType operator()(std::int16_t) const { return MusicVariableType::kInteger; }
    MusicVariableType operator()(float) const { return MusicVariableType::kSingle; }
    MusicVariableType operator()(double) const { return MusicVariableType::kDouble; }
    // Each alternative of the variant maps to its tag, so a type byte other than 2, 3, 4 or 8
    // never matches.
    MusicVariableType operator()(const std::string&) const { return MusicVariableType::kString; }
  } type_of;
  return std::visit(type_of, value);
}

const MusicVariables::Value* MusicVariables::Find(std::uint8_t type_byte,
                                                  std::uint16_t address) const {
  const auto it = variables_.find(address);
  if (it == variables_.end()) return nullptr;
  if (static_cast<std::uint8_t>(TypeOf(it->second)) != type_byte) return nullptr;
  return &it->second;
}

std::string MusicVariables::Reference(MusicVariableType type, std::uint16_t address) {
  // Low byte first: address 0x1234 gives the bytes 0x34 then 0x12, after the type byte.
  return std::string{static_cast<char>(type), static_cast<char>(address & 0xFF),
                     static_cast<char>(address >> 8)};
}

}  // namespace fade
