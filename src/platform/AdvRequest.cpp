#include "platform/AdvRequest.h"

namespace {

struct Awaited {
    AdvRequest::Kind kind = AdvRequest::NONE;
    int level = 0;
    std::string props;
};

Awaited& awaited() {
    static Awaited request;
    return request;
}

}  // namespace

void AdvRequest::expect(Kind kind, int level, const std::string& props) {
    awaited() = Awaited{kind, level, props};
}

bool AdvRequest::take(Kind kind, int level, const std::string& props) {
    const Awaited& request = awaited();
    if (kind == NONE || request.kind != kind || request.level != level || request.props != props) {
        return false;
    }
    clear();
    return true;
}

AdvRequest::Kind AdvRequest::pending() { return awaited().kind; }

void AdvRequest::clear() { awaited() = Awaited{}; }

const char* AdvRequest::kindName(Kind kind) {
    switch (kind) {
    case ENTER: return "entry";
    case START: return "start";
    case REPLAY: return "replay";
    case NONE: break;
    }
    return "none";
}
