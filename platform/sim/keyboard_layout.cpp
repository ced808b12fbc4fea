#include "platform/sim/keyboard_layout.h"

#include <map>
#include <utility>

#include "platform/key_codes.h"

namespace platform::sim {

std::optional<char> characterOfKey(std::uint16_t code, bool shift) {
  static const std::map<std::uint16_t, std::pair<char, char>> layout{
      {keys::kA, {'a', 'A'}},         {keys::kS, {'s', 'S'}},          {keys::kD, {'d', 'D'}},
      {keys::kF, {'f', 'F'}},         {keys::kH, {'h', 'H'}},          {keys::kG, {'g', 'G'}},
      {keys::kZ, {'z', 'Z'}},         {keys::kX, {'x', 'X'}},          {keys::kC, {'c', 'C'}},
      {keys::kV, {'v', 'V'}},         {keys::kB, {'b', 'B'}},          {keys::kQ, {'q', 'Q'}},
      {keys::kW, {'w', 'W'}},         {keys::kE, {'e', 'E'}},          {keys::kR, {'r', 'R'}},
      {keys::kY, {'y', 'Y'}},         {keys::kT, {'t', 'T'}},          {keys::kDigit1, {'1', '!'}},
      {keys::kDigit2, {'2', '@'}},    {keys::kDigit3, {'3', '#'}},     {keys::kDigit4, {'4', '$'}},
      {keys::kDigit6, {'6', '^'}},    {keys::kDigit5, {'5', '%'}},     {keys::kEqual, {'=', '+'}},
      {keys::kDigit9, {'9', '('}},    {keys::kDigit7, {'7', '&'}},     {keys::kMinus, {'-', '_'}},
      {keys::kDigit8, {'8', '*'}},    {keys::kDigit0, {'0', ')'}},     {keys::kBracketRight, {']', '}'}},
      {keys::kO, {'o', 'O'}},         {keys::kU, {'u', 'U'}},          {keys::kBracketLeft, {'[', '{'}},
      {keys::kI, {'i', 'I'}},         {keys::kP, {'p', 'P'}},          {keys::kL, {'l', 'L'}},
      {keys::kJ, {'j', 'J'}},         {keys::kQuote, {'\'', '"'}},     {keys::kK, {'k', 'K'}},
      {keys::kSemicolon, {';', ':'}}, {keys::kBackslash, {'\\', '|'}}, {keys::kComma, {',', '<'}},
      {keys::kSlash, {'/', '?'}},     {keys::kN, {'n', 'N'}},          {keys::kM, {'m', 'M'}},
      {keys::kPeriod, {'.', '>'}},    {keys::kSpace, {' ', ' '}},      {keys::kBackquote, {'`', '~'}}};
  auto it = layout.find(code);
  if (it == layout.end()) return std::nullopt;
  return shift ? it->second.second : it->second.first;
}

}  // namespace platform::sim
