#pragma once

// Java hands native code its strings in modified UTF-8 and takes them back in it: U+0000 is the
// two bytes C0 80, and a character above U+FFFF is its two UTF-16 surrogates, three bytes each,
// where standard UTF-8 writes four bytes. The game's texts are standard UTF-8. These convert
// between the two forms. A byte sequence that is not valid in the source form (a stray byte, a
// truncated or overlong sequence, a lone surrogate) becomes U+FFFD, so nothing malformed reaches
// the JVM, whose behaviour on bad modified UTF-8 is undefined.

#include <string>
#include <string_view>

namespace velk {

class ModifiedUtf8 {
public:
    static std::string fromUtf8(std::string_view utf8);
    static std::string toUtf8(std::string_view modified);
};

}  // namespace velk
