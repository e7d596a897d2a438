/*
 * Keeps one awaited request per game context and checks a completion's kind, level and props text
 * against it.
 */
#include "platform/AdvRequest.h"

#include "context/GameContext.h"

AdvRequest& AdvRequest::awaited() {
    return GameContext::current().advRequest.get([] { return new AdvRequest(); });
}

void AdvRequest::expect(Kind kind, int level, const std::string& props) {
    AdvRequest& request = awaited();
    request._kind = kind;
    request._level = level;
    request._props = props;
}

bool AdvRequest::take(Kind kind, int level, const std::string& props) {
    const AdvRequest& request = awaited();
    // NONE is refused first: an idle request also holds NONE, 0 and an empty text, and would match
    // otherwise.
    if (kind == NONE || request._kind != kind || request._level != level || request._props != props) {
        return false;
    }
    // Spent before answering, so the same completion arriving twice is refused the second time.
    clear();
    return true;
}

AdvRequest::Kind AdvRequest::pending() { return awaited()._kind; }

void AdvRequest::clear() { expect(NONE); }

const char* AdvRequest::kindName(Kind kind) {
    switch (kind) {
    case ENTER: return "entry";
    case START: return "start";
    case REPLAY: return "replay";
    case NONE: break;
    }
    return "none";
}
