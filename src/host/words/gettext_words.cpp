/*
 * Looks messages up in the torma domain by name, so no textdomain() call is needed first.
 */
#include "host/words/words.h"

#include <libintl.h>

namespace host {

namespace {
constexpr const char* domain = "torma";
}

const char* tr(const char* english) {
  return dgettext(domain, english);
}

const char* tr_n(const char* singular, const char* plural, unsigned long n) {
  return dngettext(domain, singular, plural, n);
}

}  // namespace host
