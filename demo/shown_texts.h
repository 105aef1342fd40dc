#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace fade {

// The texts the title's flip-book shows: the title, then the letters of the second text, each
// frame on a screen of its own.
std::vector<std::string> TitleTexts();

// The texts the intro shows to be read, as its scenes hold them.
std::string_view CreditText();
std::string PromptText();
std::vector<std::string_view> DialogueTexts();
std::string_view MottoText();

// All of them in the order they first appear: the credit, the key prompt, every line of the
// dialogue, the motto.
std::vector<std::string> ShownTexts();

}  // namespace fade
