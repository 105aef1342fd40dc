/*
 * Decides whether the environment's character locale is UTF-8. It switches LC_CTYPE to the
 * environment's locale, asks the C library for its codeset, then puts the previous locale back.
 * When that locale cannot be set, for instance when it is not installed, it judges by the
 * variable's name instead.
 */
#include "host/system/locale_charset.h"

#include <langinfo.h>

#include <cctype>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace fade {
namespace {

// Drops dashes and folds case, so "en_US.UTF-8" and "C.utf8" both become names containing "utf8".
bool NamesUtf8(std::string_view name) {
  std::string lower;
  for (const char c : name) {
    if (c != '-') lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return lower.find("utf8") != std::string::npos;
}

// The locale variable in force for characters, as the C library picks it.
std::string_view LocaleName() {
  for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value && *value) return value;
  }
  return "C";
}

}  // namespace

bool LocaleSpeaksUtf8() {
  const char* current = std::setlocale(LC_CTYPE, nullptr);
  const std::string saved = current ? current : "C";
  bool utf8 = false;
  if (std::setlocale(LC_CTYPE, "")) {
    utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  } else {
    utf8 = NamesUtf8(LocaleName());
  }
  std::setlocale(LC_CTYPE, saved.c_str());
  return utf8;
}

}  // namespace fade
