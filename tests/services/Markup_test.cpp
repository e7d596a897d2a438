/*
 * Checks escapeMarkup against a table of inputs: angle brackets, ampersands and double quotes
 * become entities, while apostrophes and multi-byte UTF-8 pass through unchanged.
 */
#include "engine/services/Markup.h"

#include <gtest/gtest.h>

TEST(Markup, EscapesWhatWouldStartMarkupAndKeepsTheRest) {
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"", ""},
        {"plain text 12", "plain text 12"},
        {"a<b>c", "a&lt;b&gt;c"},
        {"fish & chips", "fish &amp; chips"},
        {"&amp;", "&amp;amp;"},  // an entity already written stays text
        {"say \"hi\"", "say &quot;hi&quot;"},
        {"it's", "it's"},
        {"\xe5\x85\xb3\xe5\x8d\xa1 <1>", "\xe5\x85\xb3\xe5\x8d\xa1 &lt;1&gt;"},  // UTF-8 untouched
    };
    // The streamed input names the row that failed.
    for (const auto& c : cases) EXPECT_EQ(velk::escapeMarkup(c.text), c.expected) << c.text;
}
