#pragma once

// Reads and writes key-value documents: an XML dictionary of keys whose values are texts,
// integers, reals, booleans, arrays and nested dictionaries. Path files and particle files use it.
//
//   <plist version="1.0"><dict>
//     <key>lenght</key><integer>1200</integer>
//     <key>mapdata</key><string>{{1,2},{3,4}}</string>
//   </dict></plist>
//
// The root may also be a bare <dict>. A bad document (XML error, an unknown element, a key with
// no value, a repeated key, a number that does not read) answers an empty dictionary and logs
// one line "file:line: what"; nothing of a half-read document is used.

#include "engine/assets/Value.h"

#include <string>
#include <string_view>

namespace velk {

class PropertyList {
public:
    // Reading. readFile resolves the name through FileUtils' search paths.
    static ValueMap readFile(const std::string& name);
    static ValueMap parse(std::string_view xml, const std::string& nameForErrors);

    // Writing. Keys come out sorted; null values are left out (they have no form in the
    // document). writeFile replaces the file whole, through a temporary beside it, and logs
    // and answers false when it cannot.
    static std::string toXml(const ValueMap& document);
    static bool writeFile(const ValueMap& document, const std::string& path);

    static constexpr int kMaxDepth = 64;
};

}  // namespace velk
