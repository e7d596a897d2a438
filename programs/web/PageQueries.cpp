/*
 * Answers questions from the page about the running game through exported C functions. The game
 * side hands over the canvas with attach() and reports frames with frameDone(); the queries read
 * that state together with the director's running scene. Text answers share one buffer, so the
 * page must copy each before asking for the next.
 */
#include "programs/web/PageQueries.h"

#include "engine/backend/web/WebCanvas.h"
#include "engine/backend/web/WebGlRenderer.h"
#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/services/UserDefault.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Returns the pointer by reference so that attach() can set it; it is null until then, and readers
// test for that.
velk::WebCanvas*& canvas() {
    static velk::WebCanvas* attached = nullptr;
    return attached;
}

// The fields frames, spent and since belong to the window being measured, fps and frameMs to the
// last finished one; total is never reset.
struct FrameRate {
    int frames = 0;
    double since = 0;
    double fps = 0;
    double frameMs = 0;
    double spent = 0;
    long long total = 0;
};

FrameRate& rate() {
    static FrameRate counter;
    return counter;
}

struct Step {
    std::string name;
    bool tagged = false;
    int tag = 0;
};

// "item#2" asks for both name and tag, "#2" for the tag under any name, "item" for the name under
// any tag. Text after '#' that is not a number reads as tag 0.
Step parseStep(const std::string& text) {
    Step step;
    size_t hash = text.find('#');
    step.name = text.substr(0, hash);
    if (hash != std::string::npos) {
        step.tagged = true;
        step.tag = std::atoi(text.c_str() + hash + 1);
    }
    return step;
}

bool matches(const velk::Node* node, const Step& step) {
    return (step.name.empty() || node->getName() == step.name) &&
           (!step.tagged || node->getTag() == step.tag);
}

// Every match below [node], in drawing order of the tree (parents before children).
void collect(velk::Node* node, const Step& step, std::vector<velk::Node*>& out) {
    for (velk::Node* child : node->getChildren()) {
        if (matches(child, step)) out.push_back(child);
        collect(child, step, out);
    }
}

// Each step settles on one node and the next searches below it, with no return to other candidates
// if that fails. The comparison with <= lets an empty path or a trailing '/' count as an empty
// step, which matches any descendant.
velk::Node* findPath(velk::Node* root, const std::string& path) {
    velk::Node* at = root;
    size_t start = 0;
    while (at != nullptr && start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        std::vector<velk::Node*> found;
        collect(at, parseStep(path.substr(start, end - start)), found);
        auto visible = std::find_if(found.begin(), found.end(),
                                    [](const velk::Node* node) { return node->isVisibleInHierarchy(); });
        // The first visible match wins, then the first hidden one; with no match the null ends the
        // loop.
        at = visible != found.end() ? *visible : found.empty() ? nullptr : found.front();
        start = end + 1;
    }
    return at;
}

// "name#tag" of the node and its children to [depth] levels, hidden ones in brackets.
void describe(const velk::Node* node, int depth, std::string& out) {
    std::string name = node->getName().empty() ? "?" : node->getName();
    if (node->getTag() != -1) name += "#" + std::to_string(node->getTag());
    // Brackets reflect the node's own flag, so a child of a hidden parent may appear without them.
    out += node->isVisible() ? name : "[" + name + "]";
    if (depth > 0 && !node->getChildren().empty()) {
        out += " {";
        for (const velk::Node* child : node->getChildren()) {
            out += " ";
            describe(child, depth - 1, out);
        }
        out += " }";
    }
}

// The static string keeps the text alive after the query returns; the pointer holds until the next
// call.
const char* answer(const std::string& text) {
    static std::string kept;
    kept = text;
    return kept.c_str();
}

}  // namespace

void PageQueries::attach(velk::WebCanvas* attached) { canvas() = attached; }

void PageQueries::frameDone() {
    FrameRate& counter = rate();
    double now = emscripten_get_now();
    if (counter.since == 0) counter.since = now;
    ++counter.frames;
    ++counter.total;
    counter.spent += canvas() != nullptr ? canvas()->getFrameMilliseconds() : 0;
    // Figures are renewed once at least a second has passed: 30 frames over 1200 ms with 36 ms
    // spent give 25 fps and 1.2 ms per frame.
    if (now - counter.since >= 1000.0) {
        counter.fps = counter.frames * 1000.0 / (now - counter.since);
        counter.frameMs = counter.spent / counter.frames;
        counter.frames = 0;
        counter.spent = 0;
        counter.since = now;
    }
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* velk_query_node(const char* path) {
    velk::Scene* scene = velk::Director::getInstance()->getRunningScene();
    velk::Node* node = scene != nullptr && path != nullptr ? findPath(scene, path) : nullptr;
    if (node == nullptr || canvas() == nullptr) return answer("{\"found\":false}");
    velk::Rect box = node->getNodeToWorldTransform().apply(
        velk::Rect(0, 0, node->getContentSize().width, node->getContentSize().height));
    // World y grows upwards and page y downwards, so the page's top-left corner comes from the
    // smallest x and largest y. The reported x and y are the centre: corners (10, 20) and (50, 40)
    // give 30, 30 with size 40 by 20.
    velk::Vec2 a = canvas()->worldToPagePoint(velk::Vec2(box.getMinX(), box.getMaxY()));
    velk::Vec2 b = canvas()->worldToPagePoint(velk::Vec2(box.getMaxX(), box.getMinY()));
    char text[256];
    std::snprintf(text, sizeof text,
                  "{\"found\":true,\"visible\":%s,\"x\":%.1f,\"y\":%.1f,\"w\":%.1f,\"h\":%.1f}",
                  node->isVisibleInHierarchy() ? "true" : "false", (a.x + b.x) / 2, (a.y + b.y) / 2,
                  b.x - a.x, b.y - a.y);
    return answer(text);
}

// Both rates read 0 until the first window closes, and the renderer's figures are 0 while no
// canvas is attached.
extern "C" EMSCRIPTEN_KEEPALIVE const char* velk_query_stats() {
    const FrameRate& counter = rate();
    const velk::WebGlRenderer* renderer = canvas() != nullptr ? canvas()->getRenderer() : nullptr;
    char text[256];
    std::snprintf(
        text, sizeof text,
        "{\"fps\":%.1f,\"frameMs\":%.3f,\"drawCalls\":%d,\"opaqueCover\":%.2f,\"blendedCover\":%.2f,"
        "\"frames\":%lld}",
        counter.fps, counter.frameMs, renderer != nullptr ? renderer->getDrawCallCount() : 0,
        renderer != nullptr ? renderer->getOpaqueCover() : 0.0,
        renderer != nullptr ? renderer->getBlendedCover() : 0.0, counter.total);
    return answer(text);
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* velk_query_tree(int depth) {
    velk::Scene* scene = velk::Director::getInstance()->getRunningScene();
    if (scene == nullptr) return answer("no scene");
    std::string out;
    // Depth 0 gives the scene's own entry without its children.
    describe(scene, depth, out);
    return answer(out);
}

extern "C" EMSCRIPTEN_KEEPALIVE int velk_query_store(const char* key) {
    return key != nullptr ? velk::UserDefault::getInstance().getIntegerForKey(key, 0) : 0;
}
