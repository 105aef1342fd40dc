/*
 * Collects the intro's readable texts from the scenes' own accessors, in first-appearance order.
 */
#include "demo/shown_texts.h"

namespace fade {

std::vector<std::string> ShownTexts() {
  std::vector<std::string> texts{std::string(CreditText()), PromptText()};
  for (const std::string_view line : DialogueTexts()) texts.emplace_back(line);
  texts.emplace_back(MottoText());
  return texts;
}

}  // namespace fade
