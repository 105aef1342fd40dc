#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace fade {

// What a reference's type byte says the variable holds: the size of the value in bytes, with
// 3 for a string (the size of its descriptor). Type bytes of 9 or more are refused outright.
enum class MusicVariableType : std::uint8_t {
  kInteger = 2,  // 16-bit signed
  kString = 3,
  kSingle = 4,
  kDouble = 8,
};
inline constexpr std::uint8_t kFirstRefusedTypeByte = 9;

// The caller's own variables that a music text may name by reference: "X" followed by a
// string's reference reads that string as a nested text; "=" followed by a numeric reference
// takes an argument from it. A reference is three bytes: the type byte and the variable's
// 16-bit address, low byte first. The text only names; the table decides what can be read.
class MusicVariables {
 public:
  using Value = std::variant<std::int16_t, float, double, std::string>;

  void Set(std::uint16_t address, Value value) { variables_[address] = std::move(value); }

  // The variable a reference names: the one at the address, when it has the type the type
  // byte gives; nothing otherwise.
  const Value* Find(std::uint8_t type_byte, std::uint16_t address) const;

  // The three bytes that refer to the variable at `address`.
  static std::string Reference(MusicVariableType type, std::uint16_t address);

 private:
  std::map<std::uint16_t, Value> variables_;
};

MusicVariableType TypeOf(const MusicVariables::Value& value);

}  // namespace fade
