#pragma once

// Questions the page (and the browser test driving it) may ask the running game, answered as
// JSON texts through functions exported to the page:
//   velk_query_node("headpanel/goldback")  {"found":true,"visible":true,"x":..,"y":..,"w":..,"h":..}
//       the node's box on the page in CSS pixels; a path step is a name, optionally "#tag"
//       ("item#2"), searched anywhere below the step before it, visible nodes first;
//   velk_query_stats()  {"fps":..,"frameMs":..,"drawCalls":..,"opaqueCover":..,"blendedCover":..,
//       "frames":..}: frame rate, wasm time per frame, and the last frame's draw calls and
//       screens of pixels covered;
//   velk_query_store("key")  the integer the profile holds for the key (0 when none);
//   velk_query_tree(depth)  not JSON: the running scene's names to that depth (a { b [hidden] }),
//       for a failing test's report.

namespace velk {
class WebCanvas;
}

class PageQueries {
public:
    // The canvas that places world points on the page; must outlive the queries.
    static void attach(velk::WebCanvas* canvas);
    // Counts one drawn frame, for the frame rate.
    static void frameDone();
};
